#include "CVostrelDlg.h"

#include "CDbParams.h"
#include "CTabBook.h"

#include "TabSheet.h"

#include "CAboutDlg.h"
#include "CHelpFile.h"
#include "CLinkServer.h"
#include "CProfile.h"
#include "CPrompts.h"
#include "CServerConfig.h"
#include "CServerControl.h"
#include "CTabCase.h"
#include "CTabPort.h"
#include "CTabUsers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

static void initImages()
{
    Q_INIT_RESOURCE(appserver);
}

namespace {
const auto kTitle = QStringLiteral("岚沃应用服务器");
const auto kWarning = QStringLiteral("警告");

QIcon stateIcon(const QString &name)
{
    QIcon icon;
    const QString base = QStringLiteral(":/appserver/%1%2.png").arg(name);
    icon.addFile(base.arg(QString()), QSize(20, 20), QIcon::Normal);
    icon.addFile(base.arg(QStringLiteral("_active")), QSize(20, 20), QIcon::Active);
    icon.addFile(base.arg(QStringLiteral("_disabled")), QSize(20, 20), QIcon::Disabled);
    return icon;
}
} // namespace

CVostrelDlg::CVostrelDlg(const QString &folder, TrayMode tray, QWidget *parent)
    : QMainWindow(parent)
    , m_configPath(CProfile::configPath(folder))
    , m_config(new CServerConfig)
    , m_control(new CServerControl(*m_config, this))
{
    initImages();
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/appserver/server.png")));

    const bool useTray = tray == TrayMode::On || (tray == TrayMode::Auto && QSystemTrayIcon::isSystemTrayAvailable());

    m_pages = new TabSheet(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    setCentralWidget(m_pages);
    m_logPage = new CTabCase(m_pages);
    connect(m_control, &CServerControl::logLine, this, &CVostrelDlg::AppendMessage);
    connect(m_control, &CServerControl::stateChanged, this, &CVostrelDlg::updateActions);

    CProfile profile(m_configPath);
    const QStringList warnings = m_config->load(profile);

    m_portPage = new CTabPort(*m_config, m_configPath, m_pages);
    m_usersPage = new CTabUsers(m_pages);
    connect(m_portPage, &CTabPort::logLine, this, &CVostrelDlg::AppendMessage);
    m_pages->AddPage(QStringLiteral("属性"), m_portPage, PortPageId);
    m_pages->AddPage(QStringLiteral("在线用户"), m_usersPage, UsersPageId);
    m_pages->AddPage(QStringLiteral("活动日志"), m_logPage, LogPageId);
    m_pages->Show();
    for (const QString &w : warnings) {
        AppendMessage(w);
    }

    createActions();
    createMenus();
    createToolBar();
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("serverState"));
    statusBar()->addPermanentWidget(m_state);
    if (useTray) {
        createTray();
    }
    updateActions();

    m_timer = new QTimer(this);
    m_timer->setInterval(AgeingInterval);
    connect(m_timer, &QTimer::timeout, this, &CVostrelDlg::OnTimer);
    m_timer->start();
    resize(560, 420);
}

CVostrelDlg::~CVostrelDlg()
{
    m_control->stop();
    delete m_control;
    delete m_config;
}

void CVostrelDlg::setTransferListener(CTransferListener *listener)
{
    m_control->setTransferListener(listener);
}

void CVostrelDlg::createActions()
{
    m_menuRun = new QAction(QStringLiteral("运行 (&S)"), this);
    m_menuStop = new QAction(QStringLiteral("停止 (&T)"), this);
    m_toolRun = new QAction(stateIcon(QStringLiteral("run")), QStringLiteral("运行"), this);
    m_toolStop = new QAction(stateIcon(QStringLiteral("stop")), QStringLiteral("停止"), this);
    m_exit = new QAction(QStringLiteral("退出 (&E)"), this);
    m_books = new QAction(QStringLiteral("账套管理"), this);
    m_help = new QAction(QStringLiteral("帮助文件"), this);
    m_about = new QAction(QStringLiteral("关于"), this);
    m_toolRun->setToolTip(QStringLiteral("启动链路服务"));
    m_toolStop->setToolTip(QStringLiteral("停止链路服务"));
    m_toolRun->setStatusTip(QStringLiteral("启动链路服务和文件传输服务"));
    m_toolStop->setStatusTip(QStringLiteral("停止链路服务和文件传输服务"));
    m_menuRun->setStatusTip(m_toolRun->statusTip());
    m_menuStop->setStatusTip(m_toolStop->statusTip());

    connect(m_menuRun, &QAction::triggered, this, &CVostrelDlg::StartServer);
    connect(m_toolRun, &QAction::triggered, this, &CVostrelDlg::StartServer);
    connect(m_menuStop, &QAction::triggered, this, &CVostrelDlg::StopServer);
    connect(m_toolStop, &QAction::triggered, this, &CVostrelDlg::StopServer);
    connect(m_exit, &QAction::triggered, this, &CVostrelDlg::OnExit);
    connect(m_help, &QAction::triggered, this, &CVostrelDlg::showHelp);
    connect(m_about, &QAction::triggered, this, &CVostrelDlg::showAbout);
    connect(m_books, &QAction::triggered, this, &CVostrelDlg::OnBooks);
}

void CVostrelDlg::createMenus()
{
    QMenu *server = menuBar()->addMenu(QStringLiteral("服务器(&P)"));
    server->addAction(m_menuRun);
    server->addAction(m_menuStop);
    server->addSeparator();
    server->addAction(m_exit);
    menuBar()->addAction(m_books);
    QMenu *about = menuBar()->addMenu(QStringLiteral("关于"));
    about->addAction(m_help);
    about->addAction(m_about);
}

