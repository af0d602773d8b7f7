#include "CTransferSocket.h"

#include <QTcpSocket>

CTransferSocket::CTransferSocket(QObject *parent)
    : QObject(parent)
{
}

CTransferSocket::~CTransferSocket()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void CTransferSocket::Init(QTcpSocket *socket)
{
    release();
    m_decoder.reset();
    m_socket = socket;
    socket->setParent(this);
    bool ok = false;
    const quint32 v4 = socket->peerAddress().toIPv4Address(&ok);
    m_peer = ok ? QHostAddress(v4) : socket->peerAddress();
    m_peerPort = socket->peerPort();
    const quint32 local = socket->localAddress().toIPv4Address(&ok);
    m_local = ok ? QHostAddress(local) : socket->localAddress();
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, &CTransferSocket::readPending);
    connect(socket, &QTcpSocket::disconnected, this, &CTransferSocket::onDisconnected);
    if (socket->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &CTransferSocket::readPending, Qt::QueuedConnection);
    }
}

bool CTransferSocket::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool CTransferSocket::SendMessage(const CMessg &message)
{
    if (!isOpen()) {
        CloseAll();
        return false;
    }
    const QByteArray bytes = message.encode();
    const bool ok = m_socket->write(bytes) == bytes.size();
    m_socket->flush();
    return ok;
}

void CTransferSocket::CloseAll()
{
    if (!m_socket) {
        return;
    }
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        onDisconnected();
        return;
    }
    m_socket->disconnectFromHost();
}

void CTransferSocket::abort()
{
    if (m_socket) {
        m_socket->abort();
        if (m_socket) {
            onDisconnected();
        }
    }
}

QHostAddress CTransferSocket::localAddress() const
{
    return m_local;
}

QHostAddress CTransferSocket::peerAddress() const
{
    return m_peer;
}

quint16 CTransferSocket::peerPort() const
{
    return m_peerPort;
}

void CTransferSocket::readPending()
{
    if (!m_socket) {
        return;
    }
    m_decoder.feed(m_socket->readAll());
    CMessg message;
    for (;;) {
        const CMessgDecoder::Status status = m_decoder.next(&message);
        if (status == CMessgDecoder::Status::NeedMore) {
            return;
        }
        if (status == CMessgDecoder::Status::Error) {
            emit protocolError(m_decoder.error());
            abort();
            return;
        }
        emit messageReceived(message);
        if (!isOpen()) {
            return; // the handler closed the connection: the rest is not read
        }
    }
}

void CTransferSocket::onDisconnected()
{
    if (!m_socket) {
        return;
    }
    release();
    emit closed();
}

void CTransferSocket::release()
{
    if (!m_socket) {
        return;
    }
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->deleteLater();
}
