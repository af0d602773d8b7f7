#include "CLinkTick.h"

#include "CQVSoftApp.h"

#include <QMutexLocker>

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
    int missed = 0;
    {
        QMutexLocker lock(&m_pApp->m_csLink);
        m_pApp->m_nMissedHeartbeat += Step;
        missed = m_pApp->m_nMissedHeartbeat;
    }
    if (missed > ReloginAfter)
        emit reloginRequested();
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
