#pragma once

#include <QList>

class CDatabase;
class CRowCopy;

// The purchase invoice's unaudit merging the remainders its audit split off back into the receipts
// they came from and giving the lines it took the prices and amounts they had before it. A
// remainder line adds its quantities to the receipt's line of the same number, material, feature
// and batch; any other line moves back under its own key, and under its own number while
// the receipt has none of it, else the next free one. Only the remainders' lines and the lines the
// audit wrote anew are touched: the forms show a document's lines by key, so a line written anew
// takes back a free key between its neighbours, and only where none is free are the receipt's
// lines all written again in entry order. Runs inside the unaudit's transaction, its receipts and
// remainders locked.
class CRemainderMerge
{
public:
    CRemainderMerge(CDatabase &db, CRowCopy &copy);

    // invoice: the invoice being unaudited, whose audit kept what the receipts' lines were worth
    void merge(int invoice, const QList<int> &receipts);

private:
    void restoreEntryOrder(const QList<int> &receipts, int lastKept);
    void rewrite(const QList<int> &receipts);

    CDatabase &m_db;
    CRowCopy &m_copy;
};
