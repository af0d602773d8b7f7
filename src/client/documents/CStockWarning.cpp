#include "CStockWarning.h"

#include "CDrawTools.h"
#include "CGridFill.h"
#include "CQVSoftApp.h"
#include "CVSFlexGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CStockWarning::CStockWarning(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("负库存警告"));
    m_grid = new CVSFlexGrid(this);
    m_okButton = new QPushButton(QStringLiteral("确认返回"), this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(CDrawTools::DialogUnitsToPixels(font(), QSize(303, 94)));
}

CStockWarning::~CStockWarning() = default;

bool CStockWarning::FillWarningGrid(const QString &sql)
{
    m_strSql = sql;
    CQVSoftApp *app = CQVSoftApp::instance();
    return app && app->FillGrid(sql, m_grid->gridModel(), 0, CGridFill::Replace, true, true);
}
