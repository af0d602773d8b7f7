#pragma once

#include "CResult.h"
#include "CRowCopy.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CDatabase;

// The settlement of the invoices against the stock documents they reference: the audit matches
// the receipts (采购发票, 委外发票) or issues (销售发票), splits what stays uninvoiced into a
// remainder ("C"), carries the invoice prices into stock (or into an "T" adjustment receipt of
// type A6 for a closed period), totals the invoice and makes its payable (receivable) under the
// invoice's serial; the unaudit reverses it. Each audit and unaudit is one transaction on the book
// connection: the invoice header is claimed first (so two audits of one invoice cannot both run),
// the referenced stock headers are locked in serial order, then the stock balance rows it will
// write in key order (CStockBalanceLock), the checks run inside and every value is bound; a
// transaction the server breaks off to end a deadlock runs once more. A refusal or failure leaves
// the book as it was. The invoice forms call it, and so do the tests.
class CInvoiceSettlement
{
public:
    enum class Kind {
        Purchase,
        Outsourcing,
        Sales
    };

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

    // The named steps of the audit and unaudit, for the forms and the tests. They run inside the
    // caller's transaction, after the invoice is claimed and its stock documents are locked; a
    // database error throws CDbError and leaves the rollback to the caller.
    // Every line references a line of an audited, unmatched stock document of the source type and
    // the invoice's partner, with the same material, feature and batch.
    CResult CheckReferences(int serial);
    // Per referenced stock line, this invoice's lines summed: the source's sign (or 0) and no more
    // than the source, for the quantity and the auxiliary quantity; an outsourcing invoice equal
    // quantities and whole documents.
    CResult CheckQuantities(int serial);
    // Matching of one referenced document (serial) by the invoice (serial): split, prices or
    // adjustment, matched flag. Each takes its serials for new documents from the book's next.
    CResult MatchReceipt(int serial, int receipt);
    CResult MatchOutsourcedReceipt(int serial, int receipt);
    CResult MatchIssue(int serial, int issue);
    // The refusals of the unaudit on the claimed invoice: remainders matched or unaudited, the
    // payable (receivable) written off.
    CResult CheckUnaudit(int serial);

private:
    struct Invoice
    {
        bool exists = false;
        QString number;
        QString date;
        QString partner;
        QString maker;
        bool audited = false;
    };
    using Override = CRowCopy::Override;

    QString h(const char *field) const;  // a header column: "cgfp1_" + field
    QString l(const char *field) const;  // a line column
    QString sh(const char *field) const; // a stock header column
    QString sl(const char *field) const; // a stock line column
    QString typeCode(const QString &formName);
    Invoice readInvoice(int serial);
    QList<int> referencedDocuments(int serial);
    void lockDocuments(const QList<int> &serials);
    // What the audit does with one referenced document.
    struct Plan
    {
        int document = 0;
        QString number;     // its _SJDH
        QString date;       // its _YWRQ
        bool open = true;   // its date lies in the open period (always for an issue)
        int remainder = 0;  // the serial of its remainder ("C"), taken whether or not one is written
        int adjustment = 0; // the serial of its adjustment receipt ("T")
        QString remainderNumber;
        QString adjustmentNumber;
    };

    QList<int> takeStockSerials(int count);
    int priceDecimals();
    CResult inOpenPeriod(const QString &date, bool *open);
    int copyRows(const QString &table, const QHash<QString, Override> &overrides, const QString &from,
                 const QVariantList &fromValues, const QString &step);
    QString invoicedLines() const; // this invoice's lines on the documents, summed per line
    void totalDocuments(const QList<int> &documents);
    QList<Plan> planDocuments(const QList<int> &documents);
    CResult numberDocuments(QList<Plan *> &plans, const QString &mark, QString Plan::*target);
    QString planSource(const QList<Plan *> &plans, QVariantList *values);
    QList<Plan *> documentsWhere(const QList<Plan *> &plans, const QString &join, const QString &condition, int serial);
    CResult writeRemainders(int serial, const QList<Plan *> &plans, const Invoice &inv);
    CResult writeAdjustments(int serial, const QList<Plan *> &closed, const Invoice &inv);
    void closeDocuments(int serial, const QList<Plan> &plans, const Invoice &inv);
    CResult matchDocuments(int serial, const QList<int> &documents);
    CResult claim(int serial, bool audit);
    void noCompiledPlans();

    CDatabase &m_db;
    QString m_formName;
    QString m_userName;
    Kind m_kind = Kind::Purchase;
    bool m_known = false;

    QString m_head;                 // cgfp1 or xsfp1
    QString m_line;                 // cgfp2 or xsfp2
    QString m_stockHead;            // kcrkd1 or kcckd1
    QString m_stockLine;            // kcrkd2 or kcckd2
    QString m_moneyHead;            // yfkd1 or yskd1
    QString m_qty;                  // the quantity field of the invoice and the stock lines: sssl or sfsl
    QString m_auxQty;               // fsssl or fsfsl
    QString m_pricePrefix;          // '' or 'xs': dj, hsdj, je, hsje of the invoice line
    QString m_sourceForm;           // 采购入库单, 委外回收单 or 销售出库单
    QString m_moneyForm;            // 应付款单 or 应收款单
    int m_lastStockSerial = -1;     // the stock serial last taken in this transaction; -1 before the first
    qint64 m_serialTransaction = 0; // the transaction m_lastStockSerial belongs to
    CRowCopy m_copy;
};
