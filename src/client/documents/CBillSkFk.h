#pragma once

#include "CBill.h"

// The form of the four money documents (付款单, 应付款单, 收款单, 应收款单): the document form with
// lines keyed by an account or an item and an amount, no source or red flag in the header, no
// reference commands, and an audit that only sets the amounts (CBillService knows the rules).
class CBillSkFk : public CBill
{
    Q_OBJECT
public:
    explicit CBillSkFk(const CFormContext &context, QWidget *parent = nullptr);

    // The creator the main window registers, as CBill::create.
    static CMyFormView *create(const CFormContext &context);

    void OnAuditBill() override;
    void OnUnauditBill() override;
    void OnCopyBill() override;
    // 冲销: only a form whose header has a red flag reverses (none of the four money forms has one): the ticked
    // lines of an audited blue document of the type, picked by CQuoteBill, go into this red one.
    void OnRedReference() override;

protected:
    QStringList requiredHeaderFields() const override;
    bool offersReferences() const override { return false; }
    void onGridAfterEdit(int row, int col) override;
};
