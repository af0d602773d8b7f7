#include "CRecordset.h"

#include "CDbError.h"

#include <QDate>
#include <QDateTime>

CRecordset::CRecordset(QSqlQuery &&query)
    : m_query(std::move(query))
    , m_record(m_query.record())
{
}

bool CRecordset::next()
{
    return m_query.next();
}

int CRecordset::size() const
{
    return m_query.size();
}

int CRecordset::fieldCount() const
{
    return m_record.count();
}

QString CRecordset::fieldName(int index) const
{
    return m_record.fieldName(index);
}

int CRecordset::indexOf(const QString &name) const
{
    return m_record.indexOf(name);
}

int CRecordset::requireIndex(const QString &name) const
{
    const int i = m_record.indexOf(name);
    if (i < 0)
        throw CDbError(QStringLiteral("字段 %1 不存在").arg(name), QStringLiteral("42703"));
    return i;
}

QVariant CRecordset::value(int index) const
{
    return m_query.value(index);
}

QVariant CRecordset::value(const QString &name) const
{
    return m_query.value(requireIndex(name));
}

bool CRecordset::isNull(const QString &name) const
{
    return m_query.isNull(requireIndex(name));
}

QString CRecordset::text(int index) const
{
    const QVariant v = m_query.value(index);
    // numeric arrives as its exact text ("12.500000"): show it without trailing zeros
    if (v.typeId() == QMetaType::QString && m_record.field(index).metaType().id() == QMetaType::Double)
        return plainDecimal(v.toString());
    return toText(v);
}

QString CRecordset::text(const QString &name) const
{
    return text(requireIndex(name));
}

QString CRecordset::plainDecimal(const QString &number)
{
    QString s = number.trimmed();
    if (!s.contains(QLatin1Char('.')) || s.contains(QLatin1Char('e')) || s.contains(QLatin1Char('E')))
        return s;
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString CRecordset::toText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        break;
    }
    return value.toString();
}
