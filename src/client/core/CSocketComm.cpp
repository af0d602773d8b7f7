#include "CSocketComm.h"

#include <QHostAddress>
#include <QHostInfo>

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {
constexpr int PollMs = 100;
constexpr int BufferSize = 2048;

// Waits until the socket is readable: 1 readable, 0 time-out, -1 error; a negative time-out waits without limit.
int waitReadable(int socket, int timeoutMs)
{
    pollfd p{socket, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r;
}
} // namespace

CSocketComm::CSocketComm() = default;

CSocketComm::~CSocketComm()
{
    StopComm();
}

void CSocketComm::OnDataReceived(const char *, qint64) { }

void CSocketComm::OnEvent(int) { }

QString CSocketComm::GetLocalName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return QString();
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = AI_CANONNAME;
    addrinfo *res = nullptr;
    QString result = QString::fromLocal8Bit(name);
    if (::getaddrinfo(name, nullptr, &hints, &res) == 0 && res) {
        if (res->ai_canonname && *res->ai_canonname) {
            result = QString::fromLocal8Bit(res->ai_canonname);
        }
        ::freeaddrinfo(res);
    }
    return result;
}

bool CSocketComm::GetLocalName(char *buffer, int size)
{
    if (!buffer || size <= 0) {
        errno = EINVAL;
        return false;
    }
    const QByteArray name = GetLocalName().toLocal8Bit();
    if (name.isEmpty() || name.size() + 1 > size) {
        errno = name.isEmpty() ? EINVAL : ERANGE;
        return false;
    }
    std::memcpy(buffer, name.constData(), size_t(name.size()) + 1);
    return true;
}

QString CSocketComm::GetLocalAddress()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return QString();
    }
    const quint32 ip = GetIPAddress(QString::fromLocal8Bit(name));
    if (ip == INADDR_NONE) {
        return QString();
    }
    in_addr a{};
    a.s_addr = htonl(ip);
    char text[INET_ADDRSTRLEN] = {};
    return ::inet_ntop(AF_INET, &a, text, sizeof text) ? QString::fromLatin1(text) : QString();
}

bool CSocketComm::GetAddressFromName(const QString &host, const QString &service, sockaddr_in *address)
{
    const quint32 ip = GetIPAddress(host);
    const quint16 port = GetPortNumber(service);
    if (!address || port == 0 || (ip == INADDR_NONE && host.trimmed() != QLatin1String("255.255.255.255"))) {
        return false;
    }
    *address = sockaddr_in{};
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(ip);
    address->sin_port = htons(port);
    return true;
}

quint32 CSocketComm::GetIPAddress(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty()) {
        return INADDR_NONE;
    }
    in_addr a{};
    if (::inet_pton(AF_INET, text.toLatin1().constData(), &a) == 1) {
        return ntohl(a.s_addr);
    }
    const QHostInfo info = QHostInfo::fromName(text);
    for (const QHostAddress &h : info.addresses()) {
        if (h.protocol() == QAbstractSocket::IPv4Protocol) {
            return h.toIPv4Address();
        }
    }
    return INADDR_NONE;
}

quint16 CSocketComm::GetPortNumber(const QString &service)
{
    const QString text = service.trimmed();
    if (text.isEmpty()) {
        return 0;
    }
    if (text.at(0).isDigit()) {
        // the old reading took the decimal value and dropped a fraction ("5000.9" is 5000)
        qint64 value = 0;
        for (const QChar c : text) {
            if (!c.isDigit()) {
                break;
            }
            value = value * 10 + c.digitValue();
            if (value > 65535) {
                return 0; // a 16-bit cut would address some other port
            }
        }
        return quint16(value);
    }
    const servent *s = ::getservbyname(text.toLatin1().constData(), nullptr);
    return s ? quint16(ntohs(quint16(s->s_port))) : 0;
}

