#include "CServerControl.h"

#include "CLinkServer.h"
#include "CServerConfig.h"
#include "CTransferListener.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace {
const auto kLinkFailed = QStringLiteral("链路端口 %1 打开失败: %2");
} // namespace

CServerControl::CServerControl(CServerConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_link(new CLinkServer(config, this))
{
    connect(m_link, &CLinkServer::logLine, this, &CServerControl::logLine);
}

CServerControl::~CServerControl()
{
    stop();
}

void CServerControl::setTransferListener(CTransferListener *listener)
{
    m_transfer = listener;
}

bool CServerControl::isLinkOpen() const
{
    return m_link->isOpen();
}

QStringList CServerControl::start(const QString &portText)
{
    QStringList failures;
    if (!m_link->isOpen()) {
        const QString failure = OpenLinkSocket(portText);
        if (!failure.isEmpty()) {
            failures << failure;
        }
    }
    if (m_transfer && !m_transfer->isListening()) {
        QString reason;
        if (!m_transfer->listen(&reason)) {
            failures << reason;
        }
    }
    for (const QString &f : failures) {
        emit logLine(f + QStringLiteral("\r\n"));
    }
    m_running = m_link->isOpen() || (m_transfer && m_transfer->isListening());
    emit stateChanged();
    return failures;
}

QString CServerControl::OpenLinkSocket(const QString &portText)
{
    const QString port = portText.trimmed();
    quint16 number = 0;
    QString reason;
    if (!CServerConfig::parsePort(port, &number)) {
        reason = QStringLiteral("侦听端口无效");
    } else if (m_link->open(number, &reason)) {
        emit logLine(startLine(port));
    }
    return m_link->isOpen() ? QString() : kLinkFailed.arg(port, reason);
}

void CServerControl::stop()
{
    const bool was = m_running || m_link->isOpen();
    m_link->StopComm();
    m_running = false;
    if (m_transfer) {
        m_transfer->close();
    }
    if (was) {
        emit stateChanged();
    }
}

QString CServerControl::localAddress()
{
    const QList<QHostAddress> all = QNetworkInterface::allAddresses();
    for (const QHostAddress &a : all) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            return a.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

QString CServerControl::startLine(const QString &portText)
{
    return QStringLiteral("服务器: %1, @IP地址: %2 运行在端口 %3\r\n")
        .arg(QHostInfo::localHostName(), localAddress(), portText);
}
