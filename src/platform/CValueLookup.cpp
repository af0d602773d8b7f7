#include "CValueLookup.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

QString CValueLookup::fieldValueWhere(CDatabase &db, const QString &table, const QString &keyColumn, const QString &key,
                                      const QString &resultColumn, const QString &extra,
                                      const QVariantList &extraValues, const QString &badNameFormat)
{
    const bool anyRow = keyColumn.trimmed() == QLatin1String("1");
    QStringList names{table, resultColumn};
    if (!anyRow) {
        names << keyColumn;
    }
    for (const QString &name : std::as_const(names)) {
        if (!CSqlQuote::isIdentifier(name.trimmed())) {
            throw CDbError(badNameFormat.arg(name));
        }
    }
    if (anyRow && key.trimmed() != QLatin1String("1")) {
        return QString();
    }
    QString sql = QStringLiteral("select %1 from %2 where ").arg(resultColumn.trimmed(), table.trimmed());
    QVariantList values;
    if (anyRow) {
        sql += QStringLiteral("true");
    } else {
        sql += keyColumn.trimmed() + QStringLiteral(" = ?");
        values << key;
    }
    if (!extra.trimmed().isEmpty()) {
        sql += QLatin1Char(' ') + extra.trimmed();
    }
    values += extraValues;
    sql += QStringLiteral(" limit 1");
    CRecordset rs = db.query(sql, values, QStringLiteral("looking up a value"));
    return rs.next() ? rs.text(0) : QString();
}
