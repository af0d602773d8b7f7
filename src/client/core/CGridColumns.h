#pragma once

#include "CColumnDef.h"

#include <QColor>
#include <QList>
#include <QString>

class CDatabase;
class CGridModel;

// The columns, totals and rows of a grid as every form lays them out: widths, visibility,
// merging, alignment, display formats and entry types from the column dictionary (grid column =
// the row's 顺序), the totals row, row numbers, lines inserted above the totals row, and the
// widths a user set stored back into the dictionary. Database errors are shown through CPrompts.
class CGridColumns
{
public:
    // The book's decimal counts for aux quantities (NF), quantities (NZ) and unit prices (ND).
    struct Decimals
    {
        int auxQuantity = 2;
        int quantity = 2;
        int price = 2;
    };
    // Which dictionary rows SetupGridColumns reads.
    enum Mode {
        HeaderRows = 0, // 表头=1
        GridRows = 1,   // 表头=0: the grid columns of a form
        AllRows = 2,    // every row of a list or report name
    };

    static const QColor kTotalsBack; // RGB(59,105,167)
    static const QColor kTotalsFore; // white
    static const char *const kTotalsCaption;
    static const QColor kListCaptionBack; // RGB(174,198,230): the caption rows of lists and reports

    explicit CGridColumns(CDatabase &db);

    // Formats the columns of the grid from the dictionary rows of name. visibilityField names the
    // flag that shows a column (empty: 显示; the reversal picker passes 冲销).
    bool SetupGridColumns(const QString &name, CGridModel *grid, int mode, const QString &visibilityField,
                          const Decimals &decimals);
    // The totals row over the columns of the name's grid rows marked 合计.
    bool AddTotalsByMetadata(const QString &name, CGridModel *grid);
    // Stores the widths of columns 1 to the last as 列宽 of the rows whose 顺序 is the column.
    bool SaveColumnWidth(const QString &name, CGridModel *grid);

    // Lays out one column from its dictionary row (visible says whether it shows).
    static void applyColumn(CGridModel *grid, const CColumnDef &row, bool visible, const Decimals &decimals);
    // "#" and, for d >= 1 decimals, "." and d times "#".
    static QString numberFormat(int decimals);
    // The display format of a type code ("" for none); the code is cut of blanks and compared exactly.
    static QString formatOf(const QString &typeCode, const Decimals &decimals);
    // Reports and lists show every decimal of a number's kind and group the thousands (6,056.80),
    // where a form's grid drops trailing zeros: "#.##" becomes "#,##0.00", "#" "#,##0", "#.##%"
    // "#,##0.00%"; any other format stays.
    static QString reportFormat(const QString &format);
    // The display format of a report or list column of the type code.
    static QString reportFormatOf(const QString &typeCode, const Decimals &decimals);
    // Every column format of the grid in its report form.
    static void UseReportFormats(CGridModel *grid);
    // The type code of a report column without a dictionary row, from the word its caption ends
    // with: 辅数 NF, 数量 NZ, 单价 and 均价 ND, 金额 NJ; "" for any other.
    static QString typeOfCaption(const QString &caption);
    // The grid's entry type of a type code: check box, decimal or date; text otherwise.
    static int dataTypeOf(const QString &typeCode);
    // The value of a dictionary flag of the row by its column name; false and *known false for a
    // name that is no flag of the dictionary.
    static bool flagOf(const CColumnDef &row, const QString &column, bool *known = nullptr);

    // One totals entry per row marked 合计, at the column given by its 顺序.
    static void AddTotalsRow(const QList<CColumnDef> &rows, CGridModel *grid);
    // A totals entry for every column whose caption holds 数量, 金额, 单价 or 辅数.
    static void AddCaptionTotalsRow(CGridModel *grid);
    // Row numbers into column 0 from the first data row (the totals row keeps its caption).
    static void NumberGridRows(CGridModel *grid);
    // The first column captioned so (ASCII case ignored); -1 for none.
    static int FindGridColumn(const CGridModel *grid, const QString &caption);
    // An empty line just above the last row (the totals row), numbered and made current; its index.
    static int InsertRowBeforeLast(CGridModel *grid);
    // Hides (shows) the rows whose cell in the captioned column equals value exactly.
    static void HideRowsWhere(CGridModel *grid, const QString &caption, const QString &value);
    static void ShowRowsWhere(CGridModel *grid, const QString &caption, const QString &value);
    static void AutoSizeGridColumns(CGridModel *grid); // columns 1 to the last fitted to their texts
    // Every cell of the fixed rows in that colour.
    static void PaintFixedRows(CGridModel *grid, const QColor &colour = kListCaptionBack);
    // The first row of the document (单据号) under the current row; -1 when there is none.
    static int FindFirstRowOfBill(const CGridModel *grid);

private:
    static void setRowsHidden(CGridModel *grid, const QString &caption, const QString &value, bool hidden);
    static void finishTotals(CGridModel *grid);

    CDatabase &m_db;
};
