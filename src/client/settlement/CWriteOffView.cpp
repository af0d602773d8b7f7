#include "CWriteOffView.h"

#include "CColumnDictionary.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridColumns.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CControlValue.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

const QString CWriteOffView::kNotice = QStringLiteral("提示");
const QString CWriteOffView::kError = QStringLiteral("错误");
const QString CWriteOffView::kRunError = QStringLiteral("运行错误");

namespace {
constexpr int kNumberWidth = 520; // twips: the row numbers and the caption 合计
// refusals about the entries as a whole, shown as errors like the refusal of a row
const QStringList kErrorRefusals = {QStringLiteral("两组合计金额不一致"),
                                    QStringLiteral("不可识别的凭证类型,操作将取消!")};
} // namespace

CWriteOffView::CWriteOffView(int templateId, const CFormContext &context, const QString &title, QWidget *parent)
    : CMyFormView(templateId, context, parent)
{
    setWindowTitle(title);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setMovable(false);
}

CDatabase &CWriteOffView::db() const
{
    return *CQVSoftApp::instance()->m_pConnection;
}

QAction *CWriteOffView::addCommand(Command command, const QString &text, bool primary)
{
    const QStyle::StandardPixmap icon = command == Refresh ? QStyle::SP_BrowserReload
        : primary                                          ? QStyle::SP_DialogApplyButton
                                                           : QStyle::SP_DialogCancelButton;
    QAction *a = m_toolBar->addAction(style()->standardIcon(icon), text);
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    m_actions.insert(command, a);
    return a;
}

void CWriteOffView::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
}

void CWriteOffView::runCommand(Command command)
{
    guarded([&] {
        switch (command) {
        case Refresh:
            refresh();
            break;
        case Confirm:
            confirm();
            break;
        case Cancel:
            cancel();
            break;
        }
    });
}

CDataEdit *CWriteOffView::makePartnerEdit(int controlId)
{
    m_partner = new CDataEdit(this);
    m_partner->setObjectName(QStringLiteral("partner"));
    m_partner->setProperty(CControlValue::kControlIdProperty, controlId);
    m_partner->SetEditMode(CDataEdit::ModeLookup);
    m_partner->SetLookupCode(QStringLiteral("DWBZ"));
    m_partner->setMinimumWidth(240);
    return m_partner;
}

QWidget *CWriteOffView::makeGroup(const QString &label, int labelId, CGridForm *grid)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(makeLabel(label, labelId));
    layout->addWidget(grid, 1);
    return box;
}

void CWriteOffView::layOut(QLayout *fields, QWidget *content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(4);
    layout->addWidget(toolBar());
    auto *body = new QVBoxLayout;
    body->setContentsMargins(4, 0, 4, 0);
    body->addLayout(fields);
    body->addWidget(content, 1);
    layout->addLayout(body, 1);
}

CDataEdit *CWriteOffView::makeDateEdit(int controlId)
{
    auto *edit = new CDataEdit(this);
    edit->setObjectName(QStringLiteral("date"));
    edit->setProperty(CControlValue::kControlIdProperty, controlId);
    edit->SetEditMode(CDataEdit::ModeDate);
    const CQVSoftApp *app = CQVSoftApp::instance();
    if (app && app->m_dtBookDate.isValid()) {
        edit->setText(app->m_dtBookDate.toString(QStringLiteral("yyyy.MM.dd")));
    }
    edit->setFixedWidth(110);
    return edit;
}

