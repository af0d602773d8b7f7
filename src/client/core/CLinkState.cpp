#include "CLinkState.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

void CLinkState::TakeLinkAnswer(const QString &dbServer, const QString &dbUser, const QString &dbPassword)
{
    QMutexLocker lock(&m_lock);
    m_logIn = {dbServer, dbUser, dbPassword};
    m_nLinkAnswers = m_nLinkRequests;
    m_answered.wakeAll();
}

void CLinkState::TakeHeartbeatEcho()
{
    QMutexLocker lock(&m_lock);
    m_nMissedHeartbeat = 0;
}

CLinkState::LogIn CLinkState::logIn() const
{
    QMutexLocker lock(&m_lock);
    return m_logIn;
}

void CLinkState::setLogIn(const LogIn &logIn)
{
    QMutexLocker lock(&m_lock);
    m_logIn = logIn;
}

void CLinkState::setDbServer(const QString &dbServer)
{
    QMutexLocker lock(&m_lock);
    m_logIn.dbServer = dbServer;
}

void CLinkState::clearCredentials()
{
    QMutexLocker lock(&m_lock);
    m_logIn.dbUser.clear();
    m_logIn.dbPassword.clear();
}

int CLinkState::missedSeconds() const
{
    QMutexLocker lock(&m_lock);
    return m_nMissedHeartbeat;
}

int CLinkState::addMissedSeconds(int seconds)
{
    QMutexLocker lock(&m_lock);
    m_nMissedHeartbeat += seconds;
    return m_nMissedHeartbeat;
}

void CLinkState::setMissedSeconds(int seconds)
{
    QMutexLocker lock(&m_lock);
    m_nMissedHeartbeat = seconds;
}

quint64 CLinkState::nextRequest()
{
    QMutexLocker lock(&m_lock);
    return ++m_nLinkRequests;
}

bool CLinkState::waitForAnswer(quint64 request, int waitMs)
{
    QDeadlineTimer deadline(qMax(0, waitMs));
    QMutexLocker lock(&m_lock);
    while (m_nLinkAnswers < request) {
        if (!m_answered.wait(&m_lock, deadline)) {
            break;
        }
    }
    return m_nLinkAnswers >= request;
}
