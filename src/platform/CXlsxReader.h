#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace orcus::spreadsheet::iface {
class import_factory;
}

// Reads worksheets of an .xlsx package (the first one unless told which) into a liborcus import factory, as liborcus' own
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

    // Asked for every worksheet in the workbook's order (index counts worksheets only): whether to
    // read its cells.
    using Wanted = std::function<bool(int index, const QString &name)>;

    // Hands the factory the shared strings, the styles' number formats, the date origin and the
    // cells of the worksheets wanted (appended in order as sheets 0, 1, ...); without a choice the
    // first worksheet alone. A worksheet passed by is not even unpacked. Throws std::exception for
    // a file that is no zip archive.
    static std::optional<Fault> read(const QByteArray &content, orcus::spreadsheet::iface::import_factory &factory,
                                     const Wanted &wanted = {});

    // "A", "Z", "AA" for columns 0, 25, 26.
    static QString columnName(int col);
};
