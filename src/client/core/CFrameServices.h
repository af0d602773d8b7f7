#pragma once

#include <QString>

class CMyFormView;
class QObject;
class QPoint;
class QWidget;

// What a form may ask of the main window. The main window implements it and hands itself to
// every form in its CFormContext; code that is no form reaches it through instance().
class CFrameServices
{
public:
    // How a command run by name ended: it ran, the rights gate refused it (the user was told),
    // it is disabled now, or no menu item has that name.
    enum class RunResult {
        Done,
        Refused,
        Disabled,
        Unknown
    };

    virtual ~CFrameServices() = default;

    // A function by its menu name, through the rights gate.
    virtual RunResult RunCommand(const QString &name) = 0;
    // Why the function of that name cannot run in the book's current state, to follow the lead
    // "该功能在账套当前状态下不能使用!"; "" when it can, or no function has that name.
    virtual QString DisabledReason(const QString &name) const
    {
        Q_UNUSED(name);
        return QString();
    }
    // Whether a function of that name exists and its screen is there to run (a command whose form
    // is not yet registered is not); the navigation trees grey the others.
    virtual bool IsCommandProvided(const QString &name) const
    {
        Q_UNUSED(name);
        return true;
    }
    // The pop-up calendar at a screen point for a QLineEdit or an item view; nullptr for any
    // other target.
    virtual QWidget *PopupCalendar(const QString &dateText, const QPoint &screenPos, const QString &mode,
                                   QObject *target) = 0;
    // Drill-down from a row to its document: opens the type's form and loads the serial.
    virtual void OpenBillByType(const QString &typeName, const QString &serial) = 0;
    // Drill-down from a summary to its ledger: closes the command's open form and opens it anew
    // through the rights gate; nullptr when the gate refused (the user was told), the old form
    // kept its window, or the command has no form.
    virtual CMyFormView *ReopenForm(int commandId)
    {
        Q_UNUSED(commandId);
        return nullptr;
    }
    // A published user report in a window of its own.
    virtual void OpenUserReport(const QString &reportName) = 0;
    // Fills the user-report tree again (after a report was published or withdrawn).
    virtual void RefreshUserReportTree() { }
    // Shows the book's state in the status bar again (after a form changed period or version).
    virtual void RefreshStatusBar() = 0;

    // The main window while it exists, else nullptr.
    static CFrameServices *instance() { return s_instance; }
    static void setInstance(CFrameServices *services) { s_instance = services; }

private:
    static inline CFrameServices *s_instance = nullptr;
};
