#pragma once

#include "CResult.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <set>

class QTemporaryFile;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The sheets of an .xlsx file, streamed row by row so that a sheet of any size needs little memory.
// Column widths, hidden columns and rows and merged ranges may be given at any time before the
// rows they touch are written; cells go in row order (any column order within a row). Sheets are
// written one after the other: addSheet() closes the sheet being written and starts the next. The file is
// written under a temporary name in the target folder and renamed into place by finish(), so a
// failed export never leaves a half file, nor replaces a good one.
class CXlsxWriter
{
public:
    struct Range
    {
        int firstRow;
        int firstCol;
        int lastRow;
        int lastCol;
        bool operator==(const Range &) const = default;
        bool overlaps(const Range &o) const
        {
            return firstRow <= o.lastRow && o.firstRow <= lastRow && firstCol <= o.lastCol && o.firstCol <= lastCol;
        }
    };

    explicit CXlsxWriter(const QString &path, const QString &sheetName = {});
    ~CXlsxWriter(); // an unfinished file is removed
    CXlsxWriter(const CXlsxWriter &) = delete;
    CXlsxWriter &operator=(const CXlsxWriter &) = delete;

    // Makes the temporary file beside the target; a folder that is missing or cannot be written
    // fails here, before any work is done.
    CResult open();

    // The next sheet; everything after it (rows from the top, columns, merges) goes there. A name
    // that the file holds already fails the file.
    void addSheet(const QString &sheetName);

    void setColumnWidth(int col, double characters); // Excel's unit: widths of the digit "0"
    void setColumnHidden(int col, bool hidden = true);
    // The format of the column's empty cells and of the texts written into it ("@": what a user
    // types there stays text, so codes keep their leading zeros).
    void setColumnFormat(int col, const QString &numberFormat);
    void setRowHidden(int row, bool hidden = true);
    // Areas that overlap are joined into their bounding box (a sheet may not hold overlapping
    // merges). A merged area's text is centred.
    void merge(int firstRow, int firstCol, int lastRow, int lastCol);

    void writeText(int row, int col, const QString &text); // an empty text leaves the cell empty
    // numberFormat: Excel's format code ("0.00", "#,##0", "0.0\"%\""); empty for General.
    void writeNumber(int row, int col, double value, const QString &numberFormat = {});
    // The same with a format named once by formatId() (for long runs of cells).
    int formatId(const QString &numberFormat); // 0 for General
    void writeNumber(int row, int col, double value, int formatId);

    // Writes the file and renames it into place; the first error met on the way fails it.
    CResult finish();

    // ranges with every group of overlapping ones replaced by its bounding box
    static QList<Range> joinOverlaps(QList<Range> ranges);
    static double charactersFromTwips(int twips); // at 96 dpi, the default font's digit 7 px wide

private:
    void fail(const QString &message);
    bool check(int error, const char *step);
    bool prepareRow(int row);
    void flushMerges();
    void applyHiddenRowsUpTo(int row);
    void closeSheet();

    QString m_path;
    QString m_sheetName;
    std::unique_ptr<QTemporaryFile> m_temp;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_centred = nullptr;
    QHash<QString, int> m_formatIds;
    QList<lxw_format *> m_formats; // by id; id 0 is General (no format)
    QList<Range> m_pendingMerges;
    QHash<qint64, bool> m_mergeCorners; // top-left cells of merged areas (row << 20 | col)
    std::set<int> m_hiddenRows;         // not yet handed to the sheet
    struct Column
    {
        double width = -1;
        bool hidden = false;
        int format = 0; // formatId(); 0 for General
    };
    QMap<int, Column> m_columns;
    int m_row = -1; // the row being written
    QString m_error;
    bool m_finished = false;
};
