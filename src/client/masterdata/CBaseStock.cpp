#include "CBaseStock.h"

namespace {
CGridListView::Setup setup()
{
    using enum CGridListView::Command;
    CGridListView::Setup s;
    s.kind = CFlatListService::Kind::Warehouse;
    s.title = QStringLiteral("仓库信息");
    s.buttons = {Save, Cancel, Edit, New, Delete, Enable, Disable};
    s.emptyOnAdd = QStringLiteral("内容不能为空");
    s.emptyOnRename = QStringLiteral("码表内容不能为空");
    s.deleteQuestion = QStringLiteral("删除后不能恢复,继续吗?");
    s.editOnlyBrowsing = false;
    s.rowMarker = true;
    return s;
}
} // namespace

CMyFormView *CBaseStock::create(const CFormContext &context)
{
    return bookIsOpen() ? new CBaseStock(context) : nullptr;
}

CBaseStock::CBaseStock(const CFormContext &context, QWidget *parent)
    : CGridListView(context, setup(), parent)
{
    setObjectName(QStringLiteral("CBaseStock"));
}
