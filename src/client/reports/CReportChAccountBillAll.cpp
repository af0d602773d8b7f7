#include "CReportChAccountBillAll.h"

#include "CDbError.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CPrompts.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeWidget>

namespace {
const QString kRoot = QStringLiteral("业务单据总览");
const QString kRunError = QStringLiteral("运行错误");
} // namespace

CMyFormView *CReportChAccountBillAll::create(const CFormContext &context)
{
    return bookIsOpen() ? new CReportChAccountBillAll(context) : nullptr;
}

CReportChAccountBillAll::CReportChAccountBillAll(const CFormContext &context, QWidget *parent)
    : CReportChAccountBill(684, context, parent)
{
    m_overview = true;
    struct Button
    {
        Command command;
        const char *text;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {ToggleTree, "显示/隐藏列表", QStyle::SP_FileDialogListView},
        {Filter, "过滤", QStyle::SP_FileDialogContentsView},
        {Refresh, "刷新", QStyle::SP_BrowserReload},
        {DeleteBill, "删除", QStyle::SP_TrashIcon},
        {ShowBill, "显示单据", QStyle::SP_FileDialogDetailedView},
        {Export, "导出", QStyle::SP_DialogSaveButton},
        {Columns, "栏目设置", QStyle::SP_FileDialogInfoView},
        {Exit, "退出", QStyle::SP_DialogCloseButton},
    };
    for (const Button &b : buttons) {
        addCommand(b.command, QString::fromUtf8(b.text), b.icon);
    }

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setMinimumWidth(kTreeHidden);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(4);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(listPart());
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kTreeShown, 800});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar());
    auto *body = new QHBoxLayout;
    body->setContentsMargins(2, 2, 0, 0);
    body->addWidget(m_splitter);
    layout->addLayout(body, 1);

    setWindowTitle(context.title.isEmpty() ? kRoot : context.title);
    m_list.listName = kRoot;
    selectNode(kRoot);
    buildTree();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current) {
            selectNode(current->text(0));
        }
    });
    updateActions();
}

void CReportChAccountBillAll::buildTree()
{
    auto *root = new QTreeWidgetItem(m_tree, {kRoot});
    const CResultOf<QList<CQueryListService::Category>> categories =
        CResultOf<QList<CQueryListService::Category>>::guarded([&] { return m_service.tree(); });
    if (!categories.ok) {
        CPrompts::instance().warning(categories.message, kRunError);
    }
    for (const CQueryListService::Category &category : categories.value) {
        auto *node = new QTreeWidgetItem(root, {category.caption});
        for (const QString &type : category.types) {
            new QTreeWidgetItem(node, {type});
        }
        node->setExpanded(true);
    }
    root->setExpanded(true);
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
}

bool CReportChAccountBillAll::selectNode(const QString &name)
{
    try {
        const CResultOf<CQueryListService::List> r = m_service.prepareNode(name);
        if (!r.ok) {
            if (r.failure) {
                CPrompts::instance().warning(r.message, kRunError);
            }
            // the list stays, but what it lists is not the selected node's
            m_onCategory = true;
            updateActions();
            return false;
        }
        m_onCategory = false;
        takeList(r.value);
        return true;
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
        return false;
    }
}

void CReportChAccountBillAll::OnShowBill()
{
    const CGridModel *model = grid()->gridModel();
    const int row = model->row();
    const int serialCol = grid()->FindColumn(QStringLiteral("流水号"));
    if (!actsOnDocuments() || row < model->fixedRows() || row == model->totalsRow() || serialCol < 0) {
        return;
    }
    const QString serial = model->text(row, serialCol).trimmed();
    CFrameServices *services = frame() ? frame() : CFrameServices::instance();
    if (services && !serial.isEmpty()) {
        services->OpenBillByType(m_list.billType, serial);
    }
}

bool CReportChAccountBillAll::actsOnDocuments() const
{
    return !m_onCategory && CReportChAccountBill::actsOnDocuments();
}

int CReportChAccountBillAll::treeWidth() const
{
    return m_splitter->sizes().value(0);
}

void CReportChAccountBillAll::OnToggleTree()
{
    m_treeWidth = treeWidth() <= kTreeHidden ? kTreeShown : kTreeHidden;
    QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    m_splitter->setSizes({m_treeWidth, qMax(total - m_treeWidth, 1)});
}
