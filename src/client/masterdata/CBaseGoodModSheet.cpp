#include "CBaseGoodModSheet.h"

#include "CBaseGoodPage1.h"
#include "CGoodsService.h"

CBaseGoodModSheet::CBaseGoodModSheet(CGridForm *grid, QWidget *parent)
    : CMasterItemSheet(grid, QStringLiteral("物料信息-编辑"), parent)
    , m_pPage(new CBaseGoodPage1)
{
    addPage(m_pPage, CBaseGoodPage1::TemplateId);
    connect(m_pPage, &CBaseGoodPage1::storeRequested, this, &CBaseGoodModSheet::OnStorePicture);
    connect(m_pPage, &CBaseGoodPage1::readRequested, this, &CBaseGoodModSheet::OnReadPicture);
}

std::unique_ptr<CMasterItemService> CBaseGoodModSheet::makeService(CDatabase &db) const
{
    return std::make_unique<CGoodsService>(db, bookDecimals());
}

CGoodsService &CBaseGoodModSheet::goods()
{
    return static_cast<CGoodsService &>(service());
}

QList<int> CBaseGoodModSheet::lockedControls() const
{
    // code, unit, auxiliary unit, feature items, costing method, factor, batch management
    return {1161, 1479, 1386, 1665, 1402, 1658, 1397};
}

void CBaseGoodModSheet::afterLoad(const CMasterItem &item)
{
    m_pPage->clearPending();
    const CResultOf<QByteArray> stored = goods().picture(item.id);
    if (!stored.ok) {
        showResult(stored);
        return;
    }
    m_pPage->ShowPicture(stored.value);
}

void CBaseGoodModSheet::afterNew()
{
    m_pPage->clearPending();
    m_pPage->ShowPicture(QByteArray());
}

void CBaseGoodModSheet::addToSave(CMasterItemSave &request)
{
    request.picture = m_pPage->pending();
}

void CBaseGoodModSheet::afterSave()
{
    m_pPage->clearPending();
}

void CBaseGoodModSheet::OnStorePicture()
{
    const qint64 id = key();
    if (id <= 0 || !m_pPage->pending()) {
        return;
    }
    showResult(goods().storePicture(id, *m_pPage->pending()));
}

void CBaseGoodModSheet::OnReadPicture()
{
    const qint64 id = key();
    if (id <= 0) {
        return;
    }
    const CResultOf<QByteArray> stored = goods().picture(id);
    if (!stored.ok) {
        showResult(stored);
        return;
    }
    m_pPage->ShowPicture(stored.value);
}
