#include "CCategoryService.h"

#include "CCategoryRules.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CTextLimits.h"

#include <QHash>

#include <functional>

namespace {
const QString kUniqueViolation = QStringLiteral("23505");
const QString kFieldCode = QStringLiteral("code");
const QString kFieldName = QStringLiteral("name");

QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace()) {
            out.append(c);
        }
    }
    return out;
}

// The dialog's texts against their columns: no NUL, none too long; the field at fault is the
// dialog's. Throws CDbError.
CResult textsFit(CDatabase &db, const QString &table, const QList<QPair<QString, CTextLimits::Field>> &fields)
{
    for (const auto &[field, text] : fields) {
        const QString refusal = CTextLimits::fault(db, table, {text});
        if (!refusal.isEmpty()) {
            return CResult::refused(refusal, field);
        }
    }
    return CResult::done();
}

QString gone()
{
    return QStringLiteral("该记录已不存在!");
}

// Runs a change; a duplicate key that a concurrent user committed first (the checks inside could
// not see it yet) is answered by onDuplicate, after the failed transaction has been rolled back.
CResult guardedChange(const std::function<CResult()> &change, const std::function<CResult()> &onDuplicate)
{
    try {
        return change();
    } catch (const CDbError &e) {
        if (e.sqlState() == kUniqueViolation) {
            return CResult::guarded(onDuplicate);
        }
        return CResult::failed(e.userText());
    }
}
} // namespace

CCategoryService::CCategoryService(CDatabase &db)
    : m_db(db)
{
}

std::optional<CCategoryService::Kind> CCategoryService::kindFromText(const QString &kindText)
{
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("物料类别"), Kind::Goods},   {QStringLiteral("单位类别"), Kind::Partner},
        {QStringLiteral("客户类别"), Kind::Partner}, {QStringLiteral("部门信息"), Kind::Department},
        {QStringLiteral("部门"), Kind::Department},  {QStringLiteral("码表类别"), Kind::CodeTable},
    };
    const auto it = kinds.constFind(kindText.trimmed());
    if (it == kinds.cend()) {
        return std::nullopt;
    }
    return *it;
}

std::optional<CCategoryService::Kind> CCategoryService::kindFromTable(const QString &table)
{
    for (const Kind kind : {Kind::Goods, Kind::Partner, Kind::Department, Kind::CodeTable}) {
        if (categoryTable(kind).compare(table.trimmed(), Qt::CaseInsensitive) == 0) {
            return kind;
        }
    }
    return std::nullopt;
}

CCategoryService::Tables CCategoryService::tables(Kind kind)
{
    switch (kind) {
    case Kind::Goods:
        return {QStringLiteral("lswllb"), QStringLiteral("lswlzd"), QStringLiteral("lswlzd_lbbh"),
                QStringLiteral("lswlzd_wlbh")};
    case Kind::Partner:
        return {QStringLiteral("zwdwlb"), QStringLiteral("zwdwzd"), QStringLiteral("zwdwzd_lbbh"),
                QStringLiteral("zwdwzd_dwbh")};
    case Kind::Department:
        return {QStringLiteral("lsbmzd"), QStringLiteral("lszyzd"), QStringLiteral("lszyzd_bmbh"),
                QStringLiteral("lszyzd_bh")};
    case Kind::CodeTable:
        break;
    }
    return {QStringLiteral("lsmblb"), QStringLiteral("lsmb"), QStringLiteral("lsmb_lbbh"), QStringLiteral("lsmb_mbbh")};
}

QString CCategoryService::categoryTable(Kind kind)
{
    return tables(kind).category;
}

bool CCategoryService::isNested(Kind kind)
{
    return kind != Kind::CodeTable;
}

