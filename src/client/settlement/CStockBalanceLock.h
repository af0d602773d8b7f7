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
    // The rows of every line of these stock documents (stockHead: kcrkd1 or kcckd1) in the
    // warehouse of its document and, when the document was made from one among them (a remainder,
    // an adjustment), in that one's warehouse too.
    void lockDocuments(const QString &stockHead, const QList<int> &serials);
    // Drops the empty rows that lock made and no movement filled; call before the commit.
    void release();

private:
    CDatabase &m_db;
    QStringList m_made[4]; // the keys lock made a row for: material, feature, batch, warehouse
};
