#pragma once

#include "CMessg.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>

class CFileReceiver;
class CTransferHosts;
class CFileSender;
class CTransferSocket;
class QTcpSocket;
class QTimer;

// The server's side of the file transfer with one peer: answers the update tool's requests from
// the program folder, sends a file on its ready message and takes uploads into the upload folder.
// Each control connection has one of its own, so peers are served side by side and none waits on
// another; what they share (a host's data port, the server's one) is in CTransferHosts. A send
// outlives the connection that asked for it, so a reconnect of that host still gets 8.
// A peer that stays silent cannot hold its connection: a control connection that completes no
// message, an announced upload that does not connect and a transfer that moves nothing are each
// ended within the idle limit: a transfer waits for its connection or its next bytes for three
// quarters of it, and after a failed transfer the peer has what is left of the limit since its
// last complete message, at least the last quarter, to speak again. So no stall holds the
// server's data port beyond the one limit, and a peer whose transfer failed can still try again.
class CServerTransferSocket : public QObject
{
    Q_OBJECT
public:
    static constexpr int ConnectTimeout = 10000; // ms, the data connection of a send
    static constexpr int IdleTimeout = 10000;    // ms, see above
    static constexpr qint64 MaxFileSize = 0x7fffffff;
    // An upload holds the server's one data port, so it must keep moving: from the grace on, at
    // least this many bytes a second on average since its data connection (a slow LAN moves a
    // hundred times more).
    static constexpr qint64 MinUploadRate = 32 * 1024; // bytes per second
    static constexpr int UploadGrace = 30000;          // ms from the data connection

    CServerTransferSocket(const QString &folder, quint16 dataPort, CTransferHosts &hosts, QObject *parent = nullptr);
    ~CServerTransferSocket() override;

    void setTimeouts(int connectMs, int idleMs);
    void setUploadRate(qint64 minBytesPerSecond, int graceMs);
    QString uploadFolder() const;

    // The accepted control connection of this peer (once).
    void OnAcceptTransfer(QTcpSocket *socket);
    // Ends every connection at once (a file cut short fails the receiver's count).
    void CloseAll();
    bool hasConnection() const;
    // The host of the control connection, also after that connection went.
    QHostAddress host() const { return m_host; }
    bool isBusy() const;

    // The peer as the activity log names it: "address:port", an IPv4-mapped address in its IPv4 form.
    static QString peerText(const QTcpSocket *socket);
    // A name a peer may use: GBK, plain (no separators, control characters or leading dot),
    // never the configuration file. False with the reason otherwise.
    static bool plainName(const QByteArray &text, QString *name, QString *reason);
    // A request that may be served: a plain name of a readable regular file directly in folder
    // (after links are resolved), under 2 GB. Fills the path and the length.
    static bool servable(const QString &folder, const QByteArray &text, QString *path, qint64 *size, QString *reason);

signals:
    void logLine(const QString &text);
    // A message for the user; error selects the error box.
    void notice(const QString &text, const QString &title, bool error);
    // The control connection is closed and no transfer runs any more: nothing is left to do.
    void ended();

private:
    void OnReceive(const CMessg &message);
    void onRequest(const CMessg &message);
    void onFileInfo(const CMessg &message);
    void onReady(const CMessg &message);
    void onSendFinished(bool ok, qint64 bytes, const QString &error);
    void onReceiveFinished(bool ok, qint64 bytes, const QString &error);
    void reply(const CMessg &message, qint32 type);
    void refuseUpload(const CMessg &message, const QString &reason);
    // The idle limit of the control connection runs while no transfer does; after a failed
    // transfer only what is left of it since the peer's last complete message, at least the grace.
    void watchIdle(bool fresh = true);
    int grace() const { return m_idleTimeout / 4; }
    // How long a transfer waits for its connection or its next bytes.
    int transferLimit() const { return m_idleTimeout - grace(); }
    void onIdle();
    void endIfIdle();
    void log(const QString &text);
    QString peerText() const;

    QString m_folder;
    quint16 m_dataPort;
    int m_connectTimeout = ConnectTimeout;
    int m_idleTimeout = IdleTimeout;
    CTransferHosts &m_hosts;
    CTransferSocket *m_control = nullptr;
    CFileSender *m_sender = nullptr;
    CFileReceiver *m_receiver = nullptr;
    QTimer *m_idle; // a child, so it moves to the thread this object moves to
    QElapsedTimer m_sinceMessage; // since the control peer's last complete message or good transfer
    QByteArray m_announced; // the text of the file last announced with 4 on this connection
    QString m_strFilePath;
    QString m_sendingName;
    QHostAddress m_sendingTo;
    QHostAddress m_host;
    QString m_receivingName;
    bool m_bSending = false;
    bool m_bReceiving = false;
};