QList<CCategoryService::Node> CCategoryService::tree(Kind kind)
{
    const QString t = tables(kind).category;
    CRecordset rs = m_db.query(QStringLiteral("select %1_bh, %1_mc from %1 order by %1_bh collate \"C\"").arg(t), {},
                               QStringLiteral("reading the categories"));
    QList<Node> out;
    if (!isNested(kind)) {
        while (rs.next()) {
            out.append(Node{rs.text(0), rs.text(1), QString(), 1});
        }
        return out;
    }
    // in code order a parent comes before its children, so one pass decides who is shown
    QList<Node> tops;
    QHash<QString, QList<Node>> children;
    QHash<QString, bool> shown;
    while (rs.next()) {
        const QString code = rs.text(0);
        if (code.size() == 2) {
            tops.append(Node{code, rs.text(1), QString(), 1});
            shown.insert(code, true);
        } else if (code.size() > 2 && code.size() % 2 == 0) {
            const QString parent = code.left(code.size() - 2);
            if (shown.contains(parent)) {
                children[parent].append(Node{code, rs.text(1), parent, int(code.size() / 2)});
                shown.insert(code, true);
            }
        }
    }
    std::function<void(const QList<Node> &)> walk = [&](const QList<Node> &level) {
        for (const Node &node : level) {
            out.append(node);
            walk(children.value(node.code));
        }
    };
    walk(tops);
    return out;
}

bool CCategoryService::categoryExists(const QString &table, const QString &codeColumn, const QString &code)
{
    return m_db
        .scalar(QStringLiteral("select exists(select 1 from %1 where %2 = ?)").arg(table, codeColumn), {code},
                QStringLiteral("looking for a category code"))
        .toBool();
}

bool CCategoryService::nameTaken(const QString &table, const QString &codeColumn, const QString &nameColumn,
                                 const QString &name, const QString &exceptCode)
{
    return m_db
        .scalar(QStringLiteral("select exists(select 1 from %1 where %3 = ? and %2 <> ?)")
                    .arg(table, codeColumn, nameColumn),
                {name, exceptCode}, QStringLiteral("looking for a category name"))
        .toBool();
}

std::optional<QString> CCategoryService::levelRefusal(Kind kind, const QString &parentCode, const QString &code) const
{
    if (!isNested(kind)) {
        return std::nullopt;
    }
    if (parentCode.isEmpty()) {
        if (code.size() != 2) {
            return QStringLiteral("类别编号应为两位,例如 '01'");
        }
    } else if (!code.startsWith(parentCode) || code.size() != parentCode.size() + 2) {
        // the example is the parent's code followed by 01
        return QStringLiteral("子类编号应以 '%1' 起始,例如 '%2'").arg(parentCode, parentCode + QStringLiteral("01"));
    }
    return std::nullopt;
}

bool CCategoryService::hasItems(Kind kind, const QString &code)
{
    const Tables t = tables(kind);
    return m_db
        .scalar(QStringLiteral("select exists(select 1 from %1 where %2 = ?)").arg(t.items, t.itemCategory), {code},
                QStringLiteral("looking for items of a category"))
        .toBool();
}

void CCategoryService::refreshLeafFlags(Kind kind)
{
    if (isNested(kind)) {
        CCategoryRules::refreshLeafFlags(m_db, tables(kind).category);
    }
}

CResult CCategoryService::addSub(Kind kind, const QString &parentCode, const QString &code, const QString &name)
{
    const QString parent = parentCode.trimmed();
    const QString c = withoutBlanks(code);
    const QString n = withoutBlanks(name);
    if (c.isEmpty() || n.isEmpty()) {
        return CResult::refused(QStringLiteral("编号或名称不能为空!"), c.isEmpty() ? kFieldCode : kFieldName);
    }
    const Tables t = tables(kind);
    const QString codeColumn = t.category + QStringLiteral("_bh");
    const QString nameColumn = t.category + QStringLiteral("_mc");
    auto change = [&]() -> CResult {
        const CResult texts = textsFit(m_db, t.category,
                                       {{kFieldCode, {QStringLiteral("下级编号"), codeColumn, c}},
                                        {kFieldName, {QStringLiteral("下级名称"), nameColumn, n}}});
        if (!texts.ok) {
            return texts;
        }
        CDbTransaction tx(m_db);
        if (!parent.isEmpty()) {
            // a parent deleted meanwhile cannot take a child, nor be deleted while this one is added
            CRecordset locked =
                m_db.query(QStringLiteral("select 1 from %1 where %2 = ? for update").arg(t.category, codeColumn),
                           {parent}, QStringLiteral("locking the parent category"));
            if (!locked.next()) {
                return CResult::refused(gone());
            }
            if (hasItems(kind, parent)) {
                return CResult::refused(QStringLiteral("该类中已存在明细,无法新增下级!"));
            }
        }
        if (!CCategoryRules::isCodeText(c)) {
            return CResult::refused(QStringLiteral("含有非法字符!"), kFieldCode);
        }
        if (const auto refusal = levelRefusal(kind, parent, c)) {
            return CResult::refused(*refusal, kFieldCode);
        }
        if (categoryExists(t.category, codeColumn, c)) {
            return CResult::refused(QStringLiteral("编号%1重复!").arg(c), kFieldCode);
        }
        if (nameTaken(t.category, codeColumn, nameColumn, n)) {
            return CResult::refused(QStringLiteral("名称重复!"), kFieldName);
        }
        m_db.execute(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(t.category, codeColumn, nameColumn),
                     {c, n}, QStringLiteral("adding a category"));
        refreshLeafFlags(kind);
        tx.commit();
        return CResult::done();
    };
    auto duplicate = [&]() -> CResult {
        if (categoryExists(t.category, codeColumn, c)) {
            return CResult::refused(QStringLiteral("编号%1重复!").arg(c), kFieldCode);
        }
        return CResult::refused(QStringLiteral("名称重复!"), kFieldName);
    };
    return guardedChange(change, duplicate);
}

