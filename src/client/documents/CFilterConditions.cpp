#include "CFilterConditions.h"

#include "CDatabase.h"
#include "CDecimal.h"
#include "CDbLockKey.h"
#include "CDbTransaction.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CTextLimits.h"

#include <QDate>
#include <QHash>

namespace {
const char *const kEmpty = "为空";
const char *const kNotEmpty = "不为空";
const char *const kNoName = "方案名称不能为空，请输入方案名称。";
const char *const kTable = "sysfilterset";
const char *const kFaultEmptyAbove = "第 %1 行是空行，其下第 %2 行的条件无法使用，请删除空行。";
const char *const kFaultNoLogic = "第 %1 行的条件不完整：缺少逻辑（同时或或者）。";
const char *const kFaultNoField = "第 %1 行的条件不完整：缺少字段。";
const char *const kFaultNoRelation = "第 %1 行的条件不完整：缺少比较关系。";
const char *const kFaultStale = "第 %1 行的栏目「%2」已不存在。";
const char *const kFaultRelation = "第 %1 行的比较关系「%2」无法使用，请在列表中重新选择。";
const char *const kFaultNul = "%1 的值不能含有空字符（NUL）。";
const char *const kFaultNotNumber = "%1 的值 \"%2\" 不是数字";
const char *const kFaultNotDate = "%1 的值 \"%2\" 不是日期";

bool isBlankFilterRow(const CFilterConditions::Row &row)
{
    return row.logic.trimmed().isEmpty() && row.caption.isEmpty() && row.relation.isEmpty() && row.value.isEmpty();
}

// The server's date input in the forms a user types: 2024-05-01, 2024.05.01, 2024/05/01, 20240501.
bool isFilterDate(const QString &value)
{
    for (const char *format : {"yyyy-M-d", "yyyy.M.d", "yyyy/M/d", "yyyyMMdd"}) {
        if (QDate::fromString(value, QString::fromLatin1(format)).isValid()) {
            return true;
        }
    }
    return false;
}

bool isEmptyTest(const QString &relation)
{
    return relation == QString::fromUtf8(kEmpty) || relation == QString::fromUtf8(kNotEmpty);
}

// An empty text, never a null one: a null text binds as NULL.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// Trailing blanks are no part of a value, as everywhere else a value is written.
QString trimmedEnd(const QString &value)
{
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1).isSpace()) {
        --end;
    }
    return text(value.left(end));
}

// The value binds without a type: the server takes it in the type of the column it is compared
// with, so numbers compare as numbers and dates as the column holds them, and a value the column
// cannot take is the server's refusal.
const QHash<QString, QString> &comparisons()
{
    static const QHash<QString, QString> operators = {
        {QStringLiteral("等于"), QStringLiteral("=")},         {QStringLiteral("不等于"), QStringLiteral("<>")},
        {QStringLiteral("大于"), QStringLiteral(">")},         {QStringLiteral("大于或等于"), QStringLiteral(">=")},
        {QStringLiteral("小于"), QStringLiteral("<")},         {QStringLiteral("小于或等于"), QStringLiteral("<=")},
    };
    return operators;
}

bool isKnownRelation(const QString &relation)
{
    return comparisons().contains(relation) || relation == QStringLiteral("包含") ||
        relation == QStringLiteral("不包含") || isEmptyTest(relation);
}
} // namespace

QList<CFilterConditions::Row> CFilterConditions::rowsOf(const QStringList &store)
{
    QList<Row> rows;
    for (qsizetype i = 0; i + kTextsPerRow <= store.size(); i += kTextsPerRow) {
        Row row{store.at(i), store.at(i + 1), store.at(i + 2), store.at(i + 3)};
        if (row.caption.isEmpty()) {
            break;
        }
        rows << row;
    }
    return rows;
}

QStringList CFilterConditions::storeOf(const QList<Row> &rows, int minimumTexts)
{
    QStringList store;
    for (const Row &row : rows) {
        store << row.logic << row.caption << row.relation << row.value;
    }
    while (store.size() < minimumTexts || store.size() % kTextsPerRow != 0) {
        store << QString();
    }
    return store;
}

QString CFilterConditions::display(const QList<Row> &rows)
{
    QString text;
    for (const Row &row : rows) {
        if (row.caption.isEmpty()) {
            break;
        }
        text += row.logic + QLatin1Char(' ') + row.caption + QLatin1Char(':') + row.relation + QLatin1Char(' ');
        if (!isEmptyTest(row.relation)) {
            text += row.value;
        }
    }
    return text;
}

