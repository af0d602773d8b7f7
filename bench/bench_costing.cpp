// The costing runs (CCostingService) on a copy of the book of 1,000,000 audited stock lines
// (bench/stock_1m_lines.sql) whose 2,000 materials are costed by the moving average, its 2,500
// receipts and 2,500 issues of 200 lines spread over the days of the current period with receipt
// prices that move (bench/costing_moving_average.sql).
// - 出库核算 (costIssues) with every material on the moving average: the server's pass over the
//   period's 1,000,000 rows (a price per material and day) and the write-back of the 500,000
//   issue lines. Each timed run has a fresh copy of the book, so it writes every line into
//   tables as the documents' saves left them. Target 10 s. A run over costs already right
//   (nothing to write) is reported beside it.
// - The same with every material on the full-month weighted average: target 10 s. And 入库核算
//   (costReceipts), which finds neither conversions nor returns from processing here: reported,
//   no target.
// The first run of each average is held against the book's former computation
// (bench/costing_reference.sql): every issue line's unit cost and amount, to the cent.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CCostingService.h"
#include "CDbError.h"
#include "CRecordset.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {
const int kRuns = 5;
const double kMovingTargetMs = 10000;
const double kWeightedTargetMs = 10000;

// the issue lines against what a run must leave: priced, the amount following the price, and the
// price within the material's receipt prices (give or take the roundings), as any average of them is
QString issueCheck(CDatabase &db)
{
    return db
        .scalar(QStringLiteral(
            "select concat_ws(' ', count(*), count(*) filter (where l.kcckd2_dj > 0),\n"
            "       count(*) filter (where l.kcckd2_je = round(l.kcckd2_sfsl * l.kcckd2_dj, 2)),\n"
            "       count(*) filter (where l.kcckd2_dj between r.low - 0.01 and r.high + 0.01))\n"
            "  from kcckd2 l\n"
            "  left join (select kcrkd2_wlbh, min(kcrkd2_dj) as low, max(kcrkd2_dj) as high\n"
            "               from kcrkd2 group by kcrkd2_wlbh) r on r.kcrkd2_wlbh = l.kcckd2_wlbh"))
        .toString();
}

// one timed call; false when it failed
bool timed(const char *what, const std::function<CResult()> &run, BenchStats &out)
{
    QElapsedTimer t;
    t.start();
    const CResult r = run();
    out.ms << t.nsecsElapsed() / 1e6;
    if (!r.ok) {
        std::fprintf(stderr, "bench_costing: %s: %s\n", what, qPrintable(r.message));
        return false;
    }
    std::printf("    %-40s %8.1f ms\n", what, out.ms.constLast());
    std::fflush(stdout);
    return true;
}

// the issue lines as a run must leave them; false otherwise
bool checked(CDatabase &db, const char *after, const QString &expected)
{
    const QString found = issueCheck(db);
    if (found != expected) {
        std::fprintf(stderr, "bench_costing: after %s the issue lines (all, priced, amounts right, within the "
                             "receipt prices) are %s, not %s\n",
                     after, qPrintable(found), qPrintable(expected));
        return false;
    }
    return true;
}

// Keeps every issue line's cost as the documents' saves left it, before a run.
void keepBefore(CDatabase &db)
{
    db.execute(QStringLiteral("create temp table costing_before as\n"
                              "select kcckd2_id as id, kcckd2_dj as dj, kcckd2_je as je from kcckd2"));
}

// The issue lines whose unit cost or amount differ from the former computation's: its price where
// it gives one, else the line's own cost from before the run.
int mismatches(CDatabase &db, bool moving)
{
    QFile script(QStringLiteral(QV_SOURCE_DIR "/bench/costing_reference.sql"));
    if (!script.open(QIODevice::ReadOnly)) {
        throw CDbError(QStringLiteral("cannot read %1").arg(script.fileName()));
    }
    db.executeScript(QString::fromUtf8(script.readAll()));
    const QString prices =
        moving ? QStringLiteral("select r.* from p, pg_temp.reference_moving_prices(p.b, p.e, p.pd, p.qd) r")
               : QStringLiteral("select r.*, null::char(8) as ywrq\n"
                                "  from p, pg_temp.reference_weighted_prices(p.b, p.e, p.pd) r");
    const QString matched = moving ? QStringLiteral("h.kcckd1_shbz <> 0 and h.kcckd1_qcbz = 0 and h.kcckd1_hzbz = 0\n"
                                                    "       and h.kcckd1_pjlx <> 'A7' and r.ywrq = h.kcckd1_ywrq")
                                   : QStringLiteral("h.kcckd1_ywrq >= p.b and h.kcckd1_ywrq <= p.e");
    return db
        .scalar(QStringLiteral(
                    "with p as (select z.lsztxx_djjd as pd, z.lsztxx_sljd as qd, trim(m.sysmonth_begin) as b,\n"
                    "                  trim(m.sysmonth_end) as e\n"
                    "             from lsztxx z join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj),\n"
                    "prices as materialized (%1)\n"
                    "select count(*)\n"
                    "  from kcckd2 l join kcckd1 h on h.kcckd1_lsbh = l.kcckd2_lsbh\n"
                    "  join pg_temp.costing_before o on o.id = l.kcckd2_id\n"
                    "  cross join p\n"
                    "  left join prices r on %2\n"
                    "       and r.ckbh = h.kcckd1_ckcbh and r.wlbh = l.kcckd2_wlbh\n"
                    "       and r.mbbh = l.kcckd2_mbbh and r.pch = l.kcckd2_pch\n"
                    " where (l.kcckd2_dj, l.kcckd2_je) is distinct from\n"
                    "       (coalesce(r.dj, o.dj),\n"
                    "        case when r.dj is null then o.je else round(coalesce(l.kcckd2_sfsl, 0) * r.dj, 2) end)")
                    .arg(prices, matched))
        .toInt();
}

