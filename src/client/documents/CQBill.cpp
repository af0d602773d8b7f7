#include "CQBill.h"

#include "CBillReferences.h"
#include "CChooseScreen.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kTickWidth = 600; // twips
} // namespace

CQBill::CQBill(const QString &columnTable, const QString &baseSql, QWidget *parent)
    : QDialog(parent)
    , m_strColumnTable(columnTable)
    , m_strBaseSql(baseSql)
{
    setWindowTitle(QStringLiteral("参照单据"));
    m_grid = new CGridForm(this);
    CGridModel *model = m_grid->gridModel();
    model->setRows(1);
    model->setFixedRows(1);
    model->setFixedCols(1);
    model->setEditable(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_grid, &CVSFlexGrid::cellClicked, this, [this](int row, int col) {
        if (col == 0) {
            toggleTick(row);
        }
    });

    m_filterButton = new QPushButton(QStringLiteral("过滤"), this);
    m_confirmButton = new QPushButton(QStringLiteral("确定引用(&O)"), this);
    m_returnButton = new QPushButton(QStringLiteral("返回(&C)"), this);
    m_confirmButton->setDefault(true);
    connect(m_filterButton, &QPushButton::clicked, this, &CQBill::OnFilter);
    connect(m_confirmButton, &QPushButton::clicked, this, &CQBill::OnConfirm);
    connect(m_returnButton, &QPushButton::clicked, this, &CQBill::reject);
    auto *top = new QHBoxLayout;
    top->addWidget(m_filterButton);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_confirmButton);
    bottom->addWidget(m_returnButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(900, 450);

    CQVSoftApp *app = CQVSoftApp::instance();
    if (app && app->m_pConnection) {
        try {
            m_captions = CBillReferences::captions(*app->m_pConnection, m_strColumnTable);
        } catch (const CDbError &e) {
            CPrompts::instance().error(e.userText(), QStringLiteral("运行错误"));
        }
    }
    LoadCandidates();
}

std::optional<QList<CQVSoftApp::ReferenceLine>> CQBill::pick(const QString &candidateSql, const QString &columnTable,
                                                             QWidget *parent)
{
    CQBill dialog(columnTable, candidateSql, parent ? parent : QApplication::activeWindow());
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenLines();
}

bool CQBill::LoadCandidates()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app) {
        return false;
    }
    CGridModel *model = m_grid->gridModel();
    const QString sql = CBillReferences::candidateSql(m_strBaseSql, m_strFilter, m_captions);
    if (!app->FillGrid(sql, model, 1, CGridFill::Replace, true, true)) {
        return false;
    }
    app->SetupGridColumns(m_strColumnTable, model, 2);
    model->setFixedCols(1);
    model->setText(0, 0, QStringLiteral("选择"));
    model->setColWidth(0, kTickWidth);
    return true;
}

bool CQBill::isTicked(int row) const
{
    return m_grid->gridModel()->text(row, 0) == Tick;
}

void CQBill::toggleTick(int row)
{
    CGridModel *model = m_grid->gridModel();
    if (row < model->fixedRows() || row >= model->rows()) {
        return;
    }
    model->setText(row, 0, isTicked(row) ? QString() : Tick);
}

void CQBill::setFilter(const QString &condition)
{
    m_strFilter = condition;
    LoadCandidates();
}

void CQBill::OnFilter()
{
    CChooseScreen screen(m_strColumnTable, &m_filterState, this);
    if (CPrompts::instance().exec(&screen) == QDialog::Accepted) {
        setFilter(screen.m_strCondition);
    }
}

void CQBill::OnConfirm()
{
    m_result.clear();
    const CGridModel *model = m_grid->gridModel();
    for (int row = model->fixedRows(); row < model->rows(); ++row) {
        if (!isTicked(row)) {
            continue;
        }
        CQVSoftApp::ReferenceLine line;
        for (int col = 1; col < model->cols(); ++col) {
            // the stored value at full scale, not the text the column's format shows
            line.append({model->text(0, col), model->text(row, col)});
        }
        m_result << line;
    }
    accept();
}
