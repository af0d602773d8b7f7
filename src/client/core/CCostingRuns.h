#pragma once

#include "CResult.h"

class CDatabase;

// The costing runs of the current period: they live with the settlement, which registers an
// implementation at start-up. Without one, the application's costing calls do nothing.
class CCostingRuns
{
public:
    virtual ~CCostingRuns() = default;

    // The full-month weighted average of the '02' materials' issues, one transaction.
    virtual CResult costWeightedAverage(CDatabase &db) = 0;
    // The moving average of the '01' materials' issues, one transaction.
    virtual CResult costMovingAverage(CDatabase &db) = 0;

    static CCostingRuns *instance() { return s_instance; }
    static void setInstance(CCostingRuns *runs) { s_instance = runs; } // not owned

private:
    static inline CCostingRuns *s_instance = nullptr;
};
