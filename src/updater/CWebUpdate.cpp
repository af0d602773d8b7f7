#include "CWebUpdate.h"

CWebUpdate::CWebUpdate(const CUpdateSettings &settings, QObject *parent)
    : CUpdateRoad(settings, parent)
{
}

void CWebUpdate::run()
{
    finish(false);
}
