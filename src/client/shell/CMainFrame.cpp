#include "CMainFrame.h"

#include "CChildFrame.h"
#include "CHelpFile.h"
#include "CLinkTick.h"
#include "CMdDoc.h"
#include "CMdiArea.h"
#include "CMenuEx.h"
#include "CMonth.h"
#include "CMyFormView.h"
#include "CProcessLauncher.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CShellForms.h"
#include "CStatusPane.h"
#include "CStatusPanes.h"
#include "CUserReports.h"
#include "CWindowMenu.h"
#include "WorkspaceBar.h"
#include "WorkspaceBar2.h"
#include "WorkspaceBar3.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QShortcut>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {
const char *const kUnsaved = "当前单据尚未保存,放弃修改吗?";
const char *const kConfirmTitle = "用户确认";
const char *const kHelpFile = "使用帮助.html";

bool editorHasFocus()
{
    const QWidget *w = QApplication::focusWidget();
    if (!w) {
        return false;
    }
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
        qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)) {
        return true;
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        return combo->isEditable();
    }
    // an open cell editor has the focus itself (above); an editable grid may take the key as its own Cut
    if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
        return view->editTriggers() != QAbstractItemView::NoEditTriggers;
    }
    return false;
}

struct BarDef
{
    int id;
    const char *caption;
    const char *icon;
};
const BarDef kBars[] = {
    {CMainFrame::WorkspaceBar, "工作区", ":/shell/workspace.png"},
    {CMainFrame::BaseInfoBar, "基础信息", ":/shell/baseinfo.png"},
    {CMainFrame::UserReportBar, "用户报表", ":/shell/userreport.png"},
};
} // namespace

CMainFrame::CMainFrame(CQVSoftApp &app, QWidget *parent)
    : QMainWindow(parent)
    , m_app(app)
{
    initShellResources();
    setWindowTitle(QStringLiteral("岚沃企业管理软件"));
    setWindowIcon(QIcon(QStringLiteral(":/shell/app.png")));

    m_doc = new CMdDoc(this);
    m_app.m_pSystemDoc = m_doc;
    // kept as the window's member; the menu bar stays the style's own, so nothing is loaded into it
    m_menuEx = new CMenuEx(this);
    m_menuEx->setObjectName(QStringLiteral("menuEx"));

    m_dispatcher = new CCommandDispatcher(
        CCommandTable::instance(),
        [this](const QString &key) { return m_app.CheckRight(m_app.m_strUserCode, key, QString()); },
        [this] { return m_app.m_bBookOpened; }, this);
    connect(m_dispatcher, &CCommandDispatcher::executed, this, &CMainFrame::updateCommandStates);

    m_launcher = [](QString *error) {
        return CProcessLauncher::startDetached(QCoreApplication::applicationFilePath(), {}, error);
    };
    m_helpOpener = [](const QString &file, QString *error) { return CHelpFile::open(file, error); };

    m_mdi = new CMdiArea(this);
    setCentralWidget(m_mdi);

    CFrameServices::setInstance(this);
    CShellForms::registerAll(CFormFactory::instance());
    registerFrameCommands();
    registerFormCommands();

    createMenus();
    createToolBar();
    createStatusBar();
    createWorkspaceBars();

    // the help key has no menu item: it passes the gate under the empty name
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnCommand(CCommandTable::HelpKeyCommand); });
    // 退出's Ctrl+X: a writable editor takes the key as Cut before it gets here; a read-only one keeps it too
    auto *exitKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_X), this);
    exitKey->setObjectName(QStringLiteral("exitShortcut"));
    connect(exitKey, &QShortcut::activated, this, [this] {
        if (!editorHasFocus()) {
            OnCommand(1089);
        }
    });

    m_linkTick = new CLinkTick(&m_app, this);
    connect(m_linkTick, &CLinkTick::statusChanged, this, [this] { UpdateStatusBar(); });
    connect(m_linkTick, &CLinkTick::reloginRequested, this, &CMainFrame::onReloginRequested);
    // the options sheet and the closings reload the book: period and 初始化 items follow at once
    connect(&m_app, &CQVSoftApp::bookInfoLoaded, this, [this] {
        readBookVersion();
        UpdateStatusBar();
    });

    readBookVersion();
    UpdateStatusBar();
    connect(&m_statusTimer, &QTimer::timeout, this, [this] { OnTimer(1); });
    connect(&m_probeTimer, &QTimer::timeout, this, [this] { OnTimer(2); });
    connect(&m_linkTimer, &QTimer::timeout, this, [this] { OnTimer(3); });
    m_statusTimer.start(StatusIntervalMs);
    m_probeTimer.start(ProbeIntervalMs);
    m_linkTimer.start(LinkIntervalMs);
    updateCommandStates();
}

