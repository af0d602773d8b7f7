#pragma once

#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUdpSocket>

// Ports for a test's servers. A port the kernel hands out at random may be given to another
// program's outgoing connection the moment the probe lets it go, and test programs run side by side:
// these are taken below the kernel's range for outgoing connections, at random, and probed.
namespace QvFreePort {

inline quint16 localRangeStart()
{
    QFile f(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    bool ok = false;
    int first = 0;
    if (f.open(QIODevice::ReadOnly)) {
        first = QString::fromLatin1(f.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&ok);
    }
    return ok && first > 12000 ? quint16(first) : quint16(32768);
}

template<typename Probe>
quint16 pick(Probe &&bindable)
{
    const quint16 end = localRangeStart();
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(10000, int(end)));
        if (bindable(port)) {
            return port;
        }
    }
    return 0;
}

} // namespace QvFreePort

// A TCP port nobody listens on now, outside the range of outgoing connections.
inline quint16 freeTcpPort()
{
    return QvFreePort::pick([](quint16 port) {
        QTcpServer probe;
        return probe.listen(QHostAddress::AnyIPv4, port);
    });
}

// A UDP port nobody has bound now, outside the range of outgoing connections.
inline quint16 freeUdpPort()
{
    return QvFreePort::pick([](quint16 port) {
        QUdpSocket probe;
        return probe.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress);
    });
}
