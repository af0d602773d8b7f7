#pragma once

#include "CQueryRows.h"
#include "CResultOf.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <memory>

class CReadOnlyQuery;
class QThread;

// Runs a free query (CReadOnlyQuery) on a thread of its own, so that the window that started it
// keeps painting and answering while the rows come: finished() arrives on the window's thread with
// the result. cancel() sends the server's cancel request, again every 250 ms until the run has
// ended; destroying the job cancels a run still going and waits for it, so no run outlives its window.
class CReadOnlyQueryJob : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRecancelMs = 250;

    // runner: used by the job's thread while a run goes on, by nobody else; it must outlive the job.
    explicit CReadOnlyQueryJob(CReadOnlyQuery &runner, QObject *parent = nullptr);
    ~CReadOnlyQueryJob() override;

    // Starts a run; false (nothing started) while one goes on.
    bool start(const QString &sql, const QVariantList &values = {});
    bool isRunning() const { return m_thread != nullptr; }
    void cancel();
    // The outcome of the last run that finished.
    const CResultOf<CQueryRows> &result() const { return m_result; }
    // Processes events until the run has ended and finished() was emitted; false after ms.
    bool wait(int ms);

signals:
    void finished();

private:
    void takeResult();

    CReadOnlyQuery &m_runner;
    std::unique_ptr<QThread> m_thread;
    CResultOf<CQueryRows> m_pending; // written by the thread, read once it has ended
    CResultOf<CQueryRows> m_result;
    QTimer m_recancel;
};
