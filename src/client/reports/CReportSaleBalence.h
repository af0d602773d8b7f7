#pragma once

#include "CReportBuyBalence.h"

// 客户往来余额汇总表: the customers' side of the balance summary, receivables positive. Its
// drill-down opens the customer ledger even for a line without a name, whose refresh then says so.
class CReportSaleBalence : public CReportBuyBalence
{
    Q_OBJECT
public:
    explicit CReportSaleBalence(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context) { return make<CReportSaleBalence>(context); }
};
