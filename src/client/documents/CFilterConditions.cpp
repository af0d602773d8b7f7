#include "CFilterConditions.h"

#include "CDatabase.h"

CFilterConditions::CFilterConditions(CDatabase &db)
    : m_db(db)
{
}

CSqlStatement CFilterConditions::applied(const CSqlStatement &condition)
{
    QString text = condition.sql.trimmed();
    if (text.startsWith(QLatin1String("and "), Qt::CaseInsensitive)) {
        text = text.mid(4).trimmed();
    }
    if (text.isEmpty()) {
        return {};
    }
    return {QStringLiteral(" and (%1)").arg(text), condition.values};
}

CSqlStatement CFilterConditions::outerSelect(const CSqlStatement &inner, const CSqlStatement &condition,
                                             const QString &orderBy, int limit)
{
    const CSqlStatement where = applied(condition);
    CSqlStatement s;
    s.sql = QStringLiteral("select * from (%1) q where 1=1%2").arg(inner.sql, where.sql);
    if (!orderBy.isEmpty()) {
        s.sql += QStringLiteral(" order by ") + orderBy;
    }
    if (limit > 0) {
        s.sql += QStringLiteral(" limit %1").arg(limit);
    }
    s.values = inner.values + where.values;
    return s;
}
