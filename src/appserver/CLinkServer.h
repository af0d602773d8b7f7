#pragma once

#include "CClientSlot.h"
#include "CClientTable.h"
#include "CLinkHandler.h"

#include <QList>
#include <QObject>
#include <QString>

class CLinkWorker;
class CServerConfig;
class QThread;

// The UDP link server: answers "MSG-CLIENT" with the database log-in ("MSG-LINK") and echoes
// "MSG-HEART", keeping the table of clients on line. The socket lives in a thread of its own;
// this object, its table and its ageing belong to the thread that created it.
class CLinkServer : public QObject
{
    Q_OBJECT
public:
    explicit CLinkServer(const CServerConfig &config, QObject *parent = nullptr);
    ~CLinkServer() override;

    // Starts the link thread and binds, in it, a socket on every local IPv4 address at port (0 picks
    // a free one); nothing is read yet. False with a user text in *error when the port cannot be
    // opened; nothing is left running.
    bool CreateSocket(quint16 port, QString *error = nullptr);
    // Starts answering on the socket of CreateSocket; false when there is none or it is answered already.
    bool WatchComm();
    // CreateSocket, then WatchComm.
    bool open(quint16 port, QString *error = nullptr);
    // Closes the socket in its thread and ends the thread. The table keeps its entries.
    void StopComm();
    bool isOpen() const { return m_worker != nullptr; }
    bool isWatching() const { return m_watching; }
    quint16 port() const { return m_port; }

    CClientTable &clients() { return m_clients; }
    const CClientTable &clients() const { return m_clients; }
    // One ageing tick of the client table (every 3 s, whether the link is open or not).
    QList<CClientSlot> ageClients() { return m_clients.age(); }

    CLinkHandler::Counters counters() const { return m_handler.counters(); }
    void resetCounters() { m_handler.resetCounters(); }

signals:
    // A line for the activity log, delivered on this object's thread, never waited for.
    void logLine(const QString &text);

private:
    void endThread();

    CClientTable m_clients;
    CLinkHandler m_handler;
    QThread *m_thread = nullptr;
    CLinkWorker *m_worker = nullptr;
    quint16 m_port = 0;
    bool m_watching = false;
};
