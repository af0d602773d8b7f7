#include "CRecordset.h"

#include "CDbError.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <libpq-fe.h>

namespace {
// server type OIDs (pg_type.h)
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kTimeTz = 1266,
    kNumeric = 1700
};

QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case kBool:
        return QMetaType::fromType<bool>();
    case kInt2:
    case kInt4:
        return QMetaType::fromType<int>();
    case kInt8:
        return QMetaType::fromType<qlonglong>();
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QMetaType::fromType<double>();
    case kDate:
        return QMetaType::fromType<QDate>();
    case kTime:
    case kTimeTz:
        return QMetaType::fromType<QTime>();
    case kTimestamp:
    case kTimestampTz:
        return QMetaType::fromType<QDateTime>();
    case kBytea:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// digits at p[0..count) as a number, -1 when one is no digit
int digits(const char *p, int count)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') {
            return -1;
        }
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "yyyy-mm-dd" as the server writes it with DateStyle ISO; infinity and BC dates are no QDate
QDate parseDate(const char *p, int length)
{
    if (length < 10 || p[4] != '-' || p[7] != '-') {
        return QDate();
    }
    return QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
}

// "hh:mm:ss[.ffffff]"; *used tells how many characters it took
QTime parseTime(const char *p, int length, int *used)
{
    *used = 0;
    if (length < 8 || p[2] != ':' || p[5] != ':') {
        return QTime();
    }
    int i = 8;
    double fraction = 0;
    if (i < length && p[i] == '.') {
        double scale = 0.1;
        for (++i; i < length && p[i] >= '0' && p[i] <= '9'; ++i, scale /= 10) {
            fraction += (p[i] - '0') * scale;
        }
    }
    *used = i;
    return QTime(digits(p, 2), digits(p + 3, 2), digits(p + 6, 2), qMin(int(std::lround(fraction * 1000)), 999));
}

// "+08", "-03:30", "+05:30:15" -> seconds ahead of UTC
bool parseOffset(const char *p, int length, int *seconds)
{
    if (length < 3 || (p[0] != '+' && p[0] != '-')) {
        return false;
    }
    int s = digits(p + 1, 2) * 3600;
    if (length >= 6 && p[3] == ':') {
        s += digits(p + 4, 2) * 60;
    }
    if (length >= 9 && p[6] == ':') {
        s += digits(p + 7, 2);
    }
    *seconds = p[0] == '-' ? -s : s;
    return true;
}

QDateTime parseTimestamp(const char *p, int length, bool withZone)
{
    const QDate date = parseDate(p, length);
    if (!date.isValid() || length < 19) {
        return QDateTime();
    }
    int used = 0;
    const QTime time = parseTime(p + 11, length - 11, &used);
    int offset = 0;
    if (withZone && parseOffset(p + 11 + used, length - 11 - used, &offset)) {
        return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
    }
    return QDateTime(date, time);
}

QVariant fromServerText(Oid type, const char *p, int length)
{
    switch (type) {
    case kBool:
        return QVariant(length > 0 && p[0] == 't');
    case kInt2:
    case kInt4: {
        int v = 0;
        std::from_chars(p, p + length, v);
        return QVariant(v);
    }
    case kInt8: {
        qlonglong v = 0;
        std::from_chars(p, p + length, v);
        return QVariant(v);
    }
    case kNumeric:
        return QVariant(QString::fromLatin1(p, length));
    case kFloat4:
    case kFloat8: {
        double v = 0;
        // from_chars reads "Infinity" and "NaN" but no leading '+', and knows no locale
        if (std::from_chars(p, p + length, v).ec != std::errc()) {
            v = std::numeric_limits<double>::quiet_NaN();
        }
        return QVariant(v);
    }
    case kDate:
        return QVariant(parseDate(p, length));
    case kTime:
    case kTimeTz: {
        int used = 0;
        return QVariant(parseTime(p, length, &used));
    }
    case kTimestamp:
    case kTimestampTz:
        return QVariant(parseTimestamp(p, length, type == kTimestampTz));
    case kBytea:
        if (length >= 2 && p[0] == '\\' && p[1] == 'x') {
            return QVariant(QByteArray::fromHex(QByteArray::fromRawData(p + 2, length - 2)));
        } else {
            size_t size = 0;
            unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &size);
            QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(size));
            PQfreemem(raw);
            return QVariant(bytes);
        }
    default:
        return QVariant(QString::fromUtf8(p, length));
    }
}
} // namespace

CRecordset::CRecordset() = default;

