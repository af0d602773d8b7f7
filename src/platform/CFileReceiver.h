#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

// Receives one file over a data connection: listens, accepts one connection from the expected
// peer, writes what arrives to a temporary file and puts it in place only when the byte count
// equals the announced size; otherwise the temporary file goes and an older file stays.
class CFileReceiver : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 BlockSize = 102400;

    explicit CFileReceiver(QObject *parent = nullptr);
    ~CFileReceiver() override;

    // Listens on port (every IPv4 address, backlog 5) for one connection from peer (any when null),
    // for at most acceptTimeoutMs. False with the socket's error when it cannot listen.
    bool listen(const QString &target, qint64 expected, quint16 port, const QHostAddress &peer, int acceptTimeoutMs,
                QAbstractSocket::SocketError *error = nullptr, QString *reason = nullptr);
    void abort();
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
    void finish(bool ok, const QString &error);
    void closeListener();

    QPointer<QTcpServer> m_server;
    QPointer<QTcpSocket> m_socket;
    QSaveFile m_file;
    QTimer *m_acceptTimer; // a child, so it moves to the thread this object moves to
    QByteArray m_block;
    QString m_target;
    QHostAddress m_peer;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    bool m_running = false;
};
