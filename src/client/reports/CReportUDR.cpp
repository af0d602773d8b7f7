#include "CReportUDR.h"

#include "CChildFrame.h"
#include "CChooseScreen.h"
#include "CControlValue.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CFilterConditions.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CPrintView.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CReadOnlyQuery.h"
#include "CReadOnlyQueryJob.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

const QColor CReportUDR::kBackground = QColor(237, 240, 252);
const char *const CReportUDR::kCut = "查询结果超过 %1 行,只显示前 %1 行。";

namespace {
const QString kTitle = QStringLiteral("用户自定义报表");
const QString kRunError = QStringLiteral("运行错误");
const QString kNotice = QStringLiteral("提示");
const QString kOpenError = QStringLiteral("错误");
const QString kFilterCaption = QStringLiteral("过滤条件");
const QString kRunning = QStringLiteral("正在查询…  按 Esc 或点【取消】中止");
const QString kCancelling = QStringLiteral("正在取消…");
constexpr int kEntries = 6;
constexpr int kBoxWidth = 150;     // pixels
constexpr int kHeaderHeight = 450; // twips
} // namespace

CReportUDR::CReportUDR(const CFormContext &context, QWidget *parent)
    : CMyFormView(context.templateId, context, parent)
    , m_conditionStore(CFilterConditions::kStoreTexts)
{
    setWindowTitle(kTitle);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);
    setAutoFillBackground(true);
}

CReportUDR::~CReportUDR()
{
    m_job.reset(); // a run still going is cancelled and waited for before its runner goes
}

CMyFormView *CReportUDR::create(const CFormContext &context)
{
    if (!bookIsOpen()) {
        return nullptr;
    }
    auto *view = new CReportUDR(context);
    view->SetupForm();
    return view;
}

void CReportUDR::SetupForm()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    CDbParams reader;
    app->m_linkState.readerParams(app->m_pConnection->params(), &reader);
    m_service = std::make_unique<CUserReportRunner>(*app->m_pConnection, reader);
    m_job = std::make_unique<CReadOnlyQueryJob>(m_service->runner());
    connect(m_job.get(), &CReadOnlyQueryJob::finished, this, &CReportUDR::onRunFinished);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CReportUDR::OnCancel);
    m_definition.name = context().formName.isEmpty() ? g_strFormName : context().formName;
    if (!m_definition.name.isEmpty()) {
        setWindowTitle(m_definition.name);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(4);
    buildToolBar();
    layout->addWidget(m_toolBar);

    // two rows of three labels with their boxes; the labels of unused entries stay hidden
    auto *boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("variables"));
    auto *grid = new QGridLayout(boxes);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);
    for (int entry = 1; entry <= kEntries; ++entry) {
        auto *label = new QLabel(QStringLiteral("static"), boxes);
        label->setVisible(false);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, (entry - 1) / 3, ((entry - 1) % 3) * 2);
        m_labels.insert(entry, label);
    }
    for (int c = 1; c < 6; c += 2) {
        grid->setColumnMinimumWidth(c, kBoxWidth);
    }
    grid->setColumnStretch(6, 1);
    layout->addWidget(boxes);

    auto *filterRow = new QHBoxLayout;
    auto *filterCaption = new QLabel(kFilterCaption, this);
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("filterLine"));
    m_filterEdit->setReadOnly(true);
    filterRow->addWidget(filterCaption);
    filterRow->addWidget(m_filterEdit, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    filterRow->addWidget(m_status);
    layout->addLayout(filterRow);

    m_grid = new CGridForm(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setProperty(CControlValue::kControlIdProperty, kGridId);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CGridModel *g = m_grid->gridModel();
    g->setEditable(false);
    g->setRows(1);
    g->setFixedRows(1);
    g->setCols(0);
    g->setRowHeight(0, kHeaderHeight);
    layout->addWidget(m_grid, 1);

    const CResultOf<CUserReportRunner::Definition> loaded = m_service->load(m_definition.name);
    if (!loaded.ok) {
        CPrompts::instance().error(loaded.message, kOpenError);
        return;
    }
    m_definition = loaded.value;
    for (const CUserReportRunner::Variable &v : m_definition.variables) {
        QLabel *label = m_labels.value(v.entry);
        label->setText(v.caption);
        label->setVisible(true);
        auto *edit = new CDataEdit(boxes);
        edit->setObjectName(v.name);
        edit->setProperty(CControlValue::kControlIdProperty, kBoxIdBase + v.entry);
        if (v.type == QString::fromUtf8(CUserReportRunner::kDateType)) {
            edit->SetEditMode(CDataEdit::ModeDate);
        } else {
            edit->SetEditMode(CDataEdit::ModeLookup);
            if (!v.lookupCode.isEmpty()) {
                edit->SetLookupCode(v.lookupCode);
            }
        }
        edit->setFixedWidth(kBoxWidth);
        grid->addWidget(edit, (v.entry - 1) / 3, ((v.entry - 1) % 3) * 2 + 1);
        m_boxes.insert(v.entry, edit);
    }
}

QAction *CReportUDR::addCommand(Command command, const QString &text, int icon)
{
    QAction *a = m_toolBar->addAction(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)), text);
    a->setData(static_cast<int>(command));
    m_actions.insert(command, a);
    return a;
}