CRecordset::CRecordset(std::shared_ptr<pg_result> result)
    : m_result(std::move(result))
{
    const PGresult *r = m_result.get();
    if (!r) {
        return;
    }
    m_rows = PQresultStatus(r) == PGRES_TUPLES_OK ? PQntuples(r) : -1;
    const int fields = PQnfields(r);
    m_types.reserve(fields);
    for (int i = 0; i < fields; ++i) {
        const Oid type = PQftype(r, i);
        m_types.append(type);
        m_record.append(QSqlField(QString::fromUtf8(PQfname(r, i)), metaTypeOf(type)));
    }
}

bool CRecordset::next()
{
    if (m_row < m_rows) {
        ++m_row;
    }
    return m_row < m_rows;
}

bool CRecordset::first()
{
    return seek(0);
}

bool CRecordset::seek(int row)
{
    if (row < 0 || row >= m_rows) {
        m_row = row < 0 ? -1 : qMax(m_rows, 0);
        return false;
    }
    m_row = row;
    return true;
}

int CRecordset::size() const
{
    return m_rows;
}

int CRecordset::fieldCount() const
{
    return int(m_types.size());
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
    if (i < 0) {
        throw CDbError(QStringLiteral("字段 %1 不存在").arg(name), QStringLiteral("42703"));
    }
    return i;
}

bool CRecordset::onRow(int index) const
{
    return m_row >= 0 && m_row < m_rows && index >= 0 && index < m_types.size();
}

QVariant CRecordset::value(int index) const
{
    if (!onRow(index)) {
        return QVariant();
    }
    const PGresult *r = m_result.get();
    if (PQgetisnull(r, m_row, index)) {
        return QVariant(metaTypeOf(m_types.at(index)));
    }
    return fromServerText(m_types.at(index), PQgetvalue(r, m_row, index), PQgetlength(r, m_row, index));
}

QVariant CRecordset::value(const QString &name) const
{
    return value(requireIndex(name));
}

bool CRecordset::isNull(int index) const
{
    return !onRow(index) || PQgetisnull(m_result.get(), m_row, index);
}

bool CRecordset::isNull(const QString &name) const
{
    return isNull(requireIndex(name));
}

QString CRecordset::text(int index) const
{
    return textAt(m_row, index);
}

QString CRecordset::textAt(int row, int index) const
{
    if (row < 0 || row >= m_rows || index < 0 || index >= m_types.size()) {
        return QString();
    }
    const PGresult *r = m_result.get();
    if (PQgetisnull(r, row, index)) {
        return QString();
    }
    // the grids fill millions of cells through here: where the server's text already is the text
    // we show, it is taken as it is, in one allocation and without a QVariant
    const Oid type = m_types.at(index);
    const char *p = PQgetvalue(r, row, index);
    int length = PQgetlength(r, row, index);
    switch (type) {
    case kNumeric: {
        // the exact text ("12.500000") without trailing zeros
        if (std::memchr(p, '.', size_t(length)) && !std::memchr(p, 'e', size_t(length)) &&
            !std::memchr(p, 'E', size_t(length))) {
            while (length > 0 && p[length - 1] == '0') {
                --length;
            }
            if (length > 0 && p[length - 1] == '.') {
                --length;
            }
            if (length == 2 && p[0] == '-' && p[1] == '0') {
                return QStringLiteral("0");
            }
        }
        return QString::fromLatin1(p, length);
    }
    case kInt2:
    case kInt4:
    case kInt8:
        return QString::fromLatin1(p, length);
    case kBool:
    case kBytea:
    case kFloat4:
    case kFloat8:
    case kDate:
    case kTime:
    case kTimeTz:
    case kTimestamp:
    case kTimestampTz:
        return toText(fromServerText(type, p, length));
    default:
        return QString::fromUtf8(p, length);
    }
}

QByteArrayView CRecordset::serverText(int index) const
{
    if (!onRow(index)) {
        return {};
    }
    const PGresult *r = m_result.get();
    return QByteArrayView(PQgetvalue(r, m_row, index), PQgetlength(r, m_row, index));
}

QByteArrayView CRecordset::serverTextAt(int row, int index) const
{
    if (row < 0 || row >= m_rows || index < 0 || index >= m_types.size()) {
        return {};
    }
    const PGresult *r = m_result.get();
    return QByteArrayView(PQgetvalue(r, row, index), PQgetlength(r, row, index));
}

QString CRecordset::text(const QString &name) const
{
    return text(requireIndex(name));
}

QString CRecordset::plainDecimal(const QString &number)
{
    QString s = number.trimmed();
    if (!s.contains(QLatin1Char('.')) || s.contains(QLatin1Char('e')) || s.contains(QLatin1Char('E'))) {
        return s;
    }
    while (s.endsWith(QLatin1Char('0'))) {
        s.chop(1);
    }
    if (s.endsWith(QLatin1Char('.'))) {
        s.chop(1);
    }
    if (s == QLatin1String("-0")) {
        s = QStringLiteral("0");
    }
    return s;
}

QString CRecordset::toText(const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        return QString();
    }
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
