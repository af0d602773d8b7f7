#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CUpdateRoad;
class QThread;

// Runs one road at a time on a worker thread and hands what it shows to the dialog on the UI
// thread. The dialog only displays; the run decides.
class CUpdateRun : public QObject
{
    Q_OBJECT
public:
    explicit CUpdateRun(QObject *parent = nullptr);
    ~CUpdateRun() override; // stops a run and waits for it

    // Takes the road over and starts it; false while another run goes on.
    bool start(CUpdateRoad *road);
    bool isRunning() const;
    // Asks the run to stop between files; finished() follows.
    void requestStop();
    // requestStop(), then waits up to timeoutMs for the run to end. True when it has ended.
    bool stopAndWait(int timeoutMs = 60000);
    CUpdateRoad *road() const { return m_road; }

signals:
    void rowAdded(int row, const QString &name, const QString &version, const QString &status);
    void actionChanged(int row, const QString &text);
    void statusRowAdded(int row, const QString &text);
    void promptRequested(int kind, const QString &text, const QString &title);
    void closeRequested();
    void finished(bool ok);

private:
    void onFinished(bool ok);
    void release();

    QThread *m_thread = nullptr;
    QPointer<CUpdateRoad> m_road;
    bool m_running = false;
};
