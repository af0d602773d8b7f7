// Database layer timings on loopback against the test cluster (PGTEST_*):
//   1. a 200-line document inserted in one transaction: QPSQL prepare/execute per line (as the old
//      CDatabase::execute did), one execute per line, and one executeBatch;
//   2. 100,000 rows x 20 columns read, every value taken as a QVariant: QSqlQuery over QPSQL
//      forward-only (row by row) and scrollable (the old CDatabase::query), vs the whole-result
//      CRecordset and a CDbCursor fetching 10,000 rows at a time.
// Each figure is the median of several runs.

#include "BenchVerdict.h"
#include "CDatabase.h"
#include "CDbCursor.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
const int kLines = 200;
const int kRows = 100000;
const char *const kBigSelect = "select * from bench_big order by id";

double medianMs(int runs, const std::function<void()> &work)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

void report(const char *what, double ms, double baseline)
{
    std::printf("  %-46s %9.2f ms   x%6.2f\n", what, ms, baseline / ms);
}

void check(qlonglong got, qlonglong expected, const char *what)
{
    if (got != expected) {
        std::fprintf(stderr, "bench_database: %s read %lld values, expected %lld\n", what, got, expected);
        std::exit(1);
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_database: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    CTestBook book;
    try {
        book.create(QStringLiteral("bench_database"));
        CDatabase &db = book.db();
        db.execute(QStringLiteral(
            "create table bench_lines (doc int not null, line int not null, code varchar(20) not null,\n"
            "  name varchar(60) not null, unit varchar(10) not null, qty numeric(18,6) not null,\n"
            "  price numeric(18,6) not null, amount numeric(18,2) not null, note varchar(100) not null default '',\n"
            "  primary key (doc, line))"));
        db.execute(
            QStringLiteral(
                "create table bench_big as\n"
                "select g as id, g % 97 as kind, g::bigint * 1000003 as serial, 'M' || lpad((g % 5000)::text, 6, '0') "
                "as code,\n"
                "       '物料名称' || g as name, '个' as unit, (g % 1000)::numeric(18,6) / 7 as qty,\n"
                "       (g % 333)::numeric(18,6) / 3 as price, (g % 77777)::numeric(18,2) / 9 as amount,\n"
                "       date '2024-01-01' + g % 366 as bill_date, timestamp '2024-01-01' + g * interval '1 minute' as "
                "made,\n"
                "       (g % 2 = 0) as audited, g % 3 as flag, case when g % 10 = 0 then null else '备注' || g end as "
                "note,\n"
                "       g % 13 as store, 'B' || g % 50 as batch, (g % 100)::float8 / 3 as rate, g % 7 as period,\n"
                "       lpad(g::text, 8, '0') as bill_no, 'admin' as maker\n"
                "  from generate_series(1, %1) g")
                .arg(kRows));
        db.execute(QStringLiteral("analyze bench_big"));

        QList<QVariantList> lines;
        for (int i = 1; i <= kLines; ++i) {
            lines.append({1, i, QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("物料%1").arg(i),
                          QStringLiteral("个"), QStringLiteral("%1.500000").arg(i), QStringLiteral("12.340000"),
                          QStringLiteral("%1.00").arg(i * 12), QString()});
        }
        const QString insert =
            QStringLiteral("insert into bench_lines (doc, line, code, name, unit, qty, price, amount, note)\n"
                           "values (?, ?, ?, ?, ?, ?, ?, ?, coalesce(?, ''))");
        auto clear = [&] { db.execute(QStringLiteral("delete from bench_lines")); };

        QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
        const CDbParams p = book.params();
        qt.setHostName(p.host);
        qt.setPort(p.port);
        qt.setDatabaseName(p.database);
        qt.setUserName(p.user);
        qt.setPassword(p.password);
        qt.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!qt.open()) {
            std::fprintf(stderr, "bench_database: %s\n", qPrintable(qt.lastError().text()));
            return 1;
        }

        std::printf("bench_database: %d lines in one transaction\n", kLines);
        const double qtPerRow = medianMs(21, [&] {
            clear();
            qt.transaction();
            for (const QVariantList &values : lines) {
                QSqlQuery q(qt);
                q.prepare(insert);
                for (const QVariant &v : values) {
                    q.addBindValue(v);
                }
                if (!q.exec() || q.numRowsAffected() != 1) {
                    std::exit(1);
                }
            }
            qt.commit();
        });
        const double perRow = medianMs(21, [&] {
            clear();
            CDbTransaction tx(db);
            for (const QVariantList &values : lines) {
                if (db.execute(insert, values) != 1) {
                    std::exit(1);
                }
            }
            tx.commit();
        });
        const double batch = medianMs(21, [&] {
            clear();
            CDbTransaction tx(db);
            const QList<int> counts = db.executeBatch(insert, lines);
            if (counts.size() != kLines) {
                std::exit(1);
            }
            tx.commit();
        });
        report("QSqlQuery over QPSQL per line (old execute)", qtPerRow, qtPerRow);
        report("execute per line", perRow, qtPerRow);
        report("executeBatch", batch, qtPerRow);

        std::printf("bench_database: %d rows x 20 columns read\n", kRows);
        const qlonglong cells = qlonglong(kRows) * 20;
        auto readQt = [&](bool forwardOnly) {
            QSqlQuery q(qt);
            q.setForwardOnly(forwardOnly);
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (!q.exec(QString::fromLatin1(kBigSelect))) {
                std::exit(1);
            }
            qlonglong n = 0;
            while (q.next()) {
                for (int i = 0; i < 20; ++i) {
                    n += q.value(i).isValid();
                }
            }
            check(n, cells, "QSqlQuery");
        };
        const double forward = medianMs(5, [&] { readQt(true); });
        const double scrollable = medianMs(5, [&] { readQt(false); });
        const double whole = medianMs(5, [&] {
            CRecordset rs = db.query(QString::fromLatin1(kBigSelect));
            qlonglong n = 0;
            while (rs.next()) {
                for (int i = 0; i < 20; ++i) {
                    n += rs.value(i).isValid();
                }
            }
            check(n, cells, "CRecordset");
        });
        const double cursor = medianMs(5, [&] {
            CDbCursor c(db, QString::fromLatin1(kBigSelect));
            qlonglong n = 0;
            while (!c.atEnd()) {
                CRecordset rs = c.fetch(10000);
                while (rs.next()) {
                    for (int i = 0; i < 20; ++i) {
                        n += rs.value(i).isValid();
                    }
                }
            }
            check(n, cells, "CDbCursor");
        });
        qt.close();
        report("QSqlQuery over QPSQL, forward-only", forward, forward);
        report("QSqlQuery over QPSQL, scrollable (old query)", scrollable, forward);
        report("CDatabase::query, whole result", whole, forward);
        report("CDbCursor, 10,000 rows a fetch", cursor, forward);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_database: %s\n", e.what());
        return 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return BenchVerdict::exitCode();
}
