#pragma once

#include "CResultOf.h"
#include "CSqlStatement.h"

#include <QDate>
#include <QString>

class CDatabase;

// The stock detail ledger of one material: an opening row with the balance before the range, one
// row per audited movement of the range with its receipt or issue and the running balance of
// auxiliary quantity, quantity and amount after it, and the 本期合计 row. The rows take a complete
// order (date, document number, type, serial, line), so that the balances come out the same on
// every run; one window over that order computes them on the server.
class CStockLedgerService
{
public:
    struct Key
    {
        QDate from;
        QDate to;
        QString warehouseName; // empty: every warehouse
        QString materialCode;  // required
        QString featureName;   // empty: every feature item
        QString batch;         // empty: every batch
    };

    static const QString kTitle;      // 库存明细账: the dictionary's 表名 and the print templates'
    static const QString kTableWord;  // the working table is rpt_<word>
    static const QString kNoMaterial;

    explicit CStockLedgerService(CDatabase &db);

    // Makes the working table inside the caller's refresh transaction (CReportRefresh, which states
    // the memory a long ledger's sort needs) and hands back the statement of the
    // grid (the dictionary's columns, in ledger order), or a refusal before any row is touched.
    CResultOf<CSqlStatement> build(const Key &key);
    // The whole refresh in one transaction of its own: the working table and the grid statement.
    CResultOf<CSqlStatement> refresh(const Key &key);

    static QString workingTable();

private:
    CDatabase &m_db;
};
