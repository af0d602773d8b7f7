// The stock reports on the book of bench/stock_reports_1m.sql: 1,000,000 audited stock lines in
// 2025 over 20,000 materials and 10 warehouses, the book in December with January to November
// closed (their closing stock written), one material with 100,000 movements:
//   1. 分仓库存表 at the year end, refreshed by its service and its grid filled as the view fills it
//      (CGridFill::FillGrid), alternating with one hand-written query that sums the same audited
//      lines from the document tables by material and warehouse codes, names joined to the sums,
//      filled the same way. Target: the report's median within 1.5 times the query's, as the book
//      is and again with its closing stock dropped (the report then reads the whole history too).
//   2. 库存余额月报 of December (open) and of November (closed) by warehouse and material, refreshed
//      and filled with the statement and in the order the view fills its grid. Target: 1 s. 物料收发存汇总表 of the whole year, for comparison (no time target).
//      Each prints the medians of its refresh and of the grid's fill, and of the grid's statement
//      run alone on the server.
//   3. 库存明细账 of the material with 100,000 movements, refreshed and filled into the columns its
//      dictionary rows lay out: the whole year, and from its middle. Target: 1 s.
//   4. The closing stock of November written again, as its period close writes it (no target).
// Every report statement must run in memory: the book's temporary files are counted around each
// report, and any is a missed target (the hand-written query's are shown apart).
//
//   bench_reports         the figures above on the book of 1,000,000 lines
//   bench_reports 10m     库存余额月报 of December on that book and on the one of 10,000,000 lines
//                         (ten years, stock_reports_10m.sql): target at most twice the 1M time
//   bench_reports 3m      the same with three years, where ten take too long to generate
//   bench_reports 45k     the figures of 1 to 3 on a book of 44,800 lines, without targets
//   bench_reports 1m months   only the two months of 2 (while working on them)
// Against the test cluster (PGTEST_*). Prints the times of every run; exits 1 when a median misses
// its target.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CFilterConditions.h"
#include "CGridFill.h"
#include "CGridModel.h"
#include "CPivotReportService.h"
#include "CRecordset.h"
#include "CReportRefresh.h"
#include "CStatementBuilder.h"
#include "CStockBalanceReportService.h"
#include "CStockLedgerService.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSet>

#include <cstdio>
#include <memory>

namespace {
const int kRuns = 7;
const double kPivotRatio = 1.5;
const double kMonthTargetMs = 1000;
const double kScaleRatio = 2.0;
const double kLedgerTargetMs = 1000;
const QString kBusyMaterial = QStringLiteral("M00001");
const QDate kYearEnd(2025, 12, 31);
const QString kMonthly = QStringLiteral("库存余额月报");
const QString kSummary = QStringLiteral("物料收发存汇总表");

// What 分仓库存表 sums, written by hand: signed receipts and issues of the audited documents up
// to the cut-off, per material and warehouse code, the names joined to the sums.
const char kBaseline[] = R"(
select s.wlbh as 物料编号, m.lswlzd_wlmc as 物料名称, m.lswlzd_ggxh as 规格型号, c.lsckzd_mc as 仓库,
       s.fsl as 辅数, s.sl as 数量, s.je as 金额
  from (select a.wlbh, a.ckbh, sum(a.fsl) as fsl, sum(a.sl) as sl, sum(a.je) as je
          from (select l.kcrkd2_wlbh as wlbh, h.kcrkd1_rkcbh as ckbh, l.kcrkd2_fsssl as fsl, l.kcrkd2_sssl as sl,
                       l.kcrkd2_je as je
                  from kcrkd1 h join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh
                 where h.kcrkd1_shbz = 1 and h.kcrkd1_ywrq <= ?
                union all
                select l.kcckd2_wlbh, h.kcckd1_ckcbh, -l.kcckd2_fsfsl, -l.kcckd2_sfsl, -l.kcckd2_je
                  from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh
                 where h.kcckd1_shbz = 1 and h.kcckd1_ywrq <= ?) a
         group by a.wlbh, a.ckbh
        having sum(a.fsl) <> 0 or sum(a.sl) <> 0 or sum(a.je) <> 0) s
  left join lswlzd m on m.lswlzd_wlbh = s.wlbh
  left join lsckzd c on c.lsckzd_bh = s.ckbh
 order by s.wlbh, c.lsckzd_mc
)";

void fail(const QString &what)
{
    throw CDbError(what);
}

