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

    // The audit: matches the invoice's issues.
    CResult MatchIssue(int serial);

protected:
    CResult settle(int serial) override;
    void updateOwnActions() override;
    bool offersLookupPicker(const QString &lookupCode) const override;
    QString materialGoneTitle() const override { return QStringLiteral("错误提示"); }
};
