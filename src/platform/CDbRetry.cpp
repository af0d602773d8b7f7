#include "CDbRetry.h"

#include "CDatabase.h"
#include "CDbError.h"

bool CDbRetry::isConflict(const CDbError &e)
{
    return e.sqlState() == QLatin1String("40P01") || e.sqlState() == QLatin1String("40001");
}

bool CDbRetry::isRefusal(const CDbError &e)
{
    return e.sqlState() == QLatin1String("P0001");
}

CResult CDbRetry::once(CDatabase &db, const std::function<CResult()> &transaction)
{
    const int tries = db.inTransaction() ? 1 : 2;
    for (int attempt = 1;; ++attempt) {
        try {
            return transaction();
        } catch (const CDbError &e) {
            if (isRefusal(e)) {
                return CResult::refused(e.userText());
            }
            if (!isConflict(e)) {
                return CResult::failed(e.userText());
            }
            if (attempt >= tries) {
                return CResult::failed(QString::fromUtf8(CDbError::kConcurrentChange));
            }
        }
    }
}