// fit: the columns are made from the statement and fitted to their texts (the pivot views); else
// they were laid out before, as the dictionary views lay them out from their dictionary rows
int fill(CDatabase &db, const CSqlStatement &s, CGridModel &grid, bool fit = true)
{
    if (!CGridFill(db).FillGrid(s, &grid, 1, CGridFill::Replace, fit, fit)) {
        fail(QStringLiteral("the grid could not be filled"));
    }
    return grid.rows() - grid.fixedRows();
}

// A dictionary view's grid laid out from its title's rows.
void layOut(CDatabase &db, const QString &title, CGridModel &grid)
{
    const QString blank = CStatementBuilder(db, CStatementBuilder::Decimals{}).blankRowSelect(title);
    if (!CGridFill(db).FillGridTwoRowHeader(QStringLiteral("select ") + blank, &grid, 1, false, true, 200)) {
        fail(QStringLiteral("the columns of %1 could not be laid out").arg(title));
    }
}

// The temporary files the book's sessions wrote so far (the statistics of this session flushed).
qint64 tempFiles(CDatabase &db)
{
    db.execute(QStringLiteral("select pg_stat_force_next_flush()"));
    db.execute(QStringLiteral("select pg_stat_clear_snapshot()"));
    return db.scalar(QStringLiteral("select temp_files from pg_stat_database where datname = current_database()"))
        .toLongLong();
}

// The temporary files written meanwhile: none, when held.
void spill(qint64 files, bool held)
{
    if (held) {
        BenchVerdict::hold("    temporary files", double(files), 0, "files");
    } else {
        std::printf("    temporary files: %lld\n", files);
    }
}

// Runs step kRuns times and, when held, its median against the target (none: 0); no temporary file
// may appear.
void timed(CDatabase &db, const char *what, double targetMs, bool held, const std::function<void()> &step)
{
    const qint64 files = tempFiles(db);
    const BenchStats stats = BenchStats::time(kRuns, step);
    const qint64 spilled = tempFiles(db) - files;
    if (held && targetMs > 0) {
        stats.print(what, targetMs);
    } else {
        stats.show(what);
    }
    spill(spilled, held);
}

// The times of a report's parts: its refresh (the working table made in the refresh's
// transaction), the grid's statement run alone on the server, and the grid's fill (which runs it).
struct Split
{
    BenchStats refreshed;
    BenchStats statement;
    BenchStats filled;
    CSqlStatement last;
    // the grid's statement of the last run, run alone and counted on the server
    void runAlone(CDatabase &db)
    {
        // the statement the grid runs: unordered where the grid sorts its lines itself
        const QString counted =
            QStringLiteral("select count(*) from (%1) q").arg(last.unordered.isEmpty() ? last.sql : last.unordered);
        statement = BenchStats::time(kRuns, [&]() { db.scalar(counted, last.values); });
    }
    void print() const
    {
        std::printf("    medians: the refresh %.1f ms, the grid's statement alone %.1f ms, the grid's fill %.1f ms\n",
                    refreshed.median(), statement.median(), filled.median());
    }
};

// One monthly report (or the summary over a range), refreshed and filled as its view does.
std::function<void()> balanceReport(CDatabase &db, const QString &title, const QString &from, const QString &to,
                                    CGridModel &grid, int *rows, Split *split = nullptr)
{
    layOut(db, title, grid);
    return [&db, title, from, to, &grid, rows, split]() {
        QElapsedTimer timer;
        timer.start();
        CStockBalanceReportService::Request r;
        r.from = from;
        r.to = to;
        r.level = 1;
        r.byWarehouse = r.byMaterial = true;
        r.perType = title == kSummary;
        const auto built = CReportRefresh(db).run([&](CDatabase &connection) {
            return CStockBalanceReportService::build(connection, QStringLiteral("bench_balance"), title, r,
                                                     CStatementBuilder::Decimals{2, 2, 4});
        });
        if (!built.ok) {
            fail(built.message);
        }
        // the statement the view fills its grid with: the outer select of its filter, in its order
        const CSqlStatement shown =
            CFilterConditions::outerSelect(built.value, {}, CStockBalanceReportService::orderBy(db, title));
        if (split) {
            split->refreshed.ms << timer.nsecsElapsed() / 1e6;
            split->last = shown;
            timer.restart();
        }
        *rows = fill(db, shown, grid, false);
        if (split) {
            split->filled.ms << timer.nsecsElapsed() / 1e6;
        }
    };
}

