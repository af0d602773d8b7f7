#pragma once

#include "CDbParams.h"
#include "CLinkSink.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

// The client's side of the server link as the receive thread and the UI thread share it: the
// database log-ins the server handed out (the books' owner and the read-only role of free SQL),
// the seconds since the last heartbeat echo and the announcements answered; every operation takes
// the one lock.
class CLinkState : public CLinkSink
{
public:
    // The database log-in of a "MSG-LINK" answer: server "host[,port]", role and password, and the
    // read-only role free SQL logs in as (empty when the server hands none out).
    struct LogIn
    {
        QString dbServer;
        QString dbUser;
        QString dbPassword;
        QString readerUser;
        QString readerPassword;
    };

    CLinkState() = default;
    CLinkState(const CLinkState &) = delete;
    CLinkState &operator=(const CLinkState &) = delete;

    // Receive thread: an answer stores its log-in and answers every announcement made so far;
    // an echo ends the silence.
    void TakeLinkAnswer(const CLinkRecord &answer) override;
    void TakeHeartbeatEcho() override;

    LogIn logIn() const; // a consistent copy of the fields
    // The connection of free SQL: the book's server and database (book) with the reader's log-in.
    // False when the server handed out no reader: the params then name the reader the owner's role
    // would have, without a password, so the server refuses it and free SQL says what is missing;
    // it never runs as the owner.
    bool readerParams(const CDbParams &book, CDbParams *params) const;
    // A log-in known without an answer (a resolved host name, a test's book): no announcement counts
    // as answered by it.
    void setLogIn(const LogIn &logIn);
    void setDbServer(const QString &dbServer);
    void clearCredentials(); // forgets roles and passwords, keeps the server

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
