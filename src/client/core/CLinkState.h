#pragma once

#include "CLinkSink.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

// The client's side of the server link as the receive thread and the UI thread share it: the
// database log-in the server handed out, the seconds since the last heartbeat echo and the
// announcements answered; every operation takes the one lock.
class CLinkState : public CLinkSink
{
public:
    // The database log-in of a "MSG-LINK" answer: server "host[,port]", role and password.
    struct LogIn
    {
        QString dbServer;
        QString dbUser;
        QString dbPassword;
    };

    CLinkState() = default;
    CLinkState(const CLinkState &) = delete;
    CLinkState &operator=(const CLinkState &) = delete;

    // Receive thread: an answer stores its log-in and answers every announcement made so far;
    // an echo ends the silence.
    void TakeLinkAnswer(const QString &dbServer, const QString &dbUser, const QString &dbPassword) override;
    void TakeHeartbeatEcho() override;

    LogIn logIn() const; // a consistent copy of the three fields
    // A log-in known without an answer (a resolved host name, a test's book): no announcement counts
    // as answered by it.
    void setLogIn(const LogIn &logIn);
    void setDbServer(const QString &dbServer);
    void clearCredentials(); // forgets role and password, keeps the server

    int missedSeconds() const;
    int addMissedSeconds(int seconds); // the total after adding
    void setMissedSeconds(int seconds);

    // Counts one more announcement and returns its number, for waitForAnswer.
    quint64 nextRequest();
    // Waits up to waitMs for an answer that came after announcement request was counted; an
    // answer stored before it does not count.
    bool waitForAnswer(quint64 request, int waitMs);

private:
    mutable QMutex m_lock;
    QWaitCondition m_answered; // signalled on each answer
    LogIn m_logIn;
    int m_nMissedHeartbeat = 0;
    quint64 m_nLinkRequests = 0; // announcements counted
    quint64 m_nLinkAnswers = 0;  // the request count when the last answer came
};
