#pragma once

#include "CUpdateRoad.h"

// The web road of the update tool.
class CWebUpdate : public CUpdateRoad
{
    Q_OBJECT
public:
    explicit CWebUpdate(const CUpdateSettings &settings, QObject *parent = nullptr);
    void run() override;
};