CMainFrame::~CMainFrame()
{
    // the bars report their hiding while QWidget tears them down, after this part of us is gone
    for (QDockWidget *dock : std::as_const(m_bars)) {
        disconnect(dock, nullptr, this, nullptr);
    }
    if (m_app.m_pSystemDoc == m_doc) {
        m_app.m_pSystemDoc = nullptr;
    }
    // the frames outlive this part of us: they must not write into the slots when they go
    for (auto *table : {&m_slots, &m_pUserReportFrames}) {
        for (const auto &entry : *table) {
            if (entry.second) {
                entry.second->setFrameSlot(nullptr);
            }
        }
    }
    if (CFrameServices::instance() == this) {
        CFrameServices::setInstance(nullptr);
    }
}

// ---------------------------------------------------------------- set-up

void CMainFrame::createMenus()
{
    const CCommandTable &table = CCommandTable::instance();
    std::function<void(QMenu *, const QList<CCommandTable::Node> &)> fill;
    fill = [this, &fill](QMenu *menu, const QList<CCommandTable::Node> &nodes) {
        for (const CCommandTable::Node &n : nodes) {
            switch (n.kind) {
            case CCommandTable::Node::Kind::Separator:
                menu->addSeparator();
                break;
            case CCommandTable::Node::Kind::Popup: {
                QMenu *sub = menu->addMenu(CCommandTable::displayText(n.text));
                connect(sub, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
                fill(sub, n.children);
                break;
            }
            case CCommandTable::Node::Kind::Item: {
                QAction *a = menu->addAction(CCommandTable::displayText(n.text));
                a->setData(n.id);
                a->setObjectName(QStringLiteral("command%1").arg(n.id));
                // a text after the tab is only a note: 退出's Ctrl+X is a shortcut of the window that
                // gives way to Cut in every edit
                a->setShortcut(QKeySequence());
                const int id = n.id;
                connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
                if (!m_actions.contains(id)) {
                    m_actions.insert(id, a);
                }
                break;
            }
            }
        }
    };
    for (const CCommandTable::Node &top : table.menu()) {
        QMenu *menu = menuBar()->addMenu(CCommandTable::displayText(top.text));
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
        fill(menu, top.children);
        // the menu that arranges the windows also lists them
        if (std::any_of(top.children.cbegin(), top.children.cend(),
                        [](const CCommandTable::Node &n) { return n.id == CCommandTable::CascadeCommand; })) {
            menu->setObjectName(QStringLiteral("windowMenu"));
            new CWindowMenu(menu, m_mdi);
        }
    }
    for (int id : {WorkspaceBar, BaseInfoBar, UserReportBar}) {
        if (QAction *a = m_actions.value(id)) {
            a->setCheckable(true);
        }
    }
}

void CMainFrame::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("工具栏"));
    bar->setObjectName(QStringLiteral("mainToolBar"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *overview = new QAction(QIcon(QStringLiteral(":/shell/overview.png")), QStringLiteral("业务单据总览"), bar);
    overview->setObjectName(QStringLiteral("toolbar32983"));
    overview->setData(CCommandTable::OverviewCommand);
    connect(overview, &QAction::triggered, this, [this] { OnCommand(CCommandTable::OverviewCommand); });
    bar->addAction(overview);
    bar->addSeparator();
    m_actions.insert(-CCommandTable::OverviewCommand, overview); // kept in step with the menu item
}

void CMainFrame::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }")); // panes without borders
    const char *initial[CStatusPanes::Count] = {"账套名", "版本", "期间", "操作员", "记账日期", " ", "连接状态"};
    for (int i = 0; i < CStatusPanes::Count; ++i) {
        auto *label = new CStatusPane(bar);
        label->setText(QString::fromUtf8(initial[i]));
        // the book's name gives way first in a narrow window; period, user, date and link stay whole
        label->setShrinkable(i == 0 || i == 5);
        label->setObjectName(QStringLiteral("pane%1").arg(i));
        bar->addWidget(label);
        m_panes << label;
    }
}

