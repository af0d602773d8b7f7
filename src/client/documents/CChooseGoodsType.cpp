#include "CChooseGoodsType.h"

#include "CDbError.h"
#include "CDrawTools.h"
#include "CMaterialPickerService.h"
#include "CPickerView.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CChooseGoodsType::CChooseGoodsType(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择-货品分类"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_ok = new QPushButton(QStringLiteral("选中返回"), this);
    m_ok->setDefault(true);
    m_quit = new QPushButton(QStringLiteral("退出"), this);
    m_quit->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("货品类别树"), this));
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(CDrawTools::DialogUnitsToPixels(font(), QSize(180, 220)));

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { OnSelChanged(item); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        OnSelChanged(item);
        OnOK();
    });
    connect(m_ok, &QPushButton::clicked, this, &CChooseGoodsType::OnOK);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
}

bool CChooseGoodsType::Open()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection) {
        return false;
    }
    QList<CMaterialPickerService::Category> categories;
    try {
        categories =
            CMaterialPickerService(*app->m_pConnection, CStatementBuilder::Decimals{app->m_nAuxQtyDecimals,
                                                                                   app->m_nQtyDecimals,
                                                                                   app->m_nPriceDecimals})
                .categories();
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), QStringLiteral("运行错误"));
        return false;
    }
    CPickerView::FillTree(m_tree, categories);
    OnSelChanged(nullptr);
    return true;
}

void CChooseGoodsType::OnSelChanged(QTreeWidgetItem *item)
{
    m_strSelText = item ? item->text(0) : QString();
    m_strCode = item ? item->data(0, Qt::UserRole).toString() : QString();
    m_strName = item ? item->data(0, Qt::UserRole + 1).toString() : QString();
}

void CChooseGoodsType::OnOK()
{
    // an empty answer would make the caller clear its field
    if (!m_strCode.isEmpty()) {
        accept();
    }
}
