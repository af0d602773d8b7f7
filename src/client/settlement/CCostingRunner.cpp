#include "CCostingRunner.h"

#include "CCostingService.h"

CResult CCostingRunner::costWeightedAverage(CDatabase &db)
{
    return CCostingService(db).costWeightedAverage();
}

CResult CCostingRunner::costMovingAverage(CDatabase &db)
{
    return CCostingService(db).costMovingAverage();
}

void CCostingRunner::install()
{
    static CCostingRunner runner;
    setInstance(&runner);
}
