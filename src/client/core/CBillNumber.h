#pragma once

#include "CDbLockKey.h"

#include <QList>
#include <QString>

class CDatabase;

// Document numbers: the type's two-letter prefix (iobdzd_mark) and a seven-digit sequence per prefix
// over the number column of a header table. Only numbers of exactly that shape count, so a number
// typed by hand in another form does not move the sequence. An invoice's numbers also count those
// of the payables (receivables) its audits made, which carry them. Failures throw CDbError with the text
// a user is shown.
class CBillNumber
{
public:
    explicit CBillNumber(CDatabase &db);

    // The number proposed for a new document of typeName: one above the highest stored. It only
    // reads; nothing is reserved until the document is saved.
    QString NewBillNumber(const QString &column, const QString &table, const QString &typeName);

    // The number a document is saved under, called inside the save transaction: under the prefix's
    // lock the number shown to the user is kept while it is still free; when another user has
    // saved it meanwhile the next free number is taken and *notice tells the user (else it is
    // cleared). An empty shown number takes the next one without a notice. alongWith: other locks
    // of the save, taken with the prefix's in one round trip (in the order lockKeys gives them).
    QString TakeBillNumber(const QString &column, const QString &table, const QString &typeName,
                           const QString &shownNumber, QString *notice = nullptr,
                           const QList<CDbLockKey> &alongWith = {});

    QString prefixOf(const QString &typeName); // refuses a type without one
    static constexpr int kLastSequence = 9999999;

private:
    static bool hasShape(const QString &number, const QString &prefix); // the prefix and seven digits
    QString next(const QString &column, const QString &table, const QString &prefix);
    // The highest sequence of the prefix in the column, 0 for none.
    qlonglong highest(const QString &column, const QString &table, const QString &prefix);

    CDatabase &m_db;
};
