#pragma once

#include "CResult.h"

#include <QString>

class CDatabase;

// The open-period rule of the write-offs and their cancellation: a write-off dated outside the
// current period is refused naming its date and the period that is open, so the user knows which
// of the two to change.
class CWriteOffPeriod
{
public:
    enum class Action
    {
        WriteOff,
        Cancel
    };

    // COpenPeriod::check (locked: checkLocked, inside the caller's transaction) with that message
    // for a date outside the current period of an opened book; other refusals and failures as
    // COpenPeriod gives them.
    static CResult check(CDatabase &db, const QString &date, Action action, bool locked);
};
