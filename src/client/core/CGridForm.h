#pragma once

#include "CColumnDef.h"
#include "CGridFormulas.h"
#include "CResult.h"
#include "CVSFlexGrid.h"

#include <QList>
#include <QString>

class CDatabase;

// The grid of the document, master-data, picker and report forms: the grid widget with the line
// operations those forms need again and again. The owning form gives it the dictionary rows of
// its columns (m_pColumnSet, grid column = 顺序) and may keep its formulas beside it.
class CGridForm : public CVSFlexGrid
{
    Q_OBJECT
public:
    explicit CGridForm(QWidget *parent = nullptr);
    ~CGridForm() override;

    QList<CColumnDef> m_pColumnSet;              // the grid rows of the form's dictionary, in 顺序 order
    QList<CGridFormulas::Formula> m_pFormulaSet; // the form's SYSFMA rows, for the form's own use

    int FindColumn(const QString &caption) const;  // -1 for none
    int FindFirstEmptyRow(const QString &caption); // 0 when all lines are filled; -1 without the column
    void RenumberEntries();
    bool FillSerialColumn(const QString &serial);
    // Evaluates the formulas that the cell (row, col) triggers, on the book connection; an
    // evaluation error is shown and returned.
    CResult ApplyFormulas(const QString &name, int row, int col);
    CResult ApplyFormulas(CDatabase &db, const QString &name, int row, int col);
    // A totals row (back colour RGB(251,233,138)) over the columns of m_pColumnSet marked 合计.
    void AddColumnTotals();
};
