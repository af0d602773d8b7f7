#include "CReportChAccountBill.h"

#include "CChildFrame.h"
#include "CChooseScreen.h"
#include "CColumnDictionary.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CFilterConditions.h"
#include "CFrameServices.h"
#include "CGridColumns.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CGroupFields.h"
#include "CGroupSet.h"
#include "CMyBCGPToolBar.h"
#include "CPrintView.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CSysFieldShow.h"

#include <QAction>
#include <QBoxLayout>
#include <QColor>
#include <QHash>
#include <QLabel>

const QString CReportChAccountBill::kNoFilterQuestion = QStringLiteral("当前显示你未设置过滤条件,继续进行查询吗?");
const QString CReportChAccountBill::kDeleteQuestion = QStringLiteral("确定要删除吗?");
const QString CReportChAccountBill::kOrderQuestion = QStringLiteral("确定要中止该选定订单吗?");
const QString CReportChAccountBill::kNoSerialColumn = QStringLiteral("无法定位流水号字段,操作已取消。");

namespace {
const QString kConfirm = QStringLiteral("用户确认");
const QString kNotice = QStringLiteral("提示");
const QString kRunError = QStringLiteral("运行错误");
const QString kSummaryError = QStringLiteral("运行出错");
const QString kDate = QStringLiteral("日期");
const QString kSerial = QStringLiteral("流水号");
const QString kVoucherType = QStringLiteral("凭证类型");
constexpr int kNumberWidth = 500; // twips: the column 序号
constexpr int kHeadingHeight = 450;

CStatementBuilder::Decimals bookDecimals()
{
    const CQVSoftApp *app = CQVSoftApp::instance();
    return app ? CStatementBuilder::Decimals{app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals}
               : CStatementBuilder::Decimals{};
}

void paintHeadings(CGridModel *model)
{
    CGridColumns::PaintFixedRows(model);
    if (model->fixedRows() > 0) {
        model->setRowHeight(0, kHeadingHeight);
    }
}
} // namespace

CMyFormView *CReportChAccountBill::create(const CFormContext &context)
{
    return bookIsOpen() ? new CReportChAccountBill(context) : nullptr;
}

CReportChAccountBill::CReportChAccountBill(const CFormContext &context, QWidget *parent)
    : CReportChAccountBill(context.templateId > 0 ? context.templateId : 566, context, parent)
{
    struct Button
    {
        Command command;
        const char *text;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {Filter, "过滤", QStyle::SP_FileDialogContentsView},
        {Refresh, "刷新", QStyle::SP_BrowserReload},
        {DeleteBill, "删除", QStyle::SP_TrashIcon},
        {QuickSum, "快速汇总", QStyle::SP_FileDialogListView},
        {ShowBill, "显示单据", QStyle::SP_FileDialogDetailedView},
        {Export, "导出", QStyle::SP_DialogSaveButton},
        {Columns, "栏目设置", QStyle::SP_FileDialogInfoView},
        {Print, "打印", QStyle::SP_FileIcon},
        {Exit, "退出", QStyle::SP_DialogCloseButton},
    };
    for (const Button &b : buttons) {
        if (b.command == QuickSum) {
            addSeparator();
        }
        addCommand(b.command, QString::fromUtf8(b.text), b.icon);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar());
    layout->addWidget(listPart(), 1);

    const QString listName = context.formName.isEmpty() ? g_strFormName : context.formName;
    setWindowTitle(context.title.isEmpty() ? listName : context.title);
    const CResultOf<CQueryListService::List> prepared =
        CResultOf<CQueryListService::List>::guarded([&] { return m_service.prepare(listName, context.condition); });
    if (prepared.ok) {
        if (prepared.value.isOrderList()) {
            addSeparator();
            addCommand(OrderStop, QStringLiteral("订单中止"), QStyle::SP_MediaStop);
            addCommand(OrderResume, QStringLiteral("取消订单中止"), QStyle::SP_MediaPlay);
        }
        try {
            takeList(prepared.value);
        } catch (const CDbError &e) {
            CPrompts::instance().warning(e.userText(), kRunError);
        }
    } else {
        // the view opens on the list's name; its commands answer with the same message
        m_list.listName = listName;
        CPrompts::instance().warning(prepared.message, kRunError);
    }
    updateActions();
}

CReportChAccountBill::CReportChAccountBill(int templateId, const CFormContext &context, QWidget *parent)
    : CMyFormView(templateId, context, parent)
    , m_service(*CQVSoftApp::instance()->m_pConnection, bookDecimals())
    , m_filterRows(CFilterConditions::storeOf({}))
{
    build();
}

CReportChAccountBill::~CReportChAccountBill() = default;

