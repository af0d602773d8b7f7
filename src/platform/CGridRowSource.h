#pragma once

#include "CWidestFigure.h"

#include <QString>
#include <QStringList>

// Rows whose texts a grid reads when it is asked for them (a fill keeps a query's records as the
// server sent them), shared by the grid rows that show them; the rows never change.
class CGridRowSource
{
public:
    virtual ~CGridRowSource() = default;

    virtual int rowCount() const = 0;
    // The text of a cell; "" in a column the rows do not fill.
    virtual QString text(int row, int col) const = 0;
    // The texts of a column among which the one a figure format shows widest lies (CWidestFigure).
    // A source that holds its texts unmade answers without making every one.
    virtual QStringList figureCandidates(int col) const
    {
        CWidestFigure widest;
        for (int row = 0; row < rowCount(); ++row) {
            widest.offer(row, QStringView(text(row, col)));
        }
        QStringList candidates;
        for (int row : widest.ids()) {
            candidates << text(row, col);
        }
        return candidates;
    }
};
