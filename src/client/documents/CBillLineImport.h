#pragma once

#include "CColumnDef.h"
#include "CResultOf.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CDatabase;
class CGridModel;

// Turns the rows of a spreadsheet into document lines: row 1 holds captions, each later row is a
// line. Columns are matched to the grid's by caption; the material code is required, numeric
// columns take decimals only and every code must be a material of the book. The totals row of an
// exported grid (合计 in the first cell, no material) is no line. A sheet with any fault
// gives one message naming its rows and no line at all, so the grid never takes half a file.
class CBillLineImport
{
public:
    struct Line
    {
        int sheetRow = 0;                 // as the user sees it, from 1
        QList<QPair<int, QString>> cells; // grid column (the dictionary's 顺序) and its text
        bool operator==(const Line &) const = default;
    };

    static const QString kKeyCaption; // 物料编号

    // columns: the form's grid rows of the dictionary (表头=0). A text with a NUL character is a
    // fault; so is one longer than its column of lineTable, when given. Database errors fail the
    // result.
    static CResultOf<QList<Line>> prepare(CDatabase &db, const QList<QStringList> &sheet,
                                          const QList<CColumnDef> &columns, const QString &lineTable = {});

    // Empties the grid row an imported line lands on: every cell but the row number and the
    // line's own keys (FID, 分录号, 流水号), so that a stored line is saved as the line it becomes.
    static void clearLine(CGridModel &grid, int row);
};
