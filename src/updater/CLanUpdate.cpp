#include "CLanUpdate.h"

CLanUpdate::CLanUpdate(const CUpdateSettings &settings, QObject *parent)
    : CUpdateRoad(settings, parent)
{
}

void CLanUpdate::run()
{
    finish(false);
}
