#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class CGridRowSource;

// The texts of one grid row: a list of its own, or a row of a source read on demand. A few cells
// written on such a row are kept beside the source (a report numbers its lines); more, and the
// row takes its texts into a list. A long fill's rows then cost no string per cell.
class CGridRowTexts
{
public:
    CGridRowTexts() = default;
    explicit CGridRowTexts(QList<QString> cells)
        : m_cells(std::move(cells))
    {
    }
    // row of source, its columns before cols
    CGridRowTexts(std::shared_ptr<const CGridRowSource> source, int row, int cols);

    QString at(int col) const; // "" beyond the texts
    // The source the cell is read from; null where the row holds the cell's text itself.
    const CGridRowSource *sourceOf(int col) const;
    // false when the cell held that text already
    bool set(int col, const QString &text);
    void truncate(int cols); // the cells from cols on are dropped

private:
    void takeTexts();

    static constexpr int kMostWritten = 4; // cells written beside a source

    QList<QString> m_cells; // may be shorter than the column count: missing cells are ""
    std::shared_ptr<const CGridRowSource> m_source;
    QList<std::pair<int, QString>> m_written; // beside the source: cells written since
    int m_row = 0;
    int m_sourceCols = 0; // the source's columns the row shows
};
