#include "CLinkServer.h"

#include "CLinkWorker.h"

#include <QThread>

CLinkServer::CLinkServer(const CServerConfig &config, QObject *parent)
    : QObject(parent)
    , m_handler(m_clients, config)
{
}

CLinkServer::~CLinkServer()
{
    StopComm();
}

bool CLinkServer::open(quint16 port, QString *error)
{
    if (!CreateSocket(port, error)) {
        return false;
    }
    WatchComm();
    return true;
}

bool CLinkServer::CreateSocket(quint16 port, QString *error)
{
    if (isOpen()) {
        if (error) {
            *error = QStringLiteral("链路已在运行");
        }
        return false;
    }
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("link"));
    m_worker = new CLinkWorker(m_handler);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &CLinkWorker::logLine, this, &CLinkServer::logLine, Qt::QueuedConnection);
    m_thread->start();

    // the socket is made inside the link thread; this waits only for the bind
    bool ok = false;
    QString reason;
    quint16 bound = 0;
    CLinkWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, port, &ok, &reason, &bound] {
            ok = worker->openSocket(port, &reason);
            bound = worker->localPort();
        },
        Qt::BlockingQueuedConnection);
    if (!ok) {
        endThread();
        if (error) {
            *error = reason;
        }
        return false;
    }
    m_port = bound;
    return true;
}

bool CLinkServer::WatchComm()
{
    if (!m_worker || m_watching) {
        return false;
    }
    CLinkWorker *worker = m_worker;
    bool ok = false;
    QMetaObject::invokeMethod(
        worker, [worker, &ok] { ok = worker->watch(); }, Qt::BlockingQueuedConnection);
    m_watching = ok;
    return ok;
}

void CLinkServer::StopComm()
{
    if (!m_worker) {
        return;
    }
    CLinkWorker *worker = m_worker;
    worker->requestStop();
    QMetaObject::invokeMethod(
        worker, [worker] { worker->closeSocket(); }, Qt::BlockingQueuedConnection);
    endThread();
}

void CLinkServer::endThread()
{
    m_thread->quit();
    m_thread->wait(); // never terminate: the loop ends as soon as the socket is gone
    delete m_thread;  // the worker went with the thread's last deferred deletes
    m_thread = nullptr;
    m_worker = nullptr;
    m_port = 0;
    m_watching = false;
}