CGridForm *CWriteOffView::makeGrid(const QString &objectName)
{
    auto *grid = new CGridForm(this);
    grid->setObjectName(objectName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // what the grid shows when the form is broken: its caption row only
    grid->gridModel()->setRows(1);
    grid->gridModel()->setFixedRows(1);
    connect(grid->gridModel(), &CGridModel::afterEdit, this, [grid](int, int) {
        grid->gridModel()->recomputeTotals();
        CGridColumns::AutoSizeGridColumns(grid->gridModel());
    });
    return grid;
}

QLabel *CWriteOffView::makeLabel(const QString &text, int controlId)
{
    auto *label = new QLabel(text, this);
    label->setProperty(CControlValue::kControlIdProperty, controlId);
    return label;
}

int CWriteOffView::lastDataRow(const CGridForm *grid)
{
    const CGridModel *g = grid->gridModel();
    const int totals = g->totalsRow();
    return (totals >= 0 ? totals : g->rows()) - 1;
}

bool CWriteOffView::buildColumns(CGridForm *grid, const QString &form, const CSqlStatement &statement, int offset,
                                 bool headerRows)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    CGridModel *g = grid->gridModel();
    g->removeTotalsRow();
    g->setRows(1);
    grid->m_pColumnSet.clear();
    g->setEditable(false);
    if (statement.sql.isEmpty()) {
        return false;
    }
    try {
        grid->m_pColumnSet = CColumnDictionary::shared().columns(
            db(), form, headerRows ? CColumnDictionary::Part::Header : CColumnDictionary::Part::All);
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
        return false;
    }
    // the statement's field list, without reading its rows
    const QString none = QStringLiteral("select * from (%1) as q where false").arg(statement.sql);
    if (!app->FillGridHeader(none, g, offset, false, false, offset > 0 ? kNumberWidth : 0, statement.values) ||
        !app->SetupGridColumns(form, g, headerRows ? CGridColumns::HeaderRows : CGridColumns::AllRows)) {
        return false;
    }
    g->setRows(1);
    // the entry columns are the dictionary's 只读=0; a column without a row (the row numbers, 选择)
    // takes no typing either
    g->setEditable(headerRows);
    for (int c = 0; c < g->cols(); ++c) {
        const bool entry = std::any_of(grid->m_pColumnSet.cbegin(), grid->m_pColumnSet.cend(),
                                       [c](const CColumnDef &row) { return row.order == c && !row.readOnly; });
        g->setColReadOnly(c, !entry);
    }
    return true;
}

bool CWriteOffView::fillRows(CGridForm *grid, const CSqlStatement &statement, int offset, bool totals)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    CGridModel *g = grid->gridModel();
    g->removeTotalsRow();
    g->setRows(1);
    if (!app->FillGrid(statement.sql, g, offset, CGridFill::Replace, false, false, statement.values)) {
        return false;
    }
    if (totals) {
        CQVSoftApp::AddTotalsRow(grid->m_pColumnSet, g);
    }
    if (offset > 0) {
        // the refusals name rows by these numbers
        CGridColumns::NumberGridRows(g);
    }
    CGridColumns::AutoSizeGridColumns(g);
    g->setRow(g->rows() > 1 ? 1 : 0);
    return true;
}

bool CWriteOffView::partnerCode(const std::function<CResult(const QString &, QString *)> &lookup, QString *code)
{
    const CResult r = CResult::guarded([&] { return lookup(m_partner->text().trimmed(), code); });
    if (!r.ok) {
        showResult(r);
        m_partner->setFocus();
    }
    return r.ok;
}

bool CWriteOffView::rowOfField(const QString &field, int *group, int *row)
{
    static const QRegularExpression form(QStringLiteral("^([12]):([0-9]+)$"));
    const QRegularExpressionMatch m = form.match(field);
    if (!m.hasMatch()) {
        return false;
    }
    *group = m.captured(1).toInt();
    *row = m.captured(2).toInt();
    return true;
}

void CWriteOffView::showResult(const CResult &result, const QList<CGridForm *> &groups)
{
    CPrompts &prompts = CPrompts::instance();
    if (result.ok) {
        prompts.information(result.message, kNotice);
        return;
    }
    if (result.failure) {
        prompts.warning(result.message, kRunError);
        return;
    }
    int group = 0;
    int row = 0;
    if (rowOfField(result.field, &group, &row)) {
        if (group <= groups.size() && groups.at(group - 1)) {
            CGridForm *grid = groups.at(group - 1);
            if (row >= firstDataRow() && row < grid->gridModel()->rows()) {
                grid->gridModel()->setRow(row);
                grid->selectRow(row);
                grid->setFocus();
            }
        }
        prompts.warning(result.message, kError);
        return;
    }
    if (kErrorRefusals.contains(result.message)) {
        prompts.warning(result.message, kError);
        return;
    }
    prompts.information(result.message, kNotice);
    if (result.field == QLatin1String("DWBH") && m_partner) {
        m_partner->setFocus();
    }
}
