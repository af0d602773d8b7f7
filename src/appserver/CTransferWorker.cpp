#include "CTransferWorker.h"

#include "CMessg.h"
#include "CServerTransferSocket.h"

#include <QTcpServer>

#include <algorithm>
#include <QTcpSocket>

CTransferWorker::CTransferWorker(const QString &folder, quint16 dataPort)
    : m_folder(folder)
    , m_dataPort(dataPort)
    , m_connectTimeout(CServerTransferSocket::ConnectTimeout)
    , m_idleTimeout(CServerTransferSocket::IdleTimeout)
    , m_minUploadRate(CServerTransferSocket::MinUploadRate)
    , m_uploadGrace(CServerTransferSocket::UploadGrace)
{
}

CTransferWorker::~CTransferWorker()
{
    closeAll();
}

void CTransferWorker::setTimeouts(int connectMs, int idleMs)
{
    m_connectTimeout = connectMs;
    m_idleTimeout = idleMs;
}

void CTransferWorker::setUploadRate(qint64 minBytesPerSecond, int graceMs)
{
    m_minUploadRate = minBytesPerSecond;
    m_uploadGrace = graceMs;
}

bool CTransferWorker::listen(quint16 port, QString *error)
{
    closeAll();
    auto *server = new QTcpServer(this);
    server->setListenBacklogSize(5);
    if (!server->listen(QHostAddress::AnyIPv4, port)) {
        // a port taken or not ours fails where the socket is made and bound, the rest at listen
        using S = QAbstractSocket;
        const S::SocketError e = server->serverError();
        const bool atCreate = e == S::AddressInUseError || e == S::SocketAccessError ||
            e == S::SocketAddressNotAvailableError || e == S::UnsupportedSocketOperationError ||
            e == S::SocketResourceError;
        if (error) {
            *error = QStringLiteral("%1: %2").arg(atCreate ? QStringLiteral("Socket Create Error")
                                                           : QStringLiteral("Socket Listen Error"),
                                                  server->errorString());
        }
        delete server;
        return false;
    }
    connect(server, &QTcpServer::newConnection, this, &CTransferWorker::OnAccept);
    connect(server, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        emit logLine(QStringLiteral("Accept Error: %1\r\n").arg(m_server ? m_server->errorString() : QString()));
        emit notice(QStringLiteral("Accept Error"), QString(), true);
    });
    m_server = server;
    return true;
}

void CTransferWorker::closeAll()
{
    const QList<CServerTransferSocket *> peers = m_peers;
    m_peers.clear();
    for (CServerTransferSocket *peer : peers) {
        disconnect(peer, &CServerTransferSocket::ended, this, nullptr);
        peer->CloseAll();
        delete peer;
    }
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

quint16 CTransferWorker::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void CTransferWorker::OnAccept()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (m_peers.size() >= MaxPeers) {
            refuse(socket, CMessg::ConnectedElsewhere, QStringLiteral("已有 %1 个更新程序连接").arg(MaxPeers));
            continue;
        }
        if (placesOf(socket->peerAddress()) >= MaxPeersPerHost) {
            refuse(socket, CMessg::Busy, QStringLiteral("此主机已有 %1 个连接").arg(MaxPeersPerHost));
            continue;
        }
        auto *peer = new CServerTransferSocket(m_folder, m_dataPort, m_hosts, this);
        peer->setTimeouts(m_connectTimeout, m_idleTimeout);
        peer->setUploadRate(m_minUploadRate, m_uploadGrace);
        connect(peer, &CServerTransferSocket::logLine, this, &CTransferWorker::logLine);
        connect(peer, &CServerTransferSocket::notice, this, &CTransferWorker::notice);
        connect(peer, &CServerTransferSocket::ended, this, [this, peer] {
            m_peers.removeOne(peer);
            peer->deleteLater();
        });
        m_peers.append(peer);
        peer->OnAcceptTransfer(socket);
    }
}

int CTransferWorker::placesOf(const QHostAddress &host) const
{
    // a peer holds its place until its transfers end too, also after its connection went
    return int(std::count_if(m_peers.cbegin(), m_peers.cend(),
                             [&host](const CServerTransferSocket *peer) { return peer->host().isEqual(host); }));
}

void CTransferWorker::refuse(QTcpSocket *socket, qint32 type, const QString &why)
{
    const QString from = CServerTransferSocket::peerText(socket);
    socket->setParent(this);
    socket->write(CMessg(type, QByteArray()).encode());
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    emit logLine(QStringLiteral("%1 %2, 拒绝此连接\r\n").arg(from, why));
}