void CMainFrame::createWorkspaceBars()
{
    setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks);
    QDockWidget *first = nullptr;
    for (const BarDef &def : kBars) {
        auto *dock = new QDockWidget(QString::fromUtf8(def.caption), this);
        dock->setObjectName(QStringLiteral("workspaceBar%1").arg(def.id));
        dock->setWindowIcon(QIcon(QString::fromLatin1(def.icon)));
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        dock->setWidget(new QWidget(dock));
        dock->setMinimumWidth(200);
        connect(dock, &QDockWidget::visibilityChanged, this, &CMainFrame::updateCommandStates);
        m_bars.insert(def.id, dock);
        if (!first) {
            addDockWidget(Qt::LeftDockWidgetArea, dock);
            first = dock;
        } else {
            tabifyDockWidget(first, dock);
        }
    }
    first->raise();
    // the trees fill with the logged-on user's rights
    setWorkspaceWidget(WorkspaceBar, new ::WorkspaceBar(m_app, *this));
    setWorkspaceWidget(BaseInfoBar, new WorkspaceBar2(m_app, *this));
    m_userReportBar = new WorkspaceBar3(m_app, *this);
    setWorkspaceWidget(UserReportBar, m_userReportBar);
}

void CMainFrame::RefreshUserReportTree()
{
    if (m_userReportBar) {
        m_userReportBar->RefreshTree();
    }
}

void CMainFrame::registerFrameCommands()
{
    CCommandDispatcher &d = *m_dispatcher;
    for (int id : {WorkspaceBar, BaseInfoBar, UserReportBar}) {
        d.setHandler(id, [this, id] { OnToggleWorkspaceBar(id); });
    }
    d.setHandler(ReloginCommand, [this] { OnRelogin(); });
    d.setHandler(CCommandTable::ExitCommand, [this] { OnExit(); });
    d.setHandler(CCommandTable::CascadeCommand, [this] { m_mdi->cascadeForms(); });
    d.setHandler(CCommandTable::TileCommand, [this] { m_mdi->tileForms(); });
    d.setHandler(CCommandTable::ArrangeIconsCommand, [] {}); // icons are never arranged: forms open as tabs
    d.setHandler(CCommandTable::HelpContentsCommand, [this] { OnHelpContents(); });
    d.setHandler(CCommandTable::HelpKeyCommand, [this] { OnHelpKey(); });
}

void CMainFrame::registerFormCommands()
{
    // every screen command is routed now; it stays disabled until its screen is registered
    for (const CFormCommands::Route &route : CFormCommands::all()) {
        const CFormCommands::Route *r = &route;
        m_dispatcher->setHandler(
            route.id, [this, r] { runRoute(*r); }, [this, r] { return canRun(*r); });
    }
}

bool CMainFrame::canRun(const CFormCommands::Route &route) const
{
    const CFormCommands::Route *target =
        route.kind == CFormCommands::Kind::Runs ? CFormCommands::resolve(route.id) : &route;
    if (!target) {
        return false;
    }
    const CFormFactory &f = CFormFactory::instance();
    if (target->kind == CFormCommands::Kind::Modal) {
        return bool(f.action(target->id));
    }
    return bool(f.creator(target->id, target->view));
}

void CMainFrame::runRoute(const CFormCommands::Route &route)
{
    switch (route.kind) {
    case CFormCommands::Kind::Form:
        openForm(route.id);
        break;
    case CFormCommands::Kind::Modal:
        if (const CFormFactory::Action action = CFormFactory::instance().action(route.id)) {
            action(this);
        }
        break;
    case CFormCommands::Kind::Runs: {
        const CFormCommands::Route *target = CFormCommands::resolve(route.id);
        if (!target) {
            break;
        }
        if (target->kind == CFormCommands::Kind::Modal) {
            runRoute(*target);
            break;
        }
        CMyFormView *view = openForm(target->id);
        // opened or only activated, the box is ticked; a form that did not open has none
        if (view && route.tickBox != 0) {
            view->setCheck(route.tickBox, true);
        }
        break;
    }
    case CFormCommands::Kind::None:
        break;
    }
}

