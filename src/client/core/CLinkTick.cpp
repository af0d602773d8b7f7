#include "CLinkTick.h"

#include "CQVSoftApp.h"

CLinkTick::CLinkTick(CQVSoftApp *app, QObject *parent)
    : QObject(parent)
    , m_pApp(app)
{
    connect(&m_timer, &QTimer::timeout, this, &CLinkTick::tick);
}

void CLinkTick::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

void CLinkTick::stop()
{
    m_timer.stop();
}

void CLinkTick::tick()
{
    const int missed = m_pApp->m_linkState.addMissedSeconds(Step);
    if (missed > ReloginAfter) {
        emit reloginRequested();
    }
    if (missed > SilentAfter) {
        m_status = QStringLiteral("已断线 %1 秒").arg(missed);
        // reopen and announce without waiting: the answer is taken whenever it comes
        m_pApp->ConnectAppServer(0);
        ++m_reconnects;
    } else {
        m_status = QStringLiteral("正常");
    }
    if (m_pApp->m_strLinkStatus != m_status) {
        m_pApp->m_strLinkStatus = m_status;
        emit statusChanged(m_status);
    }
    m_pApp->SendHeartbeat();
}
