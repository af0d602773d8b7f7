// The user-defined side of the reports. CSpreadSheet: a sheet of 65,536 rows x 20 columns loaded
// from .xlsx and saved back (every cell text, as its files hold them); target 6 s each.
#include "BenchStats.h"
#include "CSpreadSheet.h"
#include "CXlsxWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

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
    const bool loadMet = load.printMedian("load", 6000);
    const bool saveMet = save.printMedian("save", 6000);
    return loadMet && saveMet;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bool met = true;
    met = benchSpreadsheet() && met;
    return met ? 0 : 1;
}
