// The stock reports on a book of 1,000,000 audited stock lines over 20,000 materials and 10
// warehouses (bench/stock_reports_1m.sql), one material with 100,000 movements:
//   1. 分仓库存表 at today's cut-off, refreshed by its service and its grid filled as the view
//      fills it (CGridFill::FillGrid), against one hand-written aggregate query summing the same
//      audited lines from the document tables by material and warehouse, names joined, filled the
//      same way. Target: the report's median within 1.5 times the query's.
//   2. 库存明细账 of the material with 100,000 movements, refreshed and filled into the columns its
//      dictionary rows lay out (as the view fills it): the whole month
//      (every movement listed), and from the middle of the month (half of them in the opening
//      balance). Target: 1 s.
// Against the test cluster (PGTEST_*). Prints the times of every run.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridModel.h"
#include "CPivotReportService.h"
#include "CRecordset.h"
#include "CStatementBuilder.h"
#include "CStockLedgerService.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QDate>
#include <QSet>

#include <cstdio>

namespace {
const int kRuns = 7;
const double kPivotRatio = 1.5;
const double kLedgerTargetMs = 1000;
const QString kBusyMaterial = QStringLiteral("M00001");

// What the report sums, written by hand: signed receipts and issues of the audited documents up
// to the cut-off, per material and warehouse, with the material's and warehouse's names.
const char kBaseline[] = R"(
select a.wlbh as 物料编号, m.lswlzd_wlmc as 物料名称, m.lswlzd_ggxh as 规格型号, c.lsckzd_mc as 仓库,
       sum(a.fsl) as 辅数, sum(a.sl) as 数量, sum(a.je) as 金额
  from (select l.kcrkd2_wlbh as wlbh, h.kcrkd1_rkcbh as ckbh, l.kcrkd2_fsssl as fsl, l.kcrkd2_sssl as sl,
               l.kcrkd2_je as je
          from kcrkd1 h join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh
         where h.kcrkd1_shbz = 1 and h.kcrkd1_ywrq <= ?
        union all
        select l.kcckd2_wlbh, h.kcckd1_ckcbh, -l.kcckd2_fsfsl, -l.kcckd2_sfsl, -l.kcckd2_je
          from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh
         where h.kcckd1_shbz = 1 and h.kcckd1_ywrq <= ?) a
  left join lswlzd m on m.lswlzd_wlbh = a.wlbh
  left join lsckzd c on c.lsckzd_bh = a.ckbh
 group by a.wlbh, m.lswlzd_wlmc, m.lswlzd_ggxh, c.lsckzd_mc
having sum(a.fsl) <> 0 or sum(a.sl) <> 0 or sum(a.je) <> 0
 order by a.wlbh, c.lsckzd_mc
)";

void fail(const QString &what)
{
    throw CDbError(what);
}