// false, with a message, when the run's issue lines differ from the former computation's
bool sameAsBefore(CDatabase &db, bool moving)
{
    const int wrong = mismatches(db, moving);
    if (wrong != 0) {
        std::fprintf(stderr, "bench_costing: %d issue lines differ from the former %s costing\n", wrong,
                     moving ? "moving-average" : "weighted-average");
        return false;
    }
    std::printf("    %-40s every issue line to the cent\n", moving ? "same as before (moving)" : "same as before (weighted)");
    return true;
}

void printBeside(const char *what, const BenchStats &stats)
{
    const QList<double> s = stats.sorted();
    std::printf("  %-26s median %7.1f ms   (best %.1f, worst %.1f)\n", what, stats.median(), s.first(), s.last());
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_costing: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        CBenchStockBook book({QStringLiteral("stock_1m_lines.sql"), QStringLiteral("costing_moving_average.sql")},
                             QStringLiteral("costing1m"));
        book.create(QStringLiteral("bench_costing"));
        CDatabase &db = book.db();
        const QString days = db.scalar(QStringLiteral("select count(distinct kcckd1_ywrq) from kcckd1")).toString();
        const int issues = db.scalar(QStringLiteral("select count(*) from kcckd2")).toInt();
        std::printf("bench_costing: %d stock lines, %d of them issue lines, over %s days of the current period; "
                    "2,000 materials; each run on a fresh copy\n",
                    CBenchStockBook::kLines, issues, qPrintable(days));
        const QString allRight = QStringLiteral("%1 %1 %1 %1").arg(issues);

        BenchStats moving;
        BenchStats movingAgain;
        BenchStats weighted;
        BenchStats receipts;
        for (int run = 0; run < kRuns; ++run) {
            // the first costing of the month: every issue line gets a new cost, in tables as the
            // documents' saves left them
            {
                CBenchStockBook copy({QStringLiteral("stock_1m_lines.sql"), QStringLiteral("costing_moving_average.sql")},
                                     QStringLiteral("costing1m"));
                copy.create(QStringLiteral("bench_costing"));
                CCostingService service(copy.db());
                if (run == 0) {
                    keepBefore(copy.db());
                }
                if (!timed("出库核算, moving average", [&]() { return service.costIssues(); }, moving) ||
                    !checked(copy.db(), "the moving average", allRight) || (run == 0 && !sameAsBefore(copy.db(), true)) ||
                    !timed("出库核算 again, nothing to write", [&]() { return service.costIssues(); }, movingAgain)) {
                    return 1;
                }
            }
            {
                CBenchStockBook copy({QStringLiteral("stock_1m_lines.sql"), QStringLiteral("costing_moving_average.sql")},
                                     QStringLiteral("costing1m"));
                copy.create(QStringLiteral("bench_costing"));
                copy.db().execute(QStringLiteral("update lswlzd set lswlzd_hsfsbh = '02'"));
                CCostingService service(copy.db());
                if (run == 0) {
                    keepBefore(copy.db());
                }
                if (!timed("出库核算, weighted average", [&]() { return service.costIssues(); }, weighted) ||
                    !checked(copy.db(), "the weighted average", allRight) ||
                    (run == 0 && !sameAsBefore(copy.db(), false)) ||
                    !timed("入库核算", [&]() { return service.costReceipts(); }, receipts)) {
                    return 1;
                }
            }
        }

        moving.printMedian("moving average", kMovingTargetMs);
        std::printf("  %-22s best %.1f ms, worst %.1f ms\n", "", moving.sorted().first(), moving.sorted().last());
        printBeside("moving, nothing to write", movingAgain);
        weighted.printMedian("weighted average", kWeightedTargetMs);
        printBeside("入库核算", receipts);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_costing: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
