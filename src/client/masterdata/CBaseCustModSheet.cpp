#include "CBaseCustModSheet.h"

#include "CBaseCustP1.h"
#include "CPartnerService.h"

CBaseCustModSheet::CBaseCustModSheet(CGridForm *grid, QWidget *parent)
    : CMasterItemSheet(grid, QStringLiteral("客户资料-编辑"), parent)
{
    addPage(new CBaseCustP1, CBaseCustP1::TemplateId);
}

std::unique_ptr<CMasterItemService> CBaseCustModSheet::makeService(CDatabase &db) const
{
    return std::make_unique<CPartnerService>(db, bookDecimals());
}
