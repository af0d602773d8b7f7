#include "CBillFindDialog.h"

#include "CChooseScreen.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPickerView.h"
#include "CPrompts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CBillFindDialog::CBillFindDialog(QWidget *parent)
    : QDialog(parent)
{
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
    connect(m_filterButton, &QPushButton::clicked, this, &CBillFindDialog::OnFilter);
    connect(m_confirmButton, &QPushButton::clicked, this, &CBillFindDialog::OnConfirm);
    connect(m_returnButton, &QPushButton::clicked, this, &CBillFindDialog::reject);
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
    resize(CPickerView::DialogSize(font(), QSize(461, 244)));
}

bool CBillFindDialog::isTicked(int row) const
{
    return m_grid->gridModel()->text(row, 0) == Tick;
}

void CBillFindDialog::toggleTick(int row)
{
    CGridModel *model = m_grid->gridModel();
    if (!canTick() || row < model->fixedRows() || row >= model->rows()) {
        return;
    }
    model->setText(row, 0, isTicked(row) ? QString() : Tick);
}

void CBillFindDialog::setFilter(const CSqlStatement &condition)
{
    m_filter = condition;
    LoadCandidates();
}

void CBillFindDialog::OnFilter()
{
    CSqlStatement condition;
    if (CChooseScreen::ask(filterTable(), &m_filterState, nullptr, &condition)) {
        setFilter(condition);
    }
}

void CBillFindDialog::finishList(int tickWidth)
{
    CGridModel *model = m_grid->gridModel();
    model->setFixedCols(1);
    model->setText(0, 0, QStringLiteral("选择"));
    model->setColWidth(0, tickWidth);
    CPickerView::FitList(m_grid);
}
