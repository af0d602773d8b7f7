#include "CTransferServer.h"

#include "CPrompts.h"
#include "CServerTransferSocket.h"
#include "CTransferWorker.h"

#include <QThread>

CTransferServer::CTransferServer(const QString &folder, quint16 controlPort, quint16 dataPort, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_controlPort(controlPort)
    , m_dataPort(dataPort)
    , m_connectTimeout(CServerTransferSocket::ConnectTimeout)
    , m_idleTimeout(CServerTransferSocket::IdleTimeout)
    , m_minUploadRate(CServerTransferSocket::MinUploadRate)
    , m_uploadGrace(CServerTransferSocket::UploadGrace)
{
}

CTransferServer::~CTransferServer()
{
    close();
}

void CTransferServer::setTimeouts(int connectMs, int idleMs)
{
    m_connectTimeout = connectMs;
    m_idleTimeout = idleMs;
}

void CTransferServer::setUploadRate(qint64 minBytesPerSecond, int graceMs)
{
    m_minUploadRate = minBytesPerSecond;
    m_uploadGrace = graceMs;
}

bool CTransferServer::listen(QString *error)
{
    if (m_worker) {
        return true;
    }
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("transfer"));
    m_worker = new CTransferWorker(m_folder, m_dataPort);
    m_worker->setTimeouts(m_connectTimeout, m_idleTimeout);
    m_worker->setUploadRate(m_minUploadRate, m_uploadGrace);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &CTransferWorker::logLine, this, &CTransferServer::logLine, Qt::QueuedConnection);
    connect(m_worker, &CTransferWorker::notice, this, &CTransferServer::showNotice, Qt::QueuedConnection);
    m_thread->start();

    bool ok = false;
    QString reason;
    quint16 bound = 0;
    CTransferWorker *worker = m_worker;
    const quint16 port = m_controlPort;
    QMetaObject::invokeMethod(
        worker,
        [worker, port, &ok, &reason, &bound] {
            ok = worker->listen(port, &reason);
            bound = worker->port();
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

void CTransferServer::close()
{
    if (!m_worker) {
        return;
    }
    CTransferWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->closeAll(); }, Qt::BlockingQueuedConnection);
    endThread();
}

void CTransferServer::endThread()
{
    m_thread->quit();
    m_thread->wait();
    delete m_thread; // the worker, its sockets and files went with the thread's last deferred deletes
    m_thread = nullptr;
    m_worker = nullptr;
    m_port = 0;
}

void CTransferServer::showNotice(const QString &text, const QString &title, bool error)
{
    CPrompts &prompts = m_prompts ? *m_prompts : CPrompts::instance();
    if (error) {
        prompts.error(text, title);
    } else {
        prompts.information(text, title);
    }
}
