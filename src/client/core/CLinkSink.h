#pragma once

#include "CLinkRecord.h"

// What the link's receive thread hands on: the log-ins of a "MSG-LINK" answer and a "MSG-HEART" echo.
// Both are called on the receive thread; an implementation takes them under its own lock.
class CLinkSink
{
public:
    virtual ~CLinkSink() = default;
    virtual void TakeLinkAnswer(const CLinkRecord &answer) = 0;
    virtual void TakeHeartbeatEcho() = 0;
};