void CReportChAccountBill::build()
{
    m_toolBar = new CMyBCGPToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);

    m_listPart = new QWidget(this);
    m_rangeLabel = new QLabel(QStringLiteral("范围："), m_listPart);
    m_range = new CDataEdit(m_listPart);
    m_range->setObjectName(QStringLiteral("range"));
    // a lookup without a code: a right click opens nothing
    m_range->SetEditMode(CDataEdit::ModeLookup);
    m_range->setReadOnly(true);
    m_grid = new CGridForm(m_listPart);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CGridModel *model = m_grid->gridModel();
    model->setFixedRows(1);
    model->setRows(1);
    model->setEditable(false);
    connect(m_grid, &CVSFlexGrid::cellDoubleClicked, this, [this](int row, int) {
        if (row >= m_grid->gridModel()->fixedRows()) {
            runCommand(ShowBill);
        }
    });

    auto *rangeLine = new QHBoxLayout;
    rangeLine->setSpacing(4);
    rangeLine->addWidget(m_rangeLabel);
    rangeLine->addWidget(m_range, 1);
    auto *part = new QVBoxLayout(m_listPart);
    part->setContentsMargins(4, 2, 4, 4);
    part->setSpacing(4);
    part->addLayout(rangeLine);
    part->addWidget(m_grid, 1);
}

QAction *CReportChAccountBill::addCommand(Command command, const QString &text, QStyle::StandardPixmap icon)
{
    QAction *a = m_toolBar->addAction(style()->standardIcon(icon), text);
    a->setData(int(command));
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    m_actions.insert(command, a);
    return a;
}

void CReportChAccountBill::addSeparator()
{
    m_toolBar->addSeparator();
}

CDatabase &CReportChAccountBill::db() const
{
    return *CQVSoftApp::instance()->m_pConnection;
}

void CReportChAccountBill::runCommand(Command command)
{
    try {
        switch (command) {
        case Filter:
            OnFilter();
            break;
        case Refresh:
            OnRefresh();
            break;
        case DeleteBill:
            OnDeleteBill();
            break;
        case QuickSum:
            OnQuickSum();
            break;
        case ShowBill:
            OnShowBill();
            break;
        case Export:
            OnExport();
            break;
        case Columns:
            OnColumns();
            break;
        case Print:
            OnPrint();
            break;
        case Exit:
            OnExit();
            break;
        case OrderStop:
            OnOrderChange(CQueryListService::OrderChange::Stop);
            break;
        case OrderResume:
            OnOrderChange(CQueryListService::OrderChange::Resume);
            break;
        case ToggleTree:
            OnToggleTree();
            break;
        }
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), command == QuickSum ? kSummaryError : kRunError);
    }
}

bool CReportChAccountBill::actsOnDocuments() const
{
    return m_listReady && m_list.actsOnDocuments();
}

void CReportChAccountBill::updateActions()
{
    const bool acts = actsOnDocuments();
    for (Command c : {DeleteBill, ShowBill}) {
        if (QAction *a = action(c)) {
            a->setEnabled(acts);
        }
    }
}

void CReportChAccountBill::takeList(const CQueryListService::List &list)
{
    m_list = list;
    m_listReady = true;
    prepareHeadings();
    updateActions();
}

void CReportChAccountBill::prepareHeadings()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    CGridModel *model = m_grid->gridModel();
    model->removeTotalsRow();
    model->setRows(model->fixedRows());
    const CSqlStatement headings = m_service.headings(m_list);
    if (app->FillGridNumbered(headings.sql, model, 1, false, true, kNumberWidth, headings.values)) {
        app->SetupGridColumns(m_list.listName, model, CGridColumns::AllRows);
        CGridColumns::UseReportFormats(model);
        CGridColumns::NumberGridRows(model);
    }
    model->setRows(model->fixedRows());
    paintHeadings(model);
}

