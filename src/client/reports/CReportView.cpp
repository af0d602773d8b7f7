#include "CReportView.h"

#include "CChildFrame.h"
#include "CChooseScreen.h"
#include "CColumnDictionary.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CFilterConditions.h"
#include "CGridColumns.h"
#include "CGridExport.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CPrintDesign.h"
#include "CPrintService.h"
#include "CPrintView.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CReportRefresh.h"
#include "CStatementBuilder.h"
#include "CSysFieldShow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

const QColor CReportView::kHeaderColour = CGridColumns::kListCaptionBack;
const QColor CReportView::kBlueStatic = QColor(0, 0, 255);
const QColor CReportView::kRedStatic = QColor(237, 78, 10);
const QString CReportView::kRunError = QStringLiteral("运行错误");
const QString CReportView::kNotice = QStringLiteral("提示");

namespace {
constexpr int kNumberWidth = 500; // twips: the row numbers and 合计
constexpr int kSpacing = 4;       // pixels between the toolbar, the band and the filter line
const char *const kTemplateField = "REPORTLIST_BBNR1";
const char *const kFilterParameter = "过滤条件";
// the captions of the amounts a report made from its statement shows as numbers (and sums)
const char *const kNumberWords[] = {"数量", "金额", "单价", "辅数"};
} // namespace

CReportView::CReportView(const Options &options, const CFormContext &context, QWidget *parent)
    : CMyFormView(options.templateId, context, parent)
    , m_options(options)
    , m_conditionStore(CFilterConditions::kStoreTexts)
{
    setWindowTitle(m_options.title);
    if (m_options.whiteBackground) {
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        setAutoFillBackground(true);
    }
}

CDatabase &CReportView::db() const
{
    return *CQVSoftApp::instance()->m_pConnection;
}

QString CReportView::workingTable() const
{
    return CReportRefresh::workingTable(m_options.tableName);
}

void CReportView::SetupForm()
{
    m_band = new QWidget(this);
    m_band->setObjectName(QStringLiteral("topBand"));
    auto *band = new QHBoxLayout(m_band);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(6);
    setUpTopBand(band);
    band->addStretch(1);

    if (m_options.filterLine) {
        m_filterCaption = new QLabel(m_options.filterCaption, this);
        registerControl(m_filterCaption, kFilterCaptionId);
        m_filterEdit = new QLineEdit(this);
        m_filterEdit->setObjectName(QStringLiteral("filterLine"));
        m_filterEdit->setReadOnly(true);
        registerControl(m_filterEdit, kFilterEditId);
    }

    m_grid = new CGridForm(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setProperty(CControlValue::kControlIdProperty, kGridId);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->gridModel()->setEditable(false);
    connect(m_grid, &CVSFlexGrid::cellDoubleClicked, this, &CReportView::OnGridDblClick);
    setUpGrid();

    buildToolBar();
    layOut();
}

void CReportView::setUpGrid()
{
    CGridModel *g = m_grid->gridModel();
    g->setRows(1);
    g->setFixedRows(1);
    g->setCols(1);
    g->setFixedCols(1);
    g->setColWidth(0, kNumberWidth);
    colourHeader();
}

QString CReportView::blankRowSelect() const
{
    const CQVSoftApp *app = CQVSoftApp::instance();
    const CStatementBuilder::Decimals decimals{app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
    return CStatementBuilder(db(), decimals).blankRowSelect(m_options.title);
}

bool CReportView::layOutFromDictionary()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    CGridModel *g = m_grid->gridModel();
    QString blank;
    try {
        blank = blankRowSelect();
        m_grid->m_pColumnSet =
            CColumnDictionary::shared().columns(db(), m_options.title, CColumnDictionary::Part::Grid);
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
        return false;
    }
    if (!app->FillGridHeader(QStringLiteral("select ") + blank, g, 1, false, true, kNumberWidth) ||
        !app->SetupGridColumns(m_options.title, g, CGridColumns::GridRows)) {
        return false;
    }
    CGridColumns::UseReportFormats(g);
    g->setRows(g->fixedRows());
    colourHeader();
    return true;
}

void CReportView::registerControl(QWidget *widget, int controlId)
{
    widget->setProperty(CControlValue::kControlIdProperty, controlId);
    m_controls.insert(controlId, widget);
}

// ---------------------------------------------------------------- toolbar

QAction *CReportView::addCommand(Command command, const QString &text, int icon)
{
    QAction *a = m_toolBar->addAction(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)), text);
    a->setData(static_cast<int>(command));
    a->setEnabled(handles(command));
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    m_actions.insert(command, a);
    return a;
}

