// The user reports, medians held against their targets:
//   runner: a published report of 100,000 rows x 10 columns refreshed into a grid as its view
//   does it (query built from the box texts, read through the read-only runner, grid filled and
//   its columns fitted), against the test cluster (PGTEST_*): <= 1.5 s;
//   CSpreadSheet: a sheet of 65,536 rows x 20 columns loaded from .xlsx and saved back (every cell
//   text, as its files hold them): 6 s each.

#include "BenchStats.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridModel.h"
#include "CSpreadSheet.h"
#include "CTestBook.h"
#include "CUserReportRunner.h"
#include "CXlsxWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// false when the report went wrong
bool benchRunner()
{
    const int rows = 100000;
    CTestBook book;
    book.create(QStringLiteral("bench_udr"));
    CDatabase &db = book.db();
    db.execute(QStringLiteral("insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc, zddbb1_sql) values (1, '出库流水', ?)"),
               {QStringLiteral("select g as 序号, 'M' || lpad(g::text, 6, '0') as 物料编号,\n"
                               "       '物料' || g as 物料名称, 'CK' || (g % 10) as 仓库,\n"
                               "       to_char(date '2024-01-01' + g % 365, 'YYYYMMDD') as 日期,\n"
                               "       (g % 97)::numeric(18,2) as 数量, (g * 1.25)::numeric(18,4) as 单价,\n"
                               "       (g * 1.25 * (g % 97))::numeric(18,2) as 金额, g % 2 = 0 as 审核,\n"
                               "       '备注' || (g % 50) as 备注\n"
                               "  from generate_series(1, @ROWS ) g\n"
                               " where to_char(date '2024-01-01' + g % 365, 'YYYYMMDD') >= '@QSRQ '")});
    db.execute(QStringLiteral("insert into zddbb2 (zddbb2_lsbh, zddbb2_flh, zddbb2_blmc, zddbb2_zdmc, zddbb2_lx)"
                              " values (1, 1, '@ROWS', '行数', '文本'), (1, 2, '@QSRQ', '起始日期', '日期')"));

    CUserReportRunner service(db, book.readerParams());
    const CUserReportRunner::Texts texts{{QStringLiteral("@ROWS"), QString::number(rows)},
                                         {QStringLiteral("@QSRQ"), QStringLiteral("2024.01.01")}};
    bool right = true;
    const BenchStats stats = BenchStats::time(7, [&] {
        CGridModel grid;
        const CResultOf<CUserReportRunner::Definition> d = service.load(QStringLiteral("出库流水"));
        const CResultOf<CSqlStatement> query = CUserReportRunner::buildQuery(d.value, texts);
        const CResultOf<CQueryRows> read = service.run(CUserReportRunner::filtered(query.value, {}));
        CGridFill::FillGridRows(read.value, &grid, 0, true);
        right = right && read.ok && grid.rows() == rows + 1 && grid.cols() == 10 &&
            grid.text(rows, 0) == QString::number(rows);
        if (!read.ok) {
            std::fprintf(stderr, "bench_userreports: %s\n", qPrintable(read.message));
        }
    });
    book.drop();
    if (!right) {
        std::fprintf(stderr, "bench_userreports: the report's grid went wrong\n");
        return false;
    }
    std::printf("user report runner, 100,000 rows x 10 columns into a grid\n");
    stats.printMedian("refresh", 1500);
    return true;
}

bool benchSpreadsheet()
{
    constexpr int rows = 65536;
    constexpr int cols = 20;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("明细.xlsx"));
    const QString sheetName = QStringLiteral("明细");
    {
        CXlsxWriter writer(path, sheetName);
        if (!writer.open().ok) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        for (int c = 0; c < cols; ++c) {
            writer.writeText(0, c, QStringLiteral("字段%1").arg(c + 1));
        }
        for (int r = 1; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                writer.writeText(r, c,
                                 c % 3 == 0 ? QStringLiteral("物料%1-%2").arg(r).arg(c)
                                            : QString::number((r * 37 + c) % 100000 / 100.0, 'f', 2));
            }
        }
        const CResult written = writer.finish();
        if (!written.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(written.message));
            return false;
        }
    }

    std::printf("CSpreadSheet, %d rows x %d columns of .xlsx\n", rows, cols);
    bool whole = true;
    const BenchStats load = BenchStats::time(3, [&] {
        CSpreadSheet sheet(path, sheetName, false);
        whole = whole && sheet.TotalRows() == rows && sheet.TotalColumns() == cols;
    });
    CSpreadSheet sheet(path, sheetName, false);
    bool saved = true;
    const BenchStats save = BenchStats::time(3, [&] { saved = saved && sheet.Save().ok; });
    if (!whole || !saved) {
        std::fprintf(stderr, "the sheet did not load or save whole: %s\n", qPrintable(sheet.LastError()));
        return false;
    }
    load.printMedian("load", 6000);
    save.printMedian("save", 6000);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_userreports: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        if (!benchRunner() || !benchSpreadsheet()) {
            return 1;
        }
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_userreports: %s\n", e.what());
        return 2;
    }
    return BenchVerdict::exitCode();
}
