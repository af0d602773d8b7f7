#pragma once

#include "CResult.h"
#include "CResultOf.h"

#include <QList>
#include <QString>

class CDatabase;

// Customers' opening balances of the older partner model (s_balancebegin over base_cust): the rows
// as the dialog shows them, saving them row by row and deleting one. Each row is written on its
// own, so a row refused leaves the rows before it saved, and a new row learns its key at once.
class CCustBalanceService
{
public:
    struct Row
    {
        qint64 nid = 0;   // 0 while the row is not saved
        QString customer; // 往来户名称
        QString balance;  // as typed; saved rounded to two decimals
    };

    explicit CCustBalanceService(CDatabase &db);

    // The saved balances of known customers, by key.
    CResultOf<QList<Row>> load();
    // Saves the rows in order: rows without a customer are skipped, a new row is inserted and
    // takes its nid, a saved one is updated; balances come back as stored. The first row refused
    // or failing ends the save with its line number (1 for the first row); the rows before it stay
    // saved and keep their nids in rows; *failedRow (when given) is then its index in rows, else -1.
    CResult save(QList<Row> &rows, int *failedRow = nullptr);
    // Deletes the saved row nid; an unsaved row (nid 0) touches nothing.
    CResult remove(qint64 nid);

private:
    CDatabase &m_db;
};
