// Audit of a 200-line sales issue with the negative-stock guard
// (CBillService::audit: the conditional flag update, the sorted material locks,
// the guard over V_BALL, the header amount and prd_djsh, in one transaction) on
// a book of 1,000,000 audited stock lines (CBenchStockBook). Each run audits a
// fresh unaudited issue of 200 materials that all have stock, and unaudits one of
// the book's 200-line purchase receipts, whose guard looks at what the receipt
// leaves in its warehouse. Target: 30 ms each.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CBillService.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

namespace {
const int kRuns = 21;
const int kLines = 200;
const double kTargetMs = 30;

// An unaudited sales issue of kLines materials out of 原料仓, one unit each;
// its serial.
int newIssue(CDatabase &db, int run)
{
    const int serial = db.scalar(QStringLiteral("select coalesce(max(kcckd1_lsbh), 0) + 1 from kcckd1")).toInt();
    db.execute(QStringLiteral("insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, "
                              "kcckd1_ywrq, kcckd1_dwbh, "
                              "kcckd1_bmbh, kcckd1_jsrbh, kcckd1_ckcbh, kcckd1_zdr) "
                              "values (?, ?, 'B2', ?, 'K001', '02', '002', '01', '系统管理员')"),
               {serial, QStringLiteral("XC%1").arg(serial, 7, 10, QLatin1Char('0')),
                QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))});
    // materials spread over the book, a different set on each run
    db.execute(QStringLiteral("insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, "
                              "kcckd2_wlbh, kcckd2_slv, kcckd2_sfsl, "
                              "kcckd2_xsdj, kcckd2_xshsdj, kcckd2_xsje, kcckd2_xshsje) "
                              "select ?, l, 'M' || lpad(((l * 9 + ? * 7) % 2000 + "
                              "1)::text, 5, '0'), 13, 1, 10, "
                              "11.3, 10, 11.3 from generate_series(1, ?) l"),
               {serial, run, kLines});
    return serial;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr,
                     "bench_billaudit: set PGTEST_HOST/PORT/USER/PASSWORD "
                     "(the test cluster)\n");
        return 2;
    }
    try {
        std::printf("bench_billaudit: audit of a %d-line sales issue with the "
                    "negative-stock guard, "
                    "%d stock lines in the book\n",
                    kLines, CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_billaudit"));
        CDatabase &db = book.db();
        CBillService::Context context;
        context.userName = QStringLiteral("系统管理员");
        context.allowNegativeStock = false;
        context.bookDate = QDate::currentDate();
        CBillService service(db, context);
        const CResult set = service.setup(QStringLiteral("销售出库单"));
        if (!set.ok) {
            std::fprintf(stderr, "bench_billaudit: 销售出库单 cannot be set up: %s\n",
                         set.message.isEmpty() ? "the book has no complete dictionary for it"
                                               : qPrintable(set.message));
            return 1;
        }
        CBillService receipts(db, context);
        if (!receipts.setup(QStringLiteral("采购入库单")).ok) {
            std::fprintf(stderr, "bench_billaudit: 采购入库单 cannot be set up\n");
            return 1;
        }
        BenchStats audits;
        BenchStats unaudits;
        for (int run = 0; run < kRuns; ++run) {
            const int serial = newIssue(db, run);
            QElapsedTimer t;
            t.start();
            const CResult audited = service.audit(serial);
            audits.ms << t.nsecsElapsed() / 1e6;
            if (!audited.ok) {
                std::fprintf(stderr, "bench_billaudit: the audit was refused: %s\n", qPrintable(audited.message));
                return 1;
            }
            // receipts spread over the book
            t.start();
            const CResult unaudited = receipts.unaudit(run * 97 + 1);
            unaudits.ms << t.nsecsElapsed() / 1e6;
            if (!unaudited.ok) {
                std::fprintf(stderr, "bench_billaudit: the unaudit was refused: %s\n",
                             qPrintable(unaudited.message));
                return 1;
            }
        }
        if (db.scalar(QStringLiteral("select count(*) from kcckd1 where kcckd1_shbz = 0")).toInt() != 0) {
            std::fprintf(stderr, "bench_billaudit: an issue stayed unaudited\n");
            return 1;
        }
        std::printf("  first audit %.1f ms\n", audits.ms.first());
        audits.printMedian("audit", kTargetMs);
        unaudits.printMedian("unaudit", kTargetMs);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_billaudit: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