// ---------------------------------------------------------------- forms

CMyFormView *CMainFrame::openForm(int commandId)
{
    const CFormCommands::Route *route = CFormCommands::resolve(commandId);
    if (!route || route->kind != CFormCommands::Kind::Form) {
        return nullptr;
    }
    CChildFrame *&slot = m_slots[route->id];
    if (slot) {
        return activateSlot(slot); // a form is never open twice; the globals stay
    }
    const CFormFactory::Creator creator = CFormFactory::instance().creator(route->id, route->view);
    if (!creator) {
        return nullptr;
    }
    CFormContext context;
    context.commandId = route->id;
    context.view = route->view;
    context.templateId = route->templateId;
    context.formName = route->formName;
    context.condition = route->condition;
    context.title = route->title;
    // the views that serve several forms read the layout and the name from the globals
    if (route->templateId != 0) {
        g_nFormTemplateID = route->templateId;
    }
    if (!route->formName.isEmpty()) {
        g_strFormName = route->formName;
    }
    return createForm(slot, creator, context);
}

CMyFormView *CMainFrame::activateSlot(CChildFrame *frame)
{
    m_mdi->setActiveSubWindow(frame);
    return frame->view();
}

CMyFormView *CMainFrame::createForm(CChildFrame *&slot, const CFormFactory::Creator &creator,
                                    const CFormContext &context)
{
    CFormContext withFrame = context;
    withFrame.frame = this;
    CMyFormView *view = creator(withFrame);
    if (!view) {
        return nullptr; // the creator has told the user; the slot stays empty
    }
    QString title = context.title;
    if (title.isEmpty()) {
        title = view->windowTitle().isEmpty() ? context.formName : view->windowTitle();
    }
    auto *frame = new CChildFrame;
    frame->setWidget(view);
    frame->setWindowIcon(QIcon(QStringLiteral(":/shell/child.png")));
    if (!title.isEmpty()) {
        view->setWindowTitle(title);
        frame->setWindowTitle(title);
    }
    m_mdi->addSubWindow(frame);
    slot = frame;
    frame->setFrameSlot(&slot);
    frame->showMaximized();
    m_mdi->setActiveSubWindow(frame);
    return view;
}

CChildFrame *CMainFrame::formWindow(int commandId) const
{
    const CFormCommands::Route *route = CFormCommands::resolve(commandId);
    if (!route) {
        return nullptr;
    }
    const auto it = m_slots.find(route->id);
    return it == m_slots.end() ? nullptr : it->second;
}

CChildFrame *CMainFrame::userReportWindow(int serial) const
{
    const auto it = m_pUserReportFrames.find(serial);
    return it == m_pUserReportFrames.end() ? nullptr : it->second;
}

bool CMainFrame::hasUnsavedForms() const
{
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    for (const QMdiSubWindow *sub : windows) {
        const auto *frame = qobject_cast<const CChildFrame *>(sub);
        if (frame && frame->view() && frame->view()->hasUnsavedInput()) {
            return true;
        }
    }
    return false;
}

void CMainFrame::OpenBillByType(const QString &typeName, const QString &serial)
{
    const CFormCommands::BillType *type = CFormCommands::billType(typeName);
    if (!type) {
        return;
    }
    // the drill-down opens the document whatever the user's right to the menu command
    CMyFormView *view = openForm(type->command);
    if (!view) {
        return;
    }
    if (view->hasUnsavedInput() &&
        !CPrompts::instance().question(QString::fromUtf8(kUnsaved), QString::fromUtf8(kConfirmTitle))) {
        return; // the form stays in front with the user's input
    }
    view->LoadBill(serial);
}

CMyFormView *CMainFrame::ReopenForm(int commandId)
{
    const CFormCommands::Route *route = CFormCommands::resolve(commandId);
    if (!route || route->kind != CFormCommands::Kind::Form || !m_dispatcher->isProvided(route->id)) {
        return nullptr;
    }
    if (!m_app.CheckRight(m_app.m_strUserCode, CCommandTable::instance().rightsKey(route->id), QString())) {
        return nullptr;
    }
    // the old window goes first, so that the drill-down's figures are never mixed with its own
    if (CChildFrame *open = m_slots[route->id]; open && !open->close()) {
        return nullptr;
    }
    return openForm(route->id);
}

