#pragma once

#include "CCommandDispatcher.h"
#include "CFormCommands.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>

class CLinkTick;
class CMdDoc;
class CMenuEx;
class CMdiArea;
class CQVSoftApp;
class CStatusPane;
class QAction;
class QDockWidget;
class QLabel;
class QMdiSubWindow;
class QMenu;

// The client's main window: the menu of every function, the toolbar, the status bar, the three
// navigation bars and the tabbed area in which each form opens once. Every command passes the
// rights gate of the dispatcher; three timers keep the status bar, watch the book database and
// drive the link to the application server.
//
// Screens of the lower layers (document forms, reports) cannot include this header; they find the
// window as the top-level widget named "CMainFrame" and call its invokable members by name:
//   OpenBillByType(QString type, QString serial)   drill-down from a report row to its document
//   OpenUserReport(QString name)                   a published user report in a window of its own
//   RunCommand(QString name) -> int                a function by its menu name (a form's 查找单据
//                                                   runs "<type>查询"); passes the rights gate
//   PopupCalendar(QString date, QPoint at, QString mode, QObject *target) -> QWidget*
//                                                   the pop-up calendar for a date edit or a grid
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int StatusIntervalMs = 2000;
    static constexpr int ProbeIntervalMs = 2000;
    static constexpr int LinkIntervalMs = 3000;
    static constexpr int WorkspaceBar = 121;
    static constexpr int BaseInfoBar = 122;
    static constexpr int UserReportBar = 33131;
    static constexpr int ReloginCommand = 32855;

    // Starts a new instance of the program; false and *error when it cannot.
    using Launcher = std::function<bool(QString *error)>;
    using HelpOpener = std::function<bool(const QString &fileName, QString *error)>;

    explicit CMainFrame(CQVSoftApp &app, QWidget *parent = nullptr);
    ~CMainFrame() override;

    CCommandDispatcher &dispatcher() { return *m_dispatcher; }
    // Every command's road (menu, toolbar, help key, trees, posted): rights, enabled, handler.
    CCommandDispatcher::Result OnCommand(int id) { return m_dispatcher->execute(id); }
    CCommandDispatcher::Result executeByName(const QString &name) { return m_dispatcher->executeByName(name); }

    static constexpr const char *ObjectName = "CMainFrame";

    // Opens (or brings to the front) the form of a command without asking the rights gate;
    // the view, or nullptr when the form could not be set up or has no creator yet.
    QWidget *openForm(int commandId);
    // Drill-down from a report row: opens the document type's form and loads the document.
    Q_INVOKABLE void OpenBillByType(const QString &typeName, const QString &serial);
    Q_INVOKABLE void OpenUserReport(const QString &reportName);
    // A function by its menu name, through the rights gate: a CCommandDispatcher::Result as int.
    Q_INVOKABLE int RunCommand(const QString &name) { return int(executeByName(name)); }
    // The pop-up calendar at a screen point for a QLineEdit or an item view (see CMonth).
    Q_INVOKABLE QWidget *PopupCalendar(const QString &dateText, const QPoint &screenPos, const QString &mode,
                                       QObject *target);

    QMdiSubWindow *formWindow(int commandId) const;        // the open window of a form's slot
    QMdiSubWindow *userReportWindow(int serial) const;
    CMdiArea *mdiArea() const { return m_mdi; }
    QDockWidget *workspaceBar(int id) const;
    void setWorkspaceWidget(int id, QWidget *widget);      // the navigation tree of a bar
    QAction *commandAction(int id) const { return m_actions.value(id); }
    QString paneText(int pane) const;
    bool hasUnsavedForms() const;
    CLinkTick &linkTick() { return *m_linkTick; }
    CMdDoc *document() const { return m_doc; }
    CMenuEx *menuEx() const { return m_menuEx; }
    QTimer &statusTimer() { return m_statusTimer; }
    QTimer &probeTimer() { return m_probeTimer; }
    QTimer &linkTimer() { return m_linkTimer; }
    bool reloginLatched() const { return m_reloginLatched; }

    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    void setHelpOpener(HelpOpener opener) { m_helpOpener = std::move(opener); }

public slots:
    void OnTimer(int timerId);                 // 1 status bar, 2 database probe, 3 link tick
    void UpdateStatusBar();                    // timer 1
    void probeDatabase();                      // timer 2
    void linkTimeout();                        // timer 3
    void updateCommandStates();                // enabled and checked state of menu and toolbar

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createWorkspaceBars();
    void registerFrameCommands();
    void registerFormCommands();
    void OnToggleWorkspaceBar(int id);
    void OnUpdateWorkspaceBar();               // check marks of the three bar commands
    void OnHelpContents();
    void OnHelpKey();
    void showHelp();
    void OnExit();
    void OnRelogin();
    void onReloginRequested();
    void runPostedRelogin();
    void runCommandSpec(const CFormCommands::Spec &spec);
    bool canRun(const CFormCommands::Spec &spec) const;
    QMdiSubWindow *showForm(QWidget *view, const QString &title);
    void setPaneText(int pane, const QString &text);
    void readBookVersion();                    // at log-on and after a book reload, not per tick

    CQVSoftApp &m_app;
    CMdDoc *m_doc = nullptr;
    CMenuEx *m_menuEx = nullptr;               // the owner-drawn menu: made and freed with the window only
    CCommandDispatcher *m_dispatcher = nullptr;
    CMdiArea *m_mdi = nullptr;
    CLinkTick *m_linkTick = nullptr;
    QHash<int, QAction *> m_actions;
    QHash<int, QDockWidget *> m_bars;
    QList<CStatusPane *> m_panes;
    QHash<int, QPointer<QMdiSubWindow>> m_slots;
    QHash<int, QPointer<QMdiSubWindow>> m_pUserReportFrames;
    QTimer m_statusTimer;
    QTimer m_probeTimer;
    QTimer m_linkTimer;
    QString m_version;
    Launcher m_launcher;
    HelpOpener m_helpOpener;
    bool m_reloginLatched = false;             // one re-login per lost-server episode
    bool m_closeWithoutQuestion = false;
    bool m_reloginRunning = false;
};
