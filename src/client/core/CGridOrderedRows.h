#pragma once

#include "CGridRowSource.h"

#include <memory>
#include <vector>

// A fill's batches as a grid's rows in an order of their own: row n of the grid is the row
// at[n].row of batch at[n].part, read when the grid asks.
class CGridOrderedRows : public CGridRowSource
{
public:
    struct At
    {
        int part = 0;
        int row = 0;
    };
    CGridOrderedRows(std::vector<std::shared_ptr<const CGridRowSource>> parts, std::vector<At> at);

    int rowCount() const override;
    QString text(int row, int col) const override;
    // Those of every batch: the order changes no width.
    QStringList figureCandidates(int col) const override;

private:
    std::vector<std::shared_ptr<const CGridRowSource>> m_parts;
    std::vector<At> m_at;
};
