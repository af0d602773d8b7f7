#include "CLinkWorker.h"

#include "CErrorText.h"
#include "CLinkHandler.h"

#include <QHostAddress>
#include <QUdpSocket>

#include <utility>

namespace {
constexpr int kReceiveBuffer = 1 << 20;
constexpr int kHeldMax = 64;
} // namespace

CLinkWorker::CLinkWorker(CLinkHandler &handler)
    : m_handler(handler)
    , m_buffer(CLinkHandler::MaxDatagram, '\0')
{
}

CLinkWorker::~CLinkWorker()
{
    closeSocket();
}

bool CLinkWorker::openSocket(quint16 port, QString *error)
{
    closeSocket();
    m_stopping = false;
    auto *socket = new QUdpSocket(this);
    // IPv4 only (an any-protocol socket reports senders as ::ffff:a.b.c.d), and never shared:
    // SO_REUSEADDR would let a second server bind the same port without a word.
    if (!socket->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress)) {
        if (error) {
            *error = CErrorText::socket(socket->error());
        }
        delete socket;
        return false;
    }
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBuffer);
    // connected before the event loop runs again: a readyRead that no slot hears would leave the
    // socket waiting for a read that never comes
    connect(socket, &QUdpSocket::readyRead, this, &CLinkWorker::readPending);
    m_socket = socket;
    return true;
}

bool CLinkWorker::watch()
{
    if (!m_socket || m_watching) {
        return false;
    }
    m_watching = true;
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &h : held) {
        handle(h.datagram, h.size, h.from, h.port);
    }
    return true;
}

void CLinkWorker::closeSocket()
{
    if (!m_socket) {
        return;
    }
    m_socket->close();
    delete m_socket;
    m_socket = nullptr;
    m_watching = false;
    m_held.clear();
}

// A reply the socket cannot take now is dropped: the client asks again on its next tick.
bool CLinkWorker::SendRecord(const QByteArray &record, const QHostAddress &address, quint16 port)
{
    return m_socket && m_socket->writeDatagram(record, address, port) == record.size();
}

quint16 CLinkWorker::localPort() const
{
    return m_socket ? m_socket->localPort() : 0;
}

void CLinkWorker::requestStop()
{
    m_stopping = true;
}

// Drains the socket within its own readyRead: reading outside that signal can leave the socket
// waiting for a read that never comes, and the link would fall silent.
void CLinkWorker::readPending()
{
    while (m_socket && !m_stopping && m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 got = m_socket->readDatagram(m_buffer.data(), m_buffer.size(), &from, &fromPort);
        if (got < 0) {
            // a read error (an ICMP report, say) costs this datagram, never the server
            emit logLine(QStringLiteral("链路接收失败: %1\r\n").arg(CErrorText::socket(m_socket->error())));
            return;
        }
        if (!m_watching) {
            // kept until the watch begins; past a few, clients ask again on their next tick
            if (m_held.size() < kHeldMax) {
                m_held.append({QByteArray(m_buffer.constData(), got), size < 0 ? got : size, from, fromPort});
            }
            continue;
        }
        handle(QByteArray::fromRawData(m_buffer.constData(), got), size < 0 ? got : size, from, fromPort);
    }
}

void CLinkWorker::handle(const QByteArray &datagram, qint64 size, const QHostAddress &from, quint16 fromPort)
{
    const QString address = QHostAddress(from.toIPv4Address()).toString();
    const CLinkHandler::Result r = m_handler.OnDataReceived(datagram, size, address, fromPort);
    if (!r.reply.isEmpty()) {
        m_handler.noteSent(SendRecord(r.reply, from, fromPort));
    }
    for (const QString &line : r.log) {
        emit logLine(line);
    }
}
