#pragma once

#include "CResult.h"

#include <QString>
#include <QStringList>

class CDatabase;

// The settlement of the invoices against the stock documents they reference: the audit matches
// the receipts (采购发票, 委外发票) or issues (销售发票), splits what stays uninvoiced into a
// remainder ("C"), carries the invoice prices into stock (or into an "T" adjustment receipt of
// type A6 for a closed period), totals the invoice and makes its payable (receivable) under the
// invoice's serial; the unaudit reverses it. Each audit and unaudit is one transaction on the book
// connection: the invoice header is claimed first (so two audits of one invoice cannot both run),
// the referenced stock headers are locked in serial order, the checks run inside and every value
// is bound. A refusal or failure leaves the book as it was. The invoice forms call it, and so do
// the tests.
class CInvoiceSettlement
{
public:
    enum class Kind { Purchase, Outsourcing, Sales };

    // formName: 采购发票, 委外发票 or 销售发票 (the IOBDZD row of the form); userName: the auditor.
    CInvoiceSettlement(CDatabase &db, const QString &formName, const QString &userName);

    Kind kind() const { return m_kind; }
    bool isKnown() const { return m_known; } // false for another form name

    // 审核 of the stored invoice with this serial. Refusals carry the invoice form's messages
    // ("该单已审核,操作被取消!", "分录不能为空!", "该发票参照的数据已失效,请重做发票!" ...); a
    // refusal of the business date names the field "YWRQ".
    CResult audit(int serial);

    // The refusal of 取消审核 that comes before the user is asked to confirm: the invoice's date
    // outside the open period (field "YWRQ").
    CResult checkUnauditPeriod(int serial);
    // 取消审核 after the confirmation: every check again inside the transaction (type, invoice
    // gone, not audited, a remainder matched elsewhere, the payable written off), then the reversal.
    CResult unaudit(int serial);

private:
    CDatabase &m_db;
    QString m_formName;
    QString m_userName;
    Kind m_kind = Kind::Purchase;
    bool m_known = false;
};
