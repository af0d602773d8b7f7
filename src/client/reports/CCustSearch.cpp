#include "CCustSearch.h"

#include "CDatabase.h"
#include "CDefSearchName.h"
#include "CGridExport.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CReadOnlyQuery.h"
#include "CReadOnlyQueryJob.h"
#include "CSavedQueryService.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("自定义查询");
const QString kConfirm = QStringLiteral("用户确认");
const QString kRunError = QStringLiteral("运行错误");
const QString kAskLoad = QStringLiteral("加载该查询语句吗?");
const QString kAskOverwrite = QStringLiteral("已存在相同命名的查询，覆盖吗?");
const QString kAskDelete = QStringLiteral("确定删除方案 '%1' 吗?");
const QString kExportName = QStringLiteral("自定义查询导出");
const QString kCut = QStringLiteral("查询结果超过%1行,只显示前%1行。");
const QString kRunning = QStringLiteral("正在查询…  按 Esc 或点【取消】中止");
const QString kCancelling = QStringLiteral("正在取消…");

void showResult(const CResult &r)
{
    if (r.failure) {
        CPrompts::instance().warning(r.message, kRunError);
    } else {
        CPrompts::instance().information(r.message);
    }
}
} // namespace

CMyFormView *CCustSearch::create(const CFormContext &context)
{
    return bookIsOpen() ? new CCustSearch(context) : nullptr;
}

CCustSearch::CCustSearch(const CFormContext &context, QWidget *parent)
    : CMyFormView(Template, context, parent)
{
    m_sqlEdit = new QPlainTextEdit(this);
    m_sqlEdit->setObjectName(QStringLiteral("sql"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(15);
    m_sqlEdit->setFont(fixed);
    m_sqlEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_sqlEdit->setTabChangesFocus(true);
    m_hint = new QLabel(QStringLiteral("选择一个查询方案   或  自定义查询语句"), this);
    m_names = new QComboBox(this);
    m_names->setObjectName(QStringLiteral("names"));
    m_names->setMinimumWidth(220);
    m_names->setPlaceholderText(QStringLiteral("(查询方案)"));
    m_names->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_run = new QPushButton(QStringLiteral("执行查询"), this);
    m_save = new QPushButton(QStringLiteral("保存查询方案"), this);
    m_delete = new QPushButton(QStringLiteral("删除当前方案"), this);
    m_export = new QPushButton(QStringLiteral("导出"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setEnabled(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_grid = new CGridForm(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->gridModel()->setEditable(false);

    // the statement and the grid take the width less 8 on the left and 2 on the right; the list and
    // the buttons keep their size between them
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 2, 10);
    layout->setSpacing(4);
    layout->addWidget(m_sqlEdit, 2);
    layout->addSpacing(6);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(8);
    bar->addWidget(m_hint);
    bar->addWidget(m_names);
    bar->addSpacing(12);
    for (QPushButton *b : {m_run, m_cancel, m_save, m_delete, m_export}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addSpacing(12);
    bar->addWidget(m_status);
    bar->addStretch(1);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 3);

    connect(m_run, &QPushButton::clicked, this, &CCustSearch::OnRunQuery);
    connect(m_save, &QPushButton::clicked, this, &CCustSearch::OnSaveQuery);
    connect(m_delete, &QPushButton::clicked, this, &CCustSearch::OnDeleteQuery);
    connect(m_export, &QPushButton::clicked, this, &CCustSearch::OnExport);
    connect(m_cancel, &QPushButton::clicked, this, &CCustSearch::OnCancelQuery);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CCustSearch::OnCancelQuery);
    connect(m_names, &QComboBox::activated, this, &CCustSearch::OnSelchangeQuery);

    setWindowTitle(kCaption);
    OnInitialUpdate();
}

CCustSearch::~CCustSearch() = default;

CDatabase *CCustSearch::book() const
{
    CQVSoftApp *app = CQVSoftApp::instance();
    return app && app->m_pConnection && app->m_pConnection->isOpen() ? app->m_pConnection.get() : nullptr;
}

void CCustSearch::OnInitialUpdate()
{
    FillNameList();
    setWindowTitle(kCaption);
}

void CCustSearch::FillNameList()
{
    m_names->clear();
    CDatabase *db = book();
    if (!db) {
        return;
    }
    const CResultOf<QStringList> names = CSavedQueryService(*db).names();
    if (!names.ok) {
        showResult(names);
        return;
    }
    m_names->addItems(names.value);
    m_names->setCurrentIndex(-1);
}

void CCustSearch::UpdateData()
{
    m_strQuerySQL = m_sqlEdit->toPlainText();
    m_strQueryName = m_names->currentIndex() >= 0 ? m_names->currentText() : QString();
}

void CCustSearch::OnSelchangeQuery()
{
    UpdateData();
    CDatabase *db = book();
    if (!db || m_strQueryName.isEmpty() || !CPrompts::instance().question(kAskLoad, kConfirm)) {
        return;
    }
    const CResultOf<QString> loaded = CSavedQueryService(*db).load(m_strQueryName);
    if (!loaded.ok) {
        showResult(loaded);
        return;
    }
    m_strQuerySQL = loaded.value;
    m_sqlEdit->setPlainText(m_strQuerySQL);
}

void CCustSearch::OnSaveQuery()
{
    UpdateData();
    CDatabase *db = book();
    if (!db) {
        return;
    }
    CDefSearchName dialog(this);
    dialog.setName(m_strQueryName);
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted) {
        return;
    }
    CSavedQueryService service(*db);
    const CResultOf<bool> saved = service.saveNew(dialog.m_strName, m_strQuerySQL);
    if (!saved.ok) {
        showResult(saved);
    } else if (!saved.value && CPrompts::instance().question(kAskOverwrite, kConfirm)) {
        if (const CResult r = service.overwrite(dialog.m_strName, m_strQuerySQL); !r.ok) {
            showResult(r);
        }
    }
    FillNameList();
}

void CCustSearch::OnDeleteQuery()
{
    CDatabase *db = book();
    if (!db || m_strQueryName.isEmpty() || !CPrompts::instance().question(kAskDelete.arg(m_strQueryName), kConfirm)) {
        return;
    }
    if (const CResult r = CSavedQueryService(*db).remove(m_strQueryName); !r.ok) {
        showResult(r);
        return;
    }
    FillNameList();
}

void CCustSearch::OnExport()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app) {
        return;
    }
    if (!app->m_saveFileChooser) {
        app->ExportGridToExcel(m_grid->gridModel(), QString(), kExportName);
        return;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = app->m_saveFileChooser(
        QDir(documents.isEmpty() ? QDir::homePath() : documents).filePath(kExportName + QStringLiteral(".xlsx")));
    if (path.isEmpty()) {
        return;
    }
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".xlsx");
    }
    const CResult written = CGridExport::ExportGridToExcel(m_grid->gridModel(), path);
    if (!written.ok) {
        CPrompts::instance().warning(written.message, kRunError);
        return;
    }
    if (app->m_fileOpener) {
        app->m_fileOpener(path);
    }
}

