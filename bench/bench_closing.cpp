// The year close with 同时清理业务单据 (CPeriodClosingService::closeYear) on a copy of the book of
// 1,000,000 audited stock lines (CBenchStockBook), made ready for it first: its 2,000 materials
// costed by moving average, the current period the year's last, and every other receipt and
// issue matched by an invoice, so that the close deletes half of the lines (with their balance
// rows) and keeps the other half as opening documents; then again with every document invoiced,
// so that it deletes all of them. A settled and a partly settled pair of
// money documents per partner go through the current-account step. The close runs without a
// backup; each run takes a fresh copy. After each run the stock per warehouse, material, feature
// and batch and the partners' balances are compared with what they were.
// Target: 60 s for the median run of each.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CPeriodClosingService.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {
const int kRuns = 3;
const double kTargetMs = 60000;

// What the close must leave as it found it: stock per key and the partners' balances.
QString invariants(CDatabase &db)
{
    return db
        .scalar(QStringLiteral(
            "select concat_ws(' ',\n"
            "  (select md5(string_agg(k, ' ' order by k)) from (\n"
            "     select format('%s/%s/%s/%s=%s;%s;%s', ff_ckbh, ff_wlbh, ff_mbbh, ff_pch,\n"
            "                   trim_scale(sum(ff_sl * ff_flag)), trim_scale(sum(ff_fsl * ff_flag)),\n"
            "                   trim_scale(sum(coalesce(ff_je, 0) * ff_flag))) as k\n"
            "       from v_ball where ff_shbz = 1 and ff_qcbz = 0 group by ff_ckbh, ff_wlbh, ff_mbbh, ff_pch\n"
            "     having sum(ff_sl * ff_flag) <> 0 or sum(ff_fsl * ff_flag) <> 0\n"
            "         or sum(coalesce(ff_je, 0) * ff_flag) <> 0) s),\n"
            "  (select md5(string_agg(format('%s=%s', ff_dwbh, b), ' ' order by ff_dwbh)) from (\n"
            "     select ff_dwbh, sum(ff_je * ff_flag) as b from v_ballzl\n"
            "      where ff_shbz = 1 and ff_gjbz = 0 group by ff_dwbh having sum(ff_je * ff_flag) <> 0) p))"),
                {}, QStringLiteral("reading the invariants"))
        .toString();
}

