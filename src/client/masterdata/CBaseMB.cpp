#include "CBaseMB.h"

#include "CBaseItemtype.h"

namespace {
CGridListView::Setup setup()
{
    using enum CGridListView::Command;
    CGridListView::Setup s;
    s.kind = CFlatListService::Kind::CodeTable;
    s.title = QStringLiteral("码表");
    s.withTree = true;
    s.buttons = {Save, Cancel, Edit, AddCategory, DeleteCategory, AddRow, DeleteRow};
    s.emptyOnAdd = QStringLiteral("码表内容不能为空");
    s.emptyOnRename = QStringLiteral("码表内容不能为空");
    s.deleteQuestion = QStringLiteral("确定要删除该码表记录吗?");
    s.noRowMessage = QStringLiteral("未选择码表记录");
    s.editOnlyBrowsing = false;
    s.alwaysEnabled = true;
    s.newNeedsCategory = true;
    return s;
}
} // namespace

CMyFormView *CBaseMB::create(const CFormContext &context)
{
    return bookIsOpen() ? new CBaseMB(context) : nullptr;
}

CBaseMB::CBaseMB(const CFormContext &context, QWidget *parent)
    : CGridListView(context, setup(), parent)
{
    setObjectName(QStringLiteral("CBaseMB"));
}

void CBaseMB::addCategory()
{
    CBaseItemtype dialog(this);
    dialog.m_strTable = QStringLiteral("LSMBLB");
    dialog.m_strKind = QStringLiteral("码表类别");
    dialog.m_strMode = QStringLiteral("1");
    if (dialog.Run() == QDialog::Accepted) {
        reloadTree();
    }
}
