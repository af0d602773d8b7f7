#pragma once

#include <QString>

// Rows whose texts a grid reads when it is asked for them (a fill keeps a query's records as the
// server sent them), shared by the grid rows that show them; the rows never change.
class CGridRowSource
{
public:
    virtual ~CGridRowSource() = default;

    virtual int rowCount() const = 0;
    // The text of a cell; "" in a column the rows do not fill.
    virtual QString text(int row, int col) const = 0;
};