void CVostrelDlg::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("服务器"));
    bar->setObjectName(QStringLiteral("serverToolBar"));
    bar->setIconSize(QSize(20, 20));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);
    bar->addAction(m_toolRun);
    bar->addAction(m_toolStop);
    LayoutToolBar();
}

// Both buttons take the size of the larger one, so 运行 and 停止 line up as equals.
void CVostrelDlg::LayoutToolBar()
{
    auto *bar = findChild<QToolBar *>(QStringLiteral("serverToolBar"));
    if (!bar) {
        return;
    }
    QSize largest;
    QList<QWidget *> buttons;
    for (QAction *action : {m_toolRun, m_toolStop}) {
        QWidget *button = bar->widgetForAction(action);
        if (!button) {
            continue;
        }
        buttons << button;
        button->setMinimumSize(0, 0);
        largest = largest.expandedTo(button->sizeHint());
    }
    for (QWidget *button : buttons) {
        button->setFixedSize(largest + QSize(4, 2));
    }
}

void CVostrelDlg::createTray()
{
    QApplication::setQuitOnLastWindowClosed(false);
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(kTitle);
    auto *menu = new QMenu(QStringLiteral("主菜单"), this);
    QAction *exit = menu->addAction(QStringLiteral("退出"));
    connect(exit, &QAction::triggered, this, &CVostrelDlg::OnExit);
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, &CVostrelDlg::OnTrayNotify);
    m_tray->show();
}

// A click brings the window back; the context menu (退出) is the tray icon's own.
void CVostrelDlg::OnTrayNotify(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) {
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void CVostrelDlg::updateActions()
{
    const bool running = m_control->isRunning();
    const bool linkOpen = m_control->isLinkOpen();
    m_toolRun->setEnabled(!running);
    m_toolStop->setEnabled(running);
    m_menuRun->setEnabled(!linkOpen);
    m_menuStop->setEnabled(linkOpen);
    QString status;
    if (linkOpen) {
        status = QStringLiteral("运行中, 链路端口 %1").arg(m_control->link().port());
    } else if (running) {
        status = QStringLiteral("运行中, 链路端口未打开");
    } else {
        status = QStringLiteral("已停止");
    }
    m_state->setText(status);
}

void CVostrelDlg::StartServer()
{
    // the port on the page now is the port used, applied or not
    const QStringList failures = m_control->start(m_portPage->portText());
    if (!failures.isEmpty()) {
        CPrompts::instance().warning(failures.join(QLatin1Char('\n')), kWarning);
    }
}

void CVostrelDlg::StopServer()
{
    m_control->stop();
}

void CVostrelDlg::OnExit()
{
    if (m_exited) {
        return;
    }
    m_exited = true;
    m_control->stop();
    m_timer->stop();
    if (m_tray) {
        m_tray->hide();
    }
    hide();
    emit exited();
    QCoreApplication::quit();
}

void CVostrelDlg::OnTimer()
{
    m_usersPage->setRows(m_control->link().ageClients());
}

void CVostrelDlg::AppendMessage(const QString &text)
{
    m_logPage->appendText(text);
}

void CVostrelDlg::showHelp()
{
    QString error;
    if (!CHelpFile::open(QStringLiteral("应用服务器帮助.html"), &error)) {
        CPrompts::instance().warning(error, kWarning);
    }
}

void CVostrelDlg::showAbout()
{
    vostrel::CAboutDlg about(this);
    CPrompts::instance().exec(&about);
}

void CVostrelDlg::closeEvent(QCloseEvent *event)
{
    if (m_exited) {
        event->accept();
        return;
    }
    // the servers keep running: the tray brings the window back, or the task bar where there is none
    event->ignore();
    if (m_tray) {
        hide();
    } else {
        showMinimized();
    }
}

void CVostrelDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The books of the configured database server, as the log-in the clients are handed.
void CVostrelDlg::OnBooks()
{
    const CServerConfig::Values values = m_config->values();
    CDbParams login;
    if (!login.setServerName(values.sevName)) {
        CPrompts::instance().warning(QStringLiteral("数据库服务器名称无效: %1").arg(values.sevName));
        return;
    }
    login.user = values.logName;
    login.password = values.logPwd;
    login.applicationName = QStringLiteral("Vostrel");
    CTabBook dialog(login, QFileInfo(m_configPath).absolutePath(), QStringLiteral("master"), this);
    dialog.setToolFolder(m_config->pgBin());
    dialog.show();
    dialog.OnInitDialog();
    CPrompts::instance().exec(&dialog);
}

QString CVostrelDlg::SocketErrorText(int code)
{
    switch (code) {
    case 10035:
        return QStringLiteral("对方已经关闭");
    case 10038:
        return QStringLiteral("在一个非套接字上尝试了一个操作");
    case 10048:
        return QStringLiteral("特定的地址已在使用中");
    case 10054:
        return QStringLiteral("与主机的连接被关闭");
    case 10057:
        return QStringLiteral("对方没有启动");
    case 10061:
        return QStringLiteral("连接的尝试被拒绝");
    case 10093:
        return QStringLiteral("初始化错误");
    default:
        return QStringLiteral("一般性错误");
    }
}

int CVostrelDlg::SocketErrorCode(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10038;
    case QAbstractSocket::TemporaryError:
        return 10035;
    default:
        return 0;
    }
}

QString CVostrelDlg::SocketErrorText(QAbstractSocket::SocketError error)
{
    return SocketErrorText(SocketErrorCode(error));
}
