#pragma once

#include <QList>
#include <QString>

// The route of each screen-opening command of the main window: the view, the template and form
// name that a multi-form view is created with, the list condition, the frame title, and the
// commands that only run another one. Also the document types that reports drill down to.
class CFormCommands
{
public:
    static constexpr int ProvisionalReceiptBox = 1700; // 期初暂估 box of the receipt form
    static constexpr int SalesInTransitBox = 1701;     // 期初未结算 box of the issue form
    // The user-report runner: one window per report, on a layout of its own.
    static constexpr const char *UserReportView = "CReportUDR";
    static constexpr int UserReportTemplate = 687;

    enum class Kind {
        None,  // not a screen command (frame commands, unknown ids)
        Form,  // a child window with a slot of its own
        Modal, // a modal screen or a run (options sheet, import, closing, costing)
        Runs   // runs another command, perhaps ticking a box of the form it opened
    };

    struct Route
    {
        int id = 0;
        Kind kind = Kind::None;
        QString view;       // class of the view (or modal screen) that serves the command
        int templateId = 0; // layout of a multi-form view, 0 when none
        QString formName;   // document type or list name, empty when none
        QString condition;  // extra list condition (" and ..."): SQL the program writes, never a user's value
        QString title;      // frame title set after opening, empty to keep the view's own
        int runs = 0;       // Kind::Runs: the command run instead
        int tickBox = 0;    // Kind::Runs: check box ticked on the opened form
    };

    struct BillType
    {
        QString typeName; // IOBDZD_MC of the type
        int command = 0;  // command whose form shows it
        QString view;     // view whose LoadBill loads it
    };

    static const Route *find(int id);
    static const QList<Route> &all();
    // The entry that really opens something: follows Kind::Runs to its end (nullptr when none).
    static const Route *resolve(int id);

    // Drill-down: the type named exactly (case-sensitive), nullptr for any other name.
    static const BillType *billType(const QString &typeName);
    static const QList<BillType> &billTypes();
};
