#include "CStockBalanceReportService.h"

#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CReportRefresh.h"
#include "CSqlQuote.h"

#include <QStringList>

const char *const CStockBalanceReportService::kNoPeriod = "请选择一个查询期间";
const char *const CStockBalanceReportService::kEmptyPeriod = "期间不能为空";
const char *const CStockBalanceReportService::kNoLevel = "请选择物料汇总级数";
const char *const CStockBalanceReportService::kNoGroup = "请至少选定一个汇总项";
const char *const CStockBalanceReportService::kNoWarehouse = "仓库「%1」不存在!";

namespace {
const QString kStep = QStringLiteral("summing the stock balances");

// One part of the working table: the audited lines under the condition, grouped by the five
// items (and by kind). signedSums: balances sum value times direction, movements the values.
QString part(const QString &kind, const QString &where, bool signedSums, bool byType)
{
    const QString f = signedSums ? QStringLiteral("*ff_flag") : QString();
    return QStringLiteral("select ff_ckbh, coalesce(lswlzd_lbbh, '') as ff_lbbh, ff_wlbh, ff_mbbh, ff_pch,\n"
                          "       %1 as ff_bs,\n"
                          "       sum(ff_fsl%2) as ff_fsl, sum(ff_sl%2) as ff_sl, sum(ff_je%2) as ff_je,\n"
                          "       case when sum(ff_sl%2) <> 0 then sum(ff_je%2) / sum(ff_sl%2) end as ff_dj\n"
                          "  from v_ball\n"
                          "  left join lswlzd on ff_wlbh = lswlzd_wlbh\n"
                          " where ff_shbz = 1 %3\n"
                          " group by ff_ckbh, ff_wlbh, lswlzd_lbbh, ff_mbbh, ff_pch%4\n"
                          "having round(sum(ff_sl*ff_flag), ?) <> 0 or round(sum(ff_je*ff_flag), ?) <> 0")
        .arg(kind, f, where, byType ? QStringLiteral(", ff_pjlx, ff_flag") : QString());
}
} // namespace

CResultOf<CStockBalanceReportService::Period> CStockBalanceReportService::period(CDatabase &db, int period)
{
    if (period <= 0) {
        return CResultOf<Period>::refused(QString::fromUtf8(kNoPeriod));
    }
    return CResultOf<Period>::guarded([&] {
        CRecordset rs = db.query(QStringLiteral("select sysmonth_begin, sysmonth_end from sysmonth where sysmonth_qj = ?"),
                                 {period}, kStep);
        Period p;
        if (rs.next()) {
            p.begin = rs.text(0).trimmed();
            p.end = rs.text(1).trimmed();
        }
        if (p.begin.isEmpty() || p.end.isEmpty()) {
            return CResultOf<Period>::refused(QString::fromUtf8(kEmptyPeriod));
        }
        return CResultOf<Period>::done(p);
    });
}

CResult CStockBalanceReportService::check(CDatabase &db, const Request &request)
{
    if (request.level <= 0) {
        return CResult::refused(QString::fromUtf8(kNoLevel));
    }
    const QString name = request.warehouseName.trimmed();
    if (name.isEmpty()) {
        return CResult::done();
    }
    return CResultOf<bool>::guarded([&] {
        // the printout names the warehouse, so an unknown one must not quietly mean all of them
        const bool known = db.scalar(QStringLiteral("select exists(select 1 from lsckzd where lsckzd_mc = ?)"), {name},
                                     kStep)
                               .toBool();
        return known ? CResultOf<bool>::done(true) : CResultOf<bool>::refused(QString::fromUtf8(kNoWarehouse).arg(name));
    });
}

