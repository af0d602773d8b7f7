#include "CResult.h"

#include "CDbError.h"

CResult CResult::done(const QString &message)
{
    CResult r;
    r.ok = true;
    r.message = message;
    return r;
}

CResult CResult::refused(const QString &message, const QString &field)
{
    CResult r;
    r.message = message;
    r.field = field;
    return r;
}

CResult CResult::failed(const QString &message)
{
    CResult r;
    r.message = message;
    r.failure = true;
    return r;
}

CResult CResult::guarded(const std::function<CResult()> &step)
{
    try {
        return step();
    } catch (const CDbError &e) {
        return failed(e.userText());
    }
}