void CCustSearch::OnRunQuery()
{
    if (isRunning()) {
        return;
    }
    UpdateData();
    if (const CResult r = CSavedQueryService::checkRunnable(m_strQuerySQL); !r.ok) {
        CPrompts::instance().information(r.message);
        return;
    }
    CDatabase *db = book();
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!db || !app) {
        return;
    }
    // as the reader the server handed out last (a reconnect may have brought another)
    CDbParams reader;
    app->m_linkState.readerParams(db->params(), &reader);
    if (!m_runner || m_runner->params().user != reader.user || m_runner->params().password != reader.password ||
        m_runner->params().database != reader.database) {
        m_job.reset();
        m_runner = std::make_unique<CReadOnlyQuery>(reader);
        m_job = std::make_unique<CReadOnlyQueryJob>(*m_runner);
        connect(m_job.get(), &CReadOnlyQueryJob::finished, this, &CCustSearch::onRunFinished);
    }
    if (m_job->start(m_strQuerySQL)) {
        setRunning(true);
    }
}

void CCustSearch::OnCancelQuery()
{
    if (isRunning()) {
        m_job->cancel();
        m_status->setText(kCancelling);
    }
}

bool CCustSearch::isRunning() const
{
    return m_job && m_job->isRunning();
}

bool CCustSearch::waitForRun(int ms)
{
    return !m_job || m_job->wait(ms);
}

void CCustSearch::setRunning(bool running)
{
    m_run->setEnabled(!running);
    m_export->setEnabled(!running);
    m_cancel->setEnabled(running);
    m_grid->setEnabled(!running); // the grid waits for the rows; the rest of the window does not
    m_status->setText(running ? kRunning : QString());
}

void CCustSearch::onRunFinished()
{
    setRunning(false);
    const CResultOf<CQueryRows> &rows = m_job->result();
    if (!rows.ok) {
        if (rows.message == QString::fromUtf8(CReadOnlyQuery::kCancelled)) {
            m_status->setText(rows.message); // the user asked for it: no box
            return;
        }
        CPrompts::instance().warning(rows.message, kRunError);
        return;
    }
    showRows(rows.value);
    if (rows.value.cut) {
        CPrompts::instance().information(kCut.arg(m_runner->rowLimit()));
    }
}

void CCustSearch::showRows(const CQueryRows &rows)
{
    CGridModel *model = m_grid->gridModel();
    const int cols = int(rows.fields.size());
    model->setRedraw(false);
    model->removeTotalsRow();
    model->setFixedCols(0);
    model->setRows(1);
    model->setFixedRows(1);
    model->setCols(cols);
    for (int c = 0; c < cols; ++c) {
        model->setText(0, c, rows.fields.at(c));
        const bool number = rows.kinds.value(c) == CPrintData::Kind::Number;
        model->setColDataType(c, number ? CGridModel::TypeDecimal : CGridModel::TypeText);
        model->setColAlignment(c, number ? 7 : 1);
    }
    for (const QStringList &row : rows.rows) {
        model->appendRow(row);
    }
    if (cols > 0) {
        CGridFill::autoSize(model, 0, cols - 1);
    }
    m_grid->fitFigureColumns();
    model->setRedraw(true);
}
