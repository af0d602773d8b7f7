#include "CTextLimits.h"

#include "CDatabase.h"
#include "CRecordset.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

const char *const CTextLimits::kHasNul = "不能包含空字符(\\0)";
const char *const CTextLimits::kTooLong = "最长 %1 个字符,现有 %2 个字符";
const char *const CTextLimits::kNamed = "%1 %2";
const char *const CTextLimits::kBoundNul = "文本中含有空字符(\\0),不能保存";
const char *const CTextLimits::kStatementNul = "语句中含有空字符(\\0),不能执行";

namespace {
QMutex s_mutex;
QHash<QString, QHash<QString, int>> s_tables; // "<session>/<table>" -> column -> limit
const int kMaxTables = 512;
} // namespace

bool CTextLimits::hasNul(const QString &text)
{
    return text.contains(QChar(0));
}

int CTextLimits::length(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // a surrogate pair is one character to the server
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++n;
        }
    }
    return n;
}

QString CTextLimits::fault(const QString &text, int limit)
{
    if (hasNul(text)) {
        return QString::fromUtf8(kHasNul);
    }
    if (limit >= 0) {
        // the server cuts spaces past the length of char(n) and varchar(n) instead of refusing them
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
            --end;
        }
        const int n = length(text.left(end));
        if (n > limit) {
            return QString::fromUtf8(kTooLong).arg(limit).arg(n);
        }
    }
    return QString();
}

QString CTextLimits::fault(const QString &caption, const QString &text, int limit)
{
    const QString broken = fault(text, limit);
    return broken.isEmpty() ? broken : QString::fromUtf8(kNamed).arg(caption.trimmed(), broken);
}

int CTextLimits::limit(CDatabase &db, const QString &table, const QString &column)
{
    const QString name = table.trimmed().toLower();
    const QString key = QString::number(db.session()) + QLatin1Char('/') + name;
    {
        QMutexLocker lock(&s_mutex);
        const auto it = s_tables.constFind(key);
        if (it != s_tables.constEnd()) {
            return it->value(column.trimmed().toLower(), -1);
        }
    }
    // atttypmod of char(n) and varchar(n) is n + 4; -1 for a column without a length
    QHash<QString, int> limits;
    CRecordset rs = db.query(QStringLiteral("select a.attname, a.atttypmod - 4\n"
                                            "  from pg_attribute a\n"
                                            "  join pg_class c on c.oid = a.attrelid\n"
                                            " where c.relname = ?\n"
                                            "   and c.relnamespace = to_regnamespace(current_schema())\n"
                                            "   and a.attnum > 0\n"
                                            "   and not a.attisdropped\n"
                                            "   and a.atttypid in ('varchar'::regtype, 'bpchar'::regtype)\n"
                                            "   and a.atttypmod > 4"),
                             {name}, QStringLiteral("reading the text lengths"));
    while (rs.next()) {
        limits.insert(rs.text(0), rs.value(1).toInt());
    }
    QMutexLocker lock(&s_mutex);
    if (s_tables.size() >= kMaxTables) {
        s_tables.clear();
    }
    s_tables.insert(key, limits);
    return limits.value(column.trimmed().toLower(), -1);
}

QString CTextLimits::fault(CDatabase &db, const QString &table, const QList<Field> &fields)
{
    for (const Field &f : fields) {
        const int most = f.column.trimmed().isEmpty() || hasNul(f.text) ? -1 : limit(db, table, f.column);
        const QString broken = fault(f.caption, f.text, most);
        if (!broken.isEmpty()) {
            return broken;
        }
    }
    return QString();
}

void CTextLimits::clear()
{
    QMutexLocker lock(&s_mutex);
    s_tables.clear();
}
