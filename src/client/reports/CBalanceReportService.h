#pragma once

#include "CResultOf.h"
#include "CSqlStatement.h"
#include "CStatementBuilder.h"

#include <QDate>
#include <QString>

class CDatabase;

// The current accounts of the partners over a period, from v_ballzl: the balance summary (one
// line per partner, nine amounts A1..A9 pivoted by the title's dictionary rows) and the detail
// ledger of one partner (opening line, every movement with its running balance, period total).
// v_ballzl's ff_flag carries the supplier's sense (what the book owes the partner); the customer
// side reads the other way round, so a receivable is positive in its summary and its ledger
// alike. Only audited rows count. Both builds run inside the view's refresh transaction.
class CBalanceReportService
{
public:
    enum class Side {
        Supplier,
        Customer
    };

    static QString summaryTitle(Side side);
    static QString ledgerTitle(Side side);
    // The caption of the partner's name in both reports of a side.
    static QString partnerCaption(Side side);

    // The bucket rows (ff_dwbh, ff_bs, ff_je) of the side's partners; values bound.
    static CSqlStatement bucketSelect(Side side, const QDate &start, const QDate &end);
    // The ledger's rows in their order, ff_id numbering them and ff_end the running balance.
    static CSqlStatement ledgerSelect(Side side, const QString &partnerName, const QDate &start, const QDate &end,
                                      bool inTransit);

    // Makes the working table and returns the statement of the grid (dictionary columns of the
    // title); refuses a start after the end, and in the ledger an empty partner name.
    static CResultOf<CSqlStatement> buildSummary(CDatabase &db, const CStatementBuilder::Decimals &decimals,
                                                 Side side, const QDate &start, const QDate &end,
                                                 const QString &table);
    static CResultOf<CSqlStatement> buildLedger(CDatabase &db, const CStatementBuilder::Decimals &decimals,
                                                Side side, const QString &partnerName, const QDate &start,
                                                const QDate &end, bool inTransit, const QString &table);

    static const char *const kStartAfterEnd;
};
