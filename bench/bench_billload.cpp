// Loading a stored 200-line purchase receipt as the document form does (CBillService's header
// query into the bound controls, its lines query through CGridFill into the CGridModel above the
// totals row) on a book of 1,000,000 audited stock lines (CBenchStockBook). Each run loads another
// document. Target: 100 ms.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CPlainBillForm.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

namespace {
const int kRuns = 21;
const int kLines = 200;
const double kTargetMs = 100;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_billload: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        std::printf("bench_billload: loading a %d-line purchase receipt into the form, %d stock lines in the book\n",
                    kLines, CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_billload"));
        CBillService::Context context;
        context.userName = QStringLiteral("系统管理员");
        context.bookDate = QDate::currentDate();
        CPlainBillForm form(book.db(), QStringLiteral("采购入库单"), context);
        if (!form.problem().isEmpty()) {
            std::fprintf(stderr, "bench_billload: %s\n", qPrintable(form.problem()));
            return 1;
        }
        BenchStats loads;
        for (int run = 0; run < kRuns; ++run) {
            const int serial = 1 + (run * 113) % 2500; // the generated receipts are serials 1 to 2500
            QElapsedTimer t;
            t.start();
            const bool loaded = form.load(serial);
            loads.ms << t.nsecsElapsed() / 1e6;
            const CGridModel &grid = form.grid();
            const int material = grid.findCol(QStringLiteral("物料编号"));
            if (!loaded ||
                form.header(QStringLiteral("单据号")) != QStringLiteral("CR%1").arg(serial, 7, 10, QLatin1Char('0')) ||
                grid.totalsRow() != kLines + 1 || grid.text(kLines, material).isEmpty()) {
                std::fprintf(stderr, "bench_billload: document %d did not load whole\n", serial);
                return 1;
            }
        }
        std::printf("  first load %.1f ms\n", loads.ms.first());
        loads.printMedian("load", kTargetMs);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_billload: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
