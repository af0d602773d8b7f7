#pragma once

#include "FreePort.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUdpSocket>
#include <QtTest>

#include <cstring>

// A scripted link client for the tests: its own UDP socket on a loopback address, records
// built byte by byte (not through the codec under test), answers read with a time-out.
class CLinkTestClient
{
public:
    explicit CLinkTestClient(const QString &address = QStringLiteral("127.0.0.1"))
    {
        m_ok = m_socket.bind(QHostAddress(address), 0);
    }
    bool isBound() const { return m_ok; }
    quint16 port() const { return m_socket.localPort(); }
    QString address() const { return m_socket.localAddress().toString(); }

    static QByteArray gbk(const QString &text)
    {
        QStringEncoder enc("GBK");
        return enc.encode(text);
    }
    static void put(QByteArray &record, int offset, const QByteArray &bytes)
    {
        std::memcpy(record.data() + offset, bytes.constData(), size_t(bytes.size()));
    }
    // A 281-byte record with a tag and a host name.
    static QByteArray record(const QByteArray &tag, const QString &hostName = {})
    {
        QByteArray r(281, '\0');
        put(r, 0, tag);
        put(r, 261, gbk(hostName));
        return r;
    }
    // The reader's log-in lies at 20 and 70, where an older record kept zeros.
    static QByteArray linkReply(const QString &server, const QString &user, const QString &password,
                                const QString &reader = {}, const QString &readerPassword = {})
    {
        QByteArray r(281, '\0');
        put(r, 0, "MSG-LINK");
        put(r, 20, gbk(reader));
        put(r, 70, gbk(readerPassword));
        put(r, 121, gbk(server));
        put(r, 141, gbk(user));
        put(r, 191, gbk(password));
        return r;
    }
    static QByteArray heartReply() { return record("MSG-HEART"); }

    void send(const QByteArray &datagram, quint16 serverPort)
    {
        m_socket.writeDatagram(datagram, QHostAddress::LocalHost, serverPort);
    }
    // The next datagram, or a null array when none arrives in time.
    QByteArray receive(int timeoutMs = 2000)
    {
        QElapsedTimer t;
        t.start();
        while (!m_socket.hasPendingDatagrams() && t.elapsed() < timeoutMs) {
            m_socket.waitForReadyRead(10);
            QCoreApplication::processEvents();
        }
        if (!m_socket.hasPendingDatagrams()) {
            return QByteArray();
        }
        QByteArray data(int(qMax<qint64>(m_socket.pendingDatagramSize(), 0)), '\0');
        m_socket.readDatagram(data.data(), data.size());
        return data;
    }
    QByteArray exchange(const QByteArray &datagram, quint16 serverPort, int timeoutMs = 2000)
    {
        send(datagram, serverPort);
        return receive(timeoutMs);
    }

private:
    QUdpSocket m_socket;
    bool m_ok = false;
};

