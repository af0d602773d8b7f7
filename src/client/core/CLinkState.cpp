#include "CLinkState.h"

#include "CReaderRole.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

void CLinkState::TakeLinkAnswer(const CLinkRecord &answer)
{
    QMutexLocker lock(&m_lock);
    m_logIn = {answer.dbServer, answer.dbUser, answer.dbPassword, answer.readerUser, answer.readerPassword};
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

bool CLinkState::readerParams(const CDbParams &book, CDbParams *params) const
{
    const LogIn l = logIn();
    // the owner's log-in is never taken for the reader's, whatever the server sent
    const bool handed = !l.readerUser.isEmpty() && l.readerUser != book.user;
    if (params) {
        *params = book;
        params->user = handed ? l.readerUser : CReaderRole::nameFor(book.user);
        params->password = handed ? l.readerPassword : QString();
    }
    return handed;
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
    m_logIn.readerUser.clear();
    m_logIn.readerPassword.clear();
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
