#pragma once

#include <QPair>
#include <QString>
#include <QVariantList>

#include <functional>

class CDatabase;
class CGridModel;
struct CQueryRows;
struct CSqlStatement;

// Grids filled from queries: the rows of a result placed by the captions of the grid's columns,
// and the columns of a grid made from the field list of a query (one caption row, or two rows
// that group quantity and amount columns). A failing query is shown through CPrompts and ends the
// operation; what was written by then stays.
class CGridFill
{
public:
    // Where FillGrid puts the records.
    enum RowMode {
        Replace = 0,            // from the first data row; the old data rows (and the totals row) go
        Append = 1,             // after the last line (the totals row stays last)
        Overwrite = 2,          // over the rows from the current row on
        InsertAboveTotals = 3,  // from the current row; a line is inserted above the totals row when it is reached
        InsertAfterCurrent = 4, // each record into a new row inserted after the current row
    };

    // What only the user interface knows: the wait cursor and the measure of width fitting. The
    // widget layer installs its own; without it fills show no cursor and fit by these defaults.
    struct UiHooks
    {
        std::function<void(bool)> busy; // true: show the wait cursor; false: restore it
        int charWidthPixels = 7;        // one text unit of the grid font (CVSFlexGrid::unitWidth)
        int dpi = 96;                   // logical dots per inch of the screen
    };
    static void setUiHooks(const UiHooks &hooks);
    static const UiHooks &uiHooks();
    static bool hasUiHooks();

    explicit CGridFill(CDatabase &db);

    // Writes the records of the query into the grid, each field into the column captioned with its
    // name, or else into column (field index + offset). captions: the columns are made from the
    // field list first; fit: the widths of the columns from offset on are fitted to their texts.
    bool FillGrid(const QString &sql, CGridModel *grid, int offset, int mode, bool captions, bool fit,
                  const QVariantList &values = {});
    // The same of a statement: rows it lets a grid order itself are read unordered and sorted here
    // by their order numbers, which are not shown.
    bool FillGrid(const CSqlStatement &statement, CGridModel *grid, int offset, int mode, bool captions, bool fit);
    // Writes rows read already (by the read-only runner) into the grid: the columns from offset on
    // are made from their field names and the data rows replaced; fit: their widths fitted.
    static void FillGridRows(const CQueryRows &rows, CGridModel *grid, int offset, bool fit);
    // Makes the columns from offset on from the field list (the row count stays). numberCaption:
    // "序号" over column 0; width > 0: one fixed column of that width (twips).
    bool FillGridHeader(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption, int width,
                        const QVariantList &values = {});
    // The same with two caption rows: a caption holding a quantity or amount word shows its group
    // ("入库") over the word ("数量"); equal groups of neighbouring columns merge, a caption not split
    // spans both rows, and the lines never merge (MergeFixedOnly).
    bool FillGridTwoRowHeader(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption, int width,
                              const QVariantList &values = {});
    // The column maker of grids numbered in column 0 (the same as FillGridHeader).
    bool FillGridNumbered(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption, int width,
                          const QVariantList &values = {})
    {
        return FillGridHeader(sql, grid, offset, fit, numberCaption, width, values);
    }

    // The two rows of a caption: {group, word}, or {caption, caption} when it is not split.
    static QPair<QString, QString> splitCaption(const QString &caption);
    // Fits the widths of columns [firstCol, lastCol] to their texts with the hooks' measures.
    static void autoSize(CGridModel *grid, int firstCol, int lastCol);

private:
    bool fill(const QString &sql, const QVariantList &values, const QString &orderField, CGridModel *grid, int offset,
              int mode, bool captions, bool fit);
    bool makeColumns(const QString &sql, const QVariantList &values, CGridModel *grid, int offset, bool fit,
                     bool numberCaption, int width, bool twoRows);

    CDatabase &m_db;
};
