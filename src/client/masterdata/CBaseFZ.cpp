#include "CBaseFZ.h"

namespace {
CGridListView::Setup setup()
{
    using enum CGridListView::Command;
    CGridListView::Setup s;
    s.kind = CFlatListService::Kind::Auxiliary;
    s.title = QStringLiteral("辅助资料");
    s.withTree = true;
    s.root = QStringLiteral("辅助资料");
    s.buttons = {Save, Cancel, Edit, AddRow, DeleteRow};
    s.emptyOnAdd = QStringLiteral("内容不能为空");
    s.emptyOnRename = QStringLiteral("内容不能为空");
    s.deleteQuestion = QStringLiteral("确定要删除该记录吗?");
    s.noRowMessage = QStringLiteral("未选择码表记录");
    s.newNeedsCategory = true;
    return s;
}
} // namespace

CMyFormView *CBaseFZ::create(const CFormContext &context)
{
    return bookIsOpen() ? new CBaseFZ(context) : nullptr;
}

CBaseFZ::CBaseFZ(const CFormContext &context, QWidget *parent)
    : CGridListView(context, setup(), parent)
{
    setObjectName(QStringLiteral("CBaseFZ"));
}
