#pragma once

#include "CColumnDef.h"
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

// The rules of the stock and order documents: what a document type is, browsing, numbering,
// saving, line deletion, audit and unaudit. Each change runs in one transaction on the book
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
        QString formName;  // IOBDZD_MC, also the dictionary name of the form
        QString headTable; // IOBDZD_HTABLE (lower case)
        QString lineTable; // IOBDZD_FTABLE (lower case)
        QString typeCode;  // IOBDZD_BH, stored in <head>_PJLX
        int redAllowed = 0; // IOBDZD_HLZ: non-zero when the type has red documents
        int ioFlag = 0;     // IOBDZD_IOFLAG: -1 issue, 1 receipt, 0 neither
        QList<CColumnDef> headRows;               // 表头=1, in 顺序 order
        QList<CColumnDef> lineRows;               // 表头=0, in 顺序 order (= grid column)
        QList<CGridFormulas::Formula> formulas;   // SYSFMA rows of the form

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

    // Reads the type by name. Refused without a message text when IOBDZD has no such type or the
    // dictionary lacks what every document form needs; failed on a database error.
    CResult setup(const QString &formName);
    const Type &type() const { return m_type; }
    Context &context() { return m_context; }

    // ---- the queries the form fills itself from (captions are the dictionary's; the serial is
    // bound to the one '?') ----
    QString columnsQuery() const; // the line columns, no rows ("where 1=2")
    QString headerQuery() const;  // the header of one document by 流水号
    QString linesQuery() const;   // its lines by 流水号, "order by fid"

    // ---- browsing ----
    // The document before shown (shown <= 0: the newest of the type), or after it; value 0 when
    // there is none.
    CResultOf<int> previousSerial(int shown);
    CResultOf<int> nextSerial(int shown);
    // Whether the header row of the serial still exists.
    CResultOf<bool> exists(int serial);
    // Refused "该单已审核,操作被取消!" unless the document exists and is not audited.
    CResult canEdit(int serial);

    // ---- new documents and saving ----
    // The number proposed for a new document; nothing is reserved until it is saved.
    CResultOf<QString> proposeNumber();
    // isNew: takes the serial and, under their locks, the number inside the transaction; writes the
    // header and every line that has a 物料编号 up to the totals row. Otherwise locks the stored
    // header, refuses it when it is gone or audited, updates it, updates the stored lines and
    // inserts the new ones. Validates first (required header fields, lines, features and batches,
    // numbers). The grid's 流水号 and 分录号 columns are stamped; on a refusal or failure nothing
    // is written and a new document's serial is taken off the grid again.
    CResultOf<Saved> save(bool isNew, int serial, const FieldMap &fields, CGridModel &grid);

    // Deletes one stored line at once, in a transaction of its own that requires the document to be
    // unaudited and the line to belong to it.
    CResult deleteLine(int serial, int lineId);

    // ---- audit and unaudit ----
    // Sets the audit flag and auditor, checks the open period, locks the materials and runs the
    // negative-stock guard (unless the book allows negative stock), sets the header amount of
    // purchase and sales documents, and runs prd_djsh.
    CResult audit(int serial);
    // The refusals of unaudit that come before the user is asked to confirm: missing document,
    // not audited, period closed, unknown type, machine-made document.
    CResult checkUnaudit(int serial);
    // Checks those again inside the transaction, then clears the flag, guards and runs prd_djsh.
    CResult unaudit(int serial);

private:
    CDatabase &m_db;
    Context m_context;
    Type m_type;
};
