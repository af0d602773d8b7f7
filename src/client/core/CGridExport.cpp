#include "CGridExport.h"

#include "CGridModel.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace {

// How a number is shown: decimals, thousands grouping, a trailing "%".
struct Shape
{
    int decimals = 0;
    bool grouped = false;
    bool percent = false;
    int key() const { return decimals * 4 + (grouped ? 2 : 0) + (percent ? 1 : 0); }
};

Shape shapeOf(QStringView display)
{
    Shape shape;
    const qsizetype n = display.size();
    shape.percent = n > 0 && display[n - 1] == u'%';
    qsizetype i = 0;
    for (; i < n && display[i] != u'.'; ++i) {
        if (display[i] == u',') {
            shape.grouped = true;
        }
    }
    for (++i; i < n && display[i].isDigit(); ++i) {
        ++shape.decimals;
    }
    return shape;
}

// What formatText shows of a plain number text under a "#.##"-style format, without making the
// text: at most that many decimals, rounded half away from zero (a carry turns trailing nines
// into dropped zeros), trailing zeros dropped.
Shape shapeUnder(QStringView text, int formatDecimals, bool percent)
{
    Shape shape;
    shape.percent = percent;
    const qsizetype point = text.indexOf(u'.');
    if (point < 0) {
        return shape;
    }
    const QStringView fraction = text.mid(point + 1);
    qsizetype n = fraction.size();
    if (n > formatDecimals) {
        n = formatDecimals;
        if (fraction[formatDecimals] >= u'5') {
            while (n > 0 && fraction[n - 1] == u'9') {
                --n;
            }
            shape.decimals = int(n);
            return shape;
        }
    }
    while (n > 0 && fraction[n - 1] == u'0') {
        --n;
    }
    shape.decimals = int(n);
    return shape;
}

int formatDecimals(const QString &format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    for (qsizetype i = point + 1; point >= 0 && i < format.size() && (format[i] == u'#' || format[i] == u'0'); ++i) {
        ++decimals;
    }
    return decimals;
}

// The shape of a format whose decimal places all show ("#,##0.00", "0.0000"); none for "#.##".
std::optional<Shape> fixedShape(const QString &format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    if (point < 0 ? !format.endsWith(QLatin1Char('0')) && !format.endsWith(QStringLiteral("0%"))
                  : format.indexOf(QLatin1Char('0'), point) < 0) {
        return std::nullopt;
    }
    Shape shape;
    shape.decimals = point < 0 ? 0 : formatDecimals(format);
    shape.grouped = format.contains(QLatin1Char(','));
    shape.percent = format.endsWith(QLatin1Char('%'));
    return shape;
}

QString codeOf(const Shape &shape)
{
    QString code = shape.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (shape.decimals > 0) {
        code += QLatin1Char('.') + QString(shape.decimals, QLatin1Char('0'));
    }
    if (shape.percent) {
        code += QStringLiteral("\"%\"");
    }
    return code;
}

} // namespace

CResult CGridExport::ExportGridToExcel(const CGridModel *grid, const QString &path)
{
    if (!grid) {
        return CResult::failed(QStringLiteral("没有可导出的表格。"));
    }
    CXlsxWriter writer(path);
    const CResult opened = writer.open();
    if (!opened.ok) {
        return opened;
    }
    const int rows = grid->rows();
    // hidden columns are left out: the sheet holds what the grid shows
    QList<int> shown;
    QHash<int, int> sheetCol; // by grid column
    for (int c = 0; c < grid->cols(); ++c) {
        if (!grid->colHidden(c)) {
            sheetCol.insert(c, int(shown.size()));
            shown << c;
        }
    }
    for (const CXlsxWriter::Range &r : captionMerges(*grid)) {
        if (sheetCol.contains(r.firstCol) && sheetCol.contains(r.lastCol)) {
            writer.merge(r.firstRow, sheetCol.value(r.firstCol), r.lastRow, sheetCol.value(r.lastCol));
        }
    }
    const int cols = int(shown.size());
    QList<bool> numeric;
    QList<int> decimals; // of the column's format; -1 without one
    QList<bool> percent;
    numeric.reserve(cols);
    decimals.reserve(cols);
    percent.reserve(cols);
    QList<std::optional<Shape>> fixed; // a format whose decimals always show ("#,##0.00") gives the shape itself
    for (int i = 0; i < cols; ++i) {
        const int c = shown.at(i);
        writer.setColumnWidth(i, CXlsxWriter::charactersFromTwips(grid->colWidth(c)));
        numeric << isNumberColumn(*grid, c);
        const QString format = grid->colFormat(c);
        decimals << (format.isEmpty() ? -1 : formatDecimals(format));
        percent << format.endsWith(QLatin1Char('%'));
        fixed << fixedShape(format);
    }
    for (int r = 0; r < rows; ++r) {
        if (grid->rowHidden(r)) {
            writer.setRowHidden(r);
        }
    }
    const int fixedRows = grid->fixedRows();
    const int fixedCols = grid->fixedCols();
    QHash<int, int> formatIds; // by Shape::key()
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < cols; ++i) {
            const int c = shown.at(i);
            QString text = grid->text(r, c);
            double value = 0;
            if (r >= fixedRows && numeric[i] && numberOf(text, &value)) {
                // an unformatted cell shows its text; a formatted one is rounded for display
                const Shape shape = decimals[i] < 0 || c < fixedCols ? shapeOf(text)
                    : fixed[i]                                      ? *fixed[i]
                                                                    : shapeUnder(text, decimals[i], percent[i]);
                auto id = formatIds.constFind(shape.key());
                if (id == formatIds.cend()) {
                    id = formatIds.insert(shape.key(), writer.formatId(codeOf(shape)));
                }
                writer.writeNumber(r, i, value, *id);
            } else {
                // a cell of blanks is an empty cell
                if (text.trimmed().isEmpty()) {
                    text.clear();
                }
                writer.writeText(r, i, text);
            }
        }
    }
    return writer.finish();
}

QList<CXlsxWriter::Range> CGridExport::captionMerges(const CGridModel &grid)
{
    QList<CXlsxWriter::Range> merges;
    if (grid.fixedRows() < 2) {
        return merges;
    }
    const int cols = grid.cols();
    for (int c = 0; c < cols; ++c) {
        if (grid.text(0, c) == grid.text(1, c)) {
            merges << CXlsxWriter::Range{0, c, 1, c};
        }
        if (c + 1 < cols && grid.text(0, c) == grid.text(0, c + 1)) {
            merges << CXlsxWriter::Range{0, c, 0, c + 1};
        }
    }
    return merges;
}

bool CGridExport::isNumberColumn(const CGridModel &grid, int col)
{
    const int type = grid.colDataType(col);
    return type == CGridModel::TypeDecimal || type == CGridModel::TypeDouble ||
        grid.colFormat(col).contains(QLatin1Char('#'));
}

bool CGridExport::numberOf(const QString &text, double *value)
{
    // digits with at most one point and a leading sign: no exponents, blanks or words
    const int n = int(text.size());
    int i = 0;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar ch = text[i];
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            digits = true;
        } else if (ch == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digits) {
        return false;
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

QString CGridExport::numberFormatFor(const QString &display)
{
    return codeOf(shapeOf(display));
}

QString CGridExport::numberFormatOf(const QString &text, const QString &format)
{
    return format.isEmpty() ? codeOf(shapeOf(text))
                            : codeOf(shapeUnder(text, formatDecimals(format), format.endsWith(QLatin1Char('%'))));
}
