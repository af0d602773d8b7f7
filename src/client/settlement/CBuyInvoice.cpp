#include "CBuyInvoice.h"

#include <QAction>

namespace {
const QString kPurchase = QStringLiteral("采购发票");
const QString kOutsourcing = QStringLiteral("委外发票");
const QString kWrongType = QStringLiteral("单据类型与审核方式不符,操作被取消!");
constexpr int kOutsourcedReturnCommand = 33164;
} // namespace

CBuyInvoice::CBuyInvoice(const CFormContext &context, QWidget *parent)
    : CInvoiceBill(context, parent)
{
    setUpFor({kPurchase, kOutsourcing});
}

CMyFormView *CBuyInvoice::create(const CFormContext &context)
{
    auto *form = new CBuyInvoice(context);
    if (!form->isSetUp()) {
        delete form;
        return nullptr;
    }
    return form;
}

CResult CBuyInvoice::MatchReceipt(int serial, int receipt)
{
    if (kind() != CInvoiceSettlement::Kind::Purchase) {
        return CResult::refused(kWrongType);
    }
    return matchStep([&]() { return settlement().MatchReceipt(serial, receipt); });
}

CResult CBuyInvoice::MatchOutsourcedReceipt(int serial, int receipt)
{
    if (kind() != CInvoiceSettlement::Kind::Outsourcing) {
        return CResult::refused(kWrongType);
    }
    return matchStep([&]() { return settlement().MatchOutsourcedReceipt(serial, receipt); });
}

void CBuyInvoice::updateOwnActions()
{
    CInvoiceBill::updateOwnActions();
    // the outsourcing returns' item goes with 参照, as the purchase receipts' does
    if (QAction *returns = action(static_cast<Command>(kOutsourcedReturnCommand))) {
        returns->setEnabled(action(Reference) && action(Reference)->isEnabled());
    }
}