void CReportView::buildToolBar()
{
    m_toolBar = new CMyBCGPToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    addCommand(Filter, QStringLiteral("过滤"), QStyle::SP_FileDialogContentsView);
    addCommand(Refresh, QStringLiteral("刷新"), QStyle::SP_BrowserReload);
    addCommand(Columns, QStringLiteral("栏目设置"), QStyle::SP_FileDialogDetailedView);
    addCommand(Export, QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    QAction *print = addCommand(Print, QStringLiteral("打印"), QStyle::SP_FileIcon);
    addCommand(Exit, QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    if (m_options.printButton == PrintButton::Menu) {
        auto *menu = new QMenu(this);
        for (const auto &[command, text] :
             {std::pair{PrintPreview, "打印预览"}, std::pair{PrintDesign, "打印调整"}}) {
            if (command == PrintDesign) {
                menu->addSeparator();
            }
            QAction *a = menu->addAction(QString::fromUtf8(text));
            a->setData(static_cast<int>(command));
            a->setEnabled(handles(command));
            connect(a, &QAction::triggered, this, [this, c = command] { runCommand(c); });
            m_actions.insert(command, a);
        }
        m_toolBar->SetDropDown(print, menu, QToolButton::MenuButtonPopup);
    }
}

QToolButton *CReportView::printButton() const
{
    return m_toolBar ? m_toolBar->Button(action(Print)) : nullptr;
}

bool CReportView::handles(Command command) const
{
    switch (command) {
    case Filter:
        return m_options.filterLine;
    case PrintPreview:
    case PrintDesign:
        return m_options.printButton == PrintButton::Menu;
    default:
        return true;
    }
}

void CReportView::runCommand(Command command)
{
    if (!handles(command)) {
        return;
    }
    switch (command) {
    case Filter:
        OnFilter();
        break;
    case Refresh:
        OnRefresh();
        break;
    case Columns:
        OnColumns();
        break;
    case Export:
        OnExport();
        break;
    case Print:
        OnPrint();
        break;
    case PrintPreview:
        OnPrintPreview();
        break;
    case PrintDesign:
        OnPrintDesign();
        break;
    case Exit:
        OnExit();
        break;
    }
}

// ---------------------------------------------------------------- band helpers

QDateEdit *CReportView::addDate(QHBoxLayout *band, const QString &caption, int controlId)
{
    if (!caption.isEmpty()) {
        band->addWidget(new QLabel(caption, m_band));
    }
    auto *edit = new QDateEdit(QDate::currentDate(), m_band);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    registerControl(edit, controlId);
    band->addWidget(edit);
    return edit;
}

QCheckBox *CReportView::addCheck(QHBoxLayout *band, const QString &text, int controlId, bool checked)
{
    auto *box = new QCheckBox(text, m_band);
    box->setChecked(checked);
    registerControl(box, controlId);
    band->addWidget(box);
    return box;
}

QComboBox *CReportView::addCombo(QHBoxLayout *band, const QString &caption, int controlId, const QStringList &items)
{
    if (!caption.isEmpty()) {
        band->addWidget(new QLabel(caption, m_band));
    }
    auto *combo = new QComboBox(m_band);
    combo->addItems(items);
    registerControl(combo, controlId);
    band->addWidget(combo);
    return combo;
}

QLabel *CReportView::addStatic(QHBoxLayout *band, const QString &text, int controlId)
{
    auto *label = new QLabel(text, m_band);
    registerControl(label, controlId);
    if (controlId == kBlueStaticId) {
        paintStatic(label, kBlueStatic);
    } else if (controlId == kRedStaticId) {
        paintStatic(label, kRedStatic);
    }
    band->addWidget(label);
    return label;
}

void CReportView::paintStatic(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QString CReportView::shownDate(const QDateEdit *edit)
{
    return edit ? edit->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString CReportView::sqlDate(const QDateEdit *edit)
{
    return edit ? edit->date().toString(QStringLiteral("yyyyMMdd")) : QString();
}

// ---------------------------------------------------------------- layout

void CReportView::resizeEvent(QResizeEvent *event)
{
    CMyFormView::resizeEvent(event);
    layOut();
}

void CReportView::layOut()
{
    if (!m_toolBar || !m_grid) {
        return;
    }
    const int w = width();
    const GridMargins &m = m_options.margins;
    const int barHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, 0, w, barHeight);
    int y = barHeight + kSpacing;
    const int bandHeight = m_band->sizeHint().height();
    m_band->setGeometry(m.a, y, qMax(0, w - m.c), bandHeight);
    int referenceBottom = y + bandHeight;
    if (m_filterEdit) {
        y = referenceBottom + kSpacing;
        const int lineHeight = m_filterEdit->sizeHint().height();
        const int captionWidth = m_filterCaption->sizeHint().width();
        m_filterCaption->setGeometry(m.a, y, captionWidth, lineHeight);
        const int left = m.a + captionWidth + 6;
        m_filterEdit->setGeometry(left, y, qMax(0, w - m.c + m.a - left), lineHeight);
        referenceBottom = y + lineHeight;
    }
    m_grid->setGeometry(m.a, referenceBottom + m.b, qMax(0, w - m.c), qMax(0, height() - referenceBottom - m.d));
}

// ---------------------------------------------------------------- refresh

void CReportView::setFilter(const QString &display, const CSqlStatement &condition)
{
    m_condition = condition;
    if (m_filterEdit) {
        m_filterEdit->setText(display);
        m_filterEdit->setCursorPosition(0);
    }
}

void CReportView::showRefusal(const CResult &refusal)
{
    CPrompts::instance().information(refusal.message, kNotice);
}

bool CReportView::OnRefresh()
{
    // what this refresh computes from, kept only when it fills the grid
    const QList<QPair<QString, QString>> parameters = printParameters();
    const CBandState band = CBandState::capture(m_band);
    CReportRefresh refresh(db());
    // the grid is filled in the refresh's snapshot, the one its working table was made in
    bool filledGrid = false;
    const CResultOf<CSqlStatement> built = refresh.run(
        [this](CDatabase &connection) {
            CResultOf<CSqlStatement> r = build(connection);
            if (r.ok && !r.value.isEmpty() && m_options.filterLine) {
                r.value = CFilterConditions::outerSelect(r.value, m_condition, orderBy());
            }
            return r;
        },
        [this, &filledGrid](const CSqlStatement &statement) { filledGrid = fill(statement); });
    if (!built.ok) {
        if (filledGrid) {
            // filled, and then the commit failed: what the grid shows was never the report's
            emptyGrid();
            m_reportStatement = CSqlStatement();
            m_shownParameters.clear();
            m_shownBand = CBandState();
        }
        // the grid still shows the last good refresh: so do the filter line and the condition
        setFilter(m_shownFilter, m_shownCondition);
        if (built.failure) {
            CPrompts::instance().warning(built.message, kRunError);
        } else {
            showRefusal(built);
        }
        return false;
    }
    m_shownFilter = m_filterEdit ? m_filterEdit->text() : QString();
    m_shownCondition = m_condition;
    if (built.value.isEmpty()) {
        // Found nothing: an answer, not a refusal. The last refresh's lines and totals would pass
        // for these controls' figures on screen, in an export and on paper, so they go.
        clearGrid();
        m_reportStatement = CSqlStatement();
        m_shownParameters.clear();
        m_shownBand = CBandState();
        CPrompts::instance().information(
            built.message.isEmpty() ? QString::fromUtf8(CReportRefresh::kNoRows) : built.message, kNotice);
        return false;
    }
    if (!filledGrid) {
        // the grid is empty: nothing of the last refresh is left to print or to open
        m_reportStatement = CSqlStatement();
        m_shownParameters.clear();
        m_shownBand = CBandState();
        return false;
    }
    m_reportStatement = built.value;
    m_shownParameters = parameters;
    m_shownBand = band;
    return true;
}

bool CReportView::fill(const CSqlStatement &statement)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    CGridModel *g = m_grid->gridModel();
    g->removeTotalsRow();
    g->setRows(g->fixedRows());
    bool ok = true;
    if (m_options.fill != Fill::Rows) {
        // the field list alone: no row is read for the captions
        const QString none = QStringLiteral("select * from (%1) q where false").arg(statement.sql);
        ok = m_options.fill == Fill::TwoRowHeader
            ? app->FillGridTwoRowHeader(none, g, 1, false, true, kNumberWidth, statement.values)
            : app->FillGridHeader(none, g, 1, false, true, kNumberWidth, statement.values);
    }
    // the dictionary's widths stay; columns made from the statement fit their texts
    const bool fit = m_options.fill != Fill::Rows;
    ok = ok && app->FillGrid(statement, g, 1, CGridFill::Replace, false, fit);
    if (!ok) {
        emptyGrid();
        return false;
    }
    if (m_options.fill != Fill::Rows) {
        numberColumns();
    }
    CGridColumns::NumberGridRows(g);
    switch (m_options.totals) {
    case Totals::ByCaption:
        CGridColumns::AddCaptionTotalsRow(g);
        break;
    case Totals::ByDictionary:
        CGridColumns::AddTotalsRow(m_grid->m_pColumnSet, g);
        break;
    case Totals::None:
        break;
    }
    filled();
    // no figure is cut: every format and the totals stand now
    m_grid->fitFigureColumns();
    colourHeader();
    g->setRow(g->rows() > g->fixedRows() ? g->fixedRows() : 0);
    return true;
}

void CReportView::numberColumns()
{
    CGridModel *g = m_grid->gridModel();
    const int captions = g->captionRow();
    for (int c = 1; captions >= 0 && c < g->cols(); ++c) {
        const QString caption = g->text(captions, c);
        bool number = false;
        for (const char *word : kNumberWords) {
            number = number || caption.contains(QString::fromUtf8(word));
        }
        g->setColDataType(c, number ? CGridModel::TypeDecimal : CGridModel::TypeText);
    }
}

void CReportView::emptyGrid()
{
    CGridModel *g = m_grid->gridModel();
    g->removeTotalsRow();
    g->setRows(g->fixedRows());
}

void CReportView::clearGrid()
{
    if (m_options.fill == Fill::Rows) {
        emptyGrid(); // the set-up's columns stay
        return;
    }
    // columns made from a statement belong to it: back to the grid of a new view
    CGridModel *g = m_grid->gridModel();
    g->setRows(0);
    g->setCols(0);
    setUpGrid();
}

void CReportView::colourHeader()
{
    if (!m_options.colouredHeader) {
        return;
    }
    CGridColumns::PaintFixedRows(m_grid->gridModel(), kHeaderColour);
}

// ---------------------------------------------------------------- commands

void CReportView::OnFilter()
{
    QString display;
    CSqlStatement condition;
    if (CChooseScreen::ask(m_options.title, &m_conditionStore, &display, &condition)) {
        setFilter(display, condition);
        OnRefresh();
    }
}

void CReportView::OnColumns()
{
    CSysFieldShow dialog(this);
    dialog.m_strTable = m_options.title;
    dialog.m_pOwnerGrid = m_grid->gridModel();
    CPrompts::instance().exec(&dialog);
}

void CReportView::OnExport()
{
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        app->ExportGridToExcel(m_grid->gridModel(), QString(), m_options.title);
    }
}

QList<QPair<QString, QString>> CReportView::printParameters() const
{
    if (!m_filterEdit) {
        return {};
    }
    return {{QString::fromUtf8(kFilterParameter), m_filterEdit->text()}};
}

bool CReportView::preparePrint(CPrintView *view) const
{
    if (m_reportStatement.isEmpty()) {
        return false;
    }
    view->m_dataStatement = m_reportStatement;
    view->m_strReportName = m_options.title;
    view->m_bUseTemplate = m_options.useTemplate;
    view->m_bPrintNow = false;
    view->m_strTemplateField = QString::fromUtf8(kTemplateField);
    view->m_parameters = m_shownParameters;
    view->m_columnTitles = printTitles();
    view->m_columnGroups = printGroups();
    return true;
}

void CReportView::OnPrint()
{
    if (m_reportStatement.isEmpty()) {
        return;
    }
    CPrintView view(nullptr);
    preparePrint(&view);
    view.run();
}

void CReportView::OnPrintPreview()
{
    OnPrint();
}

void CReportView::OnPrintDesign()
{
    CSqlStatement sample;
    try {
        sample.sql = QStringLiteral("select ") + blankRowSelect();
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
        return;
    }
    QStringList names;
    for (const auto &p : printParameters()) {
        names << p.first;
    }
    CPrintDesign design(db(), nullptr);
    design.setReportName(m_options.title);
    design.setTemplateSlot(CPrintService::slotFromColumn(QString::fromUtf8(kTemplateField)));
    design.setDataStatement(sample);
    design.setParameterNames(names);
    if (design.start()) {
        CPrompts::instance().exec(&design);
    }
}

void CReportView::OnExit()
{
    if (auto *frame = qobject_cast<CChildFrame *>(parentWidget())) {
        frame->close();
    } else {
        close();
    }
}

void CReportView::OnGridDblClick(int row, int col)
{
    Q_UNUSED(col);
    const CGridModel *g = m_grid->gridModel();
    if (row < g->fixedRows() || row >= g->rows() || row == g->totalsRow()) {
        return;
    }
    const CBandState::Scope shown(m_band, m_shownBand);
    drillDown(row);
}
