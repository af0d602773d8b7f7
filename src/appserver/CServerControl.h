#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CLinkServer;
class CServerConfig;
class CTransferListener;

// 运行 and 停止 of the server: the UDP link and the file-transfer listener, and the running flag
// that the toolbar follows (the menu follows the link alone, so 运行 can retry a failed link).
class CServerControl : public QObject
{
    Q_OBJECT
public:
    explicit CServerControl(CServerConfig &config, QObject *parent = nullptr);
    ~CServerControl() override;

    CLinkServer &link() { return *m_link; }
    CServerConfig &config() { return m_config; }

    // The file-transfer side; not owned, it must outlive this object. Without one 运行 serves the link alone.
    void setTransferListener(CTransferListener *listener);
    CTransferListener *transferListener() const { return m_transfer; }

    // 运行: opens the link on portText unless it is open, starts the transfer listener unless it
    // listens. Returns the failures as user texts (also logged); empty when everything runs.
    QStringList start(const QString &portText);
    // The link's part of 运行: opens the link on portText and logs the start line. Returns the
    // failure as a user text (not logged here), empty when the link runs.
    QString OpenLinkSocket(const QString &portText);
    // 停止: closes the link and the transfer listener.
    void stop();

    bool isRunning() const { return m_running; }
    bool isLinkOpen() const;

    // "服务器: <host>, @IP地址: <address> 运行在端口 <port>\r\n"
    static QString startLine(const QString &portText);
    static QString localAddress();

signals:
    void logLine(const QString &text);
    void stateChanged();

private:
    CServerConfig &m_config;
    CLinkServer *m_link;
    CTransferListener *m_transfer = nullptr;
    bool m_running = false;
};
