#pragma once

#include "CColumnDef.h"
#include "CDbLockKey.h"
#include "CEntryChecks.h"
#include "CGridFormulas.h"
#include "CResult.h"
#include "CResultOf.h"
#include "CStatementBuilder.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class CDatabase;
class CGridModel;
class QObject;

// The rules of the stock and order documents and of the money documents (付款单, 应付款单, 收款单,
// 应收款单) and the invoices' forms (采购发票, 委外发票, 销售发票): what a document type is, browsing,
// numbering, saving (line deletion included), audit and unaudit. Each change runs in one transaction on the book
// connection and either happens whole or leaves the book as it was. The form (CBill) gathers its
// controls and grid, calls here and shows the outcome; the tests call it directly.
class CBillService
{
public:
    using FieldMap = QHash<QString, QObject *>; // field name -> bound control (CControlValue reads it)

    // What the book and the user bring to every rule.
    struct Context
    {
        QString userName;                     // written as maker and auditor
        bool allowNegativeStock = false;      // LSZTXX_YXFKC
        CStatementBuilder::Decimals decimals; // the book's decimals, for the statements of a save
        QDate bookDate;                       // the bookkeeping date (new documents' date)
    };

    // A document type as IOBDZD and the form's dictionary rows define it.
    struct Type
    {
        QString formName;                       // IOBDZD_MC, also the dictionary name of the form
        QString headTable;                      // IOBDZD_HTABLE (lower case)
        QString lineTable;                      // IOBDZD_FTABLE (lower case)
        QString typeCode;                       // IOBDZD_BH, stored in <head>_PJLX
        int redAllowed = 0;                     // IOBDZD_HLZ: non-zero when the type has red documents
        int ioFlag = 0;                         // IOBDZD_IOFLAG: -1 issue, 1 receipt, 0 neither
        bool stock = false;                     // its documents move stock (V_BALL reads its tables)
        bool money = false;                     // a money document (IOBDZD_TYPE WLL): amounts, no stock
        QString lineKeyCaption;                 // the grid caption a line exists by (物料编号, 账户, ...)
        bool invoice = false;                   // an invoice (CGFP1, XSFP1): CInvoiceSettlement audits it
        QString serialPartner;                  // the header table that shares the serials (invoice <-> money), if any
        QList<CColumnDef> headRows;             // 表头=1, in 顺序 order
        QList<CColumnDef> lineRows;             // 表头=0, in 顺序 order (= grid column)
        QList<CGridFormulas::Formula> formulas; // SYSFMA rows of the form

        QString headField(const QString &suffix) const { return headTable + QLatin1Char('_') + suffix; }
        QString lineField(const QString &suffix) const { return lineTable + QLatin1Char('_') + suffix; }
    };

    // The outcome of a save: the document's serial and number, and a notice for the user when the
    // number shown had been taken meanwhile and another was used.
    struct Saved
    {
        int serial = 0;
        QString number;
        QString notice;
    };

    CBillService(CDatabase &db, const Context &context);

    // Reads the type by name. Refused without a message text when IOBDZD has no such type, its
    // tables do not exist, or the dictionary lacks what every document form needs (the ten header
    // fields _LSBH _SJDH _PJLX _ZDR _YWRQ _DJLY _HZBZ _SHBZ _ZY _SHR; the line fields _ID, _LSBH,
    // _WLBH; the grid captions fid, 流水号, 分录号, 物料编号, 特征项, 批号). A money type needs the
    // eight header fields without _DJLY and _HZBZ, the line fields _ID and _LSBH, and the captions
    // fid, 流水号, 分录号 and one of 账户, 收入项目, 支出项目 (the first present keys its lines).
    // Failed on a database error.
    CResult setup(const QString &formName);
    const Type &type() const { return m_type; }
    Context &context() { return m_context; }

    // ---- the queries the form fills itself from (captions are the dictionary's; the serial is
    // bound to the one '?'); made by setup ----
    QString columnsQuery() const; // the line columns, no rows ("where 1=2")
    QString headerQuery() const;  // the header of one document by 流水号 ("limit 1": the join repeats it per line)
    QString linesQuery() const;   // its lines by 流水号, ordered by the line key (caption fid)

    // ---- browsing ----
    // The document before shown (shown <= 0: the newest of the type), or after it; value 0 when
    // there is none.
    CResultOf<int> previousSerial(int shown);
    CResultOf<int> nextSerial(int shown);
    // Whether the header row of the serial still exists (as a document of this type: every call
    // that takes a serial matches the type code too, since serials repeat across header tables).
    CResultOf<bool> exists(int serial);
    // Its 单据号, "" when the document is gone or has none.
    CResultOf<QString> documentNumber(int serial);
    // Refused "该单已审核,操作被取消!" unless the document exists and is not audited.
    CResult canEdit(int serial);

