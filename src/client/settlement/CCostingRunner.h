#pragma once

#include "CCostingRuns.h"

// The settlement's costing runs behind the application's RecalcIssueCost and
// RecalcMovingAverageCost (CCostingService on the connection given).
class CCostingRunner : public CCostingRuns
{
public:
    CResult costWeightedAverage(CDatabase &db) override;
    CResult costMovingAverage(CDatabase &db) override;

    // Registers the one runner of the program.
    static void install();
};
