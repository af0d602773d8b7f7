#include "CUpdateRun.h"

#include "CUpdateRoad.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

CUpdateRun::CUpdateRun(QObject *parent)
    : QObject(parent)
{
}

CUpdateRun::~CUpdateRun()
{
    stopAndWait();
    release();
}

bool CUpdateRun::start(CUpdateRoad *road)
{
    if (m_running || road == nullptr) {
        return false;
    }
    release();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("update-run"));
    road->setParent(nullptr);
    road->moveToThread(m_thread);
    m_road = road;
    connect(m_thread, &QThread::finished, road, &QObject::deleteLater);
    connect(road, &CUpdateRoad::rowAdded, this, &CUpdateRun::rowAdded, Qt::QueuedConnection);
    connect(road, &CUpdateRoad::actionChanged, this, &CUpdateRun::actionChanged, Qt::QueuedConnection);
    connect(road, &CUpdateRoad::statusRowAdded, this, &CUpdateRun::statusRowAdded, Qt::QueuedConnection);
    connect(road, &CUpdateRoad::promptRequested, this, &CUpdateRun::promptRequested, Qt::QueuedConnection);
    connect(road, &CUpdateRoad::closeRequested, this, &CUpdateRun::closeRequested, Qt::QueuedConnection);
    connect(road, &CUpdateRoad::finished, this, &CUpdateRun::onFinished, Qt::QueuedConnection);
    m_running = true;
    m_thread->start();
    QMetaObject::invokeMethod(road, &CUpdateRoad::run, Qt::QueuedConnection);
    return true;
}

bool CUpdateRun::isRunning() const
{
    return m_running;
}

void CUpdateRun::requestStop()
{
    if (m_road) {
        m_road->requestStop();
    }
}

bool CUpdateRun::stopAndWait(int timeoutMs)
{
    if (!m_running) {
        return true;
    }
    requestStop();
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    while (m_running && !deadline.hasExpired()) {
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !m_running;
}

void CUpdateRun::onFinished(bool ok)
{
    m_running = false;
    emit finished(ok);
}

void CUpdateRun::release()
{
    if (m_thread == nullptr) {
        return;
    }
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}
