#include "CBillSkFk.h"

#include "CControlValue.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CQuoteBill.h"

namespace {
const QString kTitlePrompt = QStringLiteral("提示");
const QString kTitleConfirm = QStringLiteral("用户确认");
const QString kTitleRunError = QStringLiteral("运行错误");
} // namespace

CBillSkFk::CBillSkFk(const CFormContext &context, QWidget *parent)
    : CBill(context, parent, DeferSetup::Yes)
{
    initialise();
}

CMyFormView *CBillSkFk::create(const CFormContext &context)
{
    auto *form = new CBillSkFk(context);
    if (!form->isSetUp()) {
        delete form;
        return nullptr;
    }
    return form;
}

QStringList CBillSkFk::requiredHeaderFields() const
{
    return {QStringLiteral("LSBH"), QStringLiteral("SJDH"), QStringLiteral("PJLX"), QStringLiteral("ZDR"),
            QStringLiteral("YWRQ"), QStringLiteral("SHBZ"), QStringLiteral("ZY"),   QStringLiteral("SHR")};
}

// The service refuses a document already audited or gone alike and checks the period; its one
// statement sets the amounts from the lines.
void CBillSkFk::OnAuditBill()
{
    if (modeText() != QLatin1String("0")) {
        CPrompts::instance().information(QStringLiteral("请先保存单据!"), kTitlePrompt);
        return;
    }
    setSerial(serialFieldText());
    const QString shown = serial();
    if (!requireDocument(serialOf(shown))) {
        return;
    }
    if (!report(service().audit(serialOf(shown)), kTitleRunError)) {
        return;
    }
    LoadBill(QString());
    LoadBill(shown);
}

void CBillSkFk::OnUnauditBill()
{
    const int shown = serialOf(serial());
    if (!requireDocument(shown)) {
        return;
    }
    const CResultOf<bool> found = service().exists(shown);
    if (!report(found, kTitleRunError)) {
        return;
    }
    if (!found.value) {
        CPrompts::instance().information(QStringLiteral("当前指向的单据已不存在!"), kTitlePrompt);
        return;
    }
    if (modeText() != QLatin1String("0")) {
        CPrompts::instance().information(QStringLiteral("请先保存单据!"), kTitlePrompt);
        return;
    }
    // not audited, period, type; the machine-made and written-off refusals come after the question
    if (!report(service().checkUnaudit(shown), kTitleRunError)) {
        return;
    }
    if (!CPrompts::instance().question(QStringLiteral("确定要反审核吗?"), kTitleConfirm)) {
        return;
    }
    if (!report(service().unaudit(shown), kTitleRunError)) {
        return;
    }
    LoadBill(serial());
}

// The copy shows the serial it would take at once; the save takes a fresh one all the same.
void CBillSkFk::OnCopyBill()
{
    CBill::OnCopyBill();
    if (modeText() == QLatin1String("1")) {
        const CBillService::Type &t = type();
        setFieldText(QStringLiteral("LSBH"),
                     CQVSoftApp::instance()->NextIntegerKey(t.headField(QStringLiteral("LSBH")), t.headTable));
    }
}

void CBillSkFk::OnRedReference()
{
    QWidget *red = fieldControl(QStringLiteral("HZBZ"));
    if (!red) {
        return;
    }
    if (!CControlValue::isChecked(red)) {
        CPrompts::instance().information(QStringLiteral("蓝字状态不能冲销!"), QStringLiteral("提示"));
        return;
    }
    const QString form = type().formName;
    const std::optional<QString> condition = CQVSoftApp::instance()->ReversalCondition(fields(), form);
    if (!condition) {
        return;
    }
    CQuoteBill::Target target;
    target.type = form;
    target.headerDefs = type().headRows;
    target.grid = grid()->gridModel();
    target.view = this;
    target.fields = &fields();
    target.mode = modeText();
    target.keyCaption = type().lineKeyCaption;
    CQuoteBill::quote(QStringLiteral("CX"), form, *condition, target);
}

// An amount typed into a line counts in the totals row at once; an account or item may be typed
// by its code.
void CBillSkFk::onGridAfterEdit(int row, int col)
{
    CGridModel *g = grid()->gridModel();
    if (row < g->fixedRows() || row == g->totalsRow() || col <= 0) {
        return;
    }
    if (!takeTypedLookup(row, col)) {
        return;
    }
    grid()->ApplyFormulas(type().formName, row, col);
    g->recomputeTotals();
}