CResultOf<CCategoryService::Columns> CCategoryService::columns(const QString &table)
{
    return CResultOf<Columns>::guarded([&]() {
        CRecordset rs = m_db.query(QStringLiteral("select distinct iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd "
                                                  "from iojcbdzd where lower(iojcbdzd_table) = lower(?)"),
                                   {table.trimmed()}, QStringLiteral("reading the category columns"));
        if (!rs.next()) {
            return CResultOf<Columns>::refused(QStringLiteral("字典中没有类别表%1的编号和名称字段!").arg(table));
        }
        Columns cols{rs.text(0), rs.text(1), rs.text(2)};
        while (rs.next()) {
            if (rs.text(1).compare(cols.code, Qt::CaseInsensitive) != 0 ||
                rs.text(2).compare(cols.name, Qt::CaseInsensitive) != 0) {
                return CResultOf<Columns>::refused(QStringLiteral("字典中类别表%1的编号和名称字段不一致!").arg(table));
            }
        }
        cols.table = CSqlQuote::identifier(cols.table);
        cols.code = CSqlQuote::identifier(cols.code);
        cols.name = CSqlQuote::identifier(cols.name);
        return CResultOf<Columns>::done(cols);
    });
}

CResultOf<CCategoryService::Entry> CCategoryService::load(const QString &table, const QString &code)
{
    const CResultOf<Columns> cols = columns(table);
    if (!cols.ok) {
        return cols.failure ? CResultOf<Entry>::failed(cols.message) : CResultOf<Entry>::refused(cols.message);
    }
    return CResultOf<Entry>::guarded([&]() {
        const Columns &c = cols.value;
        CRecordset rs = m_db.query(QStringLiteral("select %3 from %1 where %2 = ?").arg(c.table, c.code, c.name),
                                   {code.trimmed()}, QStringLiteral("reading a category"));
        Entry entry;
        if (rs.next()) {
            entry.found = true;
            entry.name = rs.text(0);
        }
        return CResultOf<Entry>::done(entry);
    });
}

CResult CCategoryService::add(const QString &table, const QString &code, const QString &name)
{
    const QString c = code.trimmed();
    const QString n = name.trimmed();
    if (c.isEmpty() || n.isEmpty()) {
        return CResult::refused(QStringLiteral("编号或名称不能为空!"), c.isEmpty() ? kFieldCode : kFieldName);
    }
    if (!CCategoryRules::isCodeText(c)) {
        return CResult::refused(QStringLiteral("含有非法字符!"), kFieldCode);
    }
    const std::optional<Kind> kind = kindFromTable(table);
    if (kind) {
        if (const auto refusal = levelRefusal(*kind, QString(), c)) {
            return CResult::refused(*refusal, kFieldCode);
        }
    }
    const CResultOf<Columns> cols = columns(table);
    if (!cols.ok) {
        return cols;
    }
    const Columns &t = cols.value;
    auto change = [&]() -> CResult {
        const CResult texts = textsFit(m_db, t.table,
                                       {{kFieldCode, {QStringLiteral("编号"), t.code, c}},
                                        {kFieldName, {QStringLiteral("名称"), t.name, n}}});
        if (!texts.ok) {
            return texts;
        }
        CDbTransaction tx(m_db);
        if (categoryExists(t.table, t.code, c)) {
            return CResult::refused(QStringLiteral("编号%1重复!").arg(c), kFieldCode);
        }
        if (nameTaken(t.table, t.code, t.name, n)) {
            return CResult::refused(QStringLiteral("名称重复!"), kFieldName);
        }
        m_db.execute(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(t.table, t.code, t.name), {c, n},
                     QStringLiteral("adding a category"));
        if (kind) {
            refreshLeafFlags(*kind);
        }
        tx.commit();
        return CResult::done();
    };
    auto duplicate = [&]() -> CResult {
        if (categoryExists(t.table, t.code, c)) {
            return CResult::refused(QStringLiteral("编号重复，请拟定一个新编号。"), kFieldCode);
        }
        return CResult::refused(QStringLiteral("名称重复!"), kFieldName);
    };
    return guardedChange(change, duplicate);
}

