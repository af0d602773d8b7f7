#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <optional>

// The stored results of the formula cells of an .xls workbook (BIFF5 or BIFF8), which freexl passes
// by: each result as the text a spreadsheet shows (numbers plain, dates yyyy.mm.dd by the cell's
// format, TRUE/FALSE, error codes such as #DIV/0!), by worksheet in the workbook's order, row and
// column (from 0). A result that cannot be read is kept as the reason why.
class CXlsFormulas
{
public:
    struct Result
    {
        QString text;
        QString fault; // not empty: the result could not be read
    };
    using Cells = QMap<QPair<int, int>, Result>; // by row, then column

    // One entry per sheet of the workbook; nullopt when the file is no workbook we can walk.
    static std::optional<QList<Cells>> read(const QByteArray &file);
};
