#pragma once

#include "CGridRowSource.h"
#include "CRecordset.h"

#include <QVector>

// One batch of a fill's records as a grid's rows: each column reads the field placed in it, as the
// server sent it, when the grid asks. A field placed by its caption shows a blank as " ", as the
// cell texts of the old grids did.
class CGridFillRows : public CGridRowSource
{
public:
    // fieldOf: the field of each column (-1 for none); spaced: per field, a blank shows as " "
    CGridFillRows(const CRecordset &batch, const QVector<int> &fieldOf, const QVector<bool> &spaced);

    int rowCount() const override;
    QString text(int row, int col) const override;
    // Told from the lengths and points of the server's texts; only the few candidates are made.
    QStringList figureCandidates(int col) const override;

private:
    CRecordset m_batch;
    QVector<int> m_fieldOf;
    QVector<bool> m_spaced;
};