bool CSocketComm::ConnectTo(const QString &address, const QString &service, int family, int type)
{
    if (IsOpen() || family != AF_INET) {
        return false;
    }
    const quint32 ip = GetIPAddress(address);
    const quint16 port = GetPortNumber(service);
    const bool broadcast = address.trimmed() == QLatin1String("255.255.255.255");
    if (port == 0 || (ip == INADDR_NONE && !broadcast)) {
        return false;
    }
    const bool unconnected = type == SOCK_DGRAM && (m_smartAddressing || broadcast);
    const int fd = ::socket(family, type | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // bind to any local address: the host name maps to 127.0.1.1 here, which would send from loopback
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(ip);
    peer.sin_port = htons(port);
    const int on = 1;
    bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0;
    if (ok && broadcast) {
        ok = ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
    }
    if (ok && !unconnected) {
        ok = ::connect(fd, reinterpret_cast<sockaddr *>(&peer), sizeof peer) == 0;
    }
    if (!ok) {
        ::close(fd);
        return false;
    }
    m_socket = fd;
    m_broadcast = broadcast && type == SOCK_DGRAM;
    if (unconnected) {
        AddToList(peer);
    }
    return true;
}

bool CSocketComm::CreateSocket(const QString &service, int family, int type)
{
    if (IsOpen() || family != AF_INET) {
        return false;
    }
    const quint16 port = GetPortNumber(service);
    if (port == 0 && service.trimmed() != QLatin1String("0")) {
        return false;
    }
    const int fd = ::socket(family, type | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
        (type == SOCK_STREAM && ::listen(fd, SOMAXCONN) != 0)) {
        ::close(fd);
        return false;
    }
    m_socket = fd;
    m_broadcast = false;
    return true;
}

int CSocketComm::WaitForConnection(int timeoutMs)
{
    if (!IsOpen()) {
        return -1;
    }
    if (waitReadable(m_socket, timeoutMs) <= 0) {
        return -1;
    }
    return ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
}

bool CSocketComm::GetSockName(sockaddr_in *address) const
{
    if (!IsOpen() || !address) {
        return false;
    }
    socklen_t len = sizeof *address;
    return ::getsockname(m_socket, reinterpret_cast<sockaddr *>(address), &len) == 0;
}

bool CSocketComm::SetSmartAddressing(bool on)
{
    if (IsOpen()) {
        return false;
    }
    m_smartAddressing = on;
    return true;
}

bool CSocketComm::AddToList(const sockaddr_in &peer)
{
    std::lock_guard lock(m_peersLock);
    for (const sockaddr_in &p : m_peers) {
        if (p.sin_addr.s_addr == peer.sin_addr.s_addr && p.sin_port == peer.sin_port) {
            return false;
        }
    }
    m_peers.push_back(peer);
    return true;
}

bool CSocketComm::RemoveFromList(const sockaddr_in &peer)
{
    std::lock_guard lock(m_peersLock);
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
        if (it->sin_addr.s_addr == peer.sin_addr.s_addr && it->sin_port == peer.sin_port) {
            m_peers.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<sockaddr_in> CSocketComm::Peers() const
{
    std::lock_guard lock(m_peersLock);
    return m_peers;
}

int CSocketComm::SendToPeers(const QByteArray &datagram)
{
    if (!IsOpen()) {
        return 0;
    }
    int sent = 0;
    // a copy: a slow send must not hold up the receive thread that adds senders
    for (const sockaddr_in &peer : Peers()) {
        pollfd p{m_socket, POLLOUT, 0};
        if (::poll(&p, 1, 1) != 1 || !(p.revents & POLLOUT)) {
            continue;
        }
        if (::sendto(m_socket, datagram.constData(), size_t(datagram.size()), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr *>(&peer), sizeof peer) == datagram.size()) {
            ++sent;
        }
    }
    return sent;
}

quint16 CSocketComm::GetLocalPort() const
{
    sockaddr_in a{};
    return GetSockName(&a) ? ntohs(a.sin_port) : 0;
}

bool CSocketComm::WatchComm()
{
    if (IsStarted() || !IsOpen()) {
        return false;
    }
    m_stop = false;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

void CSocketComm::Run()
{
    char buffer[BufferSize];
    while (!m_stop.load()) {
        const qint64 n = ReadComm(buffer, sizeof buffer, PollMs);
        if (n < 0) {
            if (!m_stop.load()) {
                OnEvent(EventConnectionDropped);
            }
            break;
        }
        if (n > 0) {
            OnDataReceived(buffer, n);
        }
    }
}

qint64 CSocketComm::ReadComm(char *buffer, qint64 size, int timeoutMs)
{
    if (!IsOpen() || !buffer || size <= 0) {
        return -1;
    }
    const int r = waitReadable(m_socket, timeoutMs);
    if (r == 0) {
        return 0;
    }
    if (r < 0) {
        return -1;
    }
    if (!connected()) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(m_socket, buffer, size_t(size), 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n <= 0) {
            return -1;
        }
        if (m_smartAddressing && len == sizeof from && from.sin_family == AF_INET) {
            AddToList(from);
        }
        return qint64(n);
    }
    // a refused earlier send (server down) shows here as ECONNREFUSED: the link is dropped
    const ssize_t n = ::recv(m_socket, buffer, size_t(size), 0);
    return n > 0 ? qint64(n) : -1;
}

bool CSocketComm::WriteComm(const QByteArray &datagram)
{
    if (!IsOpen()) {
        return false;
    }
    if (!connected()) {
        return SendToPeers(datagram) > 0;
    }
    pollfd p{m_socket, POLLOUT, 0};
    if (::poll(&p, 1, 1) != 1 || !(p.revents & POLLOUT)) {
        return false;
    }
    const ssize_t n = ::send(m_socket, datagram.constData(), size_t(datagram.size()), MSG_NOSIGNAL);
    return n == datagram.size();
}

void CSocketComm::StopComm()
{
    // the thread sees the flag within one poll; closing first would let a new socket reuse the number
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    CloseComm();
    m_broadcast = false;
    std::lock_guard lock(m_peersLock);
    m_peers.clear();
}

void CSocketComm::CloseComm()
{
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}
