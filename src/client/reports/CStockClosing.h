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

    // The decimal of an expression of whole millionths (of a quantity) or cents (of an amount). A
    // whole number (most quantities, many amounts) is divided as an integer and made a decimal
    // without places: half the work of a decimal product, and its text is as short as the number.
    // The closing stock's decimal columns are made by the same rule.
    static QString decimalOf(const QString &whole, bool amount);

    // The condition on V_BALL's rows that stock counts.
    static const char *const kCounted;
};
