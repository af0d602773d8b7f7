#include "CSysSetCompany.h"

#include "CControlBinding.h"
#include "CControlValue.h"
#include "CDataEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {
CDataEdit *boundEdit(QWidget *parent, int controlId, bool enabled)
{
    auto *edit = new CDataEdit(parent);
    edit->setProperty(CControlValue::kControlIdProperty, controlId);
    edit->setEnabled(enabled);
    if (!enabled) {
        // shown only, but still to be read
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
        palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
    }
    return edit;
}
} // namespace

CSysSetCompany::CSysSetCompany(QWidget *parent)
    : QWidget(parent)
{
    // the captions of both groups take one width, so their fields line up
    const int captionWidth = fontMetrics().horizontalAdvance(QStringLiteral("当前会计期间")) + 4;
    const auto addRow = [captionWidth](QFormLayout *form, QWidget *box, const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, box);
        label->setMinimumWidth(captionWidth);
        form->addRow(label, field);
    };
    auto *company = new QGroupBox(QStringLiteral("公司信息"), this);
    auto *companyForm = new QFormLayout(company);
    addRow(companyForm, company, QStringLiteral("公司名称"), boundEdit(company, 1271, true));
    addRow(companyForm, company, QStringLiteral("公司地址"), boundEdit(company, 1272, true));
    addRow(companyForm, company, QStringLiteral("联系方式"), boundEdit(company, 1273, true));

    auto *start = new QGroupBox(QStringLiteral("业务初始参数"), this);
    auto *startForm = new QFormLayout(start);
    addRow(startForm, start, QStringLiteral("起始会计年份"), boundEdit(start, 1016, false));
    addRow(startForm, start, QStringLiteral("起始会计期间"), boundEdit(start, 1018, false));
    addRow(startForm, start, QStringLiteral("当前会计年份"), boundEdit(start, 1456, false));
    addRow(startForm, start, QStringLiteral("当前会计期间"), boundEdit(start, 1457, false));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(company);
    layout->addWidget(start);
    layout->addStretch(1);

    CControlBinding::MapControlsToFields(this, m_fields);
}

void CSysSetCompany::showValues(const QHash<QString, QString> &values)
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        CControlValue::setText(it.value(), values.value(it.key().toUpper()));
    }
}
