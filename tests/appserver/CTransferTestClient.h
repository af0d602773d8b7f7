#pragma once

#include "CMessg.h"
#include "CMessgDecoder.h"
#include "FreePort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

// A scripted update tool for the tests: a control connection from a chosen loopback address,
// messages read with a time-out, and the data side of a download or an upload.
class CTransferTestClient
{
public:
    bool connectTo(quint16 port, const QString &from = QStringLiteral("127.0.0.1"))
    {
        m_socket.bind(QHostAddress(from), 0);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        return m_socket.waitForConnected(3000);
    }
    void send(const CMessg &message) { sendRaw(message.encode()); }
    void sendRaw(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(1000);
    }
    // The next message, or none when nothing complete arrives in time.
    std::optional<CMessg> receive(int timeoutMs = 5000)
    {
        QElapsedTimer t;
        t.start();
        CMessg m;
        for (;;) {
            if (m_decoder.next(&m) == CMessgDecoder::Status::Message) {
                return m;
            }
            if (t.elapsed() > timeoutMs || m_socket.state() != QAbstractSocket::ConnectedState) {
                m_decoder.feed(m_socket.readAll());
                if (m_decoder.next(&m) == CMessgDecoder::Status::Message) {
                    return m;
                }
                return std::nullopt;
            }
            m_socket.waitForReadyRead(10);
            m_decoder.feed(m_socket.readAll());
            QCoreApplication::processEvents();
        }
    }
    // True once the server has closed the connection.
    bool waitClosed(int timeoutMs = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (m_socket.state() == QAbstractSocket::ConnectedState && t.elapsed() < timeoutMs) {
            m_socket.waitForReadyRead(10);
            m_socket.readAll();
            QCoreApplication::processEvents();
        }
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }
    QTcpSocket &socket() { return m_socket; }

    // The bytes of one data connection accepted by listener, up to its close.
    static std::optional<QByteArray> receiveFile(QTcpServer &listener, int timeoutMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!listener.hasPendingConnections() && t.elapsed() < timeoutMs) {
            listener.waitForNewConnection(10);
            QCoreApplication::processEvents();
        }
        QTcpSocket *data = listener.nextPendingConnection();
        if (!data) {
            return std::nullopt;
        }
        QByteArray all;
        while (data->state() == QAbstractSocket::ConnectedState && t.elapsed() < timeoutMs) {
            data->waitForReadyRead(10);
            all += data->readAll();
        }
        all += data->readAll();
        const bool closed = data->state() != QAbstractSocket::ConnectedState;
        delete data;
        return closed ? std::optional<QByteArray>(all) : std::nullopt;
    }
    // Connects from the given address to port and sends bytes, then closes; false when refused.
    static bool sendFile(quint16 port, const QByteArray &bytes, const QString &from = QStringLiteral("127.0.0.1"))
    {
        QTcpSocket data;
        data.bind(QHostAddress(from), 0);
        data.connectToHost(QHostAddress::LocalHost, port);
        if (!data.waitForConnected(3000)) {
            return false;
        }
        data.write(bytes);
        while (data.bytesToWrite() > 0 && data.waitForBytesWritten(3000)) { }
        data.disconnectFromHost();
        if (data.state() != QAbstractSocket::UnconnectedState) {
            data.waitForDisconnected(3000);
        }
        return true;
    }

private:
    QTcpSocket m_socket;
    CMessgDecoder m_decoder;
};

