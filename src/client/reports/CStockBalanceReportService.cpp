#include "CStockBalanceReportService.h"

#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CReportRefresh.h"
#include "CSqlQuote.h"
#include "CStockClosing.h"

#include <QDate>
#include <QStringList>

const char *const CStockBalanceReportService::kNoPeriod = "请选择一个查询期间";
const char *const CStockBalanceReportService::kEmptyPeriod = "期间不能为空";
const char *const CStockBalanceReportService::kNoLevel = "请选择物料汇总级数";
const char *const CStockBalanceReportService::kNoGroup = "请至少选定一个汇总项";
const char *const CStockBalanceReportService::kNoWarehouse = "仓库「%1」不存在!";

namespace {
const QString kStep = QStringLiteral("summing the stock balances");

// The working table in one statement. v: the counted movements after the closing balance the
// range starts from, up to the range's last day (or the day before its first, when that comes
// later), their figures as whole numbers of the columns' smallest unit, so that they are summed
// exactly and fast; m: per key what moved before the range, into and out of it, and after its
// end (a range that ends before it starts). k: per key the opening balance, the receipts, the
// issues and the closing balance, the base's closing balance joined to the movements' sums, and
// for each kind whether the keep rule keeps it. g: the keys blanked, rolled up and merged, a kind
// of a key summed only where it is kept; then one row per line and kind. The figures per document
// type come from v.
const char *const kBuild = R"(
with v as (
    select ff_ckbh as ckbh, ff_wlbh as wlbh, ff_mbbh as mbbh, ff_pch as pch, ff_pjlx as pjlx, ff_flag as flag,
           ff_ywrq as ywrq, (ff_fsl * 1000000)::bigint as fsl, (ff_sl * 1000000)::bigint as sl,
           (ff_je * 100)::bigint as je
      from v_ball
     where %1 and ff_ywrq > :base and ff_ywrq <= :last %2),
m as (
    select ckbh, wlbh, mbbh, pch,
           sum(fsl * flag) filter (where ywrq < :qsrq) as b_f, sum(sl * flag) filter (where ywrq < :qsrq) as b_q,
           sum(je * flag) filter (where ywrq < :qsrq) as b_j,
           sum(fsl) filter (where ywrq >= :qsrq and flag = 1) as i_f,
           sum(sl) filter (where ywrq >= :qsrq and flag = 1) as i_q,
           sum(je) filter (where ywrq >= :qsrq and flag = 1) as i_j,
           sum(fsl) filter (where ywrq >= :qsrq and flag = -1) as o_f,
           sum(sl) filter (where ywrq >= :qsrq and flag = -1) as o_q,
           sum(je) filter (where ywrq >= :qsrq and flag = -1) as o_j,
           sum(fsl * flag) filter (where ywrq > :jsrq) as x_f, sum(sl * flag) filter (where ywrq > :jsrq) as x_q,
           sum(je * flag) filter (where ywrq > :jsrq) as x_j
      from v
     group by 1, 2, 3, 4),
s as (
    select ckbh, wlbh, mbbh, pch, fsl, sl, je
      from qv_stock_closing
     where ywrq = :base %3),
j as (
    select coalesce(s.ckbh, m.ckbh) as ckbh, coalesce(s.wlbh, m.wlbh) as wlbh, coalesce(s.mbbh, m.mbbh) as mbbh,
           coalesce(s.pch, m.pch) as pch,
           coalesce(s.fsl, 0) + coalesce(m.b_f, 0) * 0.000001 as qc_f,
           coalesce(s.sl, 0) + coalesce(m.b_q, 0) * 0.000001 as qc_q,
           coalesce(s.je, 0) + coalesce(m.b_j, 0) * 0.01 as qc_j,
           m.i_f * 0.000001 as rk_f, m.i_q * 0.000001 as rk_q, m.i_j * 0.01 as rk_j,
           m.o_f * 0.000001 as ck_f, m.o_q * 0.000001 as ck_q, m.o_j * 0.01 as ck_j,
           coalesce(s.fsl, 0) + (coalesce(m.b_f, 0) + coalesce(m.i_f, 0) - coalesce(m.o_f, 0) - coalesce(m.x_f, 0))
               * 0.000001 as qm_f,
           coalesce(s.sl, 0) + (coalesce(m.b_q, 0) + coalesce(m.i_q, 0) - coalesce(m.o_q, 0) - coalesce(m.x_q, 0))
               * 0.000001 as qm_q,
           coalesce(s.je, 0) + (coalesce(m.b_j, 0) + coalesce(m.i_j, 0) - coalesce(m.o_j, 0) - coalesce(m.x_j, 0))
               * 0.01 as qm_j,
           m.wlbh is not null as moved
      from s
      full join m on m.ckbh = s.ckbh and m.wlbh = s.wlbh and m.mbbh = s.mbbh and m.pch = s.pch),
k as (
    select j.*,
           round(qc_q, :d) <> 0 or round(qc_j, :d) <> 0 as qc, round(rk_q, :d) <> 0 or round(rk_j, :d) <> 0 as rk,
           round(ck_q, :d) <> 0 or round(ck_j, :d) <> 0 as ck, round(qm_q, :d) <> 0 or round(qm_j, :d) <> 0 as qm
      from j),
cat as (
    select l.lbbh,
           coalesce((select b.lswllb_bh
                       from lswllb b
                      where b.lswllb_js = :level and starts_with(l.lbbh, b.lswllb_bh)
                        and char_length(l.lbbh) > char_length(b.lswllb_bh)
                      order by b.lswllb_bh
                      limit 1), l.lbbh) as up
      from (select distinct coalesce(lswlzd_lbbh, '') as lbbh from lswlzd) l),
g as (
    select case when cast(:w as boolean) then k.ckbh else '' end collate "C" as ff_ckbh,
           case when cast(:c as boolean) then coalesce(c.up, '') else '' end collate "C" as ff_lbbh,
           case when cast(:m as boolean) then k.wlbh else '' end collate "C" as ff_wlbh,
           case when cast(:f as boolean) then k.mbbh else '' end collate "C" as ff_mbbh,
           case when cast(:b as boolean) then k.pch else '' end collate "C" as ff_pch,
           -- a key that did not move has one balance, the opening and the closing one
           sum(qc_f) filter (where qc and not moved) as s_f, sum(qc_q) filter (where qc and not moved) as s_q,
           sum(qc_j) filter (where qc and not moved) as s_j,
           bool_or(qc) as qc, sum(qc_f) filter (where qc and moved) as qc_f,
           sum(qc_q) filter (where qc and moved) as qc_q, sum(qc_j) filter (where qc and moved) as qc_j,
           bool_or(rk) as rk, sum(rk_f) filter (where rk) as rk_f, sum(rk_q) filter (where rk) as rk_q,
           sum(rk_j) filter (where rk) as rk_j,
           bool_or(ck) as ck, sum(ck_f) filter (where ck) as ck_f, sum(ck_q) filter (where ck) as ck_q,
           sum(ck_j) filter (where ck) as ck_j,
           bool_or(qm) as qm, sum(qm_f) filter (where qm and moved) as qm_f,
           sum(qm_q) filter (where qm and moved) as qm_q, sum(qm_j) filter (where qm and moved) as qm_j
      from k
      left join lswlzd w on w.lswlzd_wlbh = k.wlbh
      left join cat c on c.lbbh = coalesce(w.lswlzd_lbbh, '')
     where qc or rk or ck or qm
     group by 1, 2, 3, 4, 5)
select g.ff_ckbh collate "default" as ff_ckbh, g.ff_lbbh collate "default" as ff_lbbh,
       g.ff_wlbh collate "default" as ff_wlbh, g.ff_mbbh collate "default" as ff_mbbh,
       g.ff_pch collate "default" as ff_pch, v.ff_bs, v.ff_fsl, v.ff_sl, v.ff_je,
       case when v.ff_sl <> 0 then v.ff_je / v.ff_sl end as ff_dj
  from g
 cross join lateral (values ('qc', g.qc, coalesce(g.s_f, 0) + coalesce(g.qc_f, 0),
                             coalesce(g.s_q, 0) + coalesce(g.qc_q, 0), coalesce(g.s_j, 0) + coalesce(g.qc_j, 0)),
                            ('rk', g.rk, g.rk_f, g.rk_q, g.rk_j), ('ck', g.ck, g.ck_f, g.ck_q, g.ck_j),
                            ('qm', g.qm, coalesce(g.s_f, 0) + coalesce(g.qm_f, 0),
                             coalesce(g.s_q, 0) + coalesce(g.qm_q, 0), coalesce(g.s_j, 0) + coalesce(g.qm_j, 0)))
       v (ff_bs, kept, ff_fsl, ff_sl, ff_je)
 where v.kept
union all
select case when cast(:w as boolean) then t.ckbh else '' end::text,
       case when cast(:c as boolean) then coalesce(c.up, '') else '' end::text,
       case when cast(:m as boolean) then t.wlbh else '' end::text,
       case when cast(:f as boolean) then t.mbbh else '' end::text,
       case when cast(:b as boolean) then t.pch else '' end::text,
       t.ff_bs, sum(t.fsl), sum(t.sl), sum(t.je), case when sum(t.sl) <> 0 then sum(t.je) / sum(t.sl) end
  from (select ckbh, wlbh, mbbh, pch, case flag when 1 then 'rk' else 'ck' end || pjlx as ff_bs,
               sum(fsl) * 0.000001 as fsl, sum(sl) * 0.000001 as sl, sum(je) * 0.01 as je,
               round(sum(sl * flag) * 0.000001, :d) <> 0 or round(sum(je * flag) * 0.01, :d) <> 0 as kept
          from v
         where cast(:pertype as boolean) and ywrq >= :qsrq
         group by 1, 2, 3, 4, pjlx, flag) t
  left join lswlzd w on w.lswlzd_wlbh = t.wlbh
  left join cat c on c.lbbh = coalesce(w.lswlzd_lbbh, '')
 where t.kept
 group by 1, 2, 3, 4, 5, 6
)";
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
    if (!(r.byWarehouse || r.byCategory || r.byMaterial || r.byFeature || r.byBatch)) {
        return CResultOf<CSqlStatement>::refused(QString::fromUtf8(kNoGroup));
    }
    // the keep rule rounds at the quantity decimals the book holds now
    const int d = db.scalar(QStringLiteral("select lsztxx_sljd from lsztxx order by lsztxx_bh limit 1"), {}, kStep).toInt();
    QString movedIn;
    QString heldIn;
    QVariantList store;
    const QString name = r.warehouseName.trimmed();
    if (!name.isEmpty()) {
        movedIn = QStringLiteral("and ff_ckbh = (select lsckzd_bh from lsckzd where lsckzd_mc = :store)");
        heldIn = QStringLiteral("and ckbh = (select lsckzd_bh from lsckzd where lsckzd_mc = :store)");
        store << name;
    }
    // The movements are read up to the range's end; a range that ends before it starts reads up to
    // the day before its start, for the opening balance.
    QString last = r.to;
    if (r.from > r.to) {
        const QDate first = QDate::fromString(r.from, QStringLiteral("yyyyMMdd"));
        last = first.isValid() ? first.addDays(-1).toString(QStringLiteral("yyyyMMdd")) : r.from;
    }
    const QString base = CStockClosing::base(db, r.from, r.to);

    // named placeholders take their values in the order they first appear
    const QVariantList values = QVariantList{base, last} + store +
        QVariantList{r.from, r.to, d, r.level, r.byWarehouse, r.byCategory, r.byMaterial, r.byFeature, r.byBatch,
                     r.perType};
    CReportRefresh::createTable(
        db, table,
        {QString::fromUtf8(kBuild).arg(QString::fromLatin1(CStockClosing::kCounted), movedIn, heldIn), values});
    CReportRefresh::analyze(db, table);

    CStatementBuilder builder(db, decimals);
    const QString t = QStringLiteral("pg_temp.") + CSqlQuote::identifier(table);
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
