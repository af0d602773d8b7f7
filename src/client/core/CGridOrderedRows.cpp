#include "CGridOrderedRows.h"

CGridOrderedRows::CGridOrderedRows(std::vector<std::shared_ptr<const CGridRowSource>> parts, std::vector<At> at)
    : m_parts(std::move(parts))
    , m_at(std::move(at))
{
}

int CGridOrderedRows::rowCount() const
{
    return int(m_at.size());
}

QString CGridOrderedRows::text(int row, int col) const
{
    if (row < 0 || row >= int(m_at.size())) {
        return QString();
    }
    const At &at = m_at[size_t(row)];
    return m_parts[size_t(at.part)]->text(at.row, col);
}

QStringList CGridOrderedRows::figureCandidates(int col) const
{
    QStringList candidates;
    for (const auto &part : m_parts) {
        candidates += part->figureCandidates(col);
    }
    return candidates;
}
