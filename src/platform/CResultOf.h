#pragma once

#include "CDbError.h"
#include "CResult.h"

#include <functional>
#include <utility>

// A service's outcome that carries a value when the call was done (a serial found, a row read).
template <typename T>
class CResultOf : public CResult
{
public:
    T value{}; // meaningful only when ok

    CResultOf() = default;

    static CResultOf done(T value, const QString &message = {})
    {
        CResultOf r(CResult::done(message));
        r.value = std::move(value);
        return r;
    }
    static CResultOf refused(const QString &message, const QString &field = {})
    {
        return CResultOf(CResult::refused(message, field));
    }
    static CResultOf failed(const QString &message) { return CResultOf(CResult::failed(message)); }
    // Runs a step; a database failure becomes the result, with the server's message.
    static CResultOf guarded(const std::function<CResultOf()> &step)
    {
        try {
            return step();
        } catch (const CDbError &e) {
            return failed(e.userText());
        }
    }

private:
    explicit CResultOf(const CResult &outcome)
        : CResult(outcome)
    {
    }
};
