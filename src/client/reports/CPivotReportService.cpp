#include "CPivotReportService.h"

#include "CDatabase.h"
#include "CFilterConditions.h"
#include "CRecordset.h"
#include "CReportRefresh.h"
#include "CSqlQuote.h"
#include "CStockClosing.h"

#include <QSet>

const char *const CPivotReportService::kStockTable = "fckc1";
const char *const CPivotReportService::kIssueTable = "ckfx1";
const char *const CPivotReportService::kNoLevel = "请先定义类别级数。";
const char *const CPivotReportService::kNoWarehouse = "无仓库";
const char *const CPivotReportService::kNoDepartment = "无部门";

namespace {
const QString kStep = QStringLiteral("building the pivot report");
const char *const kTotals = "合计";

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

int utf8Bytes(const QString &text)
{
    return int(text.toUtf8().size());
}

// The columns of a pivot: for each group and word, the aggregate (sum, or max where a line has at
// most one row of a group) of the value column where the group column equals the group, the group
// bound.
struct PivotPart
{
    QString sql;
    QString outer; // the same columns taken from a select that made them
    QVariantList values;
    QList<CPivotReportService::Column> columns;
};

PivotPart pivotColumns(const QStringList &groups, const QString &groupColumn,
                       const QList<QPair<QString, QString>> &wordColumns, const QStringList &reserved,
                       const QString &aggregate = QStringLiteral("sum"))
{
    PivotPart part;
    const QStringList names = CPivotReportService::captionNames(groups, utf8Bytes(wordColumns.first().first), reserved);
    for (int i = 0; i < groups.size(); ++i) {
        for (const auto &[word, column] : wordColumns) {
            // no trailing zeros of the working table's scale: a printout shows 30, not 30.000000
            const QString alias = CSqlQuote::quoted(names.at(i) + word);
            part.sql += QStringLiteral(",\n       trim_scale(%1(case when %2 = ? then %3 end)) as %4")
                            .arg(aggregate, groupColumn, column, alias);
            part.outer += QStringLiteral(",\n       q.") + alias;
            part.values << groups.at(i);
            part.columns << CPivotReportService::Column{groups.at(i), word};
        }
    }
    return part;
}
} // namespace

CPivotReportService::CPivotReportService(CDatabase &db)
    : m_db(db)
{
}

QString CPivotReportService::cutUtf8(const QString &text, int bytes)
{
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        const int units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int size = utf8Bytes(text.mid(i, units));
        if (used + size > bytes) {
            break;
        }
        used += size;
        i += units;
    }
    return text.left(i);
}

QStringList CPivotReportService::captionNames(const QStringList &groups, int wordBytes, const QStringList &reserved)
{
    QSet<QString> used(reserved.begin(), reserved.end());
    QStringList names;
    const int room = kMaxCaptionBytes - wordBytes;
    for (const QString &group : groups) {
        QString name = cutUtf8(group, room);
        for (int n = 2; used.contains(name); ++n) {
            const QString mark = QStringLiteral("#%1").arg(n);
            name = cutUtf8(group, room - utf8Bytes(mark)) + mark;
        }
        used.insert(name);
        names << name;
    }
    return names;
}

QStringList CPivotReportService::groupsOf(const QString &table, const QString &column)
{
    // the book's collation orders the names in pinyin
    QStringList groups;
    CRecordset rs = m_db.query(
        QStringLiteral("select distinct %1 from pg_temp.%2 order by %1").arg(column, table), {}, kStep);
    while (rs.next()) {
        groups << rs.value(0).toString();
    }
    return groups;
}

QStringList CPivotReportService::levels()
{
    QStringList levels;
    CRecordset rs = m_db.query(QStringLiteral("select distinct lswllb_js from lswllb order by 1"), {}, kStep);
    while (rs.next()) {
        levels << rs.text(0);
    }
    return levels;
}

QString CPivotReportService::stockOrder()
{
    return QStringLiteral("q.\"物料编号\", q.\"特征项\", q.\"批次号\"");
}

QString CPivotReportService::issueOrder()
{
    return QStringLiteral("q.\"仓库\", q.\"物料类别\", q.\"出入库类型\"");
}

