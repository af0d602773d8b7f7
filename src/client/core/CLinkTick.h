#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class CQVSoftApp;

// The link tick of the main window, without widgets: every 3 s it ages the heartbeat counter,
// keeps the status text, reopens a silent link (without waiting for the answer), asks for a
// re-login after a minute of silence and sends the next heartbeat.
class CLinkTick : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 3000;
    static constexpr int Step = 3;          // seconds added per tick
    static constexpr int SilentAfter = 3;   // above this the link counts as lost
    static constexpr int ReloginAfter = 60; // above this a new log-on is asked for

    explicit CLinkTick(CQVSoftApp *app, QObject *parent = nullptr);

    void start(int intervalMs = IntervalMs);
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    const QString &statusText() const { return m_status; }
    int reconnects() const { return m_reconnects; }

public slots:
    void tick();

signals:
    void statusChanged(const QString &text);
    void reloginRequested(); // the main window starts a new instance and quits

private:
    CQVSoftApp *m_pApp;
    QTimer m_timer;
    QString m_status;
    int m_reconnects = 0;
};
