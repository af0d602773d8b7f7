#pragma once

#include <functional>

class CGridModel;

// Where the records of a fill go, by the five row modes of the grid fills: the first row of a
// fill and, record by record, the row to write (made when it does not exist yet). The server's and
// the client's fills place rows alike; what they write into a row is their own.
class CGridRowPlacer
{
public:
    enum Mode {
        Replace = 0,            // from the first data row; the old data rows (and the totals row) go
        Append = 1,             // after the last line (the totals row stays last)
        Overwrite = 2,          // over the rows from the current row on
        InsertAboveTotals = 3,  // from the current row; a line is inserted above the totals row when it is reached
        InsertAfterCurrent = 4, // each record into a new row inserted after the current row
    };
    // Inserts a line above the totals row and returns its index (the client numbers its lines).
    using InsertAboveTotalsFn = std::function<int(CGridModel *)>;

    // Prepares the grid for mode (Replace drops the data rows); an unknown mode overwrites.
    CGridRowPlacer(CGridModel *grid, int mode, InsertAboveTotalsFn insertAboveTotals = {});

    // Every record goes into a new row at the end: the caller may append rows in bulk.
    bool appendsAtEnd() const { return m_atEnd; }
    // The row for the next record.
    int next();
    int lastRow() const { return m_last; } // -1 before the first record

private:
    CGridModel *m_grid;
    int m_mode;
    InsertAboveTotalsFn m_insertAboveTotals;
    int m_row = 0;
    int m_last = -1;
    bool m_atEnd = false;
};
