#include "CQueryListService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CFilterConditions.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

namespace {
const char *const kNoType = "找不到单据类型: %1 (查询列表 %2)";
const char *const kNoCode = "%1 不是可查询的单据类型 (查询列表 %2)";
const char *const kAudited = "该单已审核,操作被取消!";
const char *const kSplitByInvoice = "该单由发票勾稽生成,请先取消发票的审核!";
const char *const kReferenced = "该单已被其他单据参照,不能删除!";
const char *const kNotOneType = "只有单一单据类型的列表可以删除单据。";
const char *const kNotOrderList = "只有采购订单和销售订单可以中止或取消中止。";
const char *const kOrderGone = "该单据已失效，请刷新列表。";
const char *const kOrderEnded = "该订单已处于结束状态，无需进行中止操作。";
const char *const kNotStopped = "该订单不符合可取消条件，操作将取消。";
const char *const kOrderState = "该订单的状态 \"%1\" 无法识别,操作将取消。";

const QString kQuery = QStringLiteral("查询");
const QString kOverview = QStringLiteral("业务单据总览");
const QString kWriteOff = QStringLiteral("往来核销单");
const QString kDateCaption = QStringLiteral("日期");
const QString kNumberCaption = QStringLiteral("单据号");
const QString kSerialCaption = QStringLiteral("流水号");
const QString kLineCaption = QStringLiteral("分录号");

struct TypeRow
{
    bool found = false;
    QString headTable;
    QString detailTable;
    QString code;
};

TypeRow readType(CDatabase &db, const QString &name)
{
    TypeRow t;
    CRecordset rs = db.query(QStringLiteral("select iobdzd_htable, iobdzd_ftable, iobdzd_bh\n"
                                            "  from iobdzd\n"
                                            " where iobdzd_mc = ?"),
                             {name}, QStringLiteral("reading the document type"));
    if (rs.next()) {
        t.found = true;
        t.headTable = rs.text(0).trimmed().toLower();
        t.detailTable = rs.text(1).trimmed().toLower();
        t.code = rs.text(2).trimmed();
        // names from the dictionary become SQL text only after the identifier check
        if (!t.headTable.isEmpty()) {
            CSqlQuote::identifier(t.headTable);
        }
        if (!t.detailTable.isEmpty()) {
            CSqlQuote::identifier(t.detailTable);
        }
    }
    return t;
}

QString headColumn(const CQueryListService::List &list, const char *suffix)
{
    return CSqlQuote::identifier(list.headTable + QLatin1Char('_') + QLatin1String(suffix));
}

// By date and number; a document's lines by their line number, which is not the order they were
// stored in once a line was inserted or deleted.
QString orderBy(const CQueryListService::List &list)
{
    QString order =
        QStringLiteral("q.%1,q.%2").arg(CSqlQuote::quoted(kDateCaption), CSqlQuote::quoted(kNumberCaption));
    if (list.hasLineNumber) {
        order += QStringLiteral(",q.%1,q.%2").arg(CSqlQuote::quoted(kSerialCaption), CSqlQuote::quoted(kLineCaption));
    }
    return order;
}

bool hasGridCaptions(CDatabase &db, const QString &listName, const QStringList &captions)
{
    return db
        .scalar(QStringLiteral("select count(distinct 显示名) from v_tbcolumn\n"
                               " where 表名 = ? and 表头 = 0 and 显示名 = any (?::text[])"),
                {listName, CDatabase::textArray(captions)}, QStringLiteral("reading the list's columns"))
        .toInt() == captions.size();
}

bool hasColumn(CDatabase &db, const QString &table, const QString &column)
{
    return db
        .scalar(QStringLiteral("select count(*) from information_schema.columns\n"
                               " where table_schema = current_schema() and table_name = lower(?)\n"
                               "   and column_name = lower(?)"),
                {table, column}, QStringLiteral("reading the table's columns"))
        .toInt() > 0;
}
// Whether lines of another document took lines of this one by reference: they keep its type name
// (the header's _djly) and serial (the line's _czlsbh). While they exist the document stays, or
// its serial, taken again by the next new document, would hand them to a stranger.
bool isReferenced(CDatabase &db, const CQueryListService::List &list, qint64 serial)
{
    // the pairs of tables that can take lines by reference, read at once with their columns
    CRecordset rs = db.query(QStringLiteral("select distinct lower(d.iobdzd_htable), lower(d.iobdzd_ftable)\n"
                                            "  from iobdzd d\n"
                                            "  join information_schema.columns h\n"
                                            "    on h.table_schema = current_schema() and h.table_name = lower(d.iobdzd_htable)\n"
                                            "   and h.column_name = lower(d.iobdzd_htable) || '_djly'\n"
                                            "  join information_schema.columns l\n"
                                            "    on l.table_schema = current_schema() and l.table_name = lower(d.iobdzd_ftable)\n"
                                            "   and l.column_name = lower(d.iobdzd_ftable) || '_czlsbh'\n"
                                            " where d.iobdzd_bh <> '' and d.iobdzd_htable <> '' and d.iobdzd_ftable <> ''"),
                             {}, QStringLiteral("reading the document types"));
    QStringList probes;
    QVariantList values;
    while (rs.next()) {
        const QString head = rs.text(0);
        const QString lines = rs.text(1);
        probes << QStringLiteral("select 1 from %1 l join %2 h on h.%3 = l.%4 where h.%5 = ? and l.%6 = ?")
                      .arg(CSqlQuote::identifier(lines), CSqlQuote::identifier(head),
                           CSqlQuote::identifier(head + QStringLiteral("_lsbh")),
                           CSqlQuote::identifier(lines + QStringLiteral("_lsbh")),
                           CSqlQuote::identifier(head + QStringLiteral("_djly")),
                           CSqlQuote::identifier(lines + QStringLiteral("_czlsbh")));
        values << list.billType << serial;
    }
    if (probes.isEmpty()) {
        return false;
    }
    return db.scalar(QStringLiteral("select exists (%1)").arg(probes.join(QStringLiteral(" union all "))), values,
                     QStringLiteral("reading the document's references"))
        .toBool();
}
} // namespace

