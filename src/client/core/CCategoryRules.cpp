#include "CCategoryRules.h"

#include "CDatabase.h"
#include "CSqlQuote.h"

bool CCategoryRules::isCodeText(const QString &code)
{
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

int CCategoryRules::refreshLeafFlags(CDatabase &db, const QString &table)
{
    const QString t = CSqlQuote::identifier(table);
    // only rows whose flag changes are written, so that an unchanged tree locks nothing
    const QString sql =
        QStringLiteral("update %1 a\n"
                       "set %1_mx = case when exists(select 1 from %1 b\n"
                       "                              where qv_is_descendant(b.%1_bh, a.%1_bh)) then 0 else 1 end\n"
                       "where a.%1_mx is distinct from (case when exists(select 1 from %1 b\n"
                       "                              where qv_is_descendant(b.%1_bh, a.%1_bh)) then 0 else 1 end)")
            .arg(t);
    return db.execute(sql, {}, QStringLiteral("refreshing the leaf flags"));
}
