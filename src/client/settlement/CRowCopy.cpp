#include "CRowCopy.h"

#include "CDatabase.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

CRowCopy::CRowCopy(CDatabase &db)
    : m_db(db)
{
}

QStringList CRowCopy::columns(const QString &table)
{
    auto it = m_columns.constFind(table);
    if (it != m_columns.cend()) {
        return *it;
    }
    QStringList cols;
    CRecordset rs = m_db.query(QStringLiteral("select a.attname\n"
                                              "from pg_attribute a\n"
                                              "where a.attrelid = ?::regclass\n"
                                              "  and a.attnum > 0\n"
                                              "  and not a.attisdropped\n"
                                              "  and a.attidentity = ''\n"
                                              "  and a.attgenerated = ''\n"
                                              "order by a.attnum"),
                               {table}, QStringLiteral("reading the columns"));
    while (rs.next()) {
        cols << rs.text(0);
    }
    m_columns.insert(table, cols);
    return cols;
}

int CRowCopy::copy(const QString &table, const QHash<QString, Override> &overrides, const QString &from,
                   const QVariantList &fromValues, const QString &step, const QString &key, const QString &identity)
{
    QStringList cols;
    QStringList exprs;
    QVariantList values;
    if (!identity.isEmpty()) {
        cols << CSqlQuote::identifier(key);
        exprs << identity;
    }
    for (const QString &c : columns(table)) {
        // the catalogue's names as spelt: a column the dictionary added may need quotes
        cols << CSqlQuote::quoted(c);
        auto it = overrides.constFind(c);
        if (it == overrides.cend()) {
            exprs << QStringLiteral("k.") + cols.last();
        } else {
            exprs << it->expr;
            values << it->values;
        }
    }
    values << fromValues;
    return m_db.execute(QStringLiteral("insert into %1 (%2)%3\nselect %4\n%5")
                            .arg(table, cols.join(QStringLiteral(", ")),
                                 identity.isEmpty() ? QString() : QStringLiteral(" overriding system value"),
                                 exprs.join(QStringLiteral(", ")), from),
                        values, step);
}
