#pragma once

#include "CMasterItemSheet.h"

// The modal sheet in which one trading partner is created or edited (客户资料-编辑). A used
// partner keeps its code; 前单/后单 visit disabled partners too.
class CBaseCustModSheet : public CMasterItemSheet
{
    Q_OBJECT
public:
    explicit CBaseCustModSheet(CGridForm *grid, QWidget *parent = nullptr);

protected:
    std::unique_ptr<CMasterItemService> makeService(CDatabase &db) const override;
    QList<int> lockedControls() const override { return {1278}; }
    bool skipsDisabled() const override { return false; }
    bool refusalsWarn() const override { return true; }
};