void CReportUDR::buildToolBar()
{
    m_toolBar = new CMyBCGPToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    connect(addCommand(Filter, QStringLiteral("过滤"), QStyle::SP_FileDialogContentsView), &QAction::triggered, this,
            &CReportUDR::OnFilter);
    connect(addCommand(Refresh, QStringLiteral("刷新"), QStyle::SP_BrowserReload), &QAction::triggered, this,
            &CReportUDR::OnRefresh);
    connect(addCommand(Export, QStringLiteral("导出"), QStyle::SP_DialogSaveButton), &QAction::triggered, this,
            &CReportUDR::OnExport);
    connect(addCommand(Print, QStringLiteral("打印"), QStyle::SP_FileIcon), &QAction::triggered, this,
            &CReportUDR::OnPrint);
    connect(addCommand(Cancel, QStringLiteral("取消"), QStyle::SP_BrowserStop), &QAction::triggered, this,
            &CReportUDR::OnCancel);
    m_actions.value(Cancel)->setEnabled(false);
    connect(addCommand(Exit, QStringLiteral("退出"), QStyle::SP_DialogCloseButton), &QAction::triggered, this,
            &CReportUDR::OnExit);
}

CUserReportRunner::Texts CReportUDR::texts() const
{
    CUserReportRunner::Texts t;
    for (const CUserReportRunner::Variable &v : m_definition.variables) {
        if (const CDataEdit *edit = m_boxes.value(v.entry)) {
            QString text = edit->text();
            // an empty date box shows only its mask
            if (edit->GetEditMode() == CDataEdit::ModeDate &&
                QString(text).remove(QLatin1Char('.')).trimmed().isEmpty()) {
                text.clear();
            }
            t.insert(v.name, text);
        }
    }
    return t;
}

void CReportUDR::setFilter(const QString &display, const CSqlStatement &condition)
{
    m_condition = condition;
    m_filterEdit->setText(display);
    m_filterEdit->setCursorPosition(0);
}

void CReportUDR::OnFilter()
{
    QString display;
    CSqlStatement condition;
    if (CChooseScreen::ask(m_definition.name, &m_conditionStore, &display, &condition, m_rows.fields)) {
        setFilter(display, condition);
        OnRefresh();
    }
}

bool CReportUDR::holdsRight() const
{
    CQVSoftApp *app = CQVSoftApp::instance();
    return app && app->CheckReportRight(app->m_strUserCode, m_definition.name);
}

void CReportUDR::OnRefresh()
{
    if (isRunning()) {
        return;
    }
    CPrompts &prompts = CPrompts::instance();
    // the administrator may have withdrawn the grant since the window opened
    if (!holdsRight()) {
        return;
    }
    const CResultOf<CSqlStatement> built = CUserReportRunner::buildQuery(m_definition, texts());
    if (!built.ok) {
        m_hasRows = false;
        prompts.warning(built.message, kRunError);
        return;
    }
    const CSqlStatement statement = CUserReportRunner::filtered(built.value, m_condition);
    if (m_job->start(statement.sql, statement.values)) {
        setRunning(true);
    }
}

void CReportUDR::OnCancel()
{
    if (isRunning()) {
        m_job->cancel();
        m_status->setText(kCancelling);
    }
}

bool CReportUDR::isRunning() const
{
    return m_job && m_job->isRunning();
}

bool CReportUDR::waitForRun(int ms)
{
    return !m_job || m_job->wait(ms);
}

void CReportUDR::setRunning(bool running)
{
    for (Command c : {Filter, Refresh, Export, Print}) {
        m_actions.value(c)->setEnabled(!running);
    }
    m_actions.value(Cancel)->setEnabled(running);
    m_grid->setEnabled(!running); // the grid waits for the rows; the rest of the window does not
    m_status->setText(running ? kRunning : QString());
}

void CReportUDR::onRunFinished()
{
    setRunning(false);
    CPrompts &prompts = CPrompts::instance();
    const CResultOf<CQueryRows> &read = m_job->result();
    if (!read.ok) {
        m_hasRows = false;
        if (read.message == QString::fromUtf8(CReadOnlyQuery::kCancelled)) {
            m_status->setText(read.message); // the user asked for it: no box
            return;
        }
        prompts.warning(read.message, kRunError);
        return;
    }
    m_rows = read.value;
    m_hasRows = true;
    CGridFill::FillGridRows(m_rows, m_grid->gridModel(), 0, true);
    m_grid->fitFigureColumns();
    if (m_rows.cut) {
        prompts.information(QString::fromUtf8(kCut).arg(m_rows.rows.size()), kNotice);
    }
}

void CReportUDR::OnExport()
{
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        app->ExportGridToExcel(m_grid->gridModel(), QString(), m_definition.name);
    }
}

bool CReportUDR::preparePrint(CPrintView *view) const
{
    if (!m_hasRows) {
        return false;
    }
    const CQVSoftApp *app = CQVSoftApp::instance();
    view->m_printData = m_rows.toPrintData();
    view->m_strReportName = m_definition.name;
    view->m_bUseTemplate = false;
    view->m_bPrintNow = false;
    view->m_parameters =
        CUserReportRunner::printParameters(m_definition, app ? app->m_strUserName : QString(), texts());
    return true;
}

void CReportUDR::OnPrint()
{
    if (!m_hasRows || !holdsRight()) {
        return;
    }
    CPrintView view(nullptr);
    preparePrint(&view);
    view.run();
}

void CReportUDR::OnExit()
{
    if (auto *frame = qobject_cast<CChildFrame *>(parentWidget())) {
        frame->close();
    } else {
        close();
    }
}
