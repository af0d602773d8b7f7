#include "CSheetCells.h"

#include "COrcusSharedStrings.h"
#include "COrcusStyles.h"
#include "CSpreadsheetReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

bool before(int rowA, int colA, int rowB, int colB)
{
    return rowA < rowB || (rowA == rowB && colA < colB);
}

std::uint32_t formatIndex(std::size_t xf)
{
    return std::uint32_t(std::min<std::size_t>(xf, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

CSheetCells::CSheetCells() = default;
CSheetCells::~CSheetCells() = default;

CSheetCells::Cell &CSheetCells::cell(int row, int col)
{
    if (m_count > 0) {
        Cell &last = at(m_count - 1);
        if (last.row == row && last.col == col) {
            return last;
        }
        if (!before(last.row, last.col, row, col)) {
            m_inOrder = false;
        }
    }
    if ((m_count >> kBlockBits) == m_blocks.size()) {
        m_blocks.emplace_back(new Cell[kBlockSize]); // left unset: each is written before it is read
    }
    Cell &added = at(m_count++);
    added = Cell{row, col, 0, Kind::None, false, 0};
    return added;
}

CSheetCells::Cell &CSheetCells::valueCell(int row, int col, Kind kind)
{
    Cell &c = cell(row, col);
    c.kind = kind;
    return c;
}

void CSheetCells::putText(int row, int col, std::string_view utf8)
{
    m_text.append(utf8);
    m_textEnds.push_back(m_text.size());
    valueCell(row, col, Kind::Text).value = m_textEnds.size() - 1;
}

void CSheetCells::putShared(int row, int col, std::size_t index)
{
    valueCell(row, col, Kind::Shared).value = index;
}

void CSheetCells::putNumber(int row, int col, double value)
{
    valueCell(row, col, Kind::Number).value = std::bit_cast<std::uint64_t>(value);
}

void CSheetCells::putBool(int row, int col, bool value)
{
    valueCell(row, col, Kind::Bool).value = value ? 1 : 0;
}

void CSheetCells::setFormat(int row, int col, std::size_t xf)
{
    Cell &c = cell(row, col);
    c.xf = formatIndex(xf);
    c.hasXf = true;
}

std::size_t CSheetCells::firstAtOrAfter(int row, int col) const
{
    std::size_t low = 0;
    std::size_t high = m_count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        const Cell &c = at(mid);
        if (before(c.row, c.col, row, col)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

void CSheetCells::setFormat(int rowStart, int colStart, int rowEnd, int colEnd, std::size_t xf)
{
    putInOrder();
    for (std::size_t i = firstAtOrAfter(rowStart, std::numeric_limits<int>::min()); i < m_count && at(i).row <= rowEnd;
         ++i) {
        Cell &c = at(i);
        if (c.col >= colStart && c.col <= colEnd) {
            c.xf = formatIndex(xf);
            c.hasXf = true;
        }
    }
}

void CSheetCells::fillDown(int row, int col, int count)
{
    putInOrder();
    const std::size_t i = firstAtOrAfter(row, col);
    if (i == m_count || at(i).row != row || at(i).col != col) {
        return;
    }
    const Cell source = at(i);
    for (int r = 1; r <= count; ++r) {
        Cell &copy = cell(row + r, col);
        copy = source;
        copy.row = row + r;
    }
}

void CSheetCells::putInOrder()
{
    if (m_inOrder) {
        return;
    }
    std::vector<Cell> all(m_count);
    for (std::size_t i = 0; i < m_count; ++i) {
        all[i] = at(i);
    }
    std::stable_sort(all.begin(), all.end(), [](const Cell &a, const Cell &b) { return before(a.row, a.col, b.row, b.col); });
    // one record per address: the last value written, the last format given
    std::size_t kept = 0;
    for (const Cell &c : all) {
        if (kept > 0 && at(kept - 1).row == c.row && at(kept - 1).col == c.col) {
            Cell &into = at(kept - 1);
            if (c.kind != Kind::None) {
                into.kind = c.kind;
                into.value = c.value;
            }
            if (c.hasXf) {
                into.xf = c.xf;
                into.hasXf = true;
            }
        } else {
            at(kept++) = c;
        }
    }
    m_count = kept;
    m_inOrder = true;
}

void CSheetCells::finish(std::shared_ptr<const COrcusSharedStrings> strings, const COrcusStyles &styles,
                         const Origin &origin)
{
    putInOrder();
    m_strings = std::move(strings);
    m_origin = origin;
    // which cell formats show dates, settled once per format rather than per cell
    std::vector<signed char> dates;
    for (std::size_t i = 0; i < m_count; ++i) {
        const Cell &c = at(i);
        if (c.kind != Kind::Number || !c.hasXf) {
            continue;
        }
        if (c.xf >= dates.size()) {
            dates.resize(std::size_t(c.xf) + 1, -1);
        }
        if (dates[c.xf] < 0) {
            const std::optional<std::size_t> format = styles.numberFormatOf(c.xf);
            dates[c.xf] = format && CSpreadsheetReader::isDateFormat(*format, styles.formatCode(*format)) ? 1 : 0;
        }
    }
    m_dateFormats.assign(dates.size(), false);
    for (std::size_t xf = 0; xf < dates.size(); ++xf) {
        m_dateFormats[xf] = dates[xf] == 1;
    }

    // the rows up to the last that shows something, as wide as the widest
    m_rowCount = 0;
    m_columnCount = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        const Cell &c = at(i);
        bool shows = false;
        switch (c.kind) {
        case Kind::None:
            break;
        case Kind::Text:
            shows = m_textEnds[c.value] > (c.value == 0 ? 0 : m_textEnds[c.value - 1]);
            break;
        case Kind::Shared:
            shows = m_strings && m_strings->size(c.value) > 0;
            break;
        case Kind::Bool:
            shows = true;
            break;
        case Kind::Number:
            // a number always shows but for no number at all; a date outside the calendar does not
            shows = std::isfinite(std::bit_cast<double>(c.value)) && (!isDate(c) || !text(c).isEmpty());
            break;
        }
        if (shows) {
            m_rowCount = std::max(m_rowCount, c.row + 1);
            m_columnCount = std::max(m_columnCount, c.col + 1);
        }
    }
    m_rowStarts.assign(std::size_t(m_rowCount) + 1, firstAtOrAfter(m_rowCount, std::numeric_limits<int>::min()));
    for (std::size_t i = m_count; i-- > 0;) {
        const int r = at(i).row;
        if (r < m_rowCount) {
            m_rowStarts[std::size_t(r)] = i;
        }
    }
    // a row without cells starts where the next one does
    for (int r = m_rowCount; r-- > 0;) {
        m_rowStarts[std::size_t(r)] = std::min(m_rowStarts[std::size_t(r)], m_rowStarts[std::size_t(r) + 1]);
    }
}

bool CSheetCells::isDate(const Cell &c) const
{
    return c.hasXf && c.xf < m_dateFormats.size() && m_dateFormats[c.xf];
}

QString CSheetCells::text(const Cell &c) const
{
    switch (c.kind) {
    case Kind::None:
        return QString();
    case Kind::Text: {
        const std::size_t start = c.value == 0 ? 0 : m_textEnds[c.value - 1];
        return QString::fromUtf8(m_text.data() + start, qsizetype(m_textEnds[c.value] - start));
    }
    case Kind::Shared:
        return m_strings ? m_strings->text(c.value) : QString();
    case Kind::Bool:
        return c.value != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Number: {
        const double number = std::bit_cast<double>(c.value);
        if (isDate(c)) {
            return CSpreadsheetReader::dateText(number, m_origin.year, m_origin.month, m_origin.day);
        }
        return CSpreadsheetReader::numberText(number);
    }
    }
    return QString();
}

QStringList CSheetCells::row(int r) const
{
    QStringList out;
    if (r < 0 || r >= m_rowCount) {
        return out;
    }
    out.resize(m_columnCount);
    for (std::size_t i = m_rowStarts[std::size_t(r)]; i < m_rowStarts[std::size_t(r) + 1]; ++i) {
        const Cell &c = at(i);
        if (c.row == r && c.col < m_columnCount) {
            out[c.col] = text(c);
        }
    }
    return out;
}

QString CSheetCells::cell(int r, int c) const
{
    if (r < 0 || r >= m_rowCount || c < 0 || c >= m_columnCount) {
        return QString();
    }
    const std::size_t i = firstAtOrAfter(r, c);
    return i < m_count && at(i).row == r && at(i).col == c ? text(at(i)) : QString();
}

QList<QStringList> CSheetCells::rows() const
{
    QList<QStringList> out;
    out.reserve(m_rowCount);
    for (int r = 0; r < m_rowCount; ++r) {
        out.append(row(r));
    }
    return out;
}