CResultOf<CSqlStatement> CStockBalanceReportService::build(CDatabase &db, const QString &table, const QString &title,
                                                           const Request &r,
                                                           const CStatementBuilder::Decimals &decimals)
{
    const CResult checked = check(db, r);
    if (!checked.ok) {
        return CResultOf<CSqlStatement>::refused(checked.message);
    }
    // the keep rule rounds at the quantity decimals the book holds now
    const int d = db.scalar(QStringLiteral("select lsztxx_sljd from lsztxx order by lsztxx_bh limit 1"), {}, kStep).toInt();
    const QString name = r.warehouseName.trimmed();
    QString store;
    QVariantList storeValue;
    if (!name.isEmpty()) {
        store = QStringLiteral(" and ff_ckbh = (select lsckzd_bh from lsckzd where lsckzd_mc = ?)");
        storeValue << name;
    }
    const QString before = QStringLiteral("and ff_ywrq < ?") + store;
    const QString inside = QStringLiteral("and ff_ywrq >= ? and ff_ywrq <= ?") + store;
    const QString upTo = QStringLiteral("and ff_ywrq <= ?") + store;

    QStringList parts;
    QVariantList values;
    auto add = [&](const QString &sql, const QVariantList &dates) {
        parts << sql;
        values << dates << storeValue << d << d;
    };
    add(part(QStringLiteral("'qc'"), before, true, false), {r.from});
    if (r.perType) {
        add(part(QStringLiteral("case ff_flag when 1 then 'rk' || ff_pjlx else 'ck' || ff_pjlx end"), inside, false,
                 true),
            {r.from, r.to});
    }
    add(part(QStringLiteral("'rk'"), QStringLiteral("and ff_flag = 1 ") + inside, false, false), {r.from, r.to});
    add(part(QStringLiteral("'ck'"), QStringLiteral("and ff_flag = -1 ") + inside, false, false), {r.from, r.to});
    add(part(QStringLiteral("'qm'"), upTo, true, false), {r.to});

    // the items not summarised are blanked before the groups merge; text whatever the flags, so
    // the grid's statement keeps its column types from one refresh to the next
    const QString select =
        QStringLiteral("select case when ?::boolean then ff_ckbh else '' end::text as ff_ckbh,\n"
                       "       case when ?::boolean then ff_lbbh else '' end::text as ff_lbbh,\n"
                       "       case when ?::boolean then ff_wlbh else '' end::text as ff_wlbh,\n"
                       "       case when ?::boolean then ff_mbbh else '' end::text as ff_mbbh,\n"
                       "       case when ?::boolean then ff_pch else '' end::text as ff_pch,\n"
                       "       ff_bs, ff_fsl, ff_sl, ff_je, ff_dj\n"
                       "  from (\n%1\n) a")
            .arg(parts.join(QStringLiteral("\nunion all\n")));
    values = QVariantList{r.byWarehouse, r.byCategory, r.byMaterial, r.byFeature, r.byBatch} + values;
    CReportRefresh::createTable(db, table, {select, values});
    if (!(r.byWarehouse || r.byCategory || r.byMaterial || r.byFeature || r.byBatch)) {
        return CResultOf<CSqlStatement>::refused(QString::fromUtf8(kNoGroup));
    }
    const QString t = QStringLiteral("pg_temp.") + CSqlQuote::identifier(table);
    if (r.byCategory) {
        // a category below the level takes its ancestor's code at the level; codes nest by two
        db.execute(QStringLiteral("update %1 set ff_lbbh = b.lswllb_bh\n"
                                  "  from lswllb b\n"
                                  " where b.lswllb_js = ? and starts_with(ff_lbbh, b.lswllb_bh)\n"
                                  "   and char_length(ff_lbbh) > char_length(b.lswllb_bh)")
                       .arg(t),
                   {r.level}, kStep);
    }
    CReportRefresh::analyze(db, table);

    CStatementBuilder builder(db, decimals);
    const QString sql = QStringLiteral("select %1\n  from %2%3\n group by %4")
                            .arg(builder.selectList(title, QStringLiteral(" and 表头=0"), true, false), t,
                                 builder.lookupJoins(title),
                                 builder.selectListByOrder(title, QStringLiteral(" and 表头=0 and 标识=''"), true));
    return CResultOf<CSqlStatement>::done({sql, {}});
}

QString CStockBalanceReportService::orderBy(CDatabase &db, const QString &title)
{
    QStringList keys;
    for (const CColumnDef &row : CColumnDictionary::shared().columns(db, title, CColumnDictionary::Part::Grid)) {
        if (row.bucket.trimmed().isEmpty()) {
            keys << QStringLiteral("q.") + CSqlQuote::quoted(row.caption.trimmed());
        }
    }
    return keys.join(QStringLiteral(", "));
}
