#pragma once

#include <QString>

// What the link's receive thread hands on: the log-in of a "MSG-LINK" answer and a "MSG-HEART" echo.
// Both are called on the receive thread; an implementation takes them under its own lock.
class CLinkSink
{
public:
    virtual ~CLinkSink() = default;
    virtual void TakeLinkAnswer(const QString &dbServer, const QString &dbUser, const QString &dbPassword) = 0;
    virtual void TakeHeartbeatEcho() = 0;
};
