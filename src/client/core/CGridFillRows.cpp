#include "CGridFillRows.h"

CGridFillRows::CGridFillRows(const CRecordset &batch, const QVector<int> &fieldOf, const QVector<bool> &spaced)
    : m_batch(batch)
    , m_fieldOf(fieldOf)
    , m_spaced(spaced)
{
}

int CGridFillRows::rowCount() const
{
    return qMax(m_batch.size(), 0);
}

QString CGridFillRows::text(int row, int col) const
{
    const int field = col >= 0 && col < m_fieldOf.size() ? m_fieldOf.at(col) : -1;
    if (field < 0) {
        return QString();
    }
    const QString t = m_batch.textAt(row, field);
    if (t.isEmpty() && m_spaced.at(field)) {
        return QStringLiteral(" ");
    }
    return t;
}

QStringList CGridFillRows::figureCandidates(int col) const
{
    const int field = col >= 0 && col < m_fieldOf.size() ? m_fieldOf.at(col) : -1;
    if (field < 0) {
        return {};
    }
    CWidestFigure widest;
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        widest.offer(row, m_batch.serverTextAt(row, field));
    }
    QStringList candidates;
    for (int row : widest.ids()) {
        candidates << text(row, col);
    }
    return candidates;
}
