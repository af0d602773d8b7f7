#pragma once

#include "CSqlStatement.h"

#include <QString>

class CDatabase;

// The closing stock of the closed periods (qv_stock_closing) as the stock reports read it: the
// balance after a day is the newest closing balance before it plus the movements since, so a
// report pays for the days it asks about, not for the whole history. Counted are the audited
// movements that are not opening documents, as in the stock balance itself.
class CStockClosing
{
public:
    // The newest day with a closing balance before `before` and not after `upTo` (yyyymmdd); ""
    // when there is none, and the movements then count from the first.
    static QString base(CDatabase &db, const QString &before, const QString &upTo);

    // The stock per material, feature item, batch and warehouse (columns wlbh, mbbh, pch, ckbh) at
    // the end of day `last`, as whole millionths of the auxiliary quantity and quantity (f6, q6)
    // and cents of the amount (j2): its rows where any of the three is not zero.
    static CSqlStatement stockAt(CDatabase &db, const QString &last);

    // The condition on V_BALL's rows that stock counts.
    static const char *const kCounted;
};
