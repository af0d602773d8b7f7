#include "CTransferWorker.h"

#include "CServerTransferSocket.h"

#include <QTcpServer>
#include <QTcpSocket>

CTransferWorker::CTransferWorker(const QString &folder, quint16 dataPort)
    : m_transfer(new CServerTransferSocket(folder, dataPort, this))
{
    connect(m_transfer, &CServerTransferSocket::logLine, this, &CTransferWorker::logLine);
    connect(m_transfer, &CServerTransferSocket::notice, this, &CTransferWorker::notice);
}

CTransferWorker::~CTransferWorker()
{
    closeAll();
}

void CTransferWorker::setTimeouts(int connectMs, int idleMs)
{
    m_transfer->setTimeouts(connectMs, idleMs);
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
    m_transfer->CloseAll();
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
        m_transfer->OnAcceptTransfer(m_server->nextPendingConnection());
    }
}
