#include "CSaleInvoice.h"

#include "CControlValue.h"

#include <QAction>

namespace {
const QString kSales = QStringLiteral("销售发票");

CFormContext salesContext(const CFormContext &context)
{
    CFormContext c = context;
    c.templateId = CSaleInvoice::kTemplateId;
    if (c.formName.isEmpty()) {
        c.formName = kSales;
    }
    return c;
}
} // namespace

CSaleInvoice::CSaleInvoice(const CFormContext &context, QWidget *parent)
    : CInvoiceBill(salesContext(context), parent)
{
    setUpFor({kSales});
}

CMyFormView *CSaleInvoice::create(const CFormContext &context)
{
    auto *form = new CSaleInvoice(context);
    if (!form->isSetUp()) {
        delete form;
        return nullptr;
    }
    return form;
}

CResult CSaleInvoice::MatchIssue(int serial, int issue)
{
    return matchStep([&]() { return settlement().MatchIssue(serial, issue); });
}

void CSaleInvoice::updateOwnActions()
{
    CInvoiceBill::updateOwnActions();
    QWidget *audited = fieldControl(QStringLiteral("SHBZ"));
    if (QAction *unaudit = action(Unaudit)) {
        unaudit->setEnabled(audited && CControlValue::isChecked(audited));
    }
    if (QAction *exportGrid = action(Export)) {
        exportGrid->setEnabled(false);
    }
    // of the reference items only the sales issues'
    for (int id : {33094, 33095, 33096}) {
        if (QAction *a = action(static_cast<Command>(id))) {
            a->setEnabled(false);
        }
    }
}

// The sales invoice has no code-table picker: its lines' feature items come with the issues.
bool CSaleInvoice::offersLookupPicker(const QString &lookupCode) const
{
    return lookupCode.compare(QLatin1String("MBBZ"), Qt::CaseInsensitive) != 0;
}