bool CQueryListService::List::isOrderList() const
{
    return source == Source::Type &&
        (listName == QStringLiteral("采购订单查询") || listName == QStringLiteral("销售订单查询"));
}

CQueryListService::CQueryListService(CDatabase &db, const CStatementBuilder::Decimals &decimals)
    : m_db(db)
    , m_builder(db, decimals)
{
}

// ---------------------------------------------------------------- preparing a list

CResultOf<CQueryListService::List> CQueryListService::prepare(const QString &listName, const QString &context)
{
    return CResultOf<List>::guarded([&]() {
        const QString billType = QString(listName).remove(kQuery).trimmed();
        const TypeRow t = readType(m_db, billType);
        if (!t.found || t.headTable.isEmpty()) {
            return CResultOf<List>::refused(QString::fromUtf8(kNoType).arg(billType, listName));
        }
        // a list of a name without type code would show nothing that delete or the type condition could hold to
        if (t.code.isEmpty()) {
            return CResultOf<List>::refused(QString::fromUtf8(kNoCode).arg(billType, listName));
        }
        List list;
        list.source = List::Source::Type;
        list.listName = listName;
        list.billType = billType;
        list.headTable = t.headTable;
        list.detailTable = t.detailTable;
        list.typeCode = t.code;
        list.context = context;
        list.hasLineNumber = hasGridCaptions(m_db, listName, {kSerialCaption, kLineCaption});
        return CResultOf<List>::done(list);
    });
}

CResultOf<CQueryListService::List> CQueryListService::prepareNode(const QString &nodeName)
{
    if (nodeName == kOverview) {
        List list;
        list.source = List::Source::Overview;
        list.listName = kOverview;
        return CResultOf<List>::done(list);
    }
    return CResultOf<List>::guarded([&]() {
        const TypeRow t = readType(m_db, nodeName);
        if (t.found && t.code.isEmpty() && nodeName == kWriteOff) {
            List list;
            list.source = List::Source::WriteOff;
            list.listName = kWriteOff;
            list.headTable = t.headTable;
            list.detailTable = t.detailTable;
            return CResultOf<List>::done(list);
        }
        if (!t.found || t.code.isEmpty() || t.headTable.isEmpty()) {
            return CResultOf<List>::refused(QString());
        }
        return prepare(nodeName + kQuery);
    });
}

CResultOf<QList<CQueryListService::Category>> CQueryListService::tree()
{
    using Out = CResultOf<QList<Category>>;
    return Out::guarded([&]() {
        QList<Category> categories = {
            {QStringLiteral("CGL"), QStringLiteral("采购类"), {}},
            {QStringLiteral("KCL"), QStringLiteral("库存类"), {}},
            {QStringLiteral("XSL"), QStringLiteral("销售类"), {}},
            {QStringLiteral("WLL"), QStringLiteral("往来类"), {}},
        };
        CRecordset rs = m_db.query(QStringLiteral("select iobdzd_type, iobdzd_mc\n"
                                                  "  from iobdzd\n"
                                                  " where iobdzd_type in ('CGL', 'KCL', 'XSL', 'WLL')\n"
                                                  "   and right(iobdzd_mc, 2) <> '查询'\n"
                                                  " order by iobdzd_bh = '', iobdzd_bh, iobdzd_mc"),
                                   {}, QStringLiteral("reading the document types"));
        while (rs.next()) {
            const QString code = rs.text(0).trimmed();
            for (Category &c : categories) {
                if (c.code == code) {
                    c.types << rs.text(1).trimmed();
                }
            }
        }
        return Out::done(categories);
    });
}

