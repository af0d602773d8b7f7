// The document number of a purchase receipt on a book of 1,000,000 receipts of that type
// (bench/numbering_1m_headers.sql, with other types' numbers and hand-typed numbers above them):
// the number proposed at 新增 (CBillService::proposeNumber) and the number taken inside the save
// transaction (CBillNumber::TakeBillNumber under the prefix's lock), once with the shown number
// still free and once with it taken meanwhile, which reads the highest number again. Target: 2 ms.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CBillNumber.h"
#include "CBillService.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

namespace {
const int kRuns = 51;
const double kTargetMs = 2;
const int kHeaders = 1000000;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_numbering: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        std::printf("bench_numbering: the number of a purchase receipt, %d receipts of the type in the book\n",
                    kHeaders);
        CBenchStockBook book(QStringLiteral("numbering_1m_headers.sql"), QStringLiteral("numbers1m"));
        book.create(QStringLiteral("bench_numbering"));
        CDatabase &db = book.db();
        CBillService::Context context;
        context.userName = QStringLiteral("系统管理员");
        context.bookDate = QDate::currentDate();
        CBillService service(db, context);
        const CResult set = service.setup(QStringLiteral("采购入库单"));
        if (!set.ok) {
            std::fprintf(stderr, "bench_numbering: 采购入库单 cannot be set up: %s\n", qPrintable(set.message));
            return 1;
        }
        const QString table = service.type().headTable;
        const QString column = service.type().headField(QStringLiteral("SJDH"));
        const QString expected = QStringLiteral("CR%1").arg(kHeaders + 1, 7, 10, QLatin1Char('0'));

        QString proposed;
        const BenchStats propose = BenchStats::time(kRuns, [&]() {
            const CResultOf<QString> r = service.proposeNumber();
            if (!r.ok) {
                throw CDbError(r.message);
            }
            proposed = r.value;
        });
        if (proposed != expected) {
            std::fprintf(stderr, "bench_numbering: proposed %s, not %s\n", qPrintable(proposed), qPrintable(expected));
            return 1;
        }

        // inside the save's transaction, rolled back after each run so the book stays as it is
        const auto take = [&](const QString &shown) {
            QString taken;
            const BenchStats stats = BenchStats::time(kRuns, [&]() {
                CDbTransaction tx(db);
                taken = CBillNumber(db).TakeBillNumber(column, table, QStringLiteral("采购入库单"), shown);
            });
            if (taken != expected) {
                throw CDbError(QStringLiteral("took %1, not %2").arg(taken, expected));
            }
            return stats;
        };
        const BenchStats takeFree = take(expected);
        const BenchStats takeTaken = take(QStringLiteral("CR0000001"));

        propose.printMedian("proposal at 新增", kTargetMs);
        takeFree.printMedian("take, shown free", kTargetMs);
        takeTaken.printMedian("take, shown taken", kTargetMs);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_numbering: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
