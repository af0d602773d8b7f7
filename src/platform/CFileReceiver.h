#pragma once

#include "CHeldFolder.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

// Receives one file over a data connection: listens, accepts one connection from the expected
// peer, writes what arrives to a temporary file beside the target and renames it over the target's
// name only when the byte count equals the announced size; otherwise the temporary file goes and an
// older file stays. A target that is a symbolic link is refused, never written through. The target's
// folder is held open from listen() on and both files are made relative to it; when the data comes
// and again before the rename, the folder's name must still reach that very folder, so a folder
// swapped for a link meanwhile leads nothing elsewhere.
class CFileReceiver : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 BlockSize = 102400;

    explicit CFileReceiver(QObject *parent = nullptr);
    ~CFileReceiver() override;

    // Listens on port of local (backlog 5) for one connection from peer (any when null), for at
    // most acceptTimeoutMs, to write the file name in folder. False with the socket's error when it
    // cannot listen (OperationError when the folder is not open).
    bool listen(CHeldFolder folder, const QString &name, qint64 expected, quint16 port, const QHostAddress &peer,
                int acceptTimeoutMs, QAbstractSocket::SocketError *error = nullptr, QString *reason = nullptr,
                const QHostAddress &local = QHostAddress(QHostAddress::AnyIPv4));
    // The same for a target path, whose folder is the caller's own (links in its path are followed).
    bool listen(const QString &target, qint64 expected, quint16 port, const QHostAddress &peer, int acceptTimeoutMs,
                QAbstractSocket::SocketError *error = nullptr, QString *reason = nullptr,
                const QHostAddress &local = QHostAddress(QHostAddress::AnyIPv4));
    void abort();
    // A connected transfer that brings nothing for this long fails (0: no limit).
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }
    // From graceMs after its connection on, a transfer must average bytesPerSecond since the
    // connection, or it fails: a peer that trickles cannot hold the port (0: no rule).
    void setMinimumRate(qint64 bytesPerSecond, int graceMs);
    // The millisecond from the connection at which a transfer that has brought received bytes is
    // cut by that rule (unless more bytes come first).
    static qint64 rateDeadline(qint64 received, qint64 bytesPerSecond, int graceMs);
    bool isRunning() const { return m_running; }
    quint16 port() const;
    QString target() const { return m_target; }
    qint64 expected() const { return m_expected; }
    qint64 received() const { return m_received; } // so far, for a watch on a stalled transfer

signals:
    // ok when the file is in place; error is a user text otherwise.
    void finished(bool ok, qint64 bytes, const QString &error);

private:
    void onNewConnection();
    bool openTemporary(QString *error);
    bool writeAll(const char *data, qint64 size, QString *error);
    void readPending();
    void watchRate();
    void complete();
    bool putInPlace(QString *error);
    void dropTemporary();
    void finish(bool ok, const QString &error);
    void closeListener();

    QPointer<QTcpServer> m_server;
    QPointer<QTcpSocket> m_socket;
    CHeldFolder m_folder;
    QString m_name;
    QByteArray m_tempName; // in m_folder; empty when there is none
    int m_tempFd = -1;
    QTimer *m_acceptTimer; // a child, so it moves to the thread this object moves to
    QTimer *m_stallTimer;
    QTimer *m_rateTimer;
    QElapsedTimer m_sinceConnected;
    int m_stallTimeoutMs = 0;
    qint64 m_minRate = 0;
    int m_rateGraceMs = 0;
    QByteArray m_block;
    QString m_target;
    QHostAddress m_peer;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    bool m_running = false;
};
