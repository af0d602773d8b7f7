#include "CBaseUnits.h"

namespace {
CGridListView::Setup setup()
{
    using enum CGridListView::Command;
    CGridListView::Setup s;
    s.kind = CFlatListService::Kind::Unit;
    s.title = QStringLiteral("计量单位");
    s.buttons = {Save, Cancel, Edit, New, Delete, Enable, Disable};
    s.emptyOnAdd = QStringLiteral("内容不能为空");
    s.emptyOnRename = QStringLiteral("码表内容不能为空");
    s.deleteQuestion = QStringLiteral("删除后不能恢复,继续吗?");
    s.rowMarker = true;
    return s;
}
} // namespace

CMyFormView *CBaseUnits::create(const CFormContext &context)
{
    return bookIsOpen() ? new CBaseUnits(context) : nullptr;
}

CBaseUnits::CBaseUnits(const CFormContext &context, QWidget *parent)
    : CGridListView(context, setup(), parent)
{
    setObjectName(QStringLiteral("CBaseUnits"));
}
