#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

class CClientTable;
class CServerConfig;

// What the link server does with one datagram: the answer to send back (empty for none) and
// the lines for the activity log. No socket here; the receive thread calls it.
class CLinkHandler
{
public:
    static constexpr int MaxDatagram = 2048;
    static constexpr int NoticeSize = 16; // a datagram of this size is only noted in the log

    struct Result
    {
        QByteArray reply;
        QStringList log;
    };
    struct Counters
    {
        quint64 received = 0;
        quint64 answered = 0;
        quint64 dropped = 0;
    };

    CLinkHandler(CClientTable &clients, const CServerConfig &config);

    // size is the datagram's full size (it may exceed the bytes read); address is dotted IPv4.
    Result OnDataReceived(const QByteArray &datagram, qint64 size, const QString &address, quint16 port);
    void noteSent(bool sent);

    Counters counters() const;
    void resetCounters();

    static QString invalidText(qint64 size, const QString &address, quint16 port);

private:
    QByteArray linkReply() const;

    CClientTable &m_clients;
    const CServerConfig &m_config;
    std::atomic<quint64> m_received{0};
    std::atomic<quint64> m_answered{0};
    std::atomic<quint64> m_dropped{0};
};
