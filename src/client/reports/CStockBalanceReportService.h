#pragma once

#include "CResultOf.h"
#include "CSqlStatement.h"
#include "CStatementBuilder.h"

#include <QDate>
#include <QString>

class CDatabase;

// The stock balance summaries: opening balance, receipts, issues and closing balance of the
// audited stock lines of a range, summed by the summary items the user ticks, with categories
// rolled up to a chosen level. The working table holds one row per line of the report with a
// column per figure its dictionary rows name (标识: qc opening, rk receipts, ck issues, qm closing
// balance, rk<type>/ck<type> those of a document type). A kind of figure of a line is kept only
// while its quantity or amount, rounded to the book's quantity decimals, is not zero.
class CStockBalanceReportService
{
public:
    struct Request
    {
        QString from; // yyyymmdd, first day of the range
        QString to;   // yyyymmdd, last day
        QString warehouseName; // empty: every warehouse
        int level = 0;         // the category level to roll up to; 0: none chosen
        bool byWarehouse = false;
        bool byCategory = false;
        bool byMaterial = false;
        bool byFeature = false;
        bool byBatch = false;
        bool perType = false; // figures per document type besides the totals
    };
    // What a line hands the stock ledger it opens; no material code: nothing to open.
    struct LedgerKey
    {
        QDate from;
        QDate to;
        QString warehouseName;
        QString materialCode;
        QString featureName;
        QString batch;
        bool isValid() const { return !materialCode.isEmpty() && from.isValid() && to.isValid(); }
    };
    struct Period
    {
        QString begin; // yyyymmdd
        QString end;
    };

    static const char *const kNoPeriod;
    static const char *const kEmptyPeriod;
    static const char *const kNoLevel;
    static const char *const kNoGroup;
    static const char *const kNoWarehouse;

    // The first and last day of a period of the accounting calendar.
    static CResultOf<Period> period(CDatabase &db, int period);

    // The checks that need no working table: a level chosen, the warehouse known.
    static CResult check(CDatabase &db, const Request &request);

    // Makes the working table and returns the grid's statement over it, laid out by the report's
    // dictionary rows (title). Runs inside the caller's transaction.
    static CResultOf<CSqlStatement> build(CDatabase &db, const QString &table, const QString &title,
                                          const Request &request, const CStatementBuilder::Decimals &decimals);

    // The grouping captions of the report, quoted for the outer select's order; "" where the grid's
    // statement sorts its lines itself.
    static QString orderBy(CDatabase &db, const QString &title);
};
