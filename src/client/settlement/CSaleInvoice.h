#pragma once

#include "CInvoiceBill.h"

// The sales invoice (销售发票, layout 476) over XSFP1/XSFP2: lines come by 参照 from audited,
// unmatched sales issues of the customer; the audit matches them and makes the receivable. Unlike
// the purchase form it offers 取消审核 only for an audited invoice, no export and no code-table
// picker.
class CSaleInvoice : public CInvoiceBill
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 476;

    explicit CSaleInvoice(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context);

    // The matching of one sales issue by the invoice, forwarded to the settlement inside the
    // audit's transaction.
    CResult MatchIssue(int serial, int issue);

protected:
    void updateOwnActions() override;
    bool offersLookupPicker(const QString &lookupCode) const override;
    QString materialGoneTitle() const override { return QStringLiteral("错误提示"); }
};
