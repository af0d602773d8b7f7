// Export of a large grid to .xlsx: 100,000 data rows x 20 columns (texts, quantities under "#.##",
// amounts, percents under "#.##%"), a two-row caption with merges, a hidden column and a totals
// row. Prints the time of the export alone; the median of three runs is held against the target of
// 5 s.
#include "BenchStats.h"
#include "CGridExport.h"
#include "CGridModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    constexpr int cols = 20;

    CGridModel grid;
    grid.setRedraw(false);
    grid.setCols(cols);
    grid.setFixedRows(2);
    grid.setFixedCols(1);
    for (int c = 0; c < cols; ++c) {
        const QString caption = c % 5 == 0 ? QStringLiteral("列%1").arg(c) : QStringLiteral("组%1").arg(c / 5);
        grid.setText(0, c, caption);
        grid.setText(1, c, c % 5 == 0 ? caption : QStringLiteral("项%1").arg(c));
        switch (c % 4) {
        case 1:
            grid.setColDataType(c, CGridModel::TypeDecimal);
            grid.setColFormat(c, QStringLiteral("#.##"));
            break;
        case 2:
            grid.setColDataType(c, CGridModel::TypeDecimal);
            break;
        case 3:
            if (c % 8 == 3) {
                grid.setColDataType(c, CGridModel::TypeDecimal);
                grid.setColFormat(c, QStringLiteral("#.##%"));
            }
            break;
        default:
            break;
        }
    }
    grid.setColHidden(cols - 1, true);
    QStringList texts(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            switch (c % 4) {
            case 0:
                texts[c] = c == 0 ? QString::number(r + 1) : QStringLiteral("物料%1-%2").arg(r).arg(c);
                break;
            case 1:
                texts[c] = QString::number((r % 977) * 0.125 + c, 'f', 3);
                break;
            case 2:
                texts[c] = QString::number((r * 37 % 100000) / 100.0, 'f', 2);
                break;
            default:
                texts[c] = c % 8 == 3 ? QString::number(r % 17) : QStringLiteral("备注 %1").arg(r % 101);
                break;
            }
        }
        grid.appendRow(texts);
    }
    grid.addTotal(1, QColor(), QColor(), QStringLiteral("合计"));
    grid.addTotal(2, QColor(), QColor(), QStringLiteral("合计"));
    grid.setRedraw(true);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
    CResult r;
    const BenchStats stats = BenchStats::time(3, [&] {
        QFile::remove(path);
        r = CGridExport::ExportGridToExcel(&grid, path);
    });
    if (!r.ok) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("export of %d rows x %d columns to .xlsx (%.1f MB file)\n", grid.rows(), cols,
                QFileInfo(path).size() / 1048576.0);
    stats.print("export to .xlsx", 5000);
    return BenchVerdict::exitCode();
}