// withoutClosing: the closing stock is dropped for the runs (and comes back after them), so the
// report reads the whole history as the query does. held: the ratio and the spill count.
void pivotAgainstQuery(CDatabase &db, bool withoutClosing, bool held)
{
    CPivotReportService pivot(db);
    CPivotReportService::StockOptions options;
    options.cutOff = kYearEnd;
    const QString cutOff = kYearEnd.toString(QStringLiteral("yyyyMMdd"));
    const CSqlStatement baseline{QString::fromUtf8(kBaseline), {cutOff, cutOff}};
    CGridModel reportGrid;
    CGridModel baselineGrid;
    int reportRows = 0;
    int baselineRows = 0;
    BenchStats report;
    BenchStats query;
    // The query runs on a connection of its own, so that the temporary files of each are told
    // apart: the report's of a run without closing stock are reported only when its transaction
    // ends, the query's after each run. Both have the same room (the grid's fill states it).
    CDatabase other(db.params());
    qint64 queryFiles = 0;
    const qint64 files = tempFiles(db);
    std::unique_ptr<CDbTransaction> dropped;
    if (withoutClosing) {
        dropped = std::make_unique<CDbTransaction>(db);
        db.execute(QStringLiteral("delete from qv_stock_closing_date"));
    }
    // the two alternate, so that both meet the machine in the same mood
    for (int run = 0; run < kRuns; ++run) {
        report.ms << BenchStats::time(1, [&]() {
                         const auto built = pivot.refreshStock(options);
                         if (!built.ok) {
                             fail(built.message);
                         }
                         reportRows = fill(db, built.value.statement, reportGrid);
                     }).ms;
        if (!withoutClosing) {
            tempFiles(db); // the report's, reported before the query runs
        }
        const qint64 before = tempFiles(other);
        query.ms << BenchStats::time(1, [&]() { baselineRows = fill(other, baseline, baselineGrid); }).ms;
        queryFiles += tempFiles(other) - before;
    }
    dropped.reset(); // rolled back: the statistics of its statements are reported after it
    const qint64 spilled = tempFiles(db) - files - queryFiles;
    QSet<QString> materials;
    for (int row = 1; row <= baselineRows; ++row) {
        materials.insert(baselineGrid.text(row, 1));
    }
    std::printf("  分仓库存表 %s: %d rows; the query: %d rows of %lld materials\n",
                withoutClosing ? "without closing stock" : "from the closing stock of November", reportRows,
                baselineRows, qlonglong(materials.size()));
    if (reportRows != materials.size()) {
        fail(QStringLiteral("the report and the query disagree on the materials"));
    }
    query.show("hand-written query, filled");
    std::printf("    the query's temporary files: %lld\n", queryFiles);
    report.show("分仓库存表 refreshed and filled");
    const double ratio = report.median() / query.median();
    if (held) {
        BenchVerdict::hold("分仓库存表 / query (medians)", ratio, kPivotRatio, "x");
    } else {
        std::printf("  分仓库存表 / query (medians): %.2f\n", ratio);
    }
    spill(spilled, held);
}

void ledger(CDatabase &db, bool held)
{
    CStockLedgerService service(db);
    for (const QDate &from : {QDate(2025, 1, 1), QDate(2025, 7, 1)}) {
        CStockLedgerService::Key key;
        key.from = from;
        key.to = kYearEnd;
        key.materialCode = kBusyMaterial;
        CGridModel grid;
        layOut(db, CStockLedgerService::kTitle, grid);
        int rows = 0;
        BenchStats refreshed;
        BenchStats filled;
        const QByteArray what =
            QStringLiteral("库存明细账 %1 from %2").arg(kBusyMaterial, from.toString(Qt::ISODate)).toUtf8();
        timed(db, what.constData(), kLedgerTargetMs, held, [&]() {
            CSqlStatement statement;
            refreshed.ms << BenchStats::time(1, [&]() {
                                const auto built = service.refresh(key);
                                if (!built.ok) {
                                    fail(built.message);
                                }
                                statement = built.value;
                            }).ms;
            filled.ms << BenchStats::time(1, [&]() { rows = fill(db, statement, grid, false); }).ms;
        });
        std::printf("    %d rows; medians: the refresh %.1f ms, the grid's fill %.1f ms\n", rows, refreshed.median(),
                    filled.median());
    }
}

struct Book
{
    const char *what;
    QStringList generators;
    QString stem;
};