// ---------------------------------------------------------------- statements

CSqlStatement CQueryListService::inner(const List &list, bool rows)
{
    const QString columns = m_builder.selectList(list.listName, QString(), true, false);
    CSqlStatement s;
    s.sql = QStringLiteral("select ") + columns + QStringLiteral(" from ") + fromText(list);
    if (!rows) {
        s.sql += QStringLiteral(" where false");
        return s;
    }
    s.sql += QStringLiteral(" where 1=1");
    if (list.source == List::Source::Type && !list.typeCode.isEmpty()) {
        s.sql += QStringLiteral(" and %1=?").arg(headColumn(list, "pjlx"));
        s.values << list.typeCode;
    }
    if (!list.context.trimmed().isEmpty()) {
        s.sql += QLatin1Char(' ') + list.context.trimmed();
    }
    return s;
}

QString CQueryListService::fromText(const List &list)
{
    switch (list.source) {
    case List::Source::Overview:
        return QStringLiteral("v_ballzl") + m_builder.lookupJoins(kOverview);
    case List::Source::WriteOff:
        return m_builder.joinSelect(kWriteOff);
    case List::Source::Type:
        break;
    }
    // the list's own IOBDZD row names its tables; a list defined in the dictionary alone reads
    // those of its type
    QString base = m_builder.baseTables(list.listName);
    if (base.isEmpty()) {
        base = m_builder.baseTables(list.billType);
    }
    if (base.isEmpty()) {
        return m_builder.joinSelect(list.listName); // refuses, naming the list
    }
    return base + m_builder.lookupJoins(list.listName);
}

CSqlStatement CQueryListService::headings(const List &list)
{
    return inner(list, false);
}

CSqlStatement CQueryListService::listStatement(const List &list, const CSqlStatement &filter, int limit)
{
    return CFilterConditions::outerSelect(inner(list, true), filter, orderBy(list), limit);
}

CResult CQueryListService::probe(const CSqlStatement &statement)
{
    return CResult::guarded([&] {
        m_db.query(QStringLiteral("select * from (%1) q where false").arg(statement.sql), statement.values,
                   QStringLiteral("reading the list"));
        return CResult::done();
    });
}

CSqlStatement CQueryListService::documentStatement(const List &list, qint64 serial)
{
    CSqlStatement s = inner(list, true);
    if (list.headTable.isEmpty()) {
        throw CDbError(QString::fromUtf8(kNotOneType));
    }
    s.sql += QStringLiteral(" and %1=?").arg(headColumn(list, "lsbh"));
    s.values << serial;
    return CFilterConditions::outerSelect(s, {}, orderBy(list));
}

CSqlStatement CQueryListService::summaryStatement(const List &list, const CSqlStatement &filter,
                                                  const QStringList &groupCaptions, const QStringList &sumCaptions)
{
    if (groupCaptions.isEmpty() || sumCaptions.isEmpty()) {
        return {};
    }
    QStringList groups;
    for (const QString &c : groupCaptions) {
        groups << QStringLiteral("q.") + CSqlQuote::quoted(c);
    }
    QStringList sums;
    for (const QString &c : sumCaptions) {
        sums << QStringLiteral("sum(q.%1) as %1").arg(CSqlQuote::quoted(c));
    }
    const CSqlStatement in = inner(list, true);
    const CSqlStatement where = CFilterConditions::applied(filter);
    const QString groupList = groups.join(QLatin1Char(','));
    CSqlStatement s;
    s.sql = QStringLiteral("select %1,%2 from (%3) q where 1=1%4 group by %5 order by %5")
                .arg(groupList, sums.join(QLatin1Char(',')), in.sql, where.sql, groupList);
    s.values = in.values + where.values;
    return s;
}

// ---------------------------------------------------------------- changes

CResult CQueryListService::checkDeletable(const List &list, qint64 serial)
{
    if (!list.actsOnDocuments() || list.typeCode.isEmpty()) {
        return CResult::refused(QString::fromUtf8(kNotOneType));
    }
    return CResult::guarded([&]() {
        const QVariant audited = m_db.scalar(QStringLiteral("select %1 from %2 where %3 = ? and %4 = ?")
                                                 .arg(headColumn(list, "shbz"), CSqlQuote::identifier(list.headTable),
                                                      headColumn(list, "lsbh"), headColumn(list, "pjlx")),
                                             {serial, list.typeCode}, QStringLiteral("reading the document's audit"));
        if (audited.isNull() || audited.toInt() != 0) {
            return CResult::refused(QString::fromUtf8(kAudited));
        }
        if (isReferenced(m_db, list, serial)) {
            return CResult::refused(QString::fromUtf8(kReferenced));
        }
        return CResult::done();
    });
}

