#include "CLookups.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CLooseValue.h"
#include "CSqlQuote.h"
#include "CValueLookup.h"

namespace {
const char *const kBadName = "无效的表名或字段名: %1";
const char *const kNotANumber = "\"%1\" 不是有效的数值";

void requireName(const QString &name)
{
    if (!CSqlQuote::isIdentifier(name.trimmed())) {
        throw CDbError(CLookups::badNameText(name));
    }
}
} // namespace

CLookups::CLookups(CDatabase &db)
    : m_db(db)
{
}

QString CLookups::badNameText(const QString &name)
{
    return QString::fromUtf8(kBadName).arg(name);
}

QString CLookups::GetFieldValue(const QString &table, const QString &keyColumn, const QString &key,
                                const QString &resultColumn)
{
    return GetFieldValueWhere(table, keyColumn, key, resultColumn, QString());
}

QString CLookups::GetFieldValueWhere(const QString &table, const QString &keyColumn, const QString &key,
                                     const QString &resultColumn, const QString &extra, const QVariantList &extraValues)
{
    return CValueLookup::fieldValueWhere(m_db, table, keyColumn, key, resultColumn, extra, extraValues,
                                         QString::fromUtf8(kBadName));
}

QString CLookups::GetFieldValueExpr(const QString &table, const QString &keyColumn, const QString &keyExpression,
                                    const QString &resultColumn)
{
    for (const QString &name : {table, keyColumn, resultColumn}) {
        requireName(name);
    }
    CRecordset rs = m_db.query(QStringLiteral("select %1 from %2 where %3 = %4 limit 1")
                                   .arg(resultColumn.trimmed(), table.trimmed(), keyColumn.trimmed(), keyExpression),
                               {}, QStringLiteral("looking up a value"));
    return rs.next() ? rs.text(0) : QString();
}

CDecimal CLookups::GetFieldDecimal(const QString &table, const QString &keyColumn, const QString &key,
                                   const QString &resultColumn)
{
    for (const QString &name : {table, keyColumn, resultColumn}) {
        if (name.trimmed() != QLatin1String("1")) {
            requireName(name);
        }
    }
    const bool noKey = keyColumn.trimmed() == QLatin1String("1");
    if (noKey && key.trimmed() != QLatin1String("1")) {
        return 0;
    }
    const QString sql = QStringLiteral("select %1 from %2 where %3 limit 1")
                            .arg(resultColumn.trimmed(), table.trimmed(),
                                 noKey ? QStringLiteral("true") : keyColumn.trimmed() + QStringLiteral(" = ?"));
    CRecordset rs = m_db.query(sql, noKey ? QVariantList() : QVariantList{key}, QStringLiteral("looking up a number"));
    if (!rs.next() || rs.value(0).isNull()) {
        return 0;
    }
    const QVariant v = rs.value(0);
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool() ? -1 : 0;
    }
    bool ok = false;
    // a float column is binary already: its shortest text is the value the server shows
    const CDecimal d =
        v.typeId() == QMetaType::Double ? CDecimal::fromDouble(v.toDouble(), &ok) : CDecimal::fromVariant(v, &ok);
    if (!ok) {
        throw CDbError(QString::fromUtf8(kNotANumber).arg(v.toString()));
    }
    return d;
}

double CLookups::GetFieldNumber(const QString &table, const QString &keyColumn, const QString &key,
                                const QString &resultColumn)
{
    return GetFieldDecimal(table, keyColumn, key, resultColumn).toDouble();
}

QString CLookups::LookupInRecordset(CRecordset &rs, const QString &keyColumn, const QString &key,
                                    const QString &resultColumn)
{
    const int keyIndex = rs.indexOf(keyColumn);
    const int resultIndex = rs.indexOf(resultColumn);
    if (keyIndex < 0 || resultIndex < 0) {
        throw CDbError(badNameText(keyIndex < 0 ? keyColumn : resultColumn));
    }
    if (!rs.first()) {
        return QString();
    }
    do {
        // a NULL key matches nothing, not even the empty text
        const QVariant k = rs.value(keyIndex);
        if (!k.isNull() && CRecordset::toText(k) == key) {
            return CRecordset::toText(rs.value(resultIndex));
        }
    } while (rs.next());
    return QString();
}

QString CLookups::NextIntegerKey(const QString &column, const QString &table)
{
    requireName(table);
    requireName(column);
    // integer serials are read as they are (their index serves max); text keys are cast
    const QVariant type = m_db.scalar(
        QStringLiteral("select data_type from information_schema.columns\n"
                       "where table_schema = current_schema() and table_name = lower(?) and column_name = lower(?)"),
        {table.trimmed(), column.trimmed()}, QStringLiteral("numbering"));
    static const QStringList integers{QStringLiteral("smallint"), QStringLiteral("integer"), QStringLiteral("bigint"),
                                      QStringLiteral("numeric")};
    const QString expr = integers.contains(type.toString())
        ? column.trimmed()
        : QStringLiteral("cast(%1 as bigint)").arg(column.trimmed());
    const QVariant next =
        m_db.scalar(QStringLiteral("select coalesce(max(%1), 0) + 1 as lsh from %2").arg(expr, table.trimmed()), {},
                    QStringLiteral("numbering"));
    return CRecordset::toText(next).trimmed();
}

bool CLookups::HasColumns(const QString &relation, const QStringList &columns)
{
    if (!m_db.isOpen() || columns.isEmpty()) {
        return false;
    }
    QStringList marks;
    QVariantList values{relation};
    for (const QString &c : columns) {
        marks << QStringLiteral("?");
        values << c;
    }
    try {
        return m_db.scalar(QStringLiteral("select count(distinct column_name) from information_schema.columns\n"
                                          "where table_schema = current_schema() and table_name = ?\n"
                                          "  and column_name in (%1)")
                               .arg(marks.join(QStringLiteral(", "))),
                           values, QStringLiteral("probing an older schema"))
                   .toInt() == columns.size();
    } catch (const CDbError &) {
        return false;
    }
}

bool CLookups::HasDuplicateBillLines(const QString &billNo)
{
    if (!HasColumns(QStringLiteral("v_billwater"), {QStringLiteral("billno"), QStringLiteral("goodsno")})) {
        return false;
    }
    return m_db
        .query(QStringLiteral("select goodsno from v_billwater\n"
                              "where billno = ?\n"
                              "group by goodsno\n"
                              "having count(*) > 1\n"
                              "limit 1"),
               {billNo.trimmed()}, QStringLiteral("looking for repeated lines"))
        .next();
}

QString CLookups::GetAccountTaxRate()
{
    if (!HasColumns(QStringLiteral("sys_acc"), {QStringLiteral("taxrate")})) {
        return QString();
    }
    CRecordset rs =
        m_db.query(QStringLiteral("select taxrate from sys_acc limit 1"), {}, QStringLiteral("reading the tax rate"));
    return rs.next() ? rs.text(0).trimmed() : QString();
}

bool CLookups::IsBatchGoods(const QString &goodsCode)
{
    if (!HasColumns(QStringLiteral("base_goods"), {QStringLiteral("goodsno"), QStringLiteral("isbatch")})) {
        return false;
    }
    CRecordset rs = m_db.query(QStringLiteral("select isbatch from base_goods where goodsno = ?"),
                               {goodsCode.trimmed()}, QStringLiteral("reading the batch flag"));
    return rs.next() && CLooseValue::flagSet(rs.value(0));
}
