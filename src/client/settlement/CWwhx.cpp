#include "CWwhx.h"

#include "CControlValue.h"
#include "CDataEdit.h"
#include "CGridColumns.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>

namespace {
const QString kForm = QStringLiteral("委外核销");
const QString kReturnsForm = QStringLiteral("未核销回收单");
const QString kIssuesForm = QStringLiteral("未核销委外出库单");
const QString kNoColumn = QStringLiteral("不能定位关键字段!操作已取消。");
const QString kMark = QStringLiteral("√");
const char *const kReturnCaptions[] = {"数量", "流水号", "凭证编号", "业务日期", "单据号", "物料编号"};
const char *const kIssueCaptions[] = {"未核销数量", "本次核销数量", "流水号", "凭证编号",
                                      "凭证分录",   "业务日期",     "单据号", "物料编号"};


bool hasColumns(const CGridForm *grid, const auto &captions)
{
    for (const char *caption : captions) {
        if (grid->FindColumn(QString::fromUtf8(caption)) < 0) {
            return false;
        }
    }
    return true;
}
} // namespace

CMyFormView *CWwhx::create(const CFormContext &context)
{
    return bookIsOpen() ? new CWwhx(context) : nullptr;
}

CWwhx::CWwhx(const CFormContext &context, QWidget *parent)
    : CWriteOffView(716, context, kForm, parent)
    , m_service(db())
{
    addCommand(Refresh, QStringLiteral("刷新未核销记录"), false);
    addCommand(Confirm, QStringLiteral("确认核销"), true);
    makePartnerEdit(1795);
    m_date = makeDateEdit(1796);

    m_returns = makeGrid(QStringLiteral("returns"));
    m_issues = makeGrid(QStringLiteral("issues"));
    connect(m_returns, &CVSFlexGrid::mouseDown, this, [this](Qt::MouseButton button, int x, int y) {
        if (button == Qt::LeftButton && m_returns->colAtPoint(QPoint(x, y)) == 0) {
            toggleMark(m_returns->rowAtPoint(QPoint(x, y)));
        }
    });
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(makeGroup(QStringLiteral("委外回收单列表"), 1174, m_returns));
    m_splitter->addWidget(makeGroup(QStringLiteral("委外出库单列表"), 1175, m_issues));
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(new QLabel(QStringLiteral("往来户名称"), this));
    fields->addWidget(partnerEdit(), 2);
    fields->addSpacing(12);
    fields->addWidget(new QLabel(QStringLiteral("核销日期"), this));
    fields->addWidget(m_date);
    fields->addStretch(1);

    layOut(fields, m_splitter);

    // the sources are fixed: the grids show their columns from the start
    guarded([this] { buildGrids(QString()); });
    CGridColumns::AutoSizeGridColumns(m_issues->gridModel());
}

void CWwhx::buildGrids(const QString &partner)
{
    buildColumns(m_returns, kReturnsForm, m_service.openReturns(partner), 0, true);
    buildColumns(m_issues, kIssuesForm, m_service.openIssueLines(partner), 1, true);
}

void CWwhx::toggleMark(int row)
{
    CGridModel *g = m_returns->gridModel();
    if (row < firstDataRow() || row > lastDataRow(m_returns)) {
        return;
    }
    const QString mark = g->text(row, 0) == kMark ? QString() : kMark;
    // a return is written off whole: the mark goes on every line of it
    const int serial = m_returns->FindColumn(QStringLiteral("流水号"));
    const QString document = serial < 0 ? QString() : g->text(row, serial).trimmed();
    for (int r = firstDataRow(); r <= lastDataRow(m_returns); ++r) {
        if (r == row || (!document.isEmpty() && g->text(r, serial).trimmed() == document)) {
            g->setText(r, 0, mark);
        }
    }
}

void CWwhx::refresh()
{
    QString partner;
    if (!partnerCode([this](const QString &name, QString *code) { return m_service.partnerCode(name, code); },
                     &partner)) {
        return;
    }
    buildGrids(partner);
    fillRows(m_returns, m_service.openReturns(partner), 0, true);
    fillRows(m_issues, m_service.openIssueLines(partner), 1, true);
}

void CWwhx::confirm()
{
    m_issues->finishEditing(false);
    QString partner;
    if (!partnerCode([this](const QString &name, QString *code) { return m_service.partnerCode(name, code); },
                     &partner)) {
        return;
    }
    if (!hasColumns(m_returns, kReturnCaptions) || !hasColumns(m_issues, kIssueCaptions)) {
        CPrompts::instance().warning(kNoColumn, kError);
        return;
    }
    QList<COutsourcingWriteOffService::Return> returns;
    const CGridModel *r = m_returns->gridModel();
    const int returnSerial = m_returns->FindColumn(QStringLiteral("流水号"));
    for (int row = firstDataRow(); row <= lastDataRow(m_returns); ++row) {
        returns.append({row, r->text(row, returnSerial).trimmed().toInt(), r->text(row, 0) == kMark});
    }
    QList<COutsourcingWriteOffService::IssueLine> issues;
    const CGridModel *i = m_issues->gridModel();
    const int serial = m_issues->FindColumn(QStringLiteral("流水号"));
    const int line = m_issues->FindColumn(QStringLiteral("凭证分录"));
    const int quantity = m_issues->FindColumn(QStringLiteral("本次核销数量"));
    for (int row = firstDataRow(); row <= lastDataRow(m_issues); ++row) {
        issues.append({row, i->text(row, serial).trimmed().toInt(), i->text(row, line).trimmed().toInt(),
                       i->text(row, quantity).trimmed()});
    }
    const CResult result =
        CResult::guarded([&] { return m_service.writeOff(partner, m_date->text(), returns, issues); });
    // the quantities' rows are of the issue grid, group 2
    showResult(result, {m_returns, m_issues});
    if (result.ok) {
        refresh();
    }
}
