// A list of 100,000 rows x 20 columns (half text, half numeric) filled from a query into a grid
// model the way the pickers and reports do it: FillGrid in mode 0 with captions, against the test
// cluster (PGTEST_*). Prints the times of the fills (query included; the median is held against the
// target, the first in the process shown beside it) and the resident memory after them. Targets:
// 1 s, 300 MB.
//   1. a document list as reports show it: codes, names and numbers mostly distinct, units,
//      stores, dates, batches, rates and flags repeating;
//   2. the worst case: every value of every column distinct.

#include "BenchStats.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridModel.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {
const int kRows = 100000;
const int kRuns = 5;
const double kTargetMs = 1000;
const double kTargetMb = 300;

// a field of /proc/self/status in MB
double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return -1;
}

// One scenario: kRuns fills into a fresh grid each, the median fill and the memory held against their
// targets; false when a fill went wrong.
bool measure(CDatabase &db, const char *what, const QString &sql, const CScriptedPrompts &prompts)
{
    std::printf("  %s\n", what);
    BenchStats fills;
    double rss = 0;
    for (int run = 0; run < kRuns; ++run) {
        CGridModel grid;
        QElapsedTimer t;
        t.start();
        const bool ok = CGridFill(db).FillGrid(sql, &grid, 0, CGridFill::Replace, true, false);
        fills.ms << t.nsecsElapsed() / 1e6;
        rss = qMax(rss, statusMb("VmRSS:"));
        if (!ok || grid.rows() != kRows + 1 || grid.cols() != 20 || grid.text(kRows, 19) != QString::number(kRows)) {
            std::fprintf(stderr, "bench_gridfill: the fill went wrong (%s)\n", qPrintable(prompts.lastText()));
            return false;
        }
    }
    // the memory of the process is touched for the first time
    std::printf("    first fill %.1f ms\n", fills.ms.first());
    fills.printMedian("fill time", kTargetMs);
    BenchVerdict::hold("resident memory after the fill", rss, kTargetMb, "MB");
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_gridfill: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    CScriptedPrompts prompts;
    CTestBook book;
    try {
        book.create(QStringLiteral("bench_gridfill"));
        CDatabase &db = book.db();
        db.execute(
            QStringLiteral(
                "create table bench_list as\n"
                "select g as id, 'M' || lpad((g % 50000)::text, 7, '0') as code, '物料名称' || g as name,\n"
                "       '规格' || (g % 300) as spec, '个' as unit, 'CR' || lpad(g::text, 7, '0') as bill_no,\n"
                "       to_char(date '2024-01-01' + g % 366, 'YYYYMMDD') as bill_date, '仓库' || (g % 13) as store,\n"
                "       'B' || (g % 50) as batch, case when g % 10 = 0 then null else '备注' || g end as note,\n"
                "       (g % 1000)::numeric(18,6) / 7 as qty, (g % 333)::numeric(18,6) / 3 as price,\n"
                "       (g % 77777)::numeric(18,2) / 9 as amount, (g % 17)::numeric(18,6) as aux_qty,\n"
                "       13::numeric(18,6) as tax_rate, (g % 77777)::numeric(18,2) / 77 as tax,\n"
                "       (g % 500)::numeric(18,6) as received, (g % 250)::numeric(18,6) as invoiced,\n"
                "       (g % 91)::numeric(18,2) as cost, g % 2 as audited\n"
                "  from generate_series(1, %1) g")
                .arg(kRows));
        db.execute(QStringLiteral(
                       "create table bench_distinct as\n"
                       "select g as id, 'M' || lpad(g::text, 7, '0') as code, '物料名称' || g as name,\n"
                       "       '规格' || g as spec, '单位' || g as unit, 'CR' || lpad(g::text, 7, '0') as bill_no,\n"
                       "       (20240000 + g)::text as bill_date, '仓库' || g as store, 'B' || g as batch,\n"
                       "       '备注' || g as note, g::numeric(18,6) / 7 as qty, g::numeric(18,6) / 3 as price,\n"
                       "       g::numeric(18,2) / 9 as amount, g::numeric(18,6) / 11 as aux_qty,\n"
                       "       g::numeric(18,6) / 13 as tax_rate, g::numeric(18,2) / 77 as tax,\n"
                       "       g::numeric(18,6) / 17 as received, g::numeric(18,6) / 19 as invoiced,\n"
                       "       g::numeric(18,2) / 23 as cost, g + 1000000 as audited\n"
                       "  from generate_series(1, %1) g")
                       .arg(kRows));
        db.execute(QStringLiteral("analyze bench_list"));
        db.execute(QStringLiteral("analyze bench_distinct"));
        const QString select = QStringLiteral(
            "select code as \"物料编号\", name as \"物料名称\", spec as \"规格型号\", unit as \"计量单位\",\n"
            "       bill_no as \"单据号\", bill_date as \"日期\", store as \"仓库\", batch as \"批号\", note as "
            "\"备注\",\n"
            "       qty as \"数量\", price as \"单价\", amount as \"金额\", aux_qty as \"辅数量\", tax_rate as "
            "\"税率\",\n"
            "       tax as \"税额\", received as \"已收数量\", invoiced as \"已开票数量\", cost as \"成本\",\n"
            "       audited as \"审核\", id as \"流水号\"\n"
            "  from %1 order by id");

        std::printf("bench_gridfill: %d rows x 20 columns, FillGrid mode 0 with captions into a CGridModel "
                    "(%.1f MB resident before)\n",
                    kRows, statusMb("VmRSS:"));
        if (!measure(db, "a document list (some columns repeat)", select.arg(QStringLiteral("bench_list")), prompts) ||
            !measure(db, "every value distinct", select.arg(QStringLiteral("bench_distinct")), prompts)) {
            return 1;
        }
        std::printf("    peak resident memory %.1f MB\n", statusMb("VmHWM:"));
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_gridfill: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