CSqlStatement CFilterConditions::condition(const QList<Row> &rows)
{
    CSqlStatement s;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        if (row.caption.isEmpty()) {
            break;
        }
        // the first row joins nothing: a logic word there would only break the statement
        if (i > 0 && row.logic == QStringLiteral("同时")) {
            s.sql += QStringLiteral(" and ");
        } else if (i > 0 && row.logic == QStringLiteral("或者")) {
            s.sql += QStringLiteral(" or ");
        } else {
            s.sql += QLatin1Char(' ');
        }
        const QString column = QStringLiteral("q.") + CSqlQuote::quoted(row.caption);
        const QString value = trimmedEnd(row.value);
        if (comparisons().contains(row.relation)) {
            s.sql += column + comparisons().value(row.relation) + QLatin1Char('?');
            s.values << value;
        } else if (row.relation == QStringLiteral("包含")) {
            // literal and case-insensitive: % and _ in the value are plain characters
            s.sql += QStringLiteral("strpos(lower(%1::text), lower(?))>0").arg(column);
            s.values << value;
        } else if (row.relation == QStringLiteral("不包含")) {
            s.sql += QStringLiteral("coalesce(strpos(lower(%1::text), lower(?)),0)=0").arg(column);
            s.values << value;
        } else if (row.relation == QString::fromUtf8(kEmpty)) {
            s.sql += QStringLiteral("(%1 is null or %1::text = '')").arg(column);
        } else if (row.relation == QString::fromUtf8(kNotEmpty)) {
            s.sql += QStringLiteral("(%1 is not null and %1::text <> '')").arg(column);
        } else {
            // no comparison the dialog knows: the value follows the column, which the server refuses
            s.sql += column + QLatin1Char('?');
            s.values << value;
        }
    }
    if (!s.sql.isEmpty()) {
        s.sql.prepend(QStringLiteral(" and "));
    }
    return s;
}

QString CFilterConditions::fault(const QList<Row> &rows, const QHash<QString, QString> &known)
{
    qsizetype last = rows.size() - 1;
    while (last >= 0 && isBlankFilterRow(rows.at(last))) {
        --last;
    }
    for (qsizetype i = 0; i <= last; ++i) {
        const Row &row = rows.at(i);
        const int line = int(i) + 1;
        if (isBlankFilterRow(row)) {
            return QString::fromUtf8(kFaultEmptyAbove).arg(line).arg(line + 1);
        }
        if (row.caption.isEmpty()) {
            return QString::fromUtf8(kFaultNoField).arg(line);
        }
        if (i > 0 && row.logic != QStringLiteral("同时") && row.logic != QStringLiteral("或者")) {
            return QString::fromUtf8(kFaultNoLogic).arg(line);
        }
        if (row.relation.isEmpty()) {
            return QString::fromUtf8(kFaultNoRelation).arg(line);
        }
        if (!known.isEmpty() && !known.contains(row.caption)) {
            return QString::fromUtf8(kFaultStale).arg(line).arg(row.caption);
        }
        // a saved scheme may hold a word no comparison of the condition stands for
        if (!isKnownRelation(row.relation)) {
            return QString::fromUtf8(kFaultRelation).arg(line).arg(row.relation);
        }
        if (isEmptyTest(row.relation)) {
            continue;
        }
        if (row.value.contains(QChar(0))) {
            return QString::fromUtf8(kFaultNul).arg(row.caption);
        }
        // the comparisons take the value in the column's type; 包含 compares text
        if (!comparisons().contains(row.relation)) {
            continue;
        }
        const QString type = known.value(row.caption).trimmed();
        const QString value = trimmedEnd(row.value).trimmed();
        if (type.startsWith(QLatin1Char('N'))) {
            bool ok = false;
            CDecimal::fromString(value, &ok);
            if (!ok) {
                return QString::fromUtf8(kFaultNotNumber).arg(row.caption, row.value);
            }
        } else if (type == QLatin1String("D") && !isFilterDate(value)) {
            return QString::fromUtf8(kFaultNotDate).arg(row.caption, row.value);
        }
    }
    return QString();
}

QList<CFilterConditions::Row> CFilterConditions::withoutStale(const QList<Row> &rows,
                                                              const QHash<QString, QString> &known,
                                                              QStringList *dropped)
{
    QList<Row> kept;
    for (const Row &row : rows) {
        if (!known.isEmpty() && !row.caption.isEmpty() && !known.contains(row.caption)) {
            if (dropped && !dropped->contains(row.caption)) {
                *dropped << row.caption;
            }
            continue;
        }
        kept << row;
    }
    if (!kept.isEmpty()) {
        kept.first().logic.clear(); // the first row joins nothing
    }
    return kept;
}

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
    // the rows a grid orders itself keep that form as long as nothing else orders them
    if (!inner.unordered.isEmpty() && orderBy.isEmpty() && limit <= 0) {
        s.unordered = QStringLiteral("select * from (%1) q where 1=1%2").arg(inner.unordered, where.sql);
        s.orderField = inner.orderField;
    }
    return s;
}

QStringList CFilterConditions::captions(const QString &table)
{
    QStringList names;
    CRecordset rs = m_db.query(QStringLiteral("select 显示名 from v_tbcolumn\n"
                                              " where 表名 = ? and 筛选 = 1\n"
                                              " order by 顺序, 表头 desc"),
                               {table}, QStringLiteral("reading the filter's columns"));
    while (rs.next()) {
        names << rs.text(0);
    }
    return names;
}

QString CFilterConditions::typeOf(const QString &table, const QString &caption)
{
    return m_db
        .scalar(QStringLiteral("select 类型 from v_tbcolumn where 表名 = ? and 显示名 = ?"), {table, caption},
                QStringLiteral("reading a column's type"))
        .toString()
        .trimmed();
}

