#include "CSysSetBase.h"

#include "CControlBinding.h"
#include "CControlValue.h"
#include "CDataEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

CSysSetBase::CSysSetBase(QWidget *parent)
    : QWidget(parent)
{
    auto *numbers = new QGroupBox(QStringLiteral("多选项参数"), this);
    auto *form = new QFormLayout(numbers);
    const std::pair<const char *, int> edits[] = {
        {"辅助数量小数位", 1410}, {"数量小数位", 1404}, {"单价小数位", 1408}, {"默认税率", 1406}, {"单据分录行数", 1409},
    };
    for (const auto &[caption, id] : edits) {
        auto *edit = new CDataEdit(numbers);
        edit->setProperty(CControlValue::kControlIdProperty, id);
        edit->SetEditMode(CDataEdit::ModeNumber);
        form->addRow(QString::fromUtf8(caption), edit);
    }

    auto *flags = new QGroupBox(QStringLiteral("控制参数"), this);
    auto *column = new QVBoxLayout(flags);
    const std::pair<const char *, int> boxes[] = {
        {"允许修改他人录入的单据", 1443},
        {"允许负库存", 1442},
        {"对采购入库单管控，只能参照订单生成", 1785},
        {"对销售出库单管控，只能参照订单生成", 1782},
        {"销售出库单允许超订单发货", 1019},
    };
    for (const auto &[caption, id] : boxes) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), flags);
        box->setProperty(CControlValue::kControlIdProperty, id);
        column->addWidget(box);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(numbers);
    layout->addWidget(flags);
    layout->addStretch(1);

    CControlBinding::MapControlsToFields(this, m_fields);
}

void CSysSetBase::showValues(const QHash<QString, QString> &values)
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        CControlValue::setText(it.value(), values.value(it.key().toUpper()));
    }
}
