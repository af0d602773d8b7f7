#pragma once

#include "CReportBuyBalenceMX.h"

// 客户往来余额明细账: the customer's ledger, receivables raising the balance.
class CReportSaleBalenceMX : public CReportBuyBalenceMX
{
    Q_OBJECT
public:
    explicit CReportSaleBalenceMX(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context) { return make<CReportSaleBalenceMX>(context); }
};