CResult CCategoryService::rename(const QString &table, const QString &code, const QString &name)
{
    const QString c = code.trimmed();
    const QString n = name.trimmed();
    if (c.isEmpty() || n.isEmpty()) {
        return CResult::refused(QStringLiteral("编号或名称不能为空!"), c.isEmpty() ? kFieldCode : kFieldName);
    }
    const CResultOf<Columns> cols = columns(table);
    if (!cols.ok) {
        return cols;
    }
    const Columns &t = cols.value;
    auto change = [&]() -> CResult {
        const CResult texts = textsFit(m_db, t.table, {{kFieldName, {QStringLiteral("名称"), t.name, n}}});
        if (!texts.ok) {
            return texts;
        }
        CDbTransaction tx(m_db);
        if (nameTaken(t.table, t.code, t.name, n, c)) {
            return CResult::refused(QStringLiteral("名称重复!"), kFieldName);
        }
        const int rows = m_db.execute(QStringLiteral("update %1 set %3 = ? where %2 = ?").arg(t.table, t.code, t.name),
                                      {n, c}, QStringLiteral("renaming a category"));
        if (rows != 1) {
            return CResult::refused(gone());
        }
        tx.commit();
        return CResult::done();
    };
    auto duplicate = [&]() -> CResult { return CResult::refused(QStringLiteral("名称重复!"), kFieldName); };
    return guardedChange(change, duplicate);
}

QString CCategoryService::removeRefusal(Kind kind, const QString &code)
{
    const Tables t = tables(kind);
    if (isNested(kind) &&
        m_db.scalar(QStringLiteral("select exists(select 1 from %1 where qv_is_descendant(%1_bh, ?))").arg(t.category),
                    {code}, QStringLiteral("looking for sub-categories"))
            .toBool()) {
        return QStringLiteral("该类包含下级类别,不能删除!");
    }
    if (hasItems(kind, code)) {
        return QStringLiteral("该类包含明细信息,不能删除!");
    }
    return QString();
}

CResult CCategoryService::mayRemove(Kind kind, const QString &code)
{
    const QString c = code.trimmed();
    const Tables t = tables(kind);
    return CResult::guarded([&]() {
        if (c.isEmpty() || !categoryExists(t.category, t.category + QStringLiteral("_bh"), c)) {
            return CResult::refused(gone());
        }
        const QString refusal = removeRefusal(kind, c);
        return refusal.isEmpty() ? CResult::done() : CResult::refused(refusal);
    });
}

CResult CCategoryService::remove(Kind kind, const QString &code)
{
    const QString c = code.trimmed();
    const Tables t = tables(kind);
    const QString codeColumn = t.category + QStringLiteral("_bh");
    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        // locked first: a sub-category added meanwhile is either seen below or refused its parent
        CRecordset locked =
            m_db.query(QStringLiteral("select 1 from %1 where %2 = ? for update").arg(t.category, codeColumn), {c},
                       QStringLiteral("locking the category"));
        if (c.isEmpty() || !locked.next()) {
            return CResult::refused(gone());
        }
        if (const QString refusal = removeRefusal(kind, c); !refusal.isEmpty()) {
            return CResult::refused(refusal);
        }
        m_db.execute(QStringLiteral("delete from %1 where %2 = ?").arg(t.category, codeColumn), {c},
                     QStringLiteral("deleting a category"));
        refreshLeafFlags(kind);
        tx.commit();
        return CResult::done();
    });
}
