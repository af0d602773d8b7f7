// The update tool's database phase on the test cluster: a script of 2,000 statements in batches of
// 100 applied to 20 books, each in its own transaction (target 20 s, pacing off).
//   bench_bookscripts [books] [statements]
#include "BenchStats.h"

#include "CBookScriptUpdate.h"
#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"
#include "CUpdateRoad.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
const double kTargetMs = 20000;
const int kBatchLines = 100;

class CBenchRoad : public CUpdateRoad
{
public:
    explicit CBenchRoad(const CUpdateSettings &settings)
        : CUpdateRoad(settings)
    {
        connect(this, &CUpdateRoad::promptRequested, this, [](int, const QString &text, const QString &) {
            std::fprintf(stderr, "bench_bookscripts: %s\n", qPrintable(text));
        });
    }
    void run() override { }
};

// A table, statements - 2 inserts and updates on it, and the version update.
QByteArray script(int statements)
{
    QStringList lines{QStringLiteral("create table bench_items (id integer primary key, code varchar(20) not null, "
                                     "name varchar(60) not null default '', qty numeric(18, 4) not null default 0);")};
    for (int i = 1; i < statements - 1; ++i) {
        lines
            << (i % 4 == 0
                    ? QStringLiteral("update bench_items set qty = qty + 1 where id = %1;").arg(i - 1)
                    : QStringLiteral("insert into bench_items (id, code, name) values (%1, 'C%1', '物料%1');").arg(i));
        if (i % kBatchLines == 0) {
            lines << QStringLiteral("GO");
        }
    }
    lines << QStringLiteral("GO") << QStringLiteral("update lsztxx set lsztxx_ver = '9.9.9' where lsztxx_bh = '01'");
    return lines.join(QLatin1Char('\n')).toUtf8();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_bookscripts: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    const int bookCount = argc > 1 ? qMax(1, atoi(argv[1])) : 20;
    const int statements = argc > 2 ? qMax(3, atoi(argv[2])) : 2000;
    QTemporaryDir folder;
    const QString scriptPath = folder.filePath(QStringLiteral("script.sql"));
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(script(statements)) < 0) {
        std::fprintf(stderr, "bench_bookscripts: cannot write the script\n");
        return 2;
    }
    file.close();

    const QString registerName = CTestBook::uniqueName(QStringLiteral("bench_bookscripts_reg"));
    try {
        CBookTemplate().ensureRegister(CTestBook::serverParams(), registerName);
        CDatabase reg(CTestBook::serverParams(registerName));
        std::vector<std::unique_ptr<CTestBook>> books;
        for (int i = 0; i < bookCount; ++i) {
            books.push_back(std::make_unique<CTestBook>());
            books.back()->create(QStringLiteral("bench_bookscripts"));
            reg.execute(QStringLiteral("insert into qvjxcbookinfo (fnumber, fname, fdbname) values (?, ?, ?)"),
                        {QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), QStringLiteral("账套%1").arg(i + 1),
                         books.back()->name()});
        }
        CUpdateSettings settings;
        settings.pacing = false;
        CBenchRoad road(settings);
        CBookScriptUpdate::Outcome outcome = CBookScriptUpdate::Outcome::Failed;
        const BenchStats stats = BenchStats::time(1, [&] {
            CBookScriptUpdate phase(road, CTestBook::serverParams(registerName));
            outcome = phase.run({CBookTemplate().version()}, [&](const QString &, QString *local) {
                *local = scriptPath;
                return true;
            });
        });
        std::printf("bench_bookscripts: %d statements on %d books\n", statements, bookCount);
        stats.print("script applied to every book", kTargetMs);
        if (outcome != CBookScriptUpdate::Outcome::Updated) {
            BenchVerdict::fail();
            std::fprintf(stderr, "bench_bookscripts: the phase did not update the books: %s\n",
                         qPrintable(road.statusRows().join(QLatin1Char(' '))));
        }
        books.clear();
        reg.close();
        CDatabase server(CTestBook::serverParams());
        CBookTemplate::dropDatabase(server, registerName);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_bookscripts: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
