#pragma once

#include "CLinkRecord.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

// A small application server for tests, on a loopback UDP port of its own: it answers "MSG-CLIENT"
// with "MSG-LINK" (the log-in it was given) and echoes "MSG-HEART", each switchable.
class CFakeLinkServer
{
public:
    CFakeLinkServer(const QString &dbServer, const QString &dbUser, const QString &dbPassword)
    {
        m_link.tag = QString::fromLatin1(CLinkRecord::TagLink);
        m_link.dbServer = dbServer;
        m_link.dbUser = dbUser;
        m_link.dbPassword = dbPassword;
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~CFakeLinkServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }

    quint16 port() const { return m_port; }
    QString portText() const { return QString::number(m_port); }
    std::atomic_bool answerClients{true};
    std::atomic_bool echoHeartbeats{true};
    std::atomic_int answerDelayMs{0};
    std::atomic_int clients{0};
    std::atomic_int heartbeats{0};
    std::atomic_int others{0};

    QByteArray lastDatagram() const
    {
        QMutexLocker lock(&m_mutex);
        return m_last;
    }
    // Sends raw bytes to the address the last datagram came from.
    void sendToLastPeer(const QByteArray &bytes)
    {
        QMutexLocker lock(&m_mutex);
        ::sendto(m_fd, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<sockaddr *>(&m_peer),
                 sizeof m_peer);
    }
    quint16 lastPeerPort() const
    {
        QMutexLocker lock(&m_mutex);
        return ntohs(m_peer.sin_port);
    }

private:
    void run()
    {
        char buf[2048];
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
            if (n <= 0) {
                continue;
            }
            const QByteArray d(buf, int(n));
            {
                QMutexLocker lock(&m_mutex);
                m_last = d;
                m_peer = from;
            }
            QByteArray reply;
            if (n == CLinkRecord::Size && CLinkRecord::hasTag(d, CLinkRecord::TagClient)) {
                ++clients;
                if (answerClients) {
                    reply = m_link.toBytes();
                }
            } else if (n == CLinkRecord::Size && CLinkRecord::hasTag(d, CLinkRecord::TagHeart)) {
                ++heartbeats;
                if (echoHeartbeats) {
                    CLinkRecord echo;
                    echo.tag = QString::fromLatin1(CLinkRecord::TagHeart);
                    reply = echo.toBytes();
                }
            } else {
                ++others;
            }
            if (!reply.isEmpty()) {
                if (answerDelayMs > 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(answerDelayMs.load()));
                }
                ::sendto(m_fd, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<sockaddr *>(&from), len);
            }
        }
    }

    CLinkRecord m_link;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic_bool m_stop{false};
    std::thread m_thread;
    mutable QMutex m_mutex;
    QByteArray m_last;
    sockaddr_in m_peer{};
};
