#include "CMainFrame.h"

#include "CCommandTable.h"
#include "CFormFactory.h"
#include "CHelpFile.h"
#include "CLinkTick.h"
#include "CMdDoc.h"
#include "CMdiArea.h"
#include "CMenuEx.h"
#include "CMonth.h"
#include "CProcessLauncher.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CShellForms.h"
#include "CStatusPane.h"
#include "CStatusPanes.h"
#include "CUserReports.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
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
    if (!w)
        return false;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return true;
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    // an open cell editor has the focus itself (above); an editable grid may take the key as its own Cut
    if (const auto *view = qobject_cast<const QAbstractItemView *>(w))
        return view->editTriggers() != QAbstractItemView::NoEditTriggers;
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
    setObjectName(QString::fromLatin1(ObjectName));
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
        if (!editorHasFocus())
            OnCommand(1089);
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
    for (QDockWidget *dock : std::as_const(m_bars))
        disconnect(dock, nullptr, this, nullptr);
    if (m_app.m_pSystemDoc == m_doc)
        m_app.m_pSystemDoc = nullptr;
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
                if (!m_actions.contains(id))
                    m_actions.insert(id, a);
                break;
            }
            }
        }
    };
    for (const CCommandTable::Node &top : table.menu()) {
        QMenu *menu = menuBar()->addMenu(CCommandTable::displayText(top.text));
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
        fill(menu, top.children);
    }
    for (int id : {WorkspaceBar, BaseInfoBar, UserReportBar}) {
        if (QAction *a = m_actions.value(id))
            a->setCheckable(true);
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
    overview->setData(32983);
    connect(overview, &QAction::triggered, this, [this] { OnCommand(32983); });
    bar->addAction(overview);
    bar->addSeparator();
    m_actions.insert(-32983, overview);         // kept in step with the menu item
}

void CMainFrame::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));   // panes without borders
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
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                          | QDockWidget::DockWidgetFloatable);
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
}

void CMainFrame::registerFrameCommands()
{
    CCommandDispatcher &d = *m_dispatcher;
    for (int id : {WorkspaceBar, BaseInfoBar, UserReportBar})
        d.setHandler(id, [this, id] { OnToggleWorkspaceBar(id); });
    d.setHandler(ReloginCommand, [this] { OnRelogin(); });
    d.setHandler(1089, [this] { OnExit(); });
    d.setHandler(57650, [this] { m_mdi->cascadeSubWindows(); });
    d.setHandler(57651, [this] { m_mdi->tileSubWindows(); });
    d.setHandler(57649, [] {});                 // icons are never arranged: forms open as tabs
    d.setHandler(33045, [this] { OnHelpContents(); });
    d.setHandler(CCommandTable::HelpKeyCommand, [this] { OnHelpKey(); });
}

void CMainFrame::registerFormCommands()
{
    // every screen command is routed now; it stays disabled until its screen is registered
    for (const CFormCommands::Spec &spec : CFormCommands::all()) {
        const CFormCommands::Spec *s = &spec;
        m_dispatcher->setHandler(spec.id, [this, s] { runCommandSpec(*s); }, [this, s] { return canRun(*s); });
    }
}

bool CMainFrame::canRun(const CFormCommands::Spec &spec) const
{
    const CFormCommands::Spec *target = spec.kind == CFormCommands::Kind::Runs ? CFormCommands::resolve(spec.id) : &spec;
    if (!target)
        return false;
    const CFormFactory &f = CFormFactory::instance();
    if (target->kind == CFormCommands::Kind::Modal)
        return bool(f.action(target->id));
    return bool(f.creator(target->id, target->view));
}

void CMainFrame::runCommandSpec(const CFormCommands::Spec &spec)
{
    switch (spec.kind) {
    case CFormCommands::Kind::Form:
        openForm(spec.id);
        break;
    case CFormCommands::Kind::Modal:
        if (const CFormFactory::Action action = CFormFactory::instance().action(spec.id))
            action(this);
        break;
    case CFormCommands::Kind::Runs: {
        const CFormCommands::Spec *target = CFormCommands::resolve(spec.id);
        if (!target)
            break;
        if (target->kind == CFormCommands::Kind::Modal) {
            runCommandSpec(*target);
            break;
        }
        QWidget *view = openForm(target->id);
        // opened or only activated, the box is ticked; a form that did not open has none
        if (view && spec.tickBox != 0)
            CFormFactory::setCheck(view, spec.tickBox, true);
        break;
    }
    case CFormCommands::Kind::None:
        break;
    }
}

// ---------------------------------------------------------------- forms

QWidget *CMainFrame::openForm(int commandId)
{
    const CFormCommands::Spec *spec = CFormCommands::resolve(commandId);
    if (!spec || spec->kind != CFormCommands::Kind::Form)
        return nullptr;
    QPointer<QMdiSubWindow> &slot = m_slots[spec->id];
    if (slot && slot->widget()) {
        m_mdi->setActiveSubWindow(slot);
        return slot->widget();
    }
    slot.clear();
    const CFormFactory::Creator creator = CFormFactory::instance().creator(spec->id, spec->view);
    if (!creator)
        return nullptr;
    CFormRequest request;
    request.commandId = spec->id;
    request.view = spec->view;
    request.templateId = spec->templateId;
    request.formName = spec->formName;
    request.condition = spec->condition;
    request.title = spec->title;
    // views built before the request existed read the layout and the name from the globals
    if (spec->templateId != 0)
        g_nFormTemplateID = spec->templateId;
    if (!spec->formName.isEmpty())
        g_strFormName = spec->formName;
    QWidget *view = creator(request);
    if (!view)
        return nullptr;                         // the slot stays empty: nothing stands for a window
    QString title = spec->title;
    if (title.isEmpty())
        title = view->windowTitle().isEmpty() ? spec->formName : view->windowTitle();
    m_slots[spec->id] = showForm(view, title);
    return view;
}