Book book(const QString &size)
{
    if (size == QLatin1String("10m")) {
        return {
            "10,000,000 stock lines (2016 to 2025)", {"stock_reports_10m.sql", "stock_reports_1m.sql"}, "reports10m"};
    }
    if (size == QLatin1String("3m")) {
        return {"3,000,000 stock lines (2023 to 2025)", {"stock_reports_3m.sql", "stock_reports_1m.sql"}, "reports3m"};
    }
    if (size == QLatin1String("45k")) {
        return {"44,800 stock lines", {"stock_reports_45k.sql", "stock_reports_1m.sql"}, "reports45k"};
    }
    return {"1,000,000 stock lines", {"stock_reports_1m.sql"}, "reports1m"};
}

std::unique_ptr<CBenchStockBook> openBook(const Book &b)
{
    std::printf("bench_reports: %s, 20,000 materials, 10 warehouses\n", b.what);
    auto made = std::make_unique<CBenchStockBook>(b.generators, b.stem);
    made->create(QStringLiteral("bench_reports"));
    made->db().execute(QStringLiteral("analyze"));
    return made;
}

// The figures of one book; held: the targets count.
void figures(CDatabase &db, bool held, bool monthsOnly)
{
    // 1. the report against the hand-written query, as the book is and from the whole history
    if (!monthsOnly) {
        pivotAgainstQuery(db, false, held);
        pivotAgainstQuery(db, true, held);
    }

    // 2. the monthly report of the open and of a closed month; the summary over the year
    CGridModel grid;
    int rows = 0;
    struct Report
    {
        const char *what;
        QString title, from, to;
        double targetMs;
    };
    for (const Report &report :
         {Report{"库存余额月报 2025-12 (open)", kMonthly, "20251201", "20251231", kMonthTargetMs},
          Report{"库存余额月报 2025-11 (closed)", kMonthly, "20251101", "20251130", kMonthTargetMs},
          Report{"物料收发存汇总表 2025", kSummary, "20250101", "20251231", 0}}) {
        if (monthsOnly && report.title != kMonthly) {
            continue;
        }
        Split split;
        timed(db, report.what, report.targetMs, held,
              balanceReport(db, report.title, report.from, report.to, grid, &rows, &split));
        split.runAlone(db);
        std::printf("    %d rows\n", rows);
        split.print();
    }
    if (monthsOnly) {
        return;
    }

    // 3. the ledger of the busiest material
    ledger(db, held);

    // 4. a month's closing stock, as its period close writes it
    BenchStats::time(3, [&]() {
        CDbTransaction tx(db);
        db.scalar(QStringLiteral("select qv_stock_closing_write('20251130')"));
        tx.commit();
    }).show("the closing stock of 2025-11 written");
}

// 库存余额月报 of December on the book of 1,000,000 lines and on a larger one, alternating.
void scaling(const QString &size)
{
    const Book small = book(QStringLiteral("1m"));
    const Book large = book(size);
    std::unique_ptr<CBenchStockBook> one = openBook(small);
    std::unique_ptr<CBenchStockBook> many = openBook(large);
    CGridModel smallGrid;
    CGridModel largeGrid;
    int smallRows = 0;
    int largeRows = 0;
    const auto onSmall = balanceReport(one->db(), kMonthly, QStringLiteral("20251201"), QStringLiteral("20251231"),
                                       smallGrid, &smallRows);
    const auto onLarge = balanceReport(many->db(), kMonthly, QStringLiteral("20251201"), QStringLiteral("20251231"),
                                       largeGrid, &largeRows);
    BenchStats s;
    BenchStats l;
    const qint64 files = tempFiles(many->db());
    for (int run = 0; run < kRuns; ++run) {
        s.ms << BenchStats::time(1, onSmall).ms;
        l.ms << BenchStats::time(1, onLarge).ms;
    }
    const qint64 spilled = tempFiles(many->db()) - files;
    std::printf("  库存余额月报 2025-12: %d rows on 1M, %d rows on %s\n", smallRows, largeRows, qPrintable(size));
    s.print("库存余额月报 2025-12, 1M lines", kMonthTargetMs);
    l.show(qPrintable(QStringLiteral("库存余额月报 2025-12, %1 lines").arg(size)));
    BenchVerdict::hold(qPrintable(QStringLiteral("%1 / 1M (medians)").arg(size)), l.median() / s.median(), kScaleRatio,
                       "x");
    spill(spilled, true);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_reports: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    const QString size = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLower() : QStringLiteral("1m");
    try {
        if (size == QLatin1String("10m") || size == QLatin1String("3m")) {
            scaling(size);
        } else {
            const bool held = size != QLatin1String("45k");
            std::unique_ptr<CBenchStockBook> b = openBook(book(size));
            figures(b->db(), held, argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("months"));
        }
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_reports: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
