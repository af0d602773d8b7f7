#include "CLookupPickService.h"

#include "CDatabase.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QHash>
#include <QRegularExpression>

namespace {
const char kStep[] = "读取基础项";

CLookupPickService::Definition definitionWhere(CDatabase &db, const QString &column, const QString &value)
{
    CLookupPickService::Definition def;
    CRecordset rs = db.query(QStringLiteral("select iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey,\n"
                                            "       iojcbdzd_byzd, iojcbdzd_filter, iojcbdzd_sxxs\n"
                                            "  from iojcbdzd\n"
                                            " where %1 = ?\n"
                                            " order by iojcbdzd_bh\n"
                                            " limit 1")
                                 .arg(column),
                             {value.trimmed()}, QString::fromUtf8(kStep));
    if (rs.next()) {
        def.code = rs.text(0).trimmed();
        def.name = rs.text(1).trimmed();
        def.table = rs.text(2).trimmed();
        def.keyField = rs.text(3).trimmed();
        def.nameField = rs.text(4).trimmed();
        def.filter = rs.text(5);
        def.tree = rs.value(6).toInt() != 0;
    }
    return def;
}
} // namespace

CLookupPickService::Definition CLookupPickService::definitionByCode(CDatabase &db, const QString &code)
{
    return definitionWhere(db, QStringLiteral("iojcbdzd_bzbh"), code);
}

CLookupPickService::Definition CLookupPickService::definitionByName(CDatabase &db, const QString &name)
{
    return definitionWhere(db, QStringLiteral("iojcbdzd_mc"), name);
}

QString CLookupPickService::andCondition(const QString &condition)
{
    static const QRegularExpression leadingAnd(QStringLiteral("^\\s*and\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString text = QString(condition).remove(leadingAnd).trimmed();
    return text.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(text);
}

CSqlStatement CLookupPickService::listStatement(const Definition &def, const QString &condition)
{
    const QString key = CSqlQuote::identifier(def.keyField);
    return {QStringLiteral("select %1 as \"编号\", %2 as \"名称\" from %3 where true%4%5 order by %1")
                .arg(key, CSqlQuote::identifier(def.nameField), CSqlQuote::identifier(def.table),
                     andCondition(condition), andCondition(def.filter)),
            {}};
}

QList<CLookupPickService::Node> CLookupPickService::list(CDatabase &db, const Definition &def, const QString &condition)
{
    const CSqlStatement s = listStatement(def, condition);
    CRecordset rs = db.query(s.sql, s.values, QString::fromUtf8(kStep));
    QList<Node> nodes;
    while (rs.next()) {
        nodes.append({rs.text(0), rs.text(1)});
    }
    return nodes;
}

QList<CLookupPickService::Node> CLookupPickService::tree(CDatabase &db, const Definition &def, const QString &condition)
{
    const QString nestCode = CSqlQuote::identifier(def.table + QStringLiteral("_bh"));
    CRecordset rs =
        db.query(QStringLiteral("select %1, %2, %3 from %4 where char_length(%3) >= 2%5%6 order by %3")
                     .arg(CSqlQuote::identifier(def.keyField), CSqlQuote::identifier(def.nameField), nestCode,
                          CSqlQuote::identifier(def.table), andCondition(condition), andCondition(def.filter)),
                 {}, QString::fromUtf8(kStep));
    QList<Entry> entries;
    while (rs.next()) {
        entries.append({rs.text(0), rs.text(1), rs.text(2)});
    }
    return nest(entries);
}

QList<CLookupPickService::Node> CLookupPickService::nest(const QList<Entry> &ordered)
{
    QList<Node> nodes;
    QHash<QString, int> byCode;
    for (const Entry &e : ordered) {
        const QString code = e.nestCode.trimmed();
        int parent = -1;
        if (code.size() > 2) {
            const auto it = byCode.constFind(code.left(code.size() - 2));
            if (it == byCode.constEnd()) {
                continue;
            }
            parent = *it;
            nodes[parent].hasChildren = true;
        } else if (code.size() < 2) {
            continue;
        }
        byCode.insert(code, int(nodes.size()));
        nodes.append({e.code, e.name, parent});
    }
    return nodes;
}

bool CLookupPickService::matches(const QString &text, const QString &search)
{
    return text.contains(search, Qt::CaseInsensitive);
}

QList<CLookupPickService::Node> CLookupPickService::keepMatchingLeaves(const QList<Node> &nodes, const QString &search)
{
    QList<Node> kept;
    QList<int> newIndex(nodes.size(), -1);
    for (int i = 0; i < nodes.size(); ++i) {
        const Node &n = nodes.at(i);
        if (!n.hasChildren && !matches(n.code + QLatin1Char(' ') + n.name, search)) {
            continue;
        }
        Node copy = n;
        copy.parent = n.parent < 0 ? -1 : newIndex.at(n.parent);
        newIndex[i] = int(kept.size());
        kept.append(copy);
    }
    return kept;
}

bool CLookupPickService::codeExists(CDatabase &db, const Definition &def, const QString &code)
{
    return db
        .query(QStringLiteral("select 1 from %1 where %2 = ?")
                   .arg(CSqlQuote::identifier(def.table), CSqlQuote::identifier(def.keyField)),
               {code}, QString::fromUtf8(kStep))
        .next();
}

void CLookupPickService::insertItem(CDatabase &db, const Definition &def, const QString &code, const QString &name)
{
    db.execute(QStringLiteral("insert into %1 (%2, %3) values (?, ?)")
                   .arg(CSqlQuote::identifier(def.table), CSqlQuote::identifier(def.keyField),
                        CSqlQuote::identifier(def.nameField)),
               {code, name}, QString::fromUtf8(kStep));
}

void CLookupPickService::updateItem(CDatabase &db, const Definition &def, const QString &oldCode, const QString &code,
                                    const QString &name)
{
    const QString key = CSqlQuote::identifier(def.keyField);
    db.execute(QStringLiteral("update %1 set %2 = ?, %3 = ? where %2 = ?")
                   .arg(CSqlQuote::identifier(def.table), key, CSqlQuote::identifier(def.nameField)),
               {code, name, oldCode}, QString::fromUtf8(kStep));
}