// The copy as a year close finds it: year-end period, moving average, every `every`-th document
// invoiced, per supplier a payable partly and per customer a receivable fully settled.
void prepare(CDatabase &db, int every)
{
    db.execute(QStringLiteral("update kcrkd1 set kcrkd1_gjbz = 1, kcrkd1_gjrq = kcrkd1_ywrq where kcrkd1_lsbh % ? = 0"),
               {every});
    db.execute(QStringLiteral("update kcckd1 set kcckd1_gjbz = 1, kcckd1_gjrq = kcckd1_ywrq where kcckd1_lsbh % ? = 0"),
               {every});
    db.executeScript(QStringLiteral(R"(
update lswlzd set lswlzd_hsfsbh = '01';
update lsztxx set lsztxx_dqqj = (select max(sysmonth_qj) from sysmonth);
insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_dwbh, yfkd1_je, yfkd1_hxje, yfkd1_whxje,
                   yfkd1_shbz)
select 900000 + g, 'YF' || g, 'W2', (select max(kcrkd1_ywrq) from kcrkd1), 'G' || lpad(g::text, 3, '0'),
       1000, 400, 600, 1
  from generate_series(1, 100) g;
insert into fkd1 (fkd1_lsbh, fkd1_sjdh, fkd1_pjlx, fkd1_ywrq, fkd1_dwbh, fkd1_je, fkd1_hxje, fkd1_whxje, fkd1_shbz)
select 900000 + g, 'FK' || g, 'W1', (select max(kcrkd1_ywrq) from kcrkd1), 'G' || lpad(g::text, 3, '0'),
       400, 400, 0, 1
  from generate_series(1, 100) g;
insert into yskd1 (yskd1_lsbh, yskd1_sjdh, yskd1_pjlx, yskd1_ywrq, yskd1_dwbh, yskd1_je, yskd1_hxje, yskd1_whxje,
                   yskd1_shbz)
select 900000 + g, 'YS' || g, 'W4', (select max(kcckd1_ywrq) from kcckd1), 'K' || lpad(g::text, 3, '0'),
       500, 500, 0, 1
  from generate_series(1, 100) g;
insert into skd1 (skd1_lsbh, skd1_sjdh, skd1_pjlx, skd1_ywrq, skd1_dwbh, skd1_je, skd1_hxje, skd1_whxje, skd1_shbz)
select 900000 + g, 'SK' || g, 'W3', (select max(kcckd1_ywrq) from kcckd1), 'K' || lpad(g::text, 3, '0'),
       500, 500, 0, 1
  from generate_series(1, 100) g;
insert into wlhxd1 (wlhxd1_lsbh, wlhxd1_hxlx, wlhxd1_dwbh, wlhxd1_hxrq)
select g, case when g <= 100 then '付款冲应付' else '收款冲应收' end,
       case when g <= 100 then 'G' || lpad(g::text, 3, '0') else 'K' || lpad((g - 100)::text, 3, '0') end,
       (select max(kcrkd1_ywrq) from kcrkd1)
  from generate_series(1, 200) g;
insert into wlhxd2 (wlhxd2_lsbh, wlhxd2_groupno, wlhxd2_pjlsbh, wlhxd2_pjlx, wlhxd2_bchxje)
select g, 1, 900000 + g, 'W1', 400 from generate_series(1, 100) g
union all select g, 2, 900000 + g, 'W2', 400 from generate_series(1, 100) g
union all select 100 + g, 1, 900000 + g, 'W3', 500 from generate_series(1, 100) g
union all select 100 + g, 2, 900000 + g, 'W4', 500 from generate_series(1, 100) g;
analyze kcrkd1, kcckd1, yfkd1, fkd1, yskd1, skd1, wlhxd1, wlhxd2;
)"),
                     QStringLiteral("preparing the book"));
}

// kRuns year closes, each on a fresh copy; false when one went wrong
bool measure(int every, BenchStats &stats)
{
    for (int run = 0; run < kRuns; ++run) {
        CBenchStockBook book;
        book.create(QStringLiteral("bench_closing"));
        CDatabase &db = book.db();
        prepare(db, every);
        const QString before = invariants(db);

        CPeriodClosingService service(db, QStringLiteral("系统管理员"));
        const CResultOf<CPeriodClosingService::YearMove> plan = service.planYearClose();
        if (!plan.ok) {
            std::fprintf(stderr, "bench_closing: the year close was refused: %s\n", qPrintable(plan.message));
            return false;
        }
        QElapsedTimer t;
        t.start();
        const CResult r = service.closeYear(plan.value, true);
        stats.ms << t.nsecsElapsed() / 1e6;
        if (!r.ok) {
            std::fprintf(stderr, "bench_closing: the year close failed: %s\n", qPrintable(r.message));
            return false;
        }
        const QString after = invariants(db);
        if (after != before) {
            std::fprintf(stderr, "bench_closing: stock or balances changed: %s, not %s\n", qPrintable(after),
                         qPrintable(before));
            return false;
        }
        std::printf("  run %d: %.1f s, %s lines left\n", run + 1, stats.ms.last() / 1000.0,
                    qPrintable(db.scalar(QStringLiteral("select (select count(*) from kcrkd2) + "
                                                        "(select count(*) from kcckd2)"))
                                   .toString()));
        std::fflush(stdout);
    }
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_closing: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        std::printf("bench_closing: the year close clearing the business documents of a book of %d audited stock "
                    "lines\n",
                    CBenchStockBook::kLines);
        for (const int every : {2, 1}) {
            BenchStats stats;
            if (!measure(every, stats)) {
                return 1;
            }
            stats.print(every == 2 ? "year close, half of the documents invoiced" : "year close, every document invoiced",
                        kTargetMs);
        }
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_closing: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
