#include "CBaseGoodModSheet.h"

CBaseGoodModSheet::CBaseGoodModSheet(CGridForm *grid, QWidget *parent)
    : QDialog(parent)
    , m_pGrid(grid)
{
    setWindowTitle(QStringLiteral("物料信息-编辑"));
}
