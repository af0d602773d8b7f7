#pragma once

#include <QAbstractSocket>
#include <QMainWindow>
#include <QSystemTrayIcon>

class CServerConfig;
class CServerControl;
class CTabCase;
class CTabPort;
class CTabUsers;
class CTransferListener;
class QAction;
class QLabel;
class TabSheet;
class QTimer;

// The application server's main window: menu, toolbar, the pages 属性 / 在线用户 / 活动日志 and,
// where the desktop has a tray, an icon there that keeps the server reachable when the window
// is hidden. Without a tray the close button minimises the window: the clients' links depend on
// the server, so only 退出 ends it.
class CVostrelDlg : public QMainWindow
{
    Q_OBJECT
public:
    enum class TrayMode {
        Auto,
        Off,
        On
    };
    static constexpr int AgeingInterval = 3000; // ms
    static constexpr int PortPageId = 130;      // page templates of the tab control
    static constexpr int UsersPageId = 131;
    static constexpr int LogPageId = 132;

    // folder holds qvConfig.vor (normally the program folder).
    explicit CVostrelDlg(const QString &folder, TrayMode tray = TrayMode::Auto, QWidget *parent = nullptr);
    ~CVostrelDlg() override;

    CServerControl &control() { return *m_control; }
    CServerConfig &config() { return *m_config; }
    void setTransferListener(CTransferListener *listener);

    bool hasTray() const { return m_tray != nullptr; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    TabSheet *pages() const { return m_pages; }
    CTabPort *portPage() const { return m_portPage; }
    CTabUsers *usersPage() const { return m_usersPage; }
    CTabCase *logPage() const { return m_logPage; }
    QString configPath() const { return m_configPath; }

    QAction *menuRunAction() const { return m_menuRun; }
    QAction *menuStopAction() const { return m_menuStop; }
    QAction *toolRunAction() const { return m_toolRun; }
    QAction *toolStopAction() const { return m_toolStop; }
    QAction *exitAction() const { return m_exit; }
    QAction *booksAction() const { return m_books; }
    QAction *helpAction() const { return m_help; }
    QAction *aboutAction() const { return m_about; }
    bool hasExited() const { return m_exited; }
    QLabel *stateLabel() const { return m_state; } // the running state, kept apart from the status tips

    // The text shown for a socket error of the upload road, by the classic socket error code.
    static QString SocketErrorText(int code);
    static QString SocketErrorText(QAbstractSocket::SocketError error);
    static int SocketErrorCode(QAbstractSocket::SocketError error);

public slots:
    void StartServer();                      // 运行
    void StopServer();                       // 停止
    void OnExit();                           // 退出
    void OnTimer();                          // ageing tick of the client table and the users page
    void AppendMessage(const QString &text); // a line at the end of the activity log
    void showHelp();
    void showAbout();
    void OnTrayNotify(QSystemTrayIcon::ActivationReason reason);
    void OnBooks(); // 账套管理

signals:
    void exited();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void LayoutToolBar();
    void createTray();
    void updateActions();

    QString m_configPath;
    CServerConfig *m_config;
    CServerControl *m_control;
    TabSheet *m_pages = nullptr;
    CTabPort *m_portPage = nullptr;
    CTabUsers *m_usersPage = nullptr;
    CTabCase *m_logPage = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_timer = nullptr;
    QLabel *m_state = nullptr;
    QAction *m_menuRun = nullptr;
    QAction *m_menuStop = nullptr;
    QAction *m_toolRun = nullptr;
    QAction *m_toolStop = nullptr;
    QAction *m_exit = nullptr;
    QAction *m_books = nullptr;
    QAction *m_help = nullptr;
    QAction *m_about = nullptr;
    bool m_exited = false;
};
