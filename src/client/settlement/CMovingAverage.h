#pragma once

#include "CDecimal.h"
#include "CProgress.h"

#include <QString>

#include <optional>

class CDatabase;

// The moving-average issue costs of a period, walked once in the client: the server streams the
// period's rows of the '01' materials summed per balance (warehouse, material, feature, batch) and
// day, in that order (an opening row per balance, the day's receipts, the day's issues with their
// quantities); each balance carries its quantity and amount through its days, giving each day with
// issues its price. One statement then writes back, by line id, every issue line whose unit cost or
// amount comes out different.
//
// All issues of a day take one price: the balance before the day plus the day's receipts, amount
// over quantity as the server divides (0 on a zero quantity), to the price decimals; an issued
// amount counts as its quantity times that price, to the cent. Issues of a day with no earlier row
// of their balance and no receipt that day keep their cost, and count with it.
class CMovingAverage
{
public:
    struct Period
    {
        QString begin;
        QString end;
        int priceDecimals = 4;
        int quantityDecimals = 2;
    };

    // The walk over one balance's days, fed in order; what an issue line is to take comes out.
    class Balance
    {
    public:
        explicit Balance(int priceDecimals)
            : m_priceDecimals(priceDecimals)
        {
        }
        // A new day (the opening row counts as one): the day's receipts come first.
        void startDay();
        void receive(const CDecimal &quantity, const CDecimal &amount);
        // The unit cost the current day's issues take, or nothing when they keep their own.
        std::optional<CDecimal> price();
        // Takes an issue of the current day out: at the day's price, or with its own amount when
        // the day has none.
        void issue(const CDecimal &quantity, const CDecimal &ownAmount = {});

    private:
        int m_priceDecimals;
        CDecimal m_quantity;
        CDecimal m_amount;
        bool m_counted = false; // an earlier day, or a receipt today: the day has a price
        bool m_earlier = false;
        bool m_priced = false;
        CDecimal m_price;
    };

    explicit CMovingAverage(CDatabase &db, CProgress &progress = CProgress::none());

    // Costs the period's issue lines; the caller holds the transaction. The rows read are reported
    // batch by batch, then the write-back.
    void run(const Period &period);

    // numerator / denominator as the server's numeric division gives it (rounded half away from zero
    // at the scale it chooses for the quotient), then rounded to places: the two roundings of
    // round(a / b, places) in SQL.
    static CDecimal serverQuotient(const CDecimal &numerator, const CDecimal &denominator, int places);

private:
    CDatabase &m_db;
    CProgress &m_progress;
};
