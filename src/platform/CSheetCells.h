#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class COrcusSharedStrings;
class COrcusStyles;

// The cells of one worksheet, kept flat: one small record per cell in a few large blocks and every
// text in one byte buffer, so that a sheet of a million cells costs a handful of allocations instead
// of millions, and no text a user sees is made before it is asked for.
// A reader puts the cells in as they arrive: a cell written again (a value, then its format) changes
// its record, and cells arriving out of order are put in order by finish(), the last value written
// to an address winning. After finish() the sheet reads as rows of texts: numbers as plain decimals,
// numbers in a date format as yyyy.mm.dd; trailing empty rows are dropped and every row is as wide as
// the widest.
class CSheetCells
{
public:
    // The workbook's day zero, for date cells.
    struct Origin
    {
        int year = 1899;
        int month = 12;
        int day = 30;
    };

    CSheetCells();
    ~CSheetCells();
    CSheetCells(const CSheetCells &) = delete;
    CSheetCells &operator=(const CSheetCells &) = delete;

    void putText(int row, int col, std::string_view utf8);
    void putShared(int row, int col, std::size_t index);
    void putNumber(int row, int col, double value);
    void putBool(int row, int col, bool value);
    void setFormat(int row, int col, std::size_t xf);
    // Only cells already known take a format given to a range: a whole column would be a million.
    void setFormat(int rowStart, int colStart, int rowEnd, int colEnd, std::size_t xf);
    // The cell's value and format repeated in the count rows below it.
    void fillDown(int row, int col, int count);

    // Ends the reading: the shared strings the cells refer to, which cell formats show dates, and
    // the date origin.
    void finish(std::shared_ptr<const COrcusSharedStrings> strings, const COrcusStyles &styles, const Origin &origin);

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    // Row r (0-based) padded to columnCount(); empty past the end.
    QStringList row(int r) const;
    // Empty outside the sheet.
    QString cell(int r, int c) const;
    QList<QStringList> rows() const;

private:
    enum class Kind : std::uint8_t {
        None, // a format without a value
        Text,
        Shared,
        Number,
        Bool
    };
    // Plain bytes, so that blocks of them are made and moved as memory.
    struct Cell
    {
        int row;
        int col;
        std::uint32_t xf;
        Kind kind;
        bool hasXf;
        // Text: its index among the sheet's texts; Shared: its index in the table; Number and
        // Bool: the bits of the double
        std::uint64_t value;
    };
    static_assert(std::is_trivial_v<Cell>);
    static constexpr int kBlockBits = 16;
    static constexpr std::size_t kBlockSize = std::size_t(1) << kBlockBits;

    Cell &at(std::size_t i) { return m_blocks[i >> kBlockBits][i & (kBlockSize - 1)]; }
    const Cell &at(std::size_t i) const { return m_blocks[i >> kBlockBits][i & (kBlockSize - 1)]; }
    // The record of that address: the last one when it is the last written, else a new one.
    Cell &cell(int row, int col);
    Cell &valueCell(int row, int col, Kind kind);
    void putInOrder();
    // The first cell at or after the address, in order.
    std::size_t firstAtOrAfter(int row, int col) const;
    bool isDate(const Cell &c) const;
    QString text(const Cell &c) const;

    std::vector<std::unique_ptr<Cell[]>> m_blocks;
    std::size_t m_count = 0;
    std::string m_text;                   // the Text cells' bytes, one after another
    std::vector<std::size_t> m_textEnds;  // where each ends in m_text
    bool m_inOrder = true;

    std::shared_ptr<const COrcusSharedStrings> m_strings;
    std::vector<bool> m_dateFormats; // by cell format: shows a date
    Origin m_origin;
    std::vector<std::size_t> m_rowStarts; // after finish(): the first cell of each row, and the end
    int m_rowCount = 0;
    int m_columnCount = 0;
};