    // ---- new documents and saving ----
    // The number proposed for a new document; nothing is reserved until it is saved.
    CResultOf<QString> proposeNumber();
    // isNew: takes the serial and, under their locks, the number inside the transaction; writes the
    // header and every line that has a 物料编号 up to the totals row. Otherwise locks the stored
    // header, refuses it when it is gone or audited, updates it, deletes the lines taken off the
    // form, updates the stored lines and inserts the new ones, each kind of line change in one
    // statement (CBillLineWriter). Validates first (required header fields, lines, features and
    // batches, numbers, lookup values, 分录状态). A money document may have no lines and has no materials,
    // features or batches; a payable (receivable) takes its serial above those of the purchase
    // (sales) invoices too, under the same lock as they do, and an invoice above the payables
    // (receivables) under the money table's lock; an invoice's number also above the numbers of
    // that money table's documents of its prefix. The grid's 流水号 and 分录号 columns are stamped; on a
    // refusal or failure nothing is written and the serial and number controls and the grid's
    // 流水号 are put back as they were. On success the serial, number and (for a new document)
    // title controls show what was stored; the notice is also the result's message.
    // Whatever the dictionary's 新增/更新 flags say, the serial and type are written only on
    // insert, the audit columns (_SHBZ _SHR _JZBZ) never, and the line key never.
    // serial: the stored document's (ignored for a new one).
    // Before anything is written the lines are put in order (CLineFormulas): a red document's
    // quantities and amounts made negative (inkLines), numbers rounded to the book's decimals,
    // each line computed again from the field typed last in it (typed: grid row -> column, where
    // the form knows it) and refused, line and field named, when it disagrees with the formulas.
    // removedLines: the keys (_ID) of the stored lines 删除分录 took off the form; they are deleted
    // here, inside the save's transaction and under the locked, unaudited header, so that until the
    // save commits every user still sees them and 取消 finds them stored. A key that is no longer a
    // line of the document refuses the save, as the update of a vanished line does.
    // A line taken by 参照 or 冲销 keeps its source line's material, feature item and batch: the
    // stored lines are checked before the commit (CSourceLineCheck).
    // Locks in the book's one order: the period's row first (a period or year close under way is
    // waited for), then the number and serial, then the header row, then the writes. A document
    // dated in a year that a year close has closed is refused, naming its date and the open
    // period; one dated elsewhere outside the current period is saved, and the notice says it
    // cannot be audited until its period is open.
    CResultOf<Saved> save(bool isNew, int serial, const FieldMap &fields, CGridModel &grid,
                          const QHash<int, int> &typed = {}, const QList<int> &removedLines = {});

    // Gives the quantities, auxiliary quantities and amounts of the lines the sign of the ink, red
    // negative and blue positive; prices and rates keep theirs.
    void inkLines(CGridModel &grid, const QList<int> &lines, bool red) const;

    // ---- audit and unaudit ----
    // Sets the audit flag and auditor, checks the open period, locks the materials and runs the
    // negative-stock guard (unless the book allows negative stock), sets the header amount of
    // purchase and sales documents, and runs prd_djsh. A document without lines is refused
    // "分录不能为空!".
    // A money document: refused "该单已审核,操作被取消!" when it is audited or gone, then the open
    // period; one statement sets the flag, the auditor, the amount (the lines' sum rounded to the
    // cent, or the typed amount of a document without lines) and the open amount (amount less
    // what was written off).
    // An invoice is refused: CInvoiceSettlement audits and unaudits it.
    CResult audit(int serial);
    // The refusals of unaudit that come before the user is asked to confirm: missing document,
    // not audited, period closed, unknown type, machine-made document (a money document's
    // machine-made refusal comes after the confirmation).
    CResult checkUnaudit(int serial);
    // Checks those again inside the transaction, then clears the flag, guards and runs prd_djsh.
    // A receipt or issue that an invoice has matched is refused "该单已被发票勾稽,不能反审核!"
    // (before the confirmation too).
    // A money document: one conditional statement clears the flag and the auditor of an audited,
    // hand-made document that no write-off touched; otherwise nothing changes and the refusal is
    // the first that applies, in the order above, then 机制单不能取消审核! and 改单已参与核销,不能反审核。.
    // The amounts stay.
    CResult unaudit(int serial);

private:
    struct HeaderState
    {
        bool exists = false;
        bool audited = false;
        bool machineMade = false;
        bool writtenOff = false;            // a money document whose open amount differs from its amount
        bool matched = false;               // a receipt or issue an invoice has matched (_GJBZ)
        bool outsourcingWrittenOff = false; // a return or issue an outsourcing write-off names
        QString date;                       // _YWRQ
        QString number;                     // _SJDH
    };

    void deriveStatementRows(const Type &t);
    QString head() const;                         // the header table, checked
    QString headColumn(const char *suffix) const; // a header column, checked
    QString lineColumn(const char *suffix) const; // a line column, checked
    CResultOf<int> neighbour(int shown, bool before);
    HeaderState readHeader(int serial, bool forUpdate); // throws CDbError
    // The saved header's date against the open period, under the save's period lock: refused in a
    // year a year close has closed; outside the current period *notice tells the user (else
    // cleared). Throws CDbError.
    CResult placeDate(int serial, QString *notice);
    bool hasLines(int serial);                          // throws CDbError
    // rules: the feature and batch rules of the lines' materials, read on the way. Throws CDbError.
    CResult checkLines(const CGridModel &grid, const QList<int> &lines, int firstLine,
                       QHash<QString, CEntryChecks::MaterialRules> *rules);
    bool guarded() const; // a stock document where the book forbids negative stock
    // Takes the stock locks of the document's materials; the number taken (0: it has no lines).
    int lockMaterials(int serial); // throws CDbError
    void guardStock(int serial);   // throws CDbError
    // locked: inside the unaudit's transaction, where the period is checked against a locked book row
    CResult unauditRefusal(const HeaderState &s, bool confirmed, bool locked); // throws CDbError
    CResult auditMoney(int serial);
    CResult unauditMoney(int serial);

    CDatabase &m_db;
    Context m_context;
    Type m_type;
    QString m_columnsSql;
    QString m_headerSql;
    QString m_linesSql;
    // the dictionary rows as the statements of a save use them
    QList<CColumnDef> m_headCheckRows;
    QList<CColumnDef> m_headInsertRows;
    QList<CColumnDef> m_headUpdateRows;
    QList<CColumnDef> m_lineInsertRows;
    QList<CColumnDef> m_lineUpdateRows;
};
