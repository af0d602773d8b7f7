#pragma once

#include "CProgress.h"
#include "CResult.h"

#include <QString>

#include <functional>

class CDatabase;

// The costing runs of the book's current period, read afresh from LSZTXX and SYSMONTH. Only
// audited stock counts (V_BALL rows with FF_SHBZ=1 and FF_QCBZ=0); a balance is kept per
// warehouse, material, feature and batch. Each call is one transaction: it holds LSZTXX in share
// mode, so no period close commits meanwhile, the costing lock, so a second run is refused while
// one runs, and the book's row against the writers of documents (saves, audits, write-offs and
// invoice settlements), which wait for the run. A refusal or failure leaves the book as it was; success is told after the commit.
class CCostingService
{
public:
    // The steps of a run are reported to progress as they start (the moving average by rows read).
    explicit CCostingService(CDatabase &db, CProgress &progress = CProgress::none());

    // 出库核算: the full-month weighted average of the '02' materials and the moving average of
    // the '01' materials, together. Done: "核算完成!".
    CResult costIssues();
    // Each average alone, as its own transaction.
    CResult costWeightedAverage();
    CResult costMovingAverage();
    // 入库核算: the produced lines of the period's form conversions take the cost of their
    // consumed lines; the return lines of the period's outsourcing write-offs take their share of
    // the written-off issues' cost as material cost, and the period's returns from processing
    // their material plus processing cost. Done: "核算完成!".
    CResult costReceipts();

private:
    struct Period
    {
        QString begin;
        QString end;
        int priceDecimals = 4;
        int quantityDecimals = 2;
    };

    CResult run(const std::function<void(const Period &)> &work);
    void step(const char *text);
    // Full-month weighted average: the balance before the period plus the period's receipts of
    // each key whose material has such receipts gives every issue-side line of the period its
    // unit cost; one statement.
    void weightedAverage(const Period &period);
    // Moving average: every audited issue of the period takes the balance before its day plus
    // that day's receipts (CMovingAverage: one sorted read walked here, one statement writes back).
    void movingAverage(const Period &period);
    // A conversion's produced lines share the amount of its consumed lines by quantity, the
    // rounding difference on the largest.
    void conversions(const Period &period);
    // A write-off's material cost: each written-off issue line's amount for the quantity written
    // off; its returns' lines share it by received quantity (to 6 places), the rounding difference
    // on the largest line.
    void returns(const Period &period);

    CDatabase &m_db;
    CProgress &m_progress;
};