QString CFilterConditions::lookupOf(const QString &table, const QString &caption)
{
    return m_db
        .scalar(QStringLiteral("select 帮助 from v_tbcolumn where 表名 = ? and 显示名 = ?"), {table, caption},
                QStringLiteral("reading a column's lookup"))
        .toString()
        .trimmed();
}

QHash<QString, QString> CFilterConditions::columnTypes(const QString &table)
{
    QHash<QString, QString> types;
    CRecordset rs = m_db.query(QStringLiteral("select 显示名, 类型 from v_tbcolumn where 表名 = ?"), {table},
                               QStringLiteral("reading the filter's columns"));
    while (rs.next()) {
        types.insert(rs.text(0), rs.text(1).trimmed());
    }
    return types;
}

QStringList CFilterConditions::schemes(const QString &table)
{
    QStringList names;
    CRecordset rs = m_db.query(QStringLiteral("select distinct sysfilterset_no from sysfilterset\n"
                                              " where sysfilterset_tbname = ?\n"
                                              " order by 1"),
                               {table}, QStringLiteral("reading the filter schemes"));
    while (rs.next()) {
        names << rs.text(0);
    }
    return names;
}

QList<CFilterConditions::Row> CFilterConditions::loadScheme(const QString &table, const QString &name)
{
    QList<Row> rows;
    CRecordset rs = m_db.query(QStringLiteral("select sysfilterset_logic, sysfilterset_name, sysfilterset_relation,"
                                              " sysfilterset_value\n"
                                              "  from sysfilterset\n"
                                              " where sysfilterset_tbname = ? and sysfilterset_no = ?\n"
                                              " order by sysfilterset_id"),
                               {table, name}, QStringLiteral("loading a filter scheme"));
    while (rs.next()) {
        rows << Row{rs.text(0), rs.text(1), rs.text(2), rs.text(3)};
    }
    return rows;
}

CResult CFilterConditions::saveScheme(const QString &table, const QString &name, const QList<Row> &rows)
{
    if (name.trimmed().isEmpty()) {
        return CResult::refused(QString::fromUtf8(kNoName), QStringLiteral("name"));
    }
    QList<Row> kept;
    for (const Row &row : rows) {
        if (row.caption.isEmpty()) {
            break;
        }
        kept << Row{text(row.logic), row.caption, text(row.relation), trimmedEnd(row.value)};
    }
    return CResult::guarded([&]() {
        const QString tableName = QString::fromUtf8(kTable);
        QList<CTextLimits::Field> texts{{QStringLiteral("方案名称"), QStringLiteral("sysfilterset_no"), name},
                                        {QStringLiteral("表名"), QStringLiteral("sysfilterset_tbname"), table}};
        for (const Row &row : std::as_const(kept)) {
            texts << CTextLimits::Field{QStringLiteral("逻辑"), QStringLiteral("sysfilterset_logic"), row.logic}
                  << CTextLimits::Field{QStringLiteral("字段"), QStringLiteral("sysfilterset_name"), row.caption}
                  << CTextLimits::Field{QStringLiteral("比较关系"), QStringLiteral("sysfilterset_relation"),
                                        row.relation}
                  << CTextLimits::Field{QStringLiteral("值"), QStringLiteral("sysfilterset_value"), row.value};
        }
        const QString refusal = CTextLimits::fault(m_db, tableName, texts);
        if (!refusal.isEmpty()) {
            return CResult::refused(refusal);
        }
        CDbTransaction tx(m_db);
        // two users saving one name wait for each other, so the scheme is one of theirs, whole
        m_db.lockKeys({{CDbLockKey::FilterScheme, table + QChar(1) + name}}, QStringLiteral("saving a filter scheme"));
        m_db.execute(QStringLiteral("delete from sysfilterset where sysfilterset_tbname = ? and sysfilterset_no = ?"),
                     {table, name}, QStringLiteral("saving a filter scheme"));
        if (!kept.isEmpty()) {
            QList<QVariantList> values;
            for (const Row &row : std::as_const(kept)) {
                values << QVariantList{name, table, row.logic, row.caption, row.relation, row.value};
            }
            m_db.executeBatch(QStringLiteral("insert into sysfilterset (sysfilterset_no, sysfilterset_tbname,"
                                             " sysfilterset_logic, sysfilterset_name, sysfilterset_relation,"
                                             " sysfilterset_value)\n"
                                             "values (?, ?, ?, ?, ?, ?)"),
                              values, QStringLiteral("saving a filter scheme"));
        }
        tx.commit();
        return CResult::done();
    });
}

CResult CFilterConditions::deleteScheme(const QString &table, const QString &name)
{
    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        m_db.lockKeys({{CDbLockKey::FilterScheme, table + QChar(1) + name}},
                      QStringLiteral("deleting a filter scheme"));
        m_db.execute(QStringLiteral("delete from sysfilterset where sysfilterset_tbname = ? and sysfilterset_no = ?"),
                     {table, name}, QStringLiteral("deleting a filter scheme"));
        tx.commit();
        return CResult::done();
    });
}