void CMainFrame::OpenUserReport(const QString &reportName)
{
    // the tree was filled at log-on: the grant is read again at every opening
    if (!m_app.CheckReportRight(m_app.m_strUserCode, reportName)) {
        return;
    }
    const CResultOf<int> found = CUserReports::serialOf(m_app.m_pConnection.get(), reportName);
    if (!found.ok) {
        if (found.failure) {
            CPrompts::instance().error(found.message);
        } else {
            CPrompts::instance().information(found.message, QStringLiteral("提示"));
        }
        return;
    }
    CChildFrame *&slot = m_pUserReportFrames[found.value];
    if (slot) {
        activateSlot(slot);
        return;
    }
    const QString view = QString::fromLatin1(CFormCommands::UserReportView);
    const CFormFactory::Creator creator = CFormFactory::instance().creator(0, view);
    if (!creator) {
        CPrompts::instance().information(QStringLiteral("该功能尚未提供!"), QStringLiteral("提示"));
        return;
    }
    CFormContext context;
    context.view = view;
    context.templateId = CFormCommands::UserReportTemplate;
    context.formName = reportName;
    context.title = reportName;
    // the runner has a layout of its own: only the name is handed over, the layout id stays
    g_strFormName = reportName;
    createForm(slot, creator, context);
}

CFrameServices::RunResult CMainFrame::RunCommand(const QString &name)
{
    switch (executeByName(name)) {
    case CCommandDispatcher::Result::Done:
        return RunResult::Done;
    case CCommandDispatcher::Result::Refused:
        return RunResult::Refused;
    case CCommandDispatcher::Result::Disabled:
        return RunResult::Disabled;
    case CCommandDispatcher::Result::Unknown:
        break;
    }
    return RunResult::Unknown;
}

QString CMainFrame::DisabledReason(const QString &name) const
{
    const int id = m_dispatcher->table().commandForName(name);
    return id == 0 ? QString() : m_dispatcher->disabledReason(id);
}

bool CMainFrame::IsCommandProvided(const QString &name) const
{
    const int id = m_dispatcher->table().commandForName(name);
    return id != 0 && m_dispatcher->isProvided(id);
}

QWidget *CMainFrame::PopupCalendar(const QString &dateText, const QPoint &screenPos, const QString &mode,
                                   QObject *target)
{
    return CMonth::open(dateText, screenPos, mode, target);
}

// ---------------------------------------------------------------- frame commands

QDockWidget *CMainFrame::workspaceBar(int id) const
{
    return m_bars.value(id);
}

void CMainFrame::setWorkspaceWidget(int id, QWidget *widget)
{
    if (QDockWidget *dock = m_bars.value(id)) {
        delete dock->widget();
        dock->setWidget(widget);
    }
}

void CMainFrame::OnToggleWorkspaceBar(int id)
{
    QDockWidget *dock = m_bars.value(id);
    if (!dock) {
        return;
    }
    // a bar behind another tab is shown but not visible: isHidden() tells them apart
    if (dock->isHidden()) {
        dock->show();
        dock->raise();
    } else {
        dock->hide();
    }
    updateCommandStates();
}

void CMainFrame::OnHelpContents()
{
    showHelp();
}

void CMainFrame::OnHelpKey()
{
    showHelp();
}

void CMainFrame::OnExit()
{
    close(); // the question is asked on closing
}

void CMainFrame::showHelp()
{
    QString error;
    if (m_helpOpener && m_helpOpener(QString::fromUtf8(kHelpFile), &error)) {
        return;
    }
    CPrompts::instance().error(error.isEmpty() ? QStringLiteral("无法打开帮助文件 %1").arg(QString::fromUtf8(kHelpFile))
                                               : error);
}

void CMainFrame::updateCommandStates()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const int id = qAbs(it.key());
        it.value()->setEnabled(m_dispatcher->isEnabled(id));
    }
    OnUpdateWorkspaceBar();
}

