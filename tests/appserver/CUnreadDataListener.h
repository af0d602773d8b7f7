#pragma once

#include <QTcpServer>
#include <QTcpSocket>

// A data port whose connections take nothing until the test reads them: a plain QTcpSocket
// pulls whatever arrives into its unbounded buffer each time the test's thread handles events,
// and so would drain a send that is meant to wait on its reader.
class CUnreadDataListener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setReadBufferSize(1); // 0 would mean no limit
        socket->setSocketDescriptor(descriptor);
        addPendingConnection(socket);
    }
};
