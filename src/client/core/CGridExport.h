#pragma once

#include "CResult.h"
#include "CXlsxWriter.h"

#include <QList>
#include <QString>

class CGridModel;

// A grid as one sheet of an .xlsx file: grid row r at sheet row r+1 and the grid's shown columns
// side by side from sheet column 1, caption rows and the totals row included; a two-row caption
// area merged as the grid shows it; hidden columns left out, hidden rows hidden; a cell of blanks
// written empty; column widths from the grid's twips. Numbers of numeric columns go in as
// numbers whose format shows them as the grid does, everything else as the grid's text.
class CGridExport
{
public:
    static CResult ExportGridToExcel(const CGridModel *grid, const QString &path);

    // The caption merges: with two fixed rows or more, a column whose rows 0 and 1 read the same is
    // merged down, and neighbours whose row-0 texts are equal across (the writer joins the pairs
    // of a wider group).
    static QList<CXlsxWriter::Range> captionMerges(const CGridModel &grid);
    // A column whose data cells are written as numbers: numeric entry or a "#" display format.
    static bool isNumberColumn(const CGridModel &grid, int col);
    // The number a cell's text holds; false for text that is no plain number ("", "12kg", "1-2").
    static bool numberOf(const QString &text, double *value);
    // Excel's format code that shows a number as display shows it: the same decimals, grouping
    // and a trailing "%" (the grid's percent numbers are not scaled).
    static QString numberFormatFor(const QString &display);
    // The same for a plain number text under a column format, without formatting the text.
    static QString numberFormatOf(const QString &text, const QString &format);
};
