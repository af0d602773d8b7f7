#include "CInvoiceBill.h"

#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbTransaction.h"
#include "CFrameServices.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QAction>

namespace {
const QString kTitlePrompt = QStringLiteral("提示");
const QString kTitleConfirm = QStringLiteral("用户确认");
const QString kTitleRunError = QStringLiteral("运行错误");
const QString kSaveFirst = QStringLiteral("请先保存单据!");
const QString kConfirmUnaudit = QStringLiteral("确定要反审核吗?");
const char *const kOutsideAudit = "发票勾稽只能在审核的事务中进行";
} // namespace

CInvoiceBill::CInvoiceBill(const CFormContext &context, QWidget *parent)
    : CBill(context, parent, DeferSetup::Yes)
{
}

void CInvoiceBill::setUpFor(const QStringList &formNames)
{
    const QString name = context().formName.isEmpty() ? g_strFormName : context().formName;
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!formNames.contains(name) || !app || !app->m_pConnection) {
        return;
    }
    initialise();
    if (isSetUp()) {
        m_settlement = std::make_unique<CInvoiceSettlement>(*app->m_pConnection, name, app->m_strUserName);
    }
}

// The form checks only what it shows (mode, a stored invoice); the settlement reads number, date,
// partner and type from the invoice row it locks.
void CInvoiceBill::OnAuditBill()
{
    if (modeText() != QLatin1String("0")) {
        CPrompts::instance().information(kSaveFirst, kTitlePrompt);
        return;
    }
    setSerial(serialFieldText());
    const QString shown = serial();
    if (!requireDocument(serialOf(shown))) {
        return;
    }
    if (!report(settlement().audit(serialOf(shown)), kTitleRunError)) {
        return;
    }
    LoadBill(shown);
}

void CInvoiceBill::OnUnauditBill()
{
    if (modeText() != QLatin1String("0")) {
        CPrompts::instance().information(kSaveFirst, kTitlePrompt);
        return;
    }
    const QString shown = serial();
    if (!requireDocument(serialOf(shown))) {
        return;
    }
    // the period first, then the question; every other check runs again inside the unaudit
    if (!report(settlement().checkUnauditPeriod(serialOf(shown)), kTitleRunError)) {
        return;
    }
    if (!CPrompts::instance().question(kConfirmUnaudit, kTitleConfirm)) {
        return;
    }
    const CResult r = settlement().unaudit(serialOf(shown));
    report(r, kTitleRunError);
    // a refusal shows the invoice as it is stored now; a failure leaves the form as it was
    if (!r.failure) {
        LoadBill(shown);
    }
}

// The query list is a screen of the main window, opened by its name under its own right.
void CInvoiceBill::OnFindBill()
{
    CFrameServices *services = frame() ? frame() : CFrameServices::instance();
    if (services) {
        services->RunCommand(type().formName + QStringLiteral("查询"));
    }
}

CResult CInvoiceBill::trial(const std::function<CResult()> &check)
{
    return CResult::guarded([&]() {
        // never committed: a check changes nothing, and its row locks end with it
        CDbTransaction trial(*CQVSoftApp::instance()->m_pConnection);
        return check();
    });
}

CResult CInvoiceBill::CheckReferences(int serial)
{
    return trial([&]() { return settlement().CheckReferences(serial); });
}

CResult CInvoiceBill::CheckQuantities(int serial)
{
    return trial([&]() { return settlement().CheckQuantities(serial); });
}

CResult CInvoiceBill::CheckUnaudit(int serial)
{
    return trial([&]() { return settlement().CheckUnaudit(serial); });
}

CResult CInvoiceBill::matchStep(const std::function<CResult()> &step)
{
    if (!CQVSoftApp::instance()->m_pConnection->inTransaction()) {
        return CResult::failed(QString::fromUtf8(kOutsideAudit));
    }
    return CResult::guarded(step);
}

void CInvoiceBill::updateOwnActions()
{
    if (QAction *copy = action(Copy)) {
        copy->setEnabled(false);
    }
    // the query list answers in any mode
    if (QAction *find = action(FindBill)) {
        find->setEnabled(true);
    }
}
