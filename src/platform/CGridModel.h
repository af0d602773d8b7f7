#pragma once

#include "CDecimal.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class CGridRowSource;

// The cells of a grid as the forms address them: a table of texts where the fixed rows (captions)
// and fixed columns (row numbers) are ordinary rows and columns, row 0 being the first caption row.
// Widths and heights are kept in twips; display formats, alignment, check-box columns, merges,
// hidden rows and columns and the totals row are state of the model, so a grid behaves the same
// under any view and in export. CVSFlexGrid (platform UI) shows it.
//
// Writes through setText()/setData() are the program's own and raise no edit signal; a user's
// edit arrives through commitEdit(), which checks the text against the column and raises
// afterEdit. With redraw off (setRedraw(false)) cell changes are not signalled one by one: turning
// it on again ends with one reset.
//
// headerData(Qt::Horizontal) answers the text of the last fixed row, so code that finds columns
// by caption works on any QAbstractItemModel.
class CGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Column data types (the codes the forms store): anything else behaves as text.
    enum DataType {
        TypeText = 0,
        TypeDouble = 5,   // numeric entry
        TypeDate = 7,     // yyyymmdd entry ("2026.12.12" and "2026-12-12" are taken too)
        TypeBoolean = 11, // check box: "1" checked, "0" not (any non-zero number counts as checked)
        TypeDecimal = 14, // numeric entry
    };
    // How equal neighbouring cells merge (the grid-wide switch; rows and columns opt in).
    enum MergeMode {
        MergeNever = 0,
        MergeFree = 1, // fixed rows flagged by setMergeRow merge across, columns flagged by setMergeCol down
        MergeFixedOnly = 5, // as MergeFree within the fixed rows; the lines never merge
    };
    // Extra item roles.
    enum Role {
        TextRole = Qt::UserRole + 1, // the stored cell text (DisplayRole is the formatted text)
        FixedRole,                   // bool: the cell lies in a fixed row or column
        TotalsRole,                  // bool: the cell lies in the totals row
    };

    static constexpr int kDefaultColWidth = 1200; // twips
    static constexpr int kDefaultRowHeight = 285; // twips
    static constexpr int kTotalsRowHeight = 400;  // twips

    explicit CGridModel(QObject *parent = nullptr);
    ~CGridModel() override;

    // ---- size: the counts include the fixed rows and columns ----
    int rows() const;
    void setRows(int count); // grows with empty rows at the end, shrinks from the end
    int cols() const;
    void setCols(int count);
    int fixedRows() const;
    void setFixedRows(int count); // grows rows() when needed
    int fixedCols() const;
    void setFixedCols(int count);
    void clear(); // only the fixed rows stay, with their texts
    bool isFixedRow(int row) const { return row >= 0 && row < fixedRows(); }
    bool isFixedCol(int col) const { return col >= 0 && col < fixedCols(); }
    int captionRow() const { return fixedRows() - 1; } // the row caption searches read; -1 without fixed rows

    // ---- the current cell (-1 while the grid has no rows / columns) ----
    int row() const;
    void setRow(int row); // clamped to the grid
    int col() const;
    void setCol(int col);

    // ---- cells ----
    QString text(int row, int col) const; // "" outside the grid
    void setText(int row, int col, const QString &text);
    // The leading number of the text ("12.5kg" reads 12.5), 0 when it has none; never a double.
    CDecimal value(int row, int col) const;
    static CDecimal leadingValue(const QString &text, bool *ok = nullptr); // *ok false: no leading number
    QString displayText(int row, int col) const;                           // the text in the column's format
    // A row's cells from index on, as the old AddItem took them: texts separated by tabs.
    void addItem(const QString &tabSeparated = {}, int index = -1); // inserts at index (-1: appends)
    void removeItem(int index);
    // Fast path of the fills: one row of texts from column firstCol on, appended.
    void appendRow(const QStringList &texts, int firstCol = 0);
    // Fast path of the long fills: the rows of source appended, their texts read from it when asked
    // (the grid's columns at the time; a written cell makes its row keep texts of its own).
    void appendRows(const std::shared_ptr<const CGridRowSource> &source);
    // Room for that many rows in all, before a fill appends them.
    void reserveRows(int count);
    // Whole-cell search down one column from startRow; -1 when nothing matches.
    int findRow(const QString &text, int startRow, int col, bool caseSensitive, bool fullMatch) const;
    // The first column whose caption (captionRow) equals caption, ASCII case ignored; -1 for none.
    int findCol(const QString &caption) const;

    // ---- geometry in twips; pixels only for display (px = twips * dpi / 1440) ----
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    static int twipsToPixels(int twips, int dpi);
    static int pixelsToTwips(int pixels, int dpi);
    // The width in twips that fits the texts of cols [first,last] (display texts, the font's
    // average character width given in pixels at dpi).
    void autoSize(int firstCol, int lastCol, int charWidthPixels, int dpi);
    // A data column that shows figures: a number format or a number type (not a check box).
    bool isFigureCol(int col) const;
    // The shown texts of a figure column among which the widest lies, the totals row's included:
    // a few candidates per source of rows and of the rows' own texts (CWidestFigure), so a long
    // fill is measured without a text made of each cell. Empty for another column.
    QStringList figureTexts(int col) const;

    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);

    // ---- merges ----
    MergeMode mergeCells() const;
    void setMergeCells(MergeMode mode);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    struct Span
    {
        int row;
        int col;
        int rowSpan;
        int colSpan;
        bool operator==(const Span &) const = default;
    };
    // The merged areas for the current texts: fixed rows flagged by mergeRow join equal
    // neighbours across; columns flagged by mergeCol join equal cells down (under MergeFixedOnly only
    // within the fixed rows). Areas never overlap.
    QList<Span> spans() const;

    // ---- alignment: codes 0-8 left/centre/right by top/middle/bottom, 9 general ----
    int colAlignment(int col) const;
    void setColAlignment(int col, int code);
    int fixedAlignment(int col) const; // of the column's cells in fixed rows
    void setFixedAlignment(int col, int code);
    static Qt::Alignment alignmentOf(int code, bool numeric);

    // ---- formats and types ----
    QString colFormat(int col) const;
    // "#", "#.##", "#.##%": at most that many decimals, trailing zeros and a bare point dropped,
    // rounded half away from zero on the decimal text; "%" appended without scaling. Only display
    // changes; empty and non-numeric cells show as they are.
    void setColFormat(int col, const QString &format);
    static QString formatText(const QString &text, const QString &format);
    int colDataType(int col) const;
    void setColDataType(int col, int type);
    bool isCheckCol(int col) const { return colDataType(col) == TypeBoolean; }

    // ---- editing ----
    bool editable() const;
    void setEditable(bool editable); // the grid takes typing and check clicks
    bool colReadOnly(int col) const;
    void setColReadOnly(int col, bool readOnly);
    bool isCellEditable(int row, int col) const; // editable grid, data cell, column not read-only, not the totals row
    // A user's entry: checks the text against the column type (number or date), stores it and
    // raises afterEdit; a text the column cannot take leaves the cell as it was, sets *error and
    // returns false.
    bool commitEdit(int row, int col, const QString &text, QString *error = nullptr);
    // Raises afterEdit for a cell the program filled as if the user had typed it.
    void commitCell(int row, int col);

    // ---- colours (invalid QColor: the view's default) ----
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &color);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor &color);
    void setRowColors(int row, const QColor &back, const QColor &fore);
    bool cellBold(int row, int col) const;
    void setCellBold(int row, int col, bool bold);

    // ---- the totals row: one flagged row, made as the last row (lines go in above it) ----
    int totalsRow() const; // -1 when there is none
    // Makes (or keeps) the totals row, captioned in column 0 and coloured, and adds col to the
    // summed columns; its cell then holds the exact sum of the column's data rows (fixed rows and
    // the totals row left out). Calling it again for a summed column only recomputes.
    void addTotal(int col, const QColor &back, const QColor &fore, const QString &caption);
    QList<int> totalCols() const;
    void recomputeTotals(); // done by itself when a summed column changes
    void removeTotalsRow();

    // ---- redraw ----
    bool redraw() const;
    void setRedraw(bool on); // off: changes are not signalled; on again: one reset

    // ---- QAbstractItemModel ----
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void afterEdit(int row, int col); // a user's entry (commitEdit) or commitCell
    void currentCellChanged(int row, int col);
    void layoutInfoChanged(); // widths, heights, hidden, merges, fixed counts changed

private:
    struct Private;
    Private *d;
};
