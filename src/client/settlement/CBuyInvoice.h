#pragma once

#include "CInvoiceBill.h"

// The purchase invoice (采购发票, layout 386) and the outsourcing invoice (委外发票, layout 715):
// one form over CGFP1/CGFP2 whose type is the form name of its context. Lines come by 参照 from
// audited, unmatched purchase receipts or outsourcing returns of the supplier; the audit matches
// them and makes the payable.
class CBuyInvoice : public CInvoiceBill
{
    Q_OBJECT
public:
    explicit CBuyInvoice(const CFormContext &context, QWidget *parent = nullptr);

    // The creator the main window registers: nullptr when the form cannot be set up.
    static CMyFormView *create(const CFormContext &context);

    // The matching of one purchase receipt (outsourcing return) by the invoice, forwarded to the
    // settlement inside the audit's transaction; each refuses the other type.
    CResult MatchReceipt(int serial, int receipt);
    CResult MatchOutsourcedReceipt(int serial, int receipt);

protected:
    void updateOwnActions() override;
};
