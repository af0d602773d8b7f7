#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>

class CLinkHandler;
class QUdpSocket;

// The receive side of the link: lives in the link thread, where it creates, drains and closes
// its own UDP socket and sends the replies.
class CLinkWorker : public QObject
{
    Q_OBJECT
public:
    explicit CLinkWorker(CLinkHandler &handler);
    ~CLinkWorker() override;

    // Called in the link thread only.
    bool openSocket(quint16 port, QString *error);
    // Starts draining the socket; false when it is closed or drained already.
    bool watch();
    void closeSocket();
    // One record to the sender it answers; false when the socket did not take all of it.
    bool SendRecord(const QByteArray &record, const QHostAddress &address, quint16 port);
    quint16 localPort() const;
    // Any thread: ends a drain in progress, so that a flood cannot hold off the close.
    void requestStop();

signals:
    void logLine(const QString &text);

private:
    void readPending();
    void handle(const QByteArray &datagram, qint64 size, const QHostAddress &from, quint16 fromPort);

    struct Held
    {
        QByteArray datagram;
        qint64 size = 0;
        QHostAddress from;
        quint16 port = 0;
    };

    CLinkHandler &m_handler;
    QUdpSocket *m_socket = nullptr;
    QByteArray m_buffer;
    std::atomic<bool> m_stopping{false};
    bool m_watching = false;
    QList<Held> m_held; // records read before the watch began
};
