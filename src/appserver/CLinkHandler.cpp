#include "CLinkHandler.h"

#include "CClientTable.h"
#include "CLinkRecord.h"
#include "CServerConfig.h"

#include <QDateTime>

namespace {
const auto kNotice = QStringLiteral("零长度消息\r\n");
const auto kInvalid = QStringLiteral("无效消息(%1 字节) 来自 %2\r\n");
const auto kEntered = QStringLiteral("**%1 (%2) 接入 \r\n");
const auto kTableFull = QStringLiteral("**%1 在线用户表已满,未登记\r\n");
} // namespace

CLinkHandler::CLinkHandler(CClientTable &clients, const CServerConfig &config)
    : m_clients(clients)
    , m_config(config)
{
}

QString CLinkHandler::invalidText(qint64 size, const QString &address, quint16 port)
{
    return kInvalid.arg(size).arg(address + QLatin1Char(':') + QString::number(port));
}

CLinkHandler::Result CLinkHandler::OnDataReceived(const QByteArray &datagram, qint64 size, const QString &address,
                                                  quint16 port)
{
    ++m_received;
    Result r;
    if (size <= 0 || size > MaxDatagram || datagram.isEmpty()) {
        ++m_dropped;
        r.log << invalidText(size, address, port);
        return r;
    }
    if (size == NoticeSize) {
        ++m_dropped;
        r.log << kNotice;
        return r;
    }
    QByteArray record = datagram.left(CLinkRecord::Size);
    if (record.size() < CLinkRecord::Size) {
        record.append(QByteArray(CLinkRecord::Size - record.size(), '\0'));
    }

    if (CLinkRecord::hasTag(record, CLinkRecord::TagClient)) {
        const QString host = CLinkRecord::fieldText(record, CLinkRecord::HostName);
        switch (m_clients.touch(address, port, host)) {
        case CClientTable::Touch::Entered:
            r.log << kEntered.arg(address, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
            break;
        case CClientTable::Touch::Full:
            // still answered: the table is a display, refusing would lock this client out
            r.log << kTableFull.arg(address);
            break;
        case CClientTable::Touch::Refreshed:
            break;
        }
        r.reply = linkReply();
        return r;
    }
    if (CLinkRecord::hasTag(record, CLinkRecord::TagHeart)) {
        m_clients.touch(address, port, CLinkRecord::fieldText(record, CLinkRecord::HostName));
        CLinkRecord echo;
        echo.tag = QString::fromLatin1(CLinkRecord::TagHeart);
        r.reply = echo.toBytes();
        return r;
    }
    ++m_dropped;
    r.log << invalidText(size, address, port);
    return r;
}

QByteArray CLinkHandler::linkReply() const
{
    const CServerConfig::Values v = m_config.values();
    CLinkRecord link;
    link.tag = QString::fromLatin1(CLinkRecord::TagLink);
    link.dbServer = v.sevName;
    link.dbUser = v.logName;
    link.dbPassword = v.logPwd;
    // the reader is handed out only with its password: without one the clients refuse free SQL
    if (!v.readerPwd.isEmpty()) {
        link.readerUser = v.readerName();
        link.readerPassword = v.readerPwd;
    }
    return link.toBytes();
}

void CLinkHandler::noteSent(bool sent)
{
    if (sent) {
        ++m_answered;
    } else {
        ++m_dropped;
    }
}

CLinkHandler::Counters CLinkHandler::counters() const
{
    return {m_received.load(), m_answered.load(), m_dropped.load()};
}

void CLinkHandler::resetCounters()
{
    m_received = 0;
    m_answered = 0;
    m_dropped = 0;
}