void CMainFrame::OnUpdateWorkspaceBar()
{
    for (auto it = m_bars.cbegin(); it != m_bars.cend(); ++it) {
        if (QAction *a = m_actions.value(it.key())) {
            a->setChecked(!it.value()->isHidden());
        }
    }
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (!m_closeWithoutQuestion) {
        if (!CPrompts::instance().question(QStringLiteral("确定退出系统吗?"), QString::fromUtf8(kConfirmTitle))) {
            event->ignore();
            return;
        }
        // each form may still keep its unsaved input: one that refuses keeps the program running
        m_mdi->closeAllSubWindows();
        if (!m_mdi->subWindowList().isEmpty()) {
            event->ignore();
            return;
        }
    }
    m_statusTimer.stop();
    m_probeTimer.stop();
    m_linkTimer.stop();
    event->accept();
}

// ---------------------------------------------------------------- timers

void CMainFrame::setPaneText(int pane, const QString &text)
{
    CStatusPane *label = m_panes.value(pane);
    if (!label) {
        return;
    }
    const bool centred = text.startsWith(QLatin1Char('\t'));
    label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    label->setText(centred ? text.mid(1) : text);
}

QString CMainFrame::paneText(int pane) const
{
    CStatusPane *label = m_panes.value(pane);
    return label ? label->text() : QString();
}

void CMainFrame::readBookVersion()
{
    QString version;
    if (CStatusPanes::readVersion(m_app.m_pConnection.get(), &version)) {
        m_version = version;
    }
}

void CMainFrame::UpdateStatusBar()
{
    const QStringList widest = CStatusPanes::widestTexts(m_app, m_version);
    const QStringList texts = CStatusPanes::texts(m_app, m_version);
    for (int i = 0; i < texts.size(); ++i) {
        m_panes.value(i)->setWidestText(widest.value(i));
        setPaneText(i, texts.at(i));
    }
    updateCommandStates();
}

void CMainFrame::OnTimer(int timerId)
{
    switch (timerId) {
    case 1:
        UpdateStatusBar();
        break;
    case 2:
        probeDatabase();
        break;
    case 3:
        linkTimeout();
        break;
    default:
        break;
    }
}

void CMainFrame::probeDatabase()
{
    // never a second box over one already open (this question or any other)
    if (CPrompts::instance().isShowing()) {
        return;
    }
    m_app.DatabaseProbeTick();
}

void CMainFrame::linkTimeout()
{
    // an echo since the last request ends the episode: the next silence may ask again
    if (m_reloginLatched && m_app.MissedHeartbeat() <= CLinkTick::ReloginAfter) {
        m_reloginLatched = false;
    }
    m_linkTick->tick();
}

void CMainFrame::onReloginRequested()
{
    if (m_reloginLatched) {
        return;
    }
    m_reloginLatched = true;
    QMetaObject::invokeMethod(this, &CMainFrame::runPostedRelogin, Qt::QueuedConnection);
}

void CMainFrame::runPostedRelogin()
{
    // a posted command reaching us inside another box's loop waits for it: no box over a box
    if (CPrompts::instance().isShowing() || QApplication::activeModalWidget()) {
        QTimer::singleShot(500, this, &CMainFrame::runPostedRelogin);
        return;
    }
    OnCommand(ReloginCommand);
}

void CMainFrame::OnRelogin()
{
    if (m_reloginRunning) {
        return;
    }
    // a box open in a nested loop is answered first; the new log-on starts from the main loop
    if (CPrompts::instance().isShowing() || QApplication::activeModalWidget()) {
        QTimer::singleShot(500, this, [this] { OnRelogin(); });
        return;
    }
    m_reloginRunning = true;
    const auto done = qScopeGuard([this] { m_reloginRunning = false; });
    if (hasUnsavedForms() &&
        !CPrompts::instance().question(QString::fromUtf8(kUnsaved), QString::fromUtf8(kConfirmTitle))) {
        return;
    }
    QString error;
    if (!m_launcher || !m_launcher(&error)) {
        CPrompts::instance().error(QStringLiteral("无法启动新的程序实例: %1").arg(error));
        return;
    }
    m_closeWithoutQuestion = true;
    close();
}
