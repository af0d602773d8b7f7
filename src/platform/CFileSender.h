#pragma once

#include <QAbstractSocket>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

// Sends one file over a data connection of its own: connects to the receiver, writes the file in
// blocks, each once the one before has drained, and closes; the close marks the end of the file.
class CFileSender : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 BlockSize = 102400;

    explicit CFileSender(QObject *parent = nullptr);
    ~CFileSender() override;

    // Connects to address:port (giving up after connectTimeoutMs), then opens path and sends it.
    // finished() follows on every road, never from within this call.
    void start(const QString &path, const QHostAddress &address, quint16 port, int connectTimeoutMs = 10000);
    // Cuts the connection; finished() reports a failure.
    void abort();
    // A connected send whose receiver takes nothing for this long fails (0: no limit).
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }
    bool isRunning() const { return m_running; }
    bool isConnected() const { return m_connected; }
    QString path() const { return m_file.fileName(); }
    QAbstractSocket::SocketError socketError() const { return m_socketError; }

signals:
    // ok when every byte was written and the connection closed; error is a user text otherwise.
    void finished(bool ok, qint64 bytes, const QString &error);

private:
    void onConnected();
    void writeNext();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void finish(bool ok, const QString &error);

    QPointer<QTcpSocket> m_socket;
    QFile m_file;
    QByteArray m_block;
    QTimer *m_connectTimer; // a child, so it moves to the thread this object moves to
    QTimer *m_stallTimer;
    int m_stallTimeoutMs = 0;
    qint64 m_sent = 0;
    QAbstractSocket::SocketError m_socketError = QAbstractSocket::UnknownSocketError;
    bool m_running = false;
    bool m_connected = false;
    bool m_lastWritten = false;
};
