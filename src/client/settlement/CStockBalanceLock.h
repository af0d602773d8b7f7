#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CDatabase;

// The stock balance rows that an operation of several statements will write, taken in the key
// order of the balance's own trigger before its first write. Each statement's trigger takes its
// rows in that order, but from one statement to the next the order is the operation's: an
// invoice's split and another invoice's merge-back over the same materials would take them the
// opposite way round and deadlock. A key without a row gets an empty one (held like the others);
// release() drops those that no movement filled.
class CStockBalanceLock
{
public:
    explicit CStockBalanceLock(CDatabase &db);

    // The rows of the keys a query gives as (material, feature, batch, warehouse), repeats allowed.
    void lock(const QString &keys, const QVariantList &values);
    // The rows an invoice's unaudit writes when it merges the remainders and adjustments made from
    // these receipts back: their own lines', in their warehouse and in their remainders' (a
    // remainder's line of a number the receipt has adds to that line and goes), and the lines of
    // the adjustments and of a remainder that counts or lies otherwise than its receipt, in both
    // warehouses. The lines a remainder gives back whole between two alike documents move no
    // stock: a few hundred lines of a receipt leave the balance alone.
    void lockMergeBack(const QList<int> &receipts);
    // The rows of every line of these receipts, in their warehouse (a merge-back that writes them
    // all again).
    void lockReceipts(const QList<int> &receipts);
    // Drops the empty rows that lock made and no movement filled; call before the commit.
    void release();

private:
    CDatabase &m_db;
    QStringList m_made[4]; // the keys lock made a row for: material, feature, batch, warehouse
};
