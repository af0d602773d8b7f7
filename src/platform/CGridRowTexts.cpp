#include "CGridRowTexts.h"

#include "CGridRowSource.h"

CGridRowTexts::CGridRowTexts(std::shared_ptr<const CGridRowSource> source, int row, int cols)
    : m_source(std::move(source))
    , m_row(row)
    , m_sourceCols(cols)
{
}

QString CGridRowTexts::at(int col) const
{
    if (m_source) {
        for (const auto &[written, text] : m_written) {
            if (written == col) {
                return text;
            }
        }
        return col >= 0 && col < m_sourceCols ? m_source->text(m_row, col) : QString();
    }
    return col >= 0 && col < m_cells.size() ? m_cells.at(col) : QString();
}

const CGridRowSource *CGridRowTexts::sourceOf(int col) const
{
    if (!m_source || col < 0 || col >= m_sourceCols) {
        return nullptr;
    }
    for (const auto &written : m_written) {
        if (written.first == col) {
            return nullptr;
        }
    }
    return m_source.get();
}

bool CGridRowTexts::set(int col, const QString &text)
{
    if (col < 0) {
        return false;
    }
    if (m_source) {
        if (at(col) == text) {
            return false;
        }
        for (auto &written : m_written) {
            if (written.first == col) {
                written.second = text;
                return true;
            }
        }
        if (m_written.size() < kMostWritten) {
            m_written.append({col, text});
            return true;
        }
        takeTexts();
    }
    if (col >= m_cells.size()) {
        if (text.isEmpty()) {
            return false;
        }
        m_cells.resize(col + 1);
    }
    if (m_cells.at(col) == text) {
        return false;
    }
    m_cells[col] = text;
    return true;
}

void CGridRowTexts::truncate(int cols)
{
    if (m_source) {
        m_sourceCols = qMin(m_sourceCols, qMax(cols, 0));
        m_written.removeIf([cols](const std::pair<int, QString> &written) { return written.first >= cols; });
    } else if (m_cells.size() > cols) {
        m_cells.resize(qMax(cols, 0));
    }
}

void CGridRowTexts::takeTexts()
{
    m_cells.clear();
    m_cells.reserve(m_sourceCols);
    for (int c = 0; c < m_sourceCols; ++c) {
        m_cells.append(m_source->text(m_row, c));
    }
    for (const auto &[col, text] : std::as_const(m_written)) {
        if (col >= m_cells.size()) {
            m_cells.resize(col + 1);
        }
        m_cells[col] = text;
    }
    m_written.clear();
    m_source.reset();
    m_sourceCols = 0;
}
