#include "CVostrelApp.h"

#include "CPrompts.h"
#include "CServerControl.h"
#include "CSingleInstance.h"
#include "CTransferServer.h"
#include "CVostrelDlg.h"

#include <QApplication>

const char *const CVostrelApp::LockName = "QVSERVER";

int CVostrelApp::InitInstance(QApplication &app, const QString &folder, const QString &lockName)
{
    CSingleInstance instance(lockName);
    if (!instance.tryLock()) {
        CPrompts::instance().information(QStringLiteral("程序已运行!"));
        return 0;
    }
    // made before the window and gone after it: the window's 退出 and its end close it
    CTransferServer transfer(folder);
    CVostrelDlg dlg(folder);
    QObject::connect(&transfer, &CTransferServer::logLine, &dlg.control(), &CServerControl::logLine);
    dlg.setTransferListener(&transfer);
    dlg.show();
    return app.exec();
}
