#pragma once

#include "CXlsxWriter.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

// One sheet of an .xlsx file (the first unless named) as the tests check it, read the way the program reads one
// (CXlsxReader): each cell's value (text or number) and number format code, merged ranges, hidden
// rows and columns and column widths.
class CXlsxReadBack
{
public:
    struct Cell
    {
        bool isNumber = false;
        QString text;         // a text cell's text
        double number = 0;    // a number cell's value
        QString numberFormat; // the code of the cell's number format ("General" when it has none)
    };
    using Range = CXlsxWriter::Range; // a merged area, as the writer takes it

    // What was read; filled by read().
    struct Content
    {
        QString sheetName;
        QHash<qint64, Cell> cells; // by key()
        int lastRow = -1;
        QList<Range> merges;
        QSet<int> hiddenCols;
        QSet<int> hiddenRows;
        QMap<int, double> colWidths;
    };
    static qint64 key(int row, int col) { return (qint64(row) << 20) | col; }

    // False with *error when the file cannot be read as .xlsx or holds no sheet of that name.
    bool read(const QString &path, QString *error = nullptr, const QString &sheet = {});

    QString sheetName() const { return m_c.sheetName; }
    bool hasCell(int row, int col) const { return m_c.cells.contains(key(row, col)); } // 0-based
    Cell cell(int row, int col) const { return m_c.cells.value(key(row, col)); }
    QString text(int row, int col) const { return m_c.cells.value(key(row, col)).text; }
    int cellCount() const { return int(m_c.cells.size()); }
    int lastRow() const { return m_c.lastRow; } // -1 for an empty sheet
    QList<Range> merges() const { return m_c.merges; }
    bool colHidden(int col) const { return m_c.hiddenCols.contains(col); }
    bool rowHidden(int row) const { return m_c.hiddenRows.contains(row); }
    double colWidth(int col) const { return m_c.colWidths.value(col, -1); } // in characters; -1 when not set

private:
    Content m_c;
};