void CReportChAccountBill::OnRefresh()
{
    if (!m_listReady && !m_overview) {
        CResultOf<CQueryListService::List> again = m_service.prepare(m_list.listName, context().condition);
        if (!again.ok) {
            CPrompts::instance().warning(again.message, kRunError);
            return;
        }
        takeList(again.value);
    }
    if (!m_listReady) {
        return;
    }
    if (m_filter.isEmpty() && !CPrompts::instance().question(kNoFilterQuestion, kConfirm)) {
        return;
    }
    CQVSoftApp *app = CQVSoftApp::instance();
    CGridModel *model = m_grid->gridModel();
    const CSqlStatement s = m_service.listStatement(m_list, m_filter);
    // a statement the server refuses leaves the rows, the filter line and the printout as they were
    if (const CResult runs = m_service.probe(s); !runs.ok) {
        setFilter(m_shownRange, m_shownFilter);
        showRefusal(runs, kRunError);
        return;
    }
    m_shownRange = m_range->text();
    m_shownFilter = m_filter;
    model->removeTotalsRow();
    model->setRows(model->fixedRows());
    // the overview keeps the headings its node prepared; the list takes them from the query
    const bool filled = app->FillGrid(s.sql, model, 1, CGridFill::Replace, !m_overview, true, s.values);
    if (!filled) {
        // what is printed is what the grid shows
        model->setRows(model->fixedRows());
        m_statement = {};
    } else {
        m_statement = s;
    }
    if (!m_overview) {
        app->SetupGridColumns(m_list.listName, model, CGridColumns::AllRows);
        CGridColumns::UseReportFormats(model);
    }
    CGridColumns::NumberGridRows(model);
    if (filled) {
        app->AddTotalsByMetadata(m_list.listName, model);
    }
    CGridColumns::AutoSizeGridColumns(model);
    m_grid->fitFigureColumns();
    paintHeadings(model);
    model->setRow(model->rows() > model->fixedRows() ? model->fixedRows() : 0);
    m_state = State::List;
}

void CReportChAccountBill::setFilter(const QString &display, const CSqlStatement &condition)
{
    m_range->setText(display);
    m_range->setCursorPosition(0);
    m_filter = condition;
}

void CReportChAccountBill::OnFilter()
{
    QString display;
    CSqlStatement condition;
    if (CChooseScreen::ask(m_list.listName, &m_filterRows, &display, &condition)) {
        setFilter(display, condition);
        OnRefresh();
    }
}

qint64 CReportChAccountBill::currentSerial() const
{
    const CGridModel *model = m_grid->gridModel();
    const int col = m_grid->FindColumn(kSerial);
    if (col < 0) {
        return 0;
    }
    bool ok = false;
    const qint64 serial = model->text(model->row(), col).trimmed().toLongLong(&ok);
    return ok ? serial : 0;
}

void CReportChAccountBill::showRefusal(const CResult &result, const QString &failureTitle)
{
    if (result.failure) {
        CPrompts::instance().warning(result.message, failureTitle);
    } else if (!result.message.isEmpty()) {
        CPrompts::instance().information(result.message, kNotice);
    }
}

void CReportChAccountBill::OnDeleteBill()
{
    if (!actsOnDocuments()) {
        return;
    }
    CGridModel *model = m_grid->gridModel();
    const int first = CGridColumns::FindFirstRowOfBill(model);
    const int row = model->row();
    const int dateCol = m_grid->FindColumn(kDate);
    const int serialCol = m_grid->FindColumn(kSerial);
    if (first < 0 || dateCol < 0 || serialCol < 0 || row == model->totalsRow() ||
        model->text(row, dateCol).trimmed().isEmpty()) {
        return;
    }
    const qint64 serial = currentSerial();
    if (serial <= 0) {
        return;
    }
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app->CheckRight(app->m_strUserCode, m_list.billType, QStringLiteral("删除"))) {
        return;
    }
    // an audited document is told before the question; the delete itself checks again
    if (const CResult checked = m_service.checkDeletable(m_list, serial); !checked.ok) {
        showRefusal(checked, kRunError);
        return;
    }
    if (!CPrompts::instance().question(kDeleteQuestion, kConfirm)) {
        return;
    }
    const CResult r = CResult::guarded([&] { return m_service.deleteDocument(m_list, serial); });
    if (!r.ok) {
        showRefusal(r, kRunError);
        return;
    }
    // the document's lines leave the grid once the delete is committed
    const QString key = QString::number(serial);
    while (first < model->rows() && first != model->totalsRow() && model->text(first, serialCol).trimmed() == key) {
        model->removeItem(first);
    }
    CGridColumns::NumberGridRows(model);
    model->recomputeTotals();
    model->setRow(qMin(first, model->rows() - 1));
}

void CReportChAccountBill::OnShowBill()
{
    const CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    if (m_state != State::List || !actsOnDocuments() || row < model->fixedRows() || row == model->totalsRow()) {
        return;
    }
    const int serialCol = m_grid->FindColumn(kSerial);
    const int typeCol = m_grid->FindColumn(kVoucherType);
    if (serialCol < 0 || typeCol < 0) {
        return;
    }
    const QString serial = model->text(row, serialCol).trimmed();
    if (serial.isEmpty() || model->text(row, typeCol).trimmed().isEmpty()) {
        return;
    }
    CFrameServices *services = frame() ? frame() : CFrameServices::instance();
    if (services) {
        services->OpenBillByType(m_list.billType, serial);
    }
}

