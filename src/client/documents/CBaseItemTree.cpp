#include "CBaseItemTree.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CPickerView.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

CBaseItemTree::CBaseItemTree(QWidget *parent)
    : QDialog(parent)
{
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        m_db = app->m_pConnection.get();
    }
    setWindowTitle(QStringLiteral("选择"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_search = new QLineEdit(this);
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("查找"), this));
    find->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(find);
    resize(CPickerView::DialogSize(font(), QSize(169, 201)));

    connect(m_search, &QLineEdit::textChanged, this, &CBaseItemTree::OnSearchChange);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { ChooseItem(item); });
}

CBaseItemTree::~CBaseItemTree() = default;

int CBaseItemTree::Run()
{
    if (!LoadDefinition() || m_tree->topLevelItemCount() == 0) {
        return QDialog::Rejected;
    }
    return CPrompts::instance().exec(this);
}

bool CBaseItemTree::LoadDefinition()
{
    if (!m_db) {
        return false;
    }
    try {
        const CLookupPickService::Definition def = CLookupPickService::definitionByCode(*m_db, m_strLookupCode);
        if (!def.isValid()) {
            return false;
        }
        m_strTable = def.table;
        m_strLookupName = def.name;
        m_strKeyField = def.keyField;
        m_strNameField = def.nameField;
        // the caller's condition goes ahead of the definition's own filter
        m_nodes = m_bTree ? CLookupPickService::tree(*m_db, def, m_strFilter)
                          : CLookupPickService::list(*m_db, def, m_strFilter);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), QStringLiteral("运行错误"));
        return false;
    }
    ReloadTree();
    return true;
}

void CBaseItemTree::ReloadTree()
{
    const QList<CLookupPickService::Node> nodes = CLookupPickService::keepMatchingLeaves(m_nodes, m_search->text());
    m_tree->setUpdatesEnabled(false);
    CPickerView::FillTree(m_tree, nodes);
    if (m_tree->topLevelItemCount() > 0) {
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
    m_tree->setUpdatesEnabled(true);
}

void CBaseItemTree::OnSearchChange(const QString &)
{
    ReloadTree();
}

bool CBaseItemTree::ChooseItem(QTreeWidgetItem *item)
{
    if (!item) {
        return false;
    }
    if (item->childCount() > 0) {
        CPrompts::instance().information(QStringLiteral("请选择一项底层节点!"), QStringLiteral("提示"));
        return false;
    }
    const QString code = item->data(0, CPickerView::CodeRole).toString().trimmed();
    const QString name = item->data(0, CPickerView::NameRole).toString().trimmed();
    if (code.isEmpty() || name.isEmpty()) {
        return false;
    }
    m_strResultCode = code;
    m_strResultName = name;
    accept();
    return true;
}

void CBaseItemTree::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ChooseItem(m_tree->currentItem());
        return;
    }
    QDialog::keyPressEvent(event);
}
