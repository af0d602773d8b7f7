#include "CReportSaleBalenceMX.h"

CReportSaleBalenceMX::CReportSaleBalenceMX(const CFormContext &context, QWidget *parent)
    : CReportBuyBalenceMX(CBalanceReportService::Side::Customer, 556, context, parent)
{
}
