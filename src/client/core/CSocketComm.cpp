#include "CSocketComm.h"

#include <QHostInfo>
#include <QHostAddress>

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
} // namespace

CSocketComm::CSocketComm() = default;

CSocketComm::~CSocketComm()
{
    StopComm();
}

void CSocketComm::OnDataReceived(const char *, qint64)
{
}

void CSocketComm::OnEvent(int)
{
}

QString CSocketComm::GetLocalName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QString();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = AI_CANONNAME;
    addrinfo *res = nullptr;
    QString result = QString::fromLocal8Bit(name);
    if (::getaddrinfo(name, nullptr, &hints, &res) == 0 && res) {
        if (res->ai_canonname && *res->ai_canonname)
            result = QString::fromLocal8Bit(res->ai_canonname);
        ::freeaddrinfo(res);
    }
    return result;
}

quint32 CSocketComm::GetIPAddress(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return INADDR_NONE;
    in_addr a{};
    if (::inet_pton(AF_INET, text.toLatin1().constData(), &a) == 1)
        return ntohl(a.s_addr);
    const QHostInfo info = QHostInfo::fromName(text);
    for (const QHostAddress &h : info.addresses()) {
        if (h.protocol() == QAbstractSocket::IPv4Protocol)
            return h.toIPv4Address();
    }
    return INADDR_NONE;
}

quint16 CSocketComm::GetPortNumber(const QString &service)
{
    const QString text = service.trimmed();
    if (text.isEmpty())
        return 0;
    if (text.at(0).isDigit()) {
        // the old reading took the decimal value and dropped a fraction ("5000.9" is 5000)
        qint64 value = 0;
        for (const QChar c : text) {
            if (!c.isDigit())
                break;
            value = value * 10 + c.digitValue();
            if (value > 65535)
                return 0;             // a 16-bit cut would address some other port
        }
        return quint16(value);
    }
    const servent *s = ::getservbyname(text.toLatin1().constData(), nullptr);
    return s ? quint16(ntohs(quint16(s->s_port))) : 0;
}

bool CSocketComm::ConnectTo(const QString &address, const QString &service, int family, int type)
{
    if (IsOpen() || family != AF_INET)
        return false;
    const quint32 ip = GetIPAddress(address);
    const quint16 port = GetPortNumber(service);
    if (port == 0 || (ip == INADDR_NONE && address.trimmed() != QLatin1String("255.255.255.255")))
        return false;
    const int fd = ::socket(family, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // bind to any local address: the host name maps to 127.0.1.1 here, which would send from loopback
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(ip);
    peer.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0
        || ::connect(fd, reinterpret_cast<sockaddr *>(&peer), sizeof peer) != 0) {
        ::close(fd);
        return false;
    }
    m_socket = fd;
    return true;
}

quint16 CSocketComm::GetLocalPort() const
{
    if (!IsOpen())
        return 0;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

bool CSocketComm::WatchComm()
{
    if (IsStarted() || !IsOpen())
        return false;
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
            if (!m_stop.load())
                OnEvent(EventConnectionDropped);
            break;
        }
        if (n > 0)
            OnDataReceived(buffer, n);
    }
}

qint64 CSocketComm::ReadComm(char *buffer, qint64 size, int timeoutMs)
{
    if (!IsOpen() || !buffer || size <= 0)
        return -1;
    pollfd p{m_socket, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return 0;
    if (r < 0)
        return -1;
    // a refused earlier send (server down) shows here as ECONNREFUSED: the link is dropped
    const ssize_t n = ::recv(m_socket, buffer, size_t(size), 0);
    return n > 0 ? qint64(n) : -1;
}

bool CSocketComm::WriteComm(const QByteArray &datagram)
{
    if (!IsOpen())
        return false;
    pollfd p{m_socket, POLLOUT, 0};
    if (::poll(&p, 1, 1) != 1 || !(p.revents & POLLOUT))
        return false;
    const ssize_t n = ::send(m_socket, datagram.constData(), size_t(datagram.size()), MSG_NOSIGNAL);
    return n == datagram.size();
}

void CSocketComm::StopComm()
{
    // the thread sees the flag within one poll; closing first would let a new socket reuse the number
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    CloseComm();
}

void CSocketComm::CloseComm()
{
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}
