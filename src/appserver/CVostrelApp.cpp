#include "CVostrelApp.h"

#include "CPrompts.h"
#include "CSingleInstance.h"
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
    CVostrelDlg dlg(folder);
    dlg.show();
    return app.exec();
}
