#pragma once

#include "CUpdateRoad.h"

// The LAN road of the update tool.
class CLanUpdate : public CUpdateRoad
{
    Q_OBJECT
public:
    explicit CLanUpdate(const CUpdateSettings &settings, QObject *parent = nullptr);
    void run() override;
};