// fit: the columns are made from the statement and fitted to their texts (the pivot views); else
// they were laid out before, as the ledger lays them out from its dictionary rows
int fill(CDatabase &db, const CSqlStatement &s, CGridModel &grid, bool fit = true)
{
    if (!CGridFill(db).FillGrid(s.sql, &grid, 1, CGridFill::Replace, fit, fit, s.values)) {
        fail(QStringLiteral("the grid could not be filled"));
    }
    return grid.rows() - grid.fixedRows();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_reports: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    bool met = true;
    try {
        std::printf("bench_reports: 1,000,000 stock lines, 20,000 materials, 10 warehouses\n");
        CBenchStockBook book(QStringLiteral("stock_reports_1m.sql"), QStringLiteral("reports1m"));
        book.create(QStringLiteral("bench_reports"));
        CDatabase &db = book.db();
        db.execute(QStringLiteral("analyze"));
        const QDate today = QDate::currentDate();
        const QDate monthBegin = QDate::fromString(
            db.scalar(QStringLiteral("select m.sysmonth_begin from lsztxx z "
                                     "join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj where z.lsztxx_bh = '01'"))
                .toString(),
            QStringLiteral("yyyyMMdd"));

        // 1. the report against the hand-written query
        CPivotReportService pivot(db);
        CPivotReportService::StockOptions options;
        options.cutOff = today;
        CGridModel reportGrid;
        int reportRows = 0;
        const BenchStats report = BenchStats::time(kRuns, [&]() {
            const auto built = pivot.refreshStock(options);
            if (!built.ok) {
                fail(built.message);
            }
            reportRows = fill(db, built.value.statement, reportGrid);
        });

        const QString cutOff = today.toString(QStringLiteral("yyyyMMdd"));
        const CSqlStatement baseline{QString::fromUtf8(kBaseline), {cutOff, cutOff}};
        CGridModel baselineGrid;
        int baselineRows = 0;
        const BenchStats query = BenchStats::time(kRuns, [&]() { baselineRows = fill(db, baseline, baselineGrid); });

        QSet<QString> materials;
        for (int row = 1; row <= baselineRows; ++row) {
            materials.insert(baselineGrid.text(row, 1));
        }
        std::printf("  分仓库存表: %d rows; the query: %d rows of %lld materials\n", reportRows,
                    baselineRows, qlonglong(materials.size()));
        if (materials.size() != 20000 || reportRows < 20000) {
            fail(QStringLiteral("the report or the query lacks materials"));
        }
        query.print("hand-written aggregate query, filled", query.median() * kPivotRatio);
        report.print("分仓库存表 refreshed and filled", query.median() * kPivotRatio);
        const double ratio = report.median() / query.median();
        std::printf("  分仓库存表 / query (medians): %.2f   target <= %.1f   %s\n", ratio, kPivotRatio,
                    ratio <= kPivotRatio ? "ok" : "TARGET MISSED");
        met = ratio <= kPivotRatio && met;

        // 2. the ledger of the busiest material
        CStockLedgerService ledger(db);
        const int days = int(monthBegin.daysTo(today)) + 1;
        for (const QDate &from : {monthBegin, monthBegin.addDays(days / 2)}) {
            CStockLedgerService::Key key;
            key.from = from;
            key.to = today;
            key.materialCode = kBusyMaterial;
            CGridModel grid;
            const QString blank = CStatementBuilder(db, CStatementBuilder::Decimals{})
                                      .blankRowSelect(CStockLedgerService::kTitle);
            if (!CGridFill(db).FillGridTwoRowHeader(QStringLiteral("select ") + blank, &grid, 1, false, true, 200)) {
                fail(QStringLiteral("the ledger's columns could not be laid out"));
            }
            int rows = 0;
            BenchStats refreshed;
            BenchStats filled;
            const BenchStats run = BenchStats::time(kRuns, [&]() {
                CSqlStatement statement;
                refreshed.ms << BenchStats::time(1, [&]() {
                                    const auto built = ledger.refresh(key);
                                    if (!built.ok) {
                                        fail(built.message);
                                    }
                                    statement = built.value;
                                }).ms;
                filled.ms << BenchStats::time(1, [&]() { rows = fill(db, statement, grid, false); }).ms;
            });
            std::printf("  库存明细账 %s from %s: %d rows\n", qPrintable(kBusyMaterial),
                        qPrintable(from.toString(Qt::ISODate)), rows);
            if (from == monthBegin && rows < 100000) {
                fail(QStringLiteral("the ledger lacks movements"));
            }
            const char *what =
                from == monthBegin ? "库存明细账, 100,000 movements" : "库存明细账 from mid-month";
            run.print(what, kLedgerTargetMs);
            // the target holds for the median; the line above marks a single slow run
            met = run.printMedian("the ledger's median", kLedgerTargetMs) && met;
            // the grid's statement fetched alone, each field read as text: the fill's share of the server
            CSqlStatement last;
            {
                const auto built = ledger.refresh(key);
                if (!built.ok) {
                    fail(built.message);
                }
                last = built.value;
            }
            qint64 chars = 0;
            const BenchStats fetched = BenchStats::time(kRuns, [&]() {
                CRecordset rs = db.query(last.sql, last.values);
                const int fields = rs.fieldCount();
                while (rs.next()) {
                    for (int i = 0; i < fields; ++i) {
                        chars += rs.text(i).size();
                    }
                }
            });
            std::printf("    medians: the refresh %.1f ms, the grid's fill %.1f ms; its statement fetched alone "
                        "%.1f ms (%lld characters)\n",
                        refreshed.median(), filled.median(), fetched.median(), chars / kRuns);
        }
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_reports: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return met ? 0 : 1;
}
