#pragma once

#include "CColumnDef.h"
#include "CResult.h"

#include <QList>
#include <QSet>
#include <QString>

class CDatabase;
class CGridModel;

// The line operations of a document grid: columns found by caption, the first unused line, entry
// numbers, the serial stamped into every line, and the grid formulas of SYSFMA evaluated on the
// server after a cell changed. The grid's columns are described by their dictionary rows (the
// grid column of a field is its 顺序).
class CGridFormulas
{
public:
    // One row of SYSFMA: a change of trigger computes target from expression.
    struct Formula
    {
        QString trigger;      // sysfma_cfx: a grid field
        int order = 0;        // sysfma_bh
        QString expression;   // sysfma_gs: SQL arithmetic over grid fields
        QString target;       // sysfma_mdx: the grid field written
        bool cascade = false; // sysfma_fxbz: the target's own formulas run next
    };

    explicit CGridFormulas(CDatabase &db);

    // The SYSFMA rows of a form, in trigger and number order.
    QList<Formula> formulasOf(const QString &name);

    // Evaluates the formulas triggered by the cell (row, col) of a grid whose columns are given,
    // and those of the columns they write (depth first; a column already on the way is not
    // re-entered, so cycles end). A formula whose target is no grid column is skipped. The first
    // evaluation error stops: cells written before it keep their values, and the result carries
    // the server's message.
    CResult ApplyFormulas(const QString &name, CGridModel *grid, const QList<CColumnDef> &columns, int row, int col);
    // The expression with every field of columns replaced by the bracketed number of its cell in
    // row (whole names only, longest first): "(2.500000)", "(-1.000000)", "(0)".
    static QString substitute(const QString &expression, const CGridModel *grid, const QList<CColumnDef> &columns,
                              int row);

    static int FindColumn(const CGridModel *grid, const QString &caption); // -1 for none
    // The first line from the first data row to the one above the totals row whose cell in the
    // captioned column is empty; 0 when all are filled; -1 (after a message) without the column.
    static int FindFirstEmptyRow(const CGridModel *grid, const QString &caption);
    // 分录号 as "%05d": a new line (empty fid) continues from the line above; a stored line keeps
    // its number. Without a fid column every line counts as new.
    static void RenumberEntries(CGridModel *grid);
    // Writes serial into 流水号 of every line; false (after a message) without the column.
    static bool FillSerialColumn(CGridModel *grid, const QString &serial);

private:
    CResult apply(const QString &name, CGridModel *grid, const QList<CColumnDef> &columns, int row, int col,
                  QSet<int> &path);
    static int columnOfField(const QList<CColumnDef> &columns, const QString &field);
    static QString fieldOfColumn(const QList<CColumnDef> &columns, int col);

    CDatabase &m_db;
};
