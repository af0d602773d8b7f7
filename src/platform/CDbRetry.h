#pragma once

#include "CResult.h"

#include <functional>

class CDatabase;
class CDbError;

// Runs a service's transaction, and once more from its start when the server broke it off to end
// a deadlock or a serialization failure: the second try sees what the other user committed.
class CDbRetry
{
public:
    // deadlock detected (40P01) or could not serialize access (40001)
    static bool isConflict(const CDbError &e);
    // raise_exception (P0001): the book's own functions refuse in Chinese (the negative-stock
    // guard, the audit hook), a rule the user mends, not a failure of the system
    static bool isRefusal(const CDbError &e);

    // transaction opens and commits a transaction of its own and throws CDbError on a database
    // failure, which becomes the failed result (a refusal of the book's own functions the refused
    // one). Inside a transaction of the caller there is no
    // second try (the caller's locks stay held); a conflict that stays is answered in Chinese.
    static CResult once(CDatabase &db, const std::function<CResult()> &transaction);
};