CResult CQueryListService::deleteDocument(const List &list, qint64 serial)
{
    if (!list.actsOnDocuments() || list.typeCode.isEmpty()) {
        return CResult::refused(QString::fromUtf8(kNotOneType));
    }
    return CResult::guarded([&]() {
        const QString head = CSqlQuote::identifier(list.headTable);
        const QString lsbh = headColumn(list, "lsbh");
        const QString pjlx = headColumn(list, "pjlx");
        const QString shbz = headColumn(list, "shbz");
        CDbTransaction tx(m_db);
        // the row stays locked to the end, so no audit or save of it slips in between
        CRecordset rs = m_db.query(QStringLiteral("select %1 from %2 where %3 = ? and %4 = ? for update")
                                       .arg(shbz, head, lsbh, pjlx),
                                   {serial, list.typeCode}, QStringLiteral("locking the document"));
        if (!rs.next() || rs.isNull(0) || rs.value(0).toInt() != 0) {
            return CResult::refused(QString::fromUtf8(kAudited));
        }
        // An invoice's audit splits the uninvoiced part of a receipt or issue off into a document of
        // its own, which the invoice's unaudit merges back: while the source is matched, it stays.
        const QString lybh = list.headTable + QStringLiteral("_lybh");
        const QString gjbz = list.headTable + QStringLiteral("_gjbz");
        if (hasColumn(m_db, list.headTable, lybh) && hasColumn(m_db, list.headTable, gjbz)) {
            const bool split =
                m_db.scalar(QStringLiteral("select count(*) from %1 d join %1 s on s.%2 = d.%3\n"
                                           " where d.%2 = ? and d.%4 = ? and s.%5 <> 0")
                                .arg(head, lsbh, CSqlQuote::identifier(lybh), pjlx, CSqlQuote::identifier(gjbz)),
                            {serial, list.typeCode}, QStringLiteral("reading the document's source"))
                    .toInt() > 0;
            if (split) {
                return CResult::refused(QString::fromUtf8(kSplitByInvoice));
            }
        }
        if (isReferenced(m_db, list, serial)) {
            return CResult::refused(QString::fromUtf8(kReferenced));
        }
        // the lines go with their header (on delete cascade), the stock balance by its triggers
        const int deleted =
            m_db.execute(QStringLiteral("delete from %1 where %2 = ? and %3 = ? and %4 = 0").arg(head, lsbh, pjlx, shbz),
                         {serial, list.typeCode}, QStringLiteral("deleting the document"));
        if (deleted != 1) {
            return CResult::refused(QString::fromUtf8(kAudited));
        }
        tx.commit();
        return CResult::done();
    });
}

CResult CQueryListService::changeOrderState(const List &list, qint64 serial, OrderChange change)
{
    if (!list.isOrderList() || !list.actsOnDocuments() || list.typeCode.isEmpty()) {
        return CResult::refused(QString::fromUtf8(kNotOrderList));
    }
    return CResult::guarded([&]() {
        const QString head = CSqlQuote::identifier(list.headTable);
        const QString lsbh = headColumn(list, "lsbh");
        const QString pjlx = headColumn(list, "pjlx");
        const QString ddzt = headColumn(list, "ddzt");
        const bool stop = change == OrderChange::Stop;
        CDbTransaction tx(m_db);
        const int changed = m_db.execute(QStringLiteral("update %1 set %2 = ? where %3 = ? and %4 = ? and %2 = ?")
                                             .arg(head, ddzt, lsbh, pjlx),
                                         {stop ? QStringLiteral("2") : QStringLiteral("0"), serial, list.typeCode,
                                          stop ? QStringLiteral("0") : QStringLiteral("2")},
                                         QStringLiteral("changing the order's state"));
        if (changed == 1) {
            tx.commit();
            return CResult::done();
        }
        // another user was first, or the list is out of date: the state now tells which
        CRecordset rs =
            m_db.query(QStringLiteral("select %1 from %2 where %3 = ? and %4 = ?").arg(ddzt, head, lsbh, pjlx),
                       {serial, list.typeCode}, QStringLiteral("reading the order's state"));
        if (!rs.next()) {
            return CResult::refused(QString::fromUtf8(kOrderGone));
        }
        const QString state = rs.text(0).trimmed();
        if (stop && (state == QLatin1String("1") || state == QLatin1String("2"))) {
            return CResult::refused(QString::fromUtf8(kOrderEnded));
        }
        if (!stop && (state == QLatin1String("0") || state == QLatin1String("1"))) {
            return CResult::refused(QString::fromUtf8(kNotStopped));
        }
        return CResult::refused(QString::fromUtf8(kOrderState).arg(state));
    });
}
