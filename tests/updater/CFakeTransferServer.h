#pragma once

#include "CMessg.h"
#include "CMessgDecoder.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A scripted application server for the update tool's tests: serves files from memory and
// answers chosen requests the way a faulty or busy server would. Runs on the test's thread.
class CFakeTransferServer
{
public:
    enum Answer {
        Serve,
        Silent,     // says nothing
        Busy,       // 8
        Elsewhere,  // 1
        PeerClosed, // 2
        Close,      // closes the control connection
        Short,      // announces more bytes than it sends
        NoData,     // announces the file and never connects
        Stall,      // sends part of the file and keeps the connection open
        OtherName,  // announces a file other than the one requested
        NegativeSize
    };

    explicit CFakeTransferServer(quint16 dataPort)
        : m_dataPort(dataPort)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }
    ~CFakeTransferServer()
    {
        qDeleteAll(m_data);
        delete m_control;
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    void setFile(const QString &name, const QByteArray &bytes) { m_files.insert(name, bytes); }
    void setAnswer(const QString &name, Answer answer) { m_answers.insert(name, answer); }

private:
    void accept()
    {
        QTcpSocket *socket = m_server.nextPendingConnection();
        if (m_control) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        m_control = socket;
        QObject::connect(socket, &QTcpSocket::readyRead, [this] { read(); });
    }
    void read()
    {
        m_decoder.feed(m_control->readAll());
        CMessg m;
        while (m_control && m_decoder.next(&m) == CMessgDecoder::Status::Message) {
            if (m.type == CMessg::RequestFile) {
                request(m);
            } else if (m.type == CMessg::Ready) {
                ready(m);
            }
        }
    }
    void send(const CMessg &m) { m_control->write(m.encode()); }
    void request(const CMessg &m)
    {
        const QString name = m.name();
        m_answer = m_answers.value(name, Serve);
        m_bytes = m_files.value(name);
        const qint32 size = qint32(m_bytes.size());
        switch (m_answer) {
        case Serve:
        case NoData:
            send(CMessg(CMessg::FileInfo, m.text, size));
            break;
        case Short:
        case Stall:
            send(CMessg(CMessg::FileInfo, m.text, size + 1000));
            break;
        case OtherName:
            send(CMessg::fromText(CMessg::FileInfo, QStringLiteral("other.dat"), size));
            break;
        case NegativeSize:
            send(CMessg(CMessg::FileInfo, m.text, -1));
            break;
        case Busy:
            send(CMessg(CMessg::Busy, m.text, 0));
            break;
        case Elsewhere:
            send(CMessg(CMessg::ConnectedElsewhere, QByteArray()));
            break;
        case PeerClosed:
            send(CMessg(CMessg::PeerClosed, QByteArray()));
            break;
        case Close:
            m_control->disconnectFromHost();
            break;
        case Silent:
            break;
        }
    }
    void ready(const CMessg &)
    {
        if (m_answer == NoData) {
            return;
        }
        auto *data = new QTcpSocket;
        m_data << data;
        const QByteArray bytes = m_bytes;
        const bool keepOpen = m_answer == Stall;
        QObject::connect(data, &QTcpSocket::connected, [data, bytes, keepOpen] {
            data->write(bytes);
            if (!keepOpen) {
                data->disconnectFromHost();
            }
        });
        data->connectToHost(QHostAddress::LocalHost, m_dataPort);
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_control;
    QList<QTcpSocket *> m_data;
    CMessgDecoder m_decoder;
    QHash<QString, QByteArray> m_files;
    QHash<QString, Answer> m_answers;
    QByteArray m_bytes;
    Answer m_answer = Serve;
    quint16 m_dataPort;
};
