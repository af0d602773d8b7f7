#include "WorkspaceBar3.h"

#include "CClassTreeWnd.h"
#include "CFrameServices.h"
#include "CNewFolder.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

WorkspaceBar3::WorkspaceBar3(CQVSoftApp &app, CFrameServices &frame, QWidget *parent)
    : WorkspaceBar(3, app, frame, parent)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("userReportToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setFixedHeight(26);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *search = m_toolBar->addAction(QIcon(QStringLiteral(":/shell/treesearch.png")), QStringLiteral("搜索:"));
    search->setObjectName(QStringLiteral("searchAction"));
    m_searchBox = new QLineEdit(m_toolBar);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchBox->setFixedWidth(128);
    m_searchBox->setPlaceholderText(QStringLiteral("输入报表名，按回车"));
    m_searchBox->setToolTip(QStringLiteral(" 输入[部分]或[全部]报表名，按回车......"));
    m_toolBar->addWidget(m_searchBox);
    layoutBox()->insertWidget(0, m_toolBar);
    connect(search, &QAction::triggered, this, &WorkspaceBar3::OnSearch);
    connect(m_searchBox, &QLineEdit::returnPressed, this, &WorkspaceBar3::OnSearch);

    m_menu = new QMenu(this);
    QAction *add = m_menu->addAction(QStringLiteral("新增文件夹"));
    add->setObjectName(QStringLiteral("newFolderAction"));
    QAction *remove = m_menu->addAction(QStringLiteral("删除文件夹"));
    remove->setObjectName(QStringLiteral("deleteFolderAction"));
    connect(add, &QAction::triggered, this, &WorkspaceBar3::OnNewFolder);
    connect(remove, &QAction::triggered, this, &WorkspaceBar3::OnDeleteFolder);
    tree()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(tree()->viewport()->mapToGlobal(pos)); });
}

void WorkspaceBar3::RefreshTree()
{
    FillTree();
}

void WorkspaceBar3::OnSearch()
{
    m_searchText = m_searchBox->text().trimmed();
    FillTree();
}

QList<CWorkspaceService::Node> WorkspaceBar3::shownRows(const QList<CWorkspaceService::Node> &rows) const
{
    return CWorkspaceService::matchingReports(rows, m_searchText);
}

void WorkspaceBar3::onNodeClicked(QTreeWidgetItem *item)
{
    CDatabase *db = database();
    if (!item || !item->parent() || !db) {
        return;
    }
    m_lastClicked = item->text(0).trimmed();
    const CResultOf<bool> report = CWorkspaceService(*db).isReportLeaf(m_lastClicked);
    if (!report.ok) {
        showFailure(report.message);
    } else if (report.value) {
        m_frame.OpenUserReport(m_lastClicked);
    } else if (item->data(0, CClassTreeWnd::LeafRole).toBool()) {
        // withdrawn or renamed since the tree was filled: the leaf says so and the tree follows
        CPrompts::instance().information(QStringLiteral("报表［%1］已取消发布或已被删除,用户报表已刷新。").arg(m_lastClicked),
                                         QStringLiteral("提示"));
        // refilled once the click is over: the clicked item goes with the old rows
        QMetaObject::invokeMethod(this, &WorkspaceBar3::RefreshTree, Qt::QueuedConnection);
    }
}

void WorkspaceBar3::OnNewFolder()
{
    CDatabase *db = database();
    if (!db) {
        return;
    }
    CNewFolder dialog(*db, m_app.m_strUserCode, this);
    if (CPrompts::instance().exec(&dialog) == QDialog::Accepted) {
        FillTree();
    }
}

void WorkspaceBar3::OnDeleteFolder()
{
    CDatabase *db = database();
    QTreeWidgetItem *item = tree()->currentItem();
    // the root is no folder; nodes carry their codes
    if (!db || !item || !item->parent()) {
        return;
    }
    const QString text = item->text(0);
    if (!CPrompts::instance().question(QStringLiteral("确定要删除节点 ［%1］ ?").arg(text),
                                       QStringLiteral("用户确认"))) {
        return;
    }
    const CResult outcome = CWorkspaceService(*db).deleteFolder(item->data(0, CClassTreeWnd::CodeRole).toString());
    if (outcome.failure) {
        showFailure(outcome.message);
    } else if (!outcome.ok) {
        CPrompts::instance().warning(outcome.message, QStringLiteral("警告"));
    } else if (!outcome.message.isEmpty()) {
        CPrompts::instance().information(outcome.message, QStringLiteral("提示"));
        FillTree();
    }
}
