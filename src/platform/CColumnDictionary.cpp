#include "CColumnDictionary.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CRecordset.h"

#include <QMutexLocker>

#include <algorithm>

namespace {
const char *const kBadType = "表单 %1 的列 %2 类型代码 %3 无效";
const char *const kBadAlignment = "表单 %1 的列 %2 对齐代码 %3 无效";
const char *const kNoField = "表单 %1 的列 %2 没有字段名";
const char *const kNoLookup = "表单 %1 的列 %2 的帮助代码 %3 没有定义";
const char *const kStep = "reading the column dictionary";

// connections remembered at once; an old session's rows go first
constexpr int kMaxBooks = 8;

const char *const kVersionSql = "select ver from sys_tbcolumn_ver";
const char *const kRowsSql =
    "select 表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 合并, 对齐, 新增, 更新, 主键, 必填, 置空, 合计, 切换, "
    "帮助, 筛选, 标识, glzd, lmark, 参照, 冲销, 不控, 只读, iojcbdzd_bh, iojcbdzd_table, iojcbdzd_byzd, iojcbdzd_vkey, "
    "iojcbdzd_filter\n"
    "  from v_tbcolumn\n"
    " where 表名 = ?\n"
    " order by 顺序, 表头 desc";

bool flag(const CRecordset &rs, const char *name)
{
    return rs.value(QString::fromUtf8(name)).toInt() != 0;
}

QString text(const CRecordset &rs, const char *name)
{
    return rs.value(QString::fromUtf8(name)).toString();
}

[[noreturn]] void badRow(const QString &message)
{
    throw CDbError(message, {}, QString::fromLatin1(kStep));
}
} // namespace

CColumnDictionary &CColumnDictionary::shared()
{
    static CColumnDictionary s_shared;
    return s_shared;
}

QList<CColumnDef> CColumnDictionary::read(CDatabase &db, const QString &table)
{
    QList<CColumnDef> rows;
    CRecordset rs = db.query(QString::fromUtf8(kRowsSql), {table}, QString::fromLatin1(kStep));
    while (rs.next()) {
        CColumnDef row;
        row.table = text(rs, "表名");
        row.field = text(rs, "字段名");
        row.caption = text(rs, "显示名");
        const QString typeCode = text(rs, "类型");
        if (!CColumnDef::typeFromCode(typeCode, &row.type)) {
            badRow(QString::fromUtf8(kBadType).arg(row.table, row.caption, typeCode));
        }
        row.order = rs.value(QStringLiteral("顺序")).toInt();
        row.header = flag(rs, "表头");
        row.width = rs.value(QStringLiteral("列宽")).toInt();
        row.shown = flag(rs, "显示");
        row.merged = flag(rs, "合并");
        const int alignment = rs.value(QStringLiteral("对齐")).toInt();
        if (!CColumnDef::alignmentFromCode(alignment, &row.alignment)) {
            badRow(QString::fromUtf8(kBadAlignment).arg(row.table, row.caption, QString::number(alignment)));
        }
        row.inserted = flag(rs, "新增");
        row.updated = flag(rs, "更新");
        row.key = flag(rs, "主键");
        row.required = flag(rs, "必填");
        row.clearedOnNew = flag(rs, "置空");
        row.summed = flag(rs, "合计");
        row.lookupValue = flag(rs, "切换");
        row.lookupCode = text(rs, "帮助");
        row.filterable = flag(rs, "筛选");
        row.bucket = text(rs, "标识");
        row.joinLookup = text(rs, "glzd");
        row.joinAlias = text(rs, "lmark");
        row.referenceColumn = flag(rs, "参照");
        row.reversalColumn = flag(rs, "冲销");
        row.fixedColumn = flag(rs, "不控");
        row.readOnly = flag(rs, "只读");
        if (!rs.isNull(QStringLiteral("iojcbdzd_bh"))) {
            row.lookupNumber = rs.value(QStringLiteral("iojcbdzd_bh")).toInt();
        }
        row.lookupTable = text(rs, "iojcbdzd_table");
        row.lookupShownColumn = text(rs, "iojcbdzd_byzd");
        row.lookupKeyColumn = text(rs, "iojcbdzd_vkey");
        row.lookupFilter = text(rs, "iojcbdzd_filter");

        if (row.shown && row.field.trimmed().isEmpty()) {
            badRow(QString::fromUtf8(kNoField).arg(row.table, row.caption));
        }
        // the select and join builders read the lookup's columns of these rows
        if ((row.lookupValue || !row.joinLookup.isEmpty()) && !row.lookupNumber) {
            badRow(QString::fromUtf8(kNoLookup).arg(row.table, row.caption, row.lookupCode));
        }
        rows << row;
    }
    return rows;
}

QList<CColumnDef> CColumnDictionary::columns(CDatabase &db, const QString &table, Part part)
{
    return columns(db, table, part, {});
}

QList<CColumnDef> CColumnDictionary::columns(CDatabase &db, const QString &table, Part part,
                                             const std::function<bool(const CColumnDef &)> &keep)
{
    QMutexLocker lock(&m_mutex);
    const QVariant counter = db.scalar(QString::fromLatin1(kVersionSql), {}, QString::fromLatin1(kStep));
    // without its counter row the book cannot say when it changed: read every time
    const qint64 version = counter.isValid() ? counter.toLongLong() : -1;

    const quint64 session = db.session();
    auto it = m_books.find(session);
    if (it == m_books.end()) {
        if (m_books.size() >= kMaxBooks) {
            auto oldest = std::min_element(m_books.begin(), m_books.end(),
                                           [](const Book &a, const Book &b) { return a.lastUse < b.lastUse; });
            m_books.erase(oldest);
        }
        it = m_books.insert(session, Book());
    }
    Book &book = *it;
    book.lastUse = ++m_uses;
    if (book.version != version || version < 0) {
        book.tables.clear();
        book.version = version;
    }
    auto found = book.tables.constFind(table);
    if (found == book.tables.constEnd()) {
        ++m_reads;
        found = book.tables.insert(table, read(db, table));
    }

    QList<CColumnDef> out;
    for (const CColumnDef &row : *found) {
        if (part == Part::Header && !row.header) {
            continue;
        }
        if (part == Part::Grid && row.header) {
            continue;
        }
        if (keep && !keep(row)) {
            continue;
        }
        out << row;
    }
    return out;
}

void CColumnDictionary::invalidate(const CDatabase &db)
{
    QMutexLocker lock(&m_mutex);
    m_books.remove(db.session());
}

void CColumnDictionary::clear()
{
    QMutexLocker lock(&m_mutex);
    m_books.clear();
}

int CColumnDictionary::reads() const
{
    QMutexLocker lock(&m_mutex);
    return m_reads;
}