void CReportChAccountBill::OnQuickSum()
{
    // show document and the order commands wait for the next refresh, even after a cancel
    m_state = State::Summary;
    if (!m_listReady) {
        return;
    }
    CGroupSet dialog;
    dialog.m_strTable = m_list.listName;
    dialog.m_pGroupFields = &m_groupColumns;
    dialog.m_pSumFields = &m_sumColumns;
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted || m_groupColumns.isEmpty() || m_sumColumns.isEmpty()) {
        return;
    }
    CQVSoftApp *app = CQVSoftApp::instance();
    CGridModel *model = m_grid->gridModel();
    const CSqlStatement s = m_service.summaryStatement(m_list, m_filter, m_groupColumns, m_sumColumns);
    // a summary the server refuses leaves the list as it was
    CGroupFields::check(db(), s);
    model->removeTotalsRow();
    model->setRows(model->fixedRows());
    if (!app->FillGrid(s.sql, model, 1, CGridFill::Replace, true, true, s.values)) {
        model->setRows(model->fixedRows());
        m_statement = {};
        paintHeadings(model);
        return;
    }
    m_statement = s;
    CGridColumns::NumberGridRows(model);
    // the sums show as the list shows their columns, and export as numbers
    QHash<QString, QString> types;
    try {
        for (const CColumnDef &row : CColumnDictionary::shared().columns(db(), m_list.listName)) {
            types.insert(row.caption.trimmed(), CColumnDef::codeOf(row.type));
        }
    } catch (const CDbError &) {
        // the caption's word tells the kind
    }
    const CGridColumns::Decimals decimals{app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
    const QString caption = QString::fromUtf8(CGridColumns::kTotalsCaption);
    for (const QString &sum : std::as_const(m_sumColumns)) {
        const int col = CGridColumns::FindGridColumn(model, sum);
        if (col < 0) {
            continue;
        }
        QString format = CGridColumns::reportFormatOf(types.value(sum.trimmed()), decimals);
        if (format.isEmpty()) {
            format = CGridColumns::reportFormatOf(CGridColumns::typeOfCaption(sum), decimals);
        }
        model->setColDataType(col, CGridModel::TypeDecimal);
        model->setColFormat(col, format);
        model->addTotal(col, CGridColumns::kTotalsBack, CGridColumns::kTotalsFore, caption);
    }
    CGridColumns::AutoSizeGridColumns(model);
    m_grid->fitFigureColumns();
    paintHeadings(model);
}

void CReportChAccountBill::OnExport()
{
    CQVSoftApp::instance()->ExportGridToExcel(m_grid->gridModel(), QString(), windowTitle());
}

void CReportChAccountBill::OnColumns()
{
    CSysFieldShow dialog;
    dialog.m_strTable = m_list.listName;
    dialog.m_pOwnerGrid = m_grid->gridModel();
    CPrompts::instance().exec(&dialog);
}

bool CReportChAccountBill::setUpPrint(CPrintView &view) const
{
    if (m_statement.isEmpty()) {
        return false;
    }
    view.m_dataStatement = m_statement;
    view.m_strReportName = m_list.listName;
    view.m_bUseTemplate = false;
    view.m_bPrintNow = false;
    view.m_parameters = {{QStringLiteral("过滤条件"), m_range->text()}};
    return true;
}

void CReportChAccountBill::OnPrint()
{
    CPrintView view;
    if (setUpPrint(view)) {
        view.run();
    }
}

void CReportChAccountBill::OnExit()
{
    if (auto *frame = qobject_cast<CChildFrame *>(parentWidget())) {
        frame->close();
    } else {
        close();
    }
}

void CReportChAccountBill::OnOrderChange(CQueryListService::OrderChange change)
{
    CGridModel *model = m_grid->gridModel();
    if (m_state != State::List || !m_list.isOrderList() || model->row() < model->fixedRows()) {
        return;
    }
    CPrompts &prompts = CPrompts::instance();
    if (!prompts.question(kOrderQuestion, kConfirm)) {
        return;
    }
    if (m_grid->FindColumn(kSerial) < 0) {
        prompts.warning(kNoSerialColumn, QStringLiteral("错误"));
        return;
    }
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app->CheckRight(app->m_strUserCode, m_list.billType, QStringLiteral("编辑"))) {
        return;
    }
    const qint64 serial = currentSerial();
    const CResult r = CResult::guarded([&] { return m_service.changeOrderState(m_list, serial, change); });
    showRefusal(r, kRunError);
    if (!r.ok) {
        return;
    }
    // the document's lines show its new state where they stand
    const int first = CGridColumns::FindFirstRowOfBill(model);
    if (first < 0) {
        return;
    }
    const CSqlStatement s = m_service.documentStatement(m_list, serial);
    model->setRow(first);
    app->FillGrid(s.sql, model, 1, CGridFill::Overwrite, false, true, s.values);
    m_grid->fitFigureColumns();
    model->setRow(first);
}
