#pragma once

#include "CFrameServices.h"

#include <QList>
#include <QStringList>

// The main window as the lists and reports call it: the documents it was asked to open
// ("<type>:<serial>") and the forms it was asked to reopen; a reopen builds nothing.
class OpeningFrame : public CFrameServices
{
public:
    RunResult RunCommand(const QString &) override { return RunResult::Done; }
    QWidget *PopupCalendar(const QString &, const QPoint &, const QString &, QObject *) override { return nullptr; }
    void OpenBillByType(const QString &type, const QString &serial) override
    {
        opened << type + QLatin1Char(':') + serial;
    }
    CMyFormView *ReopenForm(int commandId) override
    {
        reopened << commandId;
        return nullptr;
    }
    void OpenUserReport(const QString &) override { }
    void RefreshStatusBar() override { }

    QStringList opened;
    QList<int> reopened;
};