CResultOf<CPivotReportService::Pivot> CPivotReportService::buildStock(const StockOptions &options)
{
    const QString table = CReportRefresh::workingTable(QString::fromUtf8(kStockTable));
    // The working table holds one row per line and warehouse: the stock per exact key (the keep
    // rule sums the exact groups), feature item and batch blanked unless the boxes are ticked, the
    // warehouse named as its group. Keys are summed by their codes, byte by byte, in whole units.
    const CSqlStatement stock = CStockClosing::stockAt(m_db, dateText(options.cutOff));
    // Without a closing stock before the cut-off (a book's first year) every movement is summed, a
    // few per key: workers' partial sums would each hold nearly every key, and gathering and
    // summing them again costs more than the workers save. After a closing stock the movements
    // are few either way.
    m_db.execute(QStringLiteral("set local max_parallel_workers_per_gather = 0"), {}, kStep);
    CReportRefresh::createTable(
        m_db, table,
        {QStringLiteral("select ff_wlbh, ff_mbbh, ff_pch, ff_ckbh collate \"default\" as ff_ckbh,\n"
                        "       %2 as ff_fsl, %3 as ff_sl, %4 as ff_je\n"
                        "  from (select b.wlbh::text collate \"C\" as ff_wlbh,\n"
                        "               case when ?::boolean then b.mbbh else '' end::text collate \"C\" as ff_mbbh,\n"
                        "               case when ?::boolean then b.pch else '' end::text collate \"C\" as ff_pch,\n"
                        "               coalesce(nullif(coalesce(nullif(c.lsckzd_mc, ''), b.ckbh), ''), ?)::text\n"
                        "                   collate \"C\" as ff_ckbh,\n"
                        "               sum(b.f6) as f6, sum(b.q6) as q6, sum(b.j2) as j2\n"
                        "          from (%1) b\n"
                        "          left join lsckzd c on c.lsckzd_bh = b.ckbh\n"
                        "         group by 1, 2, 3, 4) g")
             .arg(stock.sql, CStockClosing::decimalOf(QStringLiteral("f6"), false),
                  CStockClosing::decimalOf(QStringLiteral("q6"), false),
                  CStockClosing::decimalOf(QStringLiteral("j2"), true)),
         QVariantList{options.byFeature, options.byBatch, QString::fromUtf8(kNoWarehouse)} + stock.values});
    if (!CReportRefresh::hasRows(m_db, table)) {
        return CResultOf<Pivot>::done(Pivot());
    }
    // the lines' statement groups by these; the figures' statistics would not change its plan
    CReportRefresh::analyze(m_db, table,
                            {QStringLiteral("ff_wlbh"), QStringLiteral("ff_mbbh"), QStringLiteral("ff_pch")});

    Pivot pivot;
    const QStringList leading = {QStringLiteral("物料编号"), QStringLiteral("物料名称"), QStringLiteral("规格型号"),
                                 QStringLiteral("特征项"), QStringLiteral("批次号")};
    for (const QString &caption : leading) {
        pivot.columns << Column{caption, caption};
    }
    const QString totals = QString::fromUtf8(kTotals);
    // a line has one row per warehouse: its figures are taken, not summed
    const PivotPart part = pivotColumns(
        groupsOf(table, QStringLiteral("ff_ckbh")), QStringLiteral("ff_ckbh"),
        {{QStringLiteral("辅数"), QStringLiteral("ff_fsl")}, {QStringLiteral("数量"), QStringLiteral("ff_sl")},
         {QStringLiteral("金额"), QStringLiteral("ff_je")}},
        {totals}, QStringLiteral("max"));
    pivot.columns << part.columns;
    for (const QString &word : {QStringLiteral("辅数"), QStringLiteral("数量"), QStringLiteral("金额")}) {
        pivot.columns << Column{totals, word};
    }
    // Grouped by the codes, byte by byte; the names are joined to the lines, and the texts shown
    // take the book's collation again, for the order.
    pivot.statement.sql =
        QStringLiteral("select q.ff_wlbh collate \"default\" as \"物料编号\",\n"
                       "       coalesce(w.lswlzd_wlmc, '')::text as \"物料名称\",\n"
                       "       coalesce(w.lswlzd_ggxh, '')::text as \"规格型号\",\n"
                       "       coalesce(m.lsmb_mbmc, q.ff_mbbh collate \"default\")::text as \"特征项\",\n"
                       "       q.ff_pch collate \"default\" as \"批次号\"%1,\n"
                       "       q.\"合计辅数\", q.\"合计数量\", q.\"合计金额\"\n"
                       "  from (select ff_wlbh, ff_mbbh, ff_pch%2,\n"
                       "               trim_scale(sum(ff_fsl)) as \"合计辅数\",\n"
                       "               trim_scale(sum(ff_sl)) as \"合计数量\",\n"
                       "               trim_scale(sum(ff_je)) as \"合计金额\"\n"
                       "          from pg_temp.%3\n"
                       "         group by ff_wlbh, ff_mbbh, ff_pch) q\n"
                       "  left join lswlzd w on w.lswlzd_wlbh collate \"C\" = q.ff_wlbh\n"
                       "  left join lsmb m on m.lsmb_mbbh collate \"C\" = q.ff_mbbh and q.ff_mbbh <> ''")
            .arg(part.outer, part.sql, table);
    pivot.statement.values = part.values;
    return CResultOf<Pivot>::done(pivot);
}

