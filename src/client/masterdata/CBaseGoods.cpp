#include "CBaseGoods.h"

#include "CBaseGoodModSheet.h"
#include "CBaseGoodPage1.h"
#include "CDatabase.h"
#include "CGoodsService.h"
#include "CMasterViewParts.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CStretchBitmap.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kPictureHeight = 151; // the tree ends 155 pixels above the view's bottom

CMasterDataView::Texts texts()
{
    CMasterDataView::Texts t;
    t.title = QStringLiteral("物料信息");
    t.root = QStringLiteral("物料分类");
    t.subKind = QStringLiteral("物料类别");
    t.renameTable = QStringLiteral("LSWLLB");
    t.renameKind = QStringLiteral("物料类别");
    t.hasItems = QStringLiteral("该类已存在物料信息,不能增加下级分类");
    return t;
}

std::unique_ptr<CMasterItemService> goodsService()
{
    const CQVSoftApp &app = *CQVSoftApp::instance();
    return std::make_unique<CGoodsService>(
        *app.m_pConnection,
        CStatementBuilder::Decimals{app.m_nAuxQtyDecimals, app.m_nQtyDecimals, app.m_nPriceDecimals});
}
} // namespace

CMyFormView *CBaseGoods::create(const CFormContext &context)
{
    return bookIsOpen() ? new CBaseGoods(context) : nullptr;
}

CBaseGoods::CBaseGoods(const CFormContext &context, QWidget *parent)
    : CMasterDataView(context, goodsService(), CCategoryService::Kind::Goods, texts(), parent)
{
    setObjectName(QStringLiteral("CBaseGoods"));
    m_picture = new QFrame;
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setFixedHeight(kPictureHeight);
    m_note = CBaseGoodPage1::addPictureNote(m_picture);
    leftColumn()->addWidget(m_picture);
}

CGoodsService &CBaseGoods::goods() const
{
    return static_cast<CGoodsService &>(service());
}

void CBaseGoods::showPicture(int row)
{
    bool ok = false;
    const qint64 id = cellOf(row, service().names().idCaption).toLongLong(&ok);
    if (!ok) {
        return;
    }
    const CResultOf<QByteArray> stored = goods().picture(id);
    if (!stored.ok) {
        // a material deleted meanwhile leaves the box as it is
        if (stored.failure) {
            CPrompts::instance().warning(stored.message, CMasterViewParts::runErrorTitle());
        }
        return;
    }
    CStretchBitmap::showStored(m_picture, stored.value, m_note);
}

void CBaseGoods::runSheet(const QString &mode, const QString &id)
{
    CBaseGoodModSheet sheet(grid(), this);
    sheet.m_strMode = mode;
    sheet.m_strCategoryName = selectedName();
    sheet.m_strId = id;
    CPrompts::instance().exec(&sheet);
}
