#include "CReadOnlyQueryJob.h"

#include "CReadOnlyQuery.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

CReadOnlyQueryJob::CReadOnlyQueryJob(CReadOnlyQuery &runner, QObject *parent)
    : QObject(parent)
    , m_runner(runner)
{
    m_recancel.setInterval(kRecancelMs);
    connect(&m_recancel, &QTimer::timeout, this, [this] { m_runner.cancel(); });
}

CReadOnlyQueryJob::~CReadOnlyQueryJob()
{
    if (!m_thread) {
        return;
    }
    // a query that ignores one request (sent between two statements) gets the next
    m_runner.cancel();
    while (!m_thread->wait(kRecancelMs)) {
        m_runner.cancel();
    }
}

bool CReadOnlyQueryJob::start(const QString &sql, const QVariantList &values)
{
    if (m_thread) {
        return false;
    }
    m_runner.clearCancel();
    m_thread.reset(QThread::create([this, sql, values] { m_pending = m_runner.run(sql, values); }));
    // queued: the thread object lives here, its end is told on this thread
    connect(m_thread.get(), &QThread::finished, this, &CReadOnlyQueryJob::takeResult, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void CReadOnlyQueryJob::cancel()
{
    if (!m_thread) {
        return;
    }
    m_runner.cancel();
    m_recancel.start();
}

void CReadOnlyQueryJob::takeResult()
{
    if (!m_thread) {
        return;
    }
    m_thread->wait();
    m_thread.reset();
    m_recancel.stop();
    m_result = std::move(m_pending);
    m_pending = CResultOf<CQueryRows>();
    emit finished();
}

bool CReadOnlyQueryJob::wait(int ms)
{
    QDeadlineTimer deadline(ms);
    while (m_thread && !deadline.hasExpired()) {
        QEventLoop loop;
        connect(this, &CReadOnlyQueryJob::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(int(qBound(qint64(1), deadline.remainingTime(), qint64(100))), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !m_thread;
}
