#include "CVostrelApp.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CGridRowPlacer.h"
#include "CPrompts.h"
#include "CRecordset.h"
#include "CServerControl.h"
#include "CSingleInstance.h"
#include "CTransferServer.h"
#include "CVSFlexGrid.h"
#include "CVostrelDlg.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>

const char *const CVostrelApp::LockName = "QVSERVER";

QString CVostrelApp::displayName()
{
    return QStringLiteral("岚沃应用服务器");
}

QString CVostrelApp::alreadyRunningText(const QString &lockPath)
{
    qint64 pid = 0;
    QString host;
    QString program;
    // the holder's process as its lock file records it
    const QString path = QDir::toNativeSeparators(lockPath);
    if (QLockFile(lockPath).getLockInfo(&pid, &host, &program) && pid > 0) {
        return QStringLiteral("程序已运行!\n本机已有一个%1在运行(进程号 %2),\n它持有锁文件 %3。")
            .arg(displayName())
            .arg(pid)
            .arg(path);
    }
    return QStringLiteral("程序已运行!\n本机已有一个%1在运行,\n它持有锁文件 %2。").arg(displayName(), path);
}

int CVostrelApp::InitInstance(QApplication &app, const QString &folder, const QString &lockName)
{
    CPrompts::setProgramTitle(displayName());
    CSingleInstance instance(lockName);
    if (!instance.tryLock()) {
        CPrompts::instance().information(alreadyRunningText(instance.lockPath()));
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

bool CVostrelApp::FillGridFromRecordset(CDatabase &db, const QString &sql, CVSFlexGrid *grid, int firstCol, int mode,
                                        bool captions, bool autoSize)
{
    try {
        CRecordset rs = db.query(sql);
        WriteRecordset(rs, grid, firstCol, mode, captions, autoSize);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText());
        return false;
    }
    return true;
}

void CVostrelApp::WriteRecordset(CRecordset &rs, CVSFlexGrid *grid, int firstCol, int mode, bool captions,
                                 bool autoSize)
{
    CGridModel *g = grid->gridModel();
    const int fields = rs.fieldCount();
    if (captions) {
        if (g->rows() == 0) {
            g->setFixedRows(1);
        }
        g->setCols(firstCol + fields);
        for (int i = 0; i < fields; ++i) {
            g->setText(0, firstCol + i, rs.fieldName(i));
        }
    }
    const bool redraw = g->redraw();
    g->setRedraw(false);
    CGridRowPlacer place(g, mode);
    // a field beyond the grid's last column has nowhere to go
    const int written = qBound(0, g->cols() - firstCol, fields);
    while (rs.next()) {
        const int row = place.next();
        for (int i = 0; i < written; ++i) {
            g->setText(row, firstCol + i, rs.text(i));
        }
    }
    if (place.lastRow() >= 0) {
        g->setRow(place.lastRow());
    }
    g->setRedraw(redraw);
    if (autoSize) {
        grid->autoSize(firstCol, g->cols() - 1);
    }
}
