#pragma once

#include "CGridModel.h"

#include <QTableView>

#include <utility>

class QKeyEvent;
class QMouseEvent;

// The grid widget of every form: a QTableView over its own CGridModel. The model's fixed rows and
// columns stay in view while the rest scrolls (frozen overlays, not QHeaderView), merged areas
// show as one cell, check-box columns toggle by click, and the cell editor checks numbers and
// dates against the column. Keyboard entry works as users of such grids expect: typing starts the
// editor with the typed key, Enter and Tab commit and move on, Esc cancels, F2 edits, Del clears
// an editable cell.
//
// The form's hooks are signals with out-parameters, connected directly: a handler that sets
// cancel (or the key to 0) stops what was about to happen.
class CVSFlexGrid : public QTableView
{
    Q_OBJECT
public:
    explicit CVSFlexGrid(QWidget *parent = nullptr);
    ~CVSFlexGrid() override;

    CGridModel *gridModel() const { return m_model; }

    // A list for the current cell's editor: "|a|b|c" a drop-down of those texts (typing allowed),
    // "a|b" a drop-down without typing, "..." a cell button (cellButtonClicked); empty: plain entry.
    // Forms set it in beforeEdit for the cell about to be edited.
    QString comboList() const { return m_comboList; }
    void setComboList(const QString &list) { m_comboList = list; }

    void editCell();                 // opens the editor on the current cell when it is editable
    void finishEditing(bool cancel); // commits (or drops) an open editor
    bool isEditing() const;
    void autoSize(int firstCol, int lastCol); // fits the widths of those columns to their texts
    // Widens each figure column (CGridModel::isFigureCol) to its widest shown value, the totals
    // row's included, as this grid's font draws it with the cell's margins; a column wide enough
    // keeps its width. Reports and lists call it once their rows, formats and totals stand.
    void fitFigureColumns();
    // The pixels a cell needs to show text whole in this grid's font (bold: as the totals row).
    int cellWidthFor(const QString &text, bool bold = false) const;
    // The width of one text unit when fitting columns: a digit's, where it is wider than the
    // font's average character, so that codes and amounts are not cut.
    static int unitWidth(const QFontMetrics &metrics);
    // Row and column under a point of the viewport, in model coordinates; -1 outside.
    int rowAtPoint(const QPoint &viewportPos) const;
    int colAtPoint(const QPoint &viewportPos) const;
    // Keeps a data cell out from under the fixed rows and columns.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    void beforeEdit(int row, int col, bool &cancel);
    void afterEdit(int row, int col); // the model's, passed on
    // A key typed into the editor, also the key that opened it; key 0 swallows it.
    void keyInEditor(int row, int col, int &key);
    void keyDown(int &key, Qt::KeyboardModifiers modifiers); // before the grid acts on a key; 0 swallows
    void beforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool &cancel);
    void afterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void mouseDown(Qt::MouseButton button, int x, int y); // viewport point, before the selection moves
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void cellButtonClicked(int row, int col); // the "..." button of comboList

protected:
    bool eventFilter(QObject *watched, QEvent *event) override; // the viewports' mouse, wheel and size
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    std::pair<int, int> cellAtPoint(const QPoint &viewportPos) const;
    struct Private;
    Private *d;
    CGridModel *m_model;
    QString m_comboList;
};
