#include "CChooseSupply.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPartnerPickService.h"
#include "CPickerView.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kRunError = QStringLiteral("运行错误");
} // namespace

CChooseSupply::CChooseSupply(QWidget *parent)
    : QDialog(parent)
{
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        m_db = app->m_pConnection.get();
    }
    setWindowTitle(QStringLiteral("选择-往来单位资料"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("查找"));
    m_grid = CPickerView::MakeList(this);
    CPickerView::ChooseOnEnter(m_grid, [this] { ChoosePartner(m_grid->gridModel()->row()); });
    m_exit = new QPushButton(QStringLiteral("退出"), this);
    m_exit->setAutoDefault(false);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addWidget(m_search, 1);
    top->addWidget(m_exit);
    rightLayout->addLayout(top);
    rightLayout->addWidget(m_grid, 1);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    resize(CPickerView::DialogSize(font(), QSize(382, 289)));
    splitter->setSizes({width() / 4, width() - width() / 4});
    // the user starts by typing; a focused tree would list its first category by itself
    m_search->setFocus();

    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, &CChooseSupply::SearchPartners);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { SelectCategory(item); });
    connect(m_grid, &CVSFlexGrid::cellDoubleClicked, this, [this](int row, int) { ChoosePartner(row); });
}

CChooseSupply::~CChooseSupply() = default;

int CChooseSupply::Run()
{
    FillCategoryTree();
    LoadPartnerColumns();
    return CPrompts::instance().exec(this);
}

void CChooseSupply::FillCategoryTree()
{
    if (!m_db) {
        return;
    }
    try {
        const QList<CLookupPickService::Node> nodes = CPartnerPickService(*m_db).categories();
        const QSignalBlocker blocker(m_tree);
        CPickerView::FillTree(m_tree, nodes);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), kRunError);
    }
}

bool CChooseSupply::fill(const QString &sql, const QVariantList &values)
{
    if (!CGridFill(*m_db).FillGrid(sql, m_grid->gridModel(), 0, CGridFill::Replace, false, true, values)) {
        return false;
    }
    CPickerView::FitList(m_grid);
    // Enter takes the first line until the user moves
    m_grid->gridModel()->setRow(m_grid->gridModel()->fixedRows());
    return true;
}

bool CChooseSupply::LoadPartnerColumns()
{
    if (!m_db) {
        return false;
    }
    try {
        const CSqlStatement s = CPartnerPickService(*m_db).columnsStatement();
        if (!CGridFill(*m_db).FillGridHeader(s.sql, m_grid->gridModel(), 0, false, false, 0, s.values)) {
            return false;
        }
        CPickerView::FitList(m_grid);
        return true;
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), kRunError);
        return false;
    }
}

void CChooseSupply::SearchPartners(const QString &text)
{
    if (text.isEmpty() || !m_db) {
        return;
    }
    try {
        const CSqlStatement s = CPartnerPickService(*m_db).searchStatement(text, m_strFilter);
        fill(s.sql, s.values);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), kRunError);
    }
}

void CChooseSupply::SelectCategory(QTreeWidgetItem *item)
{
    if (!item || !m_db) {
        return;
    }
    m_strCategoryCode = item->data(0, CPickerView::CodeRole).toString();
    m_strCategoryName = item->data(0, CPickerView::NameRole).toString();
    try {
        const CSqlStatement s = CPartnerPickService(*m_db).categoryStatement(m_strCategoryCode, m_strFilter);
        fill(s.sql, s.values);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), kRunError);
    }
}

bool CChooseSupply::ChoosePartner(int row)
{
    if (!CPickerView::LineAt(m_grid, row, CPartnerPickService::CodeCaption, CPartnerPickService::NameCaption,
                             m_strPartnerCode, m_strPartnerName)) {
        return false;
    }
    accept();
    return true;
}

void CChooseSupply::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ChoosePartner(m_grid->gridModel()->row());
        return;
    }
    QDialog::keyPressEvent(event);
}
