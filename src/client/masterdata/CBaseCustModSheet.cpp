#include "CBaseCustModSheet.h"

CBaseCustModSheet::CBaseCustModSheet(CGridForm *grid, QWidget *parent)
    : QDialog(parent)
    , m_pGrid(grid)
{
    setWindowTitle(QStringLiteral("客户资料-编辑"));
}
