#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orcus::spreadsheet::iface {
class import_factory;
}

// Reads the first worksheet of an .xlsx package into a liborcus import factory, as liborcus' own
// loader would, but for every writer's layout: parts found through their relationships (absolute
// or relative targets, any part name), shared and inline strings, numbers with or without a style,
// booleans, dates as serials or ISO texts, formulas by their stored result; column widths, hidden
// rows and columns and merged ranges to a sheet that takes them. A cell that holds something it
// cannot read is a fault, never an empty cell.
class CXlsxReader
{
public:
    struct Fault
    {
        QString sheet;
        int row = -1; // 0-based; -1 when the package itself is damaged
        int col = -1;
        QString what; // what is wrong with the cell
    };

    // Hands the factory the shared strings, the styles' number formats, the date origin and the
    // cells of the first worksheet (appended as sheet 0). Throws std::exception for a file that is
    // no zip archive.
    static std::optional<Fault> read(const QByteArray &content, orcus::spreadsheet::iface::import_factory &factory);

    // "A", "Z", "AA" for columns 0, 25, 26.
    static QString columnName(int col);
};