CResultOf<CPivotReportService::Pivot> CPivotReportService::buildIssue(const IssueOptions &options)
{
    if (options.level <= 0) {
        return CResultOf<Pivot>::refused(QString::fromUtf8(kNoLevel));
    }
    const QString table = CReportRefresh::workingTable(QString::fromUtf8(kIssueTable));
    // Issues whether audited or not. A category rolls up to the one category of the chosen level
    // whose code starts its own (itself included); without one it stays a code.
    CReportRefresh::createTable(
        m_db, table,
        {QStringLiteral(
             "select case when ?::boolean then coalesce(nullif(c.lsckzd_mc, ''), b.ff_ckbh) else '' end::text as ff_ckbh,\n"
             "       coalesce(l.lswllb_mc, b.ff_lbbh)::text as ff_lbbh,\n"
             "       coalesce(t.iobdzd_smc, b.ff_pjlx)::text as ff_pjlx,\n"
             "       coalesce(nullif(coalesce(nullif(d.lsbmzd_mc, ''), b.ff_bmbh), ''), ?)::text as ff_bmbh,\n"
             "       b.ff_fsl, b.ff_sl, b.ff_je\n"
             "  from (select coalesce(ff_ckbh, '') as ff_ckbh, coalesce(lswlzd_lbbh, '') as ff_lbbh,\n"
             "               coalesce(ff_pjlx, '') as ff_pjlx, coalesce(ff_bmbh, '') as ff_bmbh,\n"
             "               sum(ff_fsl) as ff_fsl, sum(ff_sl) as ff_sl, sum(ff_je) as ff_je\n"
             "          from v_ball left join lswlzd on ff_wlbh = lswlzd_wlbh\n"
             "         where ff_flag = -1 and ff_ywrq >= ? and ff_ywrq <= ?\n"
             "         group by 1, 2, 3, 4) b\n"
             "  left join lsckzd c on c.lsckzd_bh = b.ff_ckbh\n"
             "  left join lswllb l on l.lswllb_js = ? and starts_with(b.ff_lbbh, l.lswllb_bh)\n"
             "  left join lsbmzd d on d.lsbmzd_bh = b.ff_bmbh\n"
             "  left join lateral (select iobdzd_smc from iobdzd\n"
             "                      where iobdzd_bh = b.ff_pjlx and iobdzd_bh <> ''\n"
             "                      order by iobdzd_mc limit 1) t on true"),
         {options.byWarehouse, QString::fromUtf8(kNoDepartment), dateText(options.from), dateText(options.to),
          options.level}});
    if (!CReportRefresh::hasRows(m_db, table)) {
        return CResultOf<Pivot>::done(Pivot());
    }
    CReportRefresh::analyze(m_db, table);

    Pivot pivot;
    for (const QString &caption : {QStringLiteral("仓库"), QStringLiteral("物料类别"), QStringLiteral("出入库类型")}) {
        pivot.columns << Column{caption, caption};
    }
    const PivotPart part =
        pivotColumns(groupsOf(table, QStringLiteral("ff_bmbh")), QStringLiteral("ff_bmbh"),
                     {{QStringLiteral("数量"), QStringLiteral("ff_sl")}, {QStringLiteral("金额"), QStringLiteral("ff_je")}},
                     {});
    pivot.columns << part.columns;
    pivot.statement.sql = QStringLiteral("select ff_ckbh as \"仓库\", ff_lbbh as \"物料类别\", ff_pjlx as \"出入库类型\"%1\n"
                                         "  from %2\n"
                                         " group by ff_ckbh, ff_pjlx, ff_lbbh")
                              .arg(part.sql, table);
    pivot.statement.values = part.values;
    return CResultOf<Pivot>::done(pivot);
}

CResultOf<CPivotReportService::Pivot> CPivotReportService::withFilter(const CResultOf<Pivot> &built,
                                                                      const CSqlStatement &filter,
                                                                      const QString &order)
{
    CResultOf<Pivot> r = built;
    if (r.ok && !r.value.statement.isEmpty()) {
        r.value.statement = CFilterConditions::outerSelect(r.value.statement, filter, order);
    }
    return r;
}

CResultOf<CPivotReportService::Pivot> CPivotReportService::refresh(const std::function<CResultOf<Pivot>()> &build)
{
    Pivot pivot;
    const CResultOf<CSqlStatement> run = CReportRefresh(m_db).run([&](CDatabase &) {
        const CResultOf<Pivot> built = build();
        if (!built.ok) {
            return CResultOf<CSqlStatement>::refused(built.message);
        }
        pivot = built.value;
        return CResultOf<CSqlStatement>::done(pivot.statement);
    });
    if (!run.ok) {
        return run.failure ? CResultOf<Pivot>::failed(run.message) : CResultOf<Pivot>::refused(run.message);
    }
    if (run.value.isEmpty()) {
        // a caller without a grid has nothing to read: told as a refusal
        return CResultOf<Pivot>::refused(run.message);
    }
    return CResultOf<Pivot>::done(pivot);
}

CResultOf<CPivotReportService::Pivot> CPivotReportService::refreshStock(const StockOptions &options,
                                                                        const CSqlStatement &filter)
{
    return refresh([&] { return withFilter(buildStock(options), filter, stockOrder()); });
}

CResultOf<CPivotReportService::Pivot> CPivotReportService::refreshIssue(const IssueOptions &options,
                                                                        const CSqlStatement &filter)
{
    return refresh([&] { return withFilter(buildIssue(options), filter, issueOrder()); });
}
