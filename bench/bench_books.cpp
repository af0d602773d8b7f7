// The book operations of the application server on the test cluster: a new book from the scripts
// with its register row (target 5 s), and the backup (target 30 s) and restore (target 120 s) of a
// book of 1,000,000 stock document lines (CBenchStockBook) through pg_dump and pg_restore, the
// restore ending a client's session and swapping the databases.

#include "CBenchStockBook.h"
#include "CBookService.h"
#include "CDbError.h"
#include "CTestBook.h"

#include "BenchStats.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {
const int kNewBookRuns = 5;
const double kNewBookMs = 5000;
const double kBackupMs = 30000;
const double kRestoreMs = 120000;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_books: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString registerName = CTestBook::uniqueName(QStringLiteral("bench_books_reg"));
    CDatabase server(CTestBook::serverParams());
    QStringList made;
    try {
        CBookService service(CTestBook::serverParams(), registerName, folder.path());
        const CResultOf<bool> opened = service.openRegister();
        if (!opened.ok) {
            throw CDbError(opened.message);
        }

        int serial = 0;
        const BenchStats created = BenchStats::time(kNewBookRuns, [&] {
            const QString name = CTestBook::uniqueName(QStringLiteral("bench_books_new"));
            made << name;
            ++serial;
            const CResult r = service.createBook({QString::number(serial), QStringLiteral("基准账套 %1").arg(serial),
                                                  name, QStringLiteral("2030"), QStringLiteral("01")});
            if (!r.ok) {
                throw CDbError(r.message);
            }
        });
        created.print("new book (scripts, calendar, register row)", kNewBookMs);

        std::printf("bench_books: preparing a book of %d stock lines\n", CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_books"));
        const QDateTime at = QDateTime::currentDateTime();
        CResultOf<QString> backed;
        const BenchStats backup = BenchStats::time(1, [&] { backed = service.backup({book.name()}, at); });
        if (!backed.ok) {
            throw CDbError(backed.message);
        }
        const QString file = service.backupFiles(book.name()).value(0);
        backup.print("backup, 1,000,000 document lines", kBackupMs);
        std::printf("  archive %s: %.1f MB\n", qPrintable(file),
                    QFileInfo(service.backupFolder(book.name()) + QLatin1Char('/') + file).size() / 1048576.0);

        CResult restored;
        const BenchStats restore = BenchStats::time(1, [&] { restored = service.restore(book.name(), file); });
        if (!restored.ok) {
            throw CDbError(restored.message);
        }
        restore.print("restore and swap, 1,000,000 document lines", kRestoreMs);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_books: %s\n", qPrintable(e.userText()));
        BenchVerdict::fail();
    }
    for (const QString &name : std::as_const(made)) {
        CBookTemplate::dropDatabase(server, name);
    }
    CBookTemplate::dropDatabase(server, registerName);
    return BenchVerdict::exitCode();
}
