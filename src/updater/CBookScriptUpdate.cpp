#include "CBookScriptUpdate.h"

#include "CUpdateRoad.h"

CBookScriptUpdate::CBookScriptUpdate(CUpdateRoad &road, const CDbParams &registerParams)
    : m_road(road)
    , m_registerParams(registerParams)
{
}

CBookScriptUpdate::Outcome CBookScriptUpdate::run(const QStringList &fitVersions, const FetchScript &fetch)
{
    Q_UNUSED(fitVersions);
    Q_UNUSED(fetch);
    m_committed.clear();
    return Outcome::NothingToDo;
}
