// The document query list 采购入库单查询 on a book of 1,000,000 audited stock lines
// (CBenchStockBook: 500,000 of them purchase receipt lines):
//   1. a refresh without filter: the list statement made from the list's definition, then its
//      first 500 lines by 日期 and 单据号 with their lookups filled into a CGridModel as the view
//      fills it (CGridFill::FillGrid). Target: 300 ms.
//   2. the quick summary of all 500,000 lines by warehouse (入库仓; 数量 and 金额 summed), filled the same way.
//      Target: 1 s.
// Against the test cluster (PGTEST_*). Prints the times of every run; the median is held against
// the target.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridModel.h"
#include "CQueryListService.h"
#include "CRecordset.h"
#include "CTestBook.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
const int kRuns = 11;
const double kRefreshTargetMs = 300;
const double kSummaryTargetMs = 1000;
const QString kList = QStringLiteral("采购入库单查询");

bool hasCaption(CDatabase &db, const QString &caption)
{
    return db.scalar(QStringLiteral("select count(*) from v_tbcolumn where 表名 = ? and 显示名 = ?"), {kList, caption})
               .toInt() > 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_querylists: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        std::printf("bench_querylists: the list %s, %d stock lines in the book\n", qPrintable(kList),
                    CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_querylists"));
        CDatabase &db = book.db();
        db.execute(QStringLiteral("analyze"));
        CQueryListService service(db);
        const auto prepared = service.prepare(kList);
        if (!prepared.ok) {
            std::fprintf(stderr, "bench_querylists: %s\n", qPrintable(prepared.message));
            return 1;
        }
        const CQueryListService::List list = prepared.value;

        // the view's grid: the headings once, then every refresh replaces the rows
        CGridModel grid;
        const CSqlStatement headings = service.headings(list);
        if (!CGridFill(db).FillGridNumbered(headings.sql, &grid, 1, false, true, 500, headings.values)) {
            std::fprintf(stderr, "bench_querylists: the headings failed\n");
            return 1;
        }
        bool filled = true;
        const BenchStats refresh = BenchStats::time(kRuns, [&]() {
            const CSqlStatement s = service.listStatement(list, {});
            filled = CGridFill(db).FillGrid(s.sql, &grid, 1, CGridFill::Replace, true, true, s.values) && filled;
        });
        const int material = grid.findCol(QStringLiteral("物料名称"));
        if (!filled || grid.rows() != CQueryListService::kMaxLines + 1 || material < 0 ||
            grid.text(CQueryListService::kMaxLines, material).isEmpty()) {
            std::fprintf(stderr, "bench_querylists: the refresh did not fill 500 lines with their lookups\n");
            return 1;
        }
        refresh.print("refresh: 500 lines with their lookups", kRefreshTargetMs);

        // the receipts' list names their warehouse 入库仓
        const QString group = hasCaption(db, QStringLiteral("仓库")) ? QStringLiteral("仓库") : QStringLiteral("入库仓");
        QStringList sums{QStringLiteral("数量")};
        if (hasCaption(db, QStringLiteral("金额"))) {
            sums << QStringLiteral("金额");
        }
        int groups = 0;
        CGridModel summary;
        const BenchStats quick = BenchStats::time(kRuns, [&]() {
            const CSqlStatement s = service.summaryStatement(list, {}, {group}, sums);
            filled = CGridFill(db).FillGrid(s.sql, &summary, 1, CGridFill::Replace, true, true, s.values) && filled;
            groups = summary.rows() - 1;
        });
        if (!filled || groups < 1) {
            std::fprintf(stderr, "bench_querylists: the summary failed\n");
            return 1;
        }
        std::printf("  summary by %s of %s: %d rows\n", qPrintable(group), qPrintable(sums.join(QLatin1Char(','))),
                    groups);
        quick.print("quick summary of 500,000 lines", kSummaryTargetMs);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_querylists: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