QMdiSubWindow *CMainFrame::showForm(QWidget *view, const QString &title)
{
    QMdiSubWindow *sub = m_mdi->addSubWindow(view);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(QIcon(QStringLiteral(":/shell/child.png")));
    if (!title.isEmpty()) {
        view->setWindowTitle(title);
        sub->setWindowTitle(title);
    }
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    return sub;
}

QMdiSubWindow *CMainFrame::formWindow(int commandId) const
{
    const CFormCommands::Spec *spec = CFormCommands::resolve(commandId);
    return spec ? m_slots.value(spec->id).data() : nullptr;
}

QMdiSubWindow *CMainFrame::userReportWindow(int serial) const
{
    return m_pUserReportFrames.value(serial).data();
}

bool CMainFrame::hasUnsavedForms() const
{
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    for (const QMdiSubWindow *sub : windows) {
        if (CFormFactory::hasUnsavedInput(sub->widget()))
            return true;
    }
    return false;
}

void CMainFrame::OpenBillByType(const QString &typeName, const QString &serial)
{
    const CFormCommands::BillType *type = CFormCommands::billType(typeName);
    if (!type)
        return;
    // the drill-down opens the document whatever the user's right to the menu command
    QWidget *view = openForm(type->command);
    if (!view)
        return;
    if (CFormFactory::hasUnsavedInput(view)
        && !CPrompts::instance().question(QString::fromUtf8(kUnsaved), QString::fromUtf8(kConfirmTitle)))
        return;                                 // the form stays in front with the user's input
    CFormFactory::loadBill(view, serial);
}

void CMainFrame::OpenUserReport(const QString &reportName)
{
    const CUserReports::Lookup found = CUserReports::serialOf(m_app.m_pConnection.get(), reportName);
    switch (found.outcome) {
    case CUserReports::Outcome::Found:
        break;
    case CUserReports::Outcome::Failed:
        CPrompts::instance().error(found.message);
        return;
    case CUserReports::Outcome::Missing:
    case CUserReports::Outcome::OutOfRange:
        CPrompts::instance().information(found.message, QStringLiteral("提示"));
        return;
    }
    QPointer<QMdiSubWindow> &slot = m_pUserReportFrames[found.serial];
    if (slot && slot->widget()) {
        m_mdi->setActiveSubWindow(slot);
        return;
    }
    slot.clear();
    const CFormFactory::Creator creator = CFormFactory::instance().creator(0, QStringLiteral("CReportUDR"));
    if (!creator)
        return;
    CFormRequest request;
    request.view = QStringLiteral("CReportUDR");
    request.formName = reportName;
    request.title = reportName;
    g_strFormName = reportName;                 // the layout id stays as the last form left it
    QWidget *view = creator(request);
    if (!view)
        return;
    m_pUserReportFrames[found.serial] = showForm(view, reportName);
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
    if (!dock)
        return;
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
    close();                                    // the question is asked on closing
}

void CMainFrame::showHelp()
{
    QString error;
    if (m_helpOpener && m_helpOpener(QString::fromUtf8(kHelpFile), &error))
        return;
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
        if (QAction *a = m_actions.value(it.key()))
            a->setChecked(!it.value()->isHidden());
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
    if (!label)
        return;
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
    if (CStatusPanes::readVersion(m_app.m_pConnection.get(), &version))
        m_version = version;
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
    if (CPrompts::instance().isShowing())
        return;
    m_app.DatabaseProbeTick();
}

void CMainFrame::linkTimeout()
{
    // an echo since the last request ends the episode: the next silence may ask again
    if (m_reloginLatched && m_app.MissedHeartbeat() <= CLinkTick::ReloginAfter)
        m_reloginLatched = false;
    m_linkTick->tick();
}

void CMainFrame::onReloginRequested()
{
    if (m_reloginLatched)
        return;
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
    if (m_reloginRunning)
        return;
    // a box open in a nested loop is answered first; the new log-on starts from the main loop
    if (CPrompts::instance().isShowing() || QApplication::activeModalWidget()) {
        QTimer::singleShot(500, this, [this] { OnRelogin(); });
        return;
    }
    m_reloginRunning = true;
    const auto done = qScopeGuard([this] { m_reloginRunning = false; });
    if (hasUnsavedForms()
        && !CPrompts::instance().question(QString::fromUtf8(kUnsaved), QString::fromUtf8(kConfirmTitle)))
        return;
    QString error;
    if (!m_launcher || !m_launcher(&error)) {
        CPrompts::instance().error(QStringLiteral("无法启动新的程序实例: %1").arg(error));
        return;
    }
    m_closeWithoutQuestion = true;
    close();
}
