#include "CBaseCust.h"

#include "CBaseCustModSheet.h"
#include "CDatabase.h"
#include "CPartnerService.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

namespace {
CMasterDataView::Texts texts()
{
    CMasterDataView::Texts t;
    t.title = QStringLiteral("往来户");
    t.root = QStringLiteral("往来户分类");
    t.subKind = QStringLiteral("单位类别");
    t.renameTable = QStringLiteral("ZWDWLB");
    t.renameKind = QStringLiteral("客户类别");
    t.hasItems = QStringLiteral("该类已存在物料信息,不能增加下级分类");
    t.withExit = true;
    return t;
}

std::unique_ptr<CMasterItemService> partnerService()
{
    const CQVSoftApp &app = *CQVSoftApp::instance();
    return std::make_unique<CPartnerService>(
        *app.m_pConnection,
        CStatementBuilder::Decimals{app.m_nAuxQtyDecimals, app.m_nQtyDecimals, app.m_nPriceDecimals});
}
} // namespace

CMyFormView *CBaseCust::create(const CFormContext &context)
{
    return bookIsOpen() ? new CBaseCust(context) : nullptr;
}

CBaseCust::CBaseCust(const CFormContext &context, QWidget *parent)
    : CMasterDataView(context, partnerService(), CCategoryService::Kind::Partner, texts(), parent)
{
    setObjectName(QStringLiteral("CBaseCust"));
}

void CBaseCust::runSheet(const QString &mode, const QString &id)
{
    CBaseCustModSheet sheet(grid(), this);
    sheet.m_strMode = mode;
    sheet.m_strCategoryName = selectedName();
    sheet.m_strId = id;
    CPrompts::instance().exec(&sheet);
}
