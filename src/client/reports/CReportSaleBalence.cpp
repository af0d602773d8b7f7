#include "CReportSaleBalence.h"

CReportSaleBalence::CReportSaleBalence(const CFormContext &context, QWidget *parent)
    : CReportBuyBalence(CBalanceReportService::Side::Customer, 697, context, parent)
{
}
