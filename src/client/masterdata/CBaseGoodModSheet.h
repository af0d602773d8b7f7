#pragma once

#include "CMasterItemSheet.h"

class CBaseGoodPage1;
class CGoodsService;

// The modal sheet in which one material is created or edited (物料信息-编辑). A used material
// keeps its code and its usage-sensitive fields disabled; its picture is stored with the save.
class CBaseGoodModSheet : public CMasterItemSheet
{
    Q_OBJECT
public:
    explicit CBaseGoodModSheet(CGridForm *grid, QWidget *parent = nullptr);

    CBaseGoodPage1 *page() const { return m_pPage; }

    void OnStorePicture(); // the page's 保存: the pending picture of the saved material
    void OnReadPicture();  // the page's 读取: the stored picture

protected:
    std::unique_ptr<CMasterItemService> makeService(CDatabase &db) const override;
    QList<int> lockedControls() const override;
    bool skipsDisabled() const override { return true; }
    bool refusalsWarn() const override { return false; }
    void afterLoad(const CMasterItem &item) override;
    void afterNew() override;
    void addToSave(CMasterItemSave &request) override;
    void afterSave() override;

private:
    CGoodsService &goods();

    CBaseGoodPage1 *m_pPage = nullptr;
};
