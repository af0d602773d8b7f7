#include "CChooseBissType.h"

#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CChooseBissType::CChooseBissType(const QString &sql, QWidget *parent)
    : QDialog(parent)
    , m_strSql(sql)
{
    setWindowTitle(QStringLiteral("选择参照单据"));
    m_grid = new CGridForm(this);
    CGridModel *model = m_grid->gridModel();
    model->setRows(1);
    model->setFixedRows(1);
    model->setFixedCols(0);
    model->setEditable(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_grid, &CVSFlexGrid::cellDoubleClicked, this, [this](int, int) { OnChoose(); });

    m_chooseButton = new QPushButton(QStringLiteral("选定(&F)"), this);
    m_cancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    m_chooseButton->setDefault(true);
    connect(m_chooseButton, &QPushButton::clicked, this, &CChooseBissType::OnChoose);
    connect(m_cancelButton, &QPushButton::clicked, this, &CChooseBissType::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_chooseButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(600, 360);
}

bool CChooseBissType::OnInitDialog()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    return app && app->FillGrid(m_strSql, m_grid->gridModel(), 0, CGridFill::Replace, true, true);
}

void CChooseBissType::OnChoose()
{
    const CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    if (row < model->fixedRows() || row >= model->rows() || model->cols() < 2) {
        return;
    }
    m_strResult = model->text(row, 1);
    accept();
}
