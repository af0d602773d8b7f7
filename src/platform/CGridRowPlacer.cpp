#include "CGridRowPlacer.h"

#include "CGridModel.h"

#include <QtGlobal>

#include <utility>

CGridRowPlacer::CGridRowPlacer(CGridModel *grid, int mode, InsertAboveTotalsFn insertAboveTotals)
    : m_grid(grid)
    , m_mode(mode)
    , m_insertAboveTotals(std::move(insertAboveTotals))
{
    switch (mode) {
    case Replace:
        m_grid->removeTotalsRow();
        m_grid->setRows(m_grid->fixedRows());
        m_row = m_grid->rows();
        break;
    case Append:
        m_row = m_grid->totalsRow() >= 0 ? m_grid->totalsRow() : m_grid->rows();
        break;
    case InsertAfterCurrent:
        m_row = qMax(m_grid->row() + 1, m_grid->fixedRows());
        break;
    default:
        m_row = qMax(m_grid->row(), m_grid->fixedRows());
        break;
    }
    m_atEnd = mode == Replace || (mode == Append && m_grid->totalsRow() < 0);
}

int CGridRowPlacer::next()
{
    if (m_mode == InsertAfterCurrent) {
        m_grid->addItem(QString(), qMin(m_row, m_grid->rows()));
    } else if (m_mode == InsertAboveTotals && m_row == m_grid->totalsRow()) {
        if (m_insertAboveTotals) {
            m_row = m_insertAboveTotals(m_grid);
        } else {
            m_grid->addItem(QString(), m_row);
        }
    } else if (m_mode == Append && m_row == m_grid->totalsRow()) {
        m_grid->addItem(QString(), m_row); // the totals row stays last
    }
    if (m_row >= m_grid->rows()) {
        m_grid->addItem();
        m_row = m_grid->rows() - 1;
    }
    m_last = m_row;
    return m_row++;
}
