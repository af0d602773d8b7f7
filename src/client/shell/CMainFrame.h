#pragma once

#include "CCommandDispatcher.h"
#include "CCommandTable.h"
#include "CFormCommands.h"
#include "CFormFactory.h"
#include "CFrameServices.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

class CChildFrame;
class CLinkTick;
class CMdDoc;
class CMenuEx;
class CMdiArea;
class CQVSoftApp;
class CStatusPane;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class WorkspaceBar3;

// The client's main window: the menu of every function, the toolbar, the status bar, the three
// navigation bars and the tabbed area in which each form opens once. Every command passes the
// rights gate of the dispatcher; three timers keep the status bar, watch the book database and
// drive the link to the application server.
//
// Forms of the lower layers cannot include this header: they reach the window through
// CFrameServices, which their CFormContext hands them.
class CMainFrame : public QMainWindow, public CFrameServices
{
    Q_OBJECT
public:
    static constexpr int StatusIntervalMs = 2000;
    static constexpr int ProbeIntervalMs = 2000;
    static constexpr int LinkIntervalMs = 3000;
    static constexpr int WorkspaceBar = CCommandTable::WorkspaceBarCommand;
    static constexpr int BaseInfoBar = CCommandTable::BaseInfoBarCommand;
    static constexpr int UserReportBar = CCommandTable::UserReportBarCommand;
    static constexpr int ReloginCommand = CCommandTable::ReloginCommand;

    // Starts a new instance of the program; false and *error when it cannot.
    using Launcher = std::function<bool(QString *error)>;
    using HelpOpener = std::function<bool(const QString &fileName, QString *error)>;

    explicit CMainFrame(CQVSoftApp &app, QWidget *parent = nullptr);
    ~CMainFrame() override;

    CCommandDispatcher &dispatcher() { return *m_dispatcher; }
    // Every command's road (menu, toolbar, help key, trees, posted): rights, enabled, handler.
    CCommandDispatcher::Result OnCommand(int id) { return m_dispatcher->execute(id); }
    CCommandDispatcher::Result executeByName(const QString &name) { return m_dispatcher->executeByName(name); }

    // Opens (or brings to the front) the form of a command without asking the rights gate;
    // the view, or nullptr when the form could not be set up or has no creator yet.
    CMyFormView *openForm(int commandId);

    // What the forms ask of the window (CFrameServices).
    void OpenBillByType(const QString &typeName, const QString &serial) override;
    CMyFormView *ReopenForm(int commandId) override;
    void OpenUserReport(const QString &reportName) override;
    RunResult RunCommand(const QString &name) override;
    QString DisabledReason(const QString &name) const override;
    bool IsCommandProvided(const QString &name) const override;
    QWidget *PopupCalendar(const QString &dateText, const QPoint &screenPos, const QString &mode,
                           QObject *target) override;
    void RefreshStatusBar() override { UpdateStatusBar(); }

    CChildFrame *formWindow(int commandId) const; // the open frame of a form's slot
    CChildFrame *userReportWindow(int serial) const;
    CMdiArea *mdiArea() const { return m_mdi; }
    QDockWidget *workspaceBar(int id) const;
    void setWorkspaceWidget(int id, QWidget *widget); // the navigation tree of a bar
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
    void OnTimer(int timerId);  // 1 status bar, 2 database probe, 3 link tick
    void UpdateStatusBar();     // timer 1
    void probeDatabase();       // timer 2
    void linkTimeout();         // timer 3
    void updateCommandStates(); // enabled and checked state of menu and toolbar

    // The report designer's call after publishing or withdrawing a report.
    void RefreshUserReportTree() override;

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
    void OnUpdateWorkspaceBar(); // check marks of the three bar commands
    void OnHelpContents();
    void OnHelpKey();
    void showHelp();
    void OnExit();
    void OnRelogin();
    void onReloginRequested();
    void runPostedRelogin();
    void runRoute(const CFormCommands::Route &route);
    bool canRun(const CFormCommands::Route &route) const;
    CMyFormView *activateSlot(CChildFrame *frame);
    CMyFormView *createForm(CChildFrame *&slot, const CFormFactory::Creator &creator, const CFormContext &context);
    void setPaneText(int pane, const QString &text);
    void readBookVersion(); // at log-on and after a book reload, not per tick

    CQVSoftApp &m_app;
    CMdDoc *m_doc = nullptr;
    CMenuEx *m_menuEx = nullptr; // the owner-drawn menu: made and freed with the window only
    CCommandDispatcher *m_dispatcher = nullptr;
    CMdiArea *m_mdi = nullptr;
    CLinkTick *m_linkTick = nullptr;
    QHash<int, QAction *> m_actions;
    QHash<int, QDockWidget *> m_bars;
    QList<CStatusPane *> m_panes;
    // one slot per form and per user report; a map keeps the slots where their frames write
    std::map<int, CChildFrame *> m_slots;
    std::map<int, CChildFrame *> m_pUserReportFrames;
    QTimer m_statusTimer;
    QTimer m_probeTimer;
    QTimer m_linkTimer;
    QString m_version;
    Launcher m_launcher;
    HelpOpener m_helpOpener;
    bool m_reloginLatched = false; // one re-login per lost-server episode
    bool m_closeWithoutQuestion = false;
    bool m_reloginRunning = false;
    QPointer<WorkspaceBar3> m_userReportBar;
};
