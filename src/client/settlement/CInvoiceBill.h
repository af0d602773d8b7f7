#pragma once

#include "CBill.h"
#include "CInvoiceSettlement.h"

#include <memory>

// What the three invoice forms share: the document form over CGFP1/CGFP2 or XSFP1/XSFP2 whose
// 审核 and 取消审核 settle the invoice against the receipts or issues its lines reference
// (CInvoiceSettlement) instead of CBillService's audit. 复制 is disabled, 冲销 is not offered, and
// 查找单据 opens the type's query list in the main window.
class CInvoiceBill : public CBill
{
    Q_OBJECT
public:
    CInvoiceSettlement::Kind kind() const { return m_settlement ? m_settlement->kind() : CInvoiceSettlement::Kind::Purchase; }

    void OnAuditBill() override;
    void OnUnauditBill() override;
    void OnCopyBill() override { }
    void OnFindBill() override;

    // The settlement checks and matches inside its one transaction: a check is the audit tried
    // and rolled back, so it answers with the first refusal the audit would meet (references,
    // then quantities, then the rest), and writes nothing.
    CResult CheckReferences(int serial);
    CResult CheckQuantities(int serial);
    // The refusal of 取消审核 that comes before the question: the invoice's date outside the open period.
    CResult CheckUnaudit(int serial);

protected:
    CInvoiceBill(const CFormContext &context, QWidget *parent);
    // Sets the form up when its name is one of formNames (else it stays not set up). Called by the
    // derived form's constructor, so that the set-up asks the derived form's hooks.
    void setUpFor(const QStringList &formNames);

    // The audit of the stored invoice: the derived form's matching.
    virtual CResult settle(int serial) = 0;
    CInvoiceSettlement &settlement() const { return *m_settlement; }

    bool offersReversal() const override { return false; }
    void updateOwnActions() override;

private:
    CResult tryAudit(int serial);

    std::unique_ptr<CInvoiceSettlement> m_settlement;
};
