#pragma once

#include "CMessg.h"
#include "CMessgDecoder.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

class QTcpSocket;

// The control connection of a file transfer, the same on both sides: messages out at once,
// every complete message in as it arrives. Each side handles the messages in its own class.
class CTransferSocket : public QObject
{
    Q_OBJECT
public:
    explicit CTransferSocket(QObject *parent = nullptr);
    ~CTransferSocket() override;

    // Takes over a connected socket.
    void Init(QTcpSocket *socket);
    bool isOpen() const;
    // Written and flushed; without an open connection it closes instead and returns false.
    bool SendMessage(const CMessg &message);
    // Closes after what was written has left (a last message such as a refusal still goes out).
    void CloseAll();
    // Closes at once, dropping what was not sent.
    void abort();

    QHostAddress peerAddress() const; // IPv4 where the peer is one
    quint16 peerPort() const;
    QHostAddress localAddress() const; // the address the peer reached, IPv4 where it is one

signals:
    void messageReceived(const CMessg &message);
    // The stream broke the protocol; the connection is being closed.
    void protocolError(const QString &reason);
    void closed();

private:
    void readPending();
    void onDisconnected();
    void release();

    QPointer<QTcpSocket> m_socket;
    CMessgDecoder m_decoder;
    QHostAddress m_peer;
    QHostAddress m_local;
    quint16 m_peerPort = 0;
};
