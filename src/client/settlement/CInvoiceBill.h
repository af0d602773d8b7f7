#pragma once

#include "CBill.h"
#include "CInvoiceSettlement.h"

#include <functional>
#include <memory>

// What the three invoice forms share: the document form over CGFP1/CGFP2 or XSFP1/XSFP2 whose
// 审核 and 取消审核 settle the invoice against the receipts or issues its lines reference
// (CInvoiceSettlement) instead of CBillService's audit. 复制 is disabled, 冲销 is not offered, and
// 查找单据 opens the type's query list in the main window.
class CInvoiceBill : public CBill
{
    Q_OBJECT
public:
    CInvoiceSettlement::Kind kind() const
    {
        return m_settlement ? m_settlement->kind() : CInvoiceSettlement::Kind::Purchase;
    }

    void OnAuditBill() override;
    void OnUnauditBill() override;
    void OnCopyBill() override { }
    void OnFindBill() override;

    // The settlement's checks of the stored invoice, asked on their own: each runs in a transaction
    // that is rolled back, and answers as inside the audit (references, quantities) or the unaudit
    // (remainders, write-off).
    CResult CheckReferences(int serial);
    CResult CheckQuantities(int serial);
    CResult CheckUnaudit(int serial);

protected:
    CInvoiceBill(const CFormContext &context, QWidget *parent);
    // Sets the form up when its name is one of formNames (else it stays not set up). Called by the
    // derived form's constructor, so that the set-up asks the derived form's hooks.
    void setUpFor(const QStringList &formNames);

    CInvoiceSettlement &settlement() const { return *m_settlement; }
    // A matching step forwarded to the settlement: only inside the transaction of an audit, which
    // has claimed the invoice and locked its documents.
    CResult matchStep(const std::function<CResult()> &step);

    bool offersReversal() const override { return false; }
    void updateOwnActions() override;

private:
    CResult trial(const std::function<CResult()> &check);

    std::unique_ptr<CInvoiceSettlement> m_settlement;
};
