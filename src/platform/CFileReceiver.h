#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>

#include <memory>

class QTcpServer;
class QTcpSocket;

// Receives one file over a data connection: listens, accepts one connection from the expected
// peer, writes what arrives to a temporary file beside the target and renames it over the target's
// name only when the byte count equals the announced size; otherwise the temporary file goes and an
// older file stays. A target that is a symbolic link is refused, never written through.
class CFileReceiver : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 BlockSize = 102400;

    explicit CFileReceiver(QObject *parent = nullptr);
    ~CFileReceiver() override;

    // Listens on port of local (backlog 5) for one connection from peer (any when null), for at
    // most acceptTimeoutMs. False with the socket's error when it cannot listen.
    bool listen(const QString &target, qint64 expected, quint16 port, const QHostAddress &peer, int acceptTimeoutMs,
                QAbstractSocket::SocketError *error = nullptr, QString *reason = nullptr,
                const QHostAddress &local = QHostAddress(QHostAddress::AnyIPv4));
    void abort();
    // A connected transfer that brings nothing for this long fails (0: no limit).
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }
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
    void readPending();
    void complete();
    bool putInPlace(QString *error);
    void finish(bool ok, const QString &error);
    void closeListener();

    QPointer<QTcpServer> m_server;
    QPointer<QTcpSocket> m_socket;
    std::unique_ptr<QTemporaryFile> m_file;
    QTimer *m_acceptTimer; // a child, so it moves to the thread this object moves to
    QTimer *m_stallTimer;
    int m_stallTimeoutMs = 0;
    QByteArray m_block;
    QString m_target;
    QHostAddress m_peer;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    bool m_running = false;
};
