#include "CBaseInput.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CGridColumns.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CProgressRun.h"
#include "CWaitCursor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTitlePrompt = QStringLiteral("提示");
const QString kTitleWarning = QStringLiteral("警告");
const QString kTitleError = QStringLiteral("运行错误");
const char *const kChooseKindFirst = "请先选择导入资料项目!";
const char *const kNoBook = "没有打开的账套";
const QString kEnableCaption = QStringLiteral("启用");
const QString kReadFilter = QStringLiteral("Excel文件 (*.xls *.xlsx);;其他表格 (*.ods *.csv)");
const QString kSaveFilter = QStringLiteral("Excel文件 (*.xlsx)");
} // namespace

CBaseInput::CBaseInput(QWidget *parent)
    : QDialog(parent)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (app && app->m_pConnection && app->m_pConnection->isOpen()) {
        m_db = app->m_pConnection.get();
        m_decimals = {app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
        m_service = std::make_unique<CImportService>(*m_db, m_decimals);
    }
    build();
}

CBaseInput::CBaseInput(CDatabase &db, const CStatementBuilder::Decimals &decimals, QWidget *parent)
    : QDialog(parent)
    , m_db(&db)
    , m_service(std::make_unique<CImportService>(db, decimals))
    , m_decimals(decimals)
{
    build();
}

CBaseInput::~CBaseInput() = default;

void CBaseInput::build()
{
    setWindowTitle(QStringLiteral("基础资料导入"));
    resize(780, 620);

    m_path = new QLineEdit(this);
    m_path->setReadOnly(true);
    m_kind = new QComboBox(this);
    for (CImportService::Kind k : CImportService::kinds()) {
        m_kind->addItem(CImportService::formName(k));
    }
    m_kind->setCurrentIndex(-1);
    m_grid = new CGridForm(this);

    const auto makeButton = [this](const QString &text, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("导入文件路径"), this), 0, 0);
    top->addWidget(m_path, 0, 1);
    top->addWidget(makeButton(QStringLiteral("选择文件..."), &CBaseInput::chooseFile), 0, 2);
    top->addWidget(new QLabel(QStringLiteral("选择导入资料项目"), this), 1, 0);
    top->addWidget(m_kind, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(
        makeButton(QStringLiteral("增量导入"), [this]() { importRows(CImportService::Mode::Incremental); }));
    buttons->addWidget(makeButton(QStringLiteral("全新导入"), [this]() { importRows(CImportService::Mode::Full); }));
    buttons->addWidget(makeButton(QStringLiteral("另存为模板"), &CBaseInput::saveTemplate));
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("增行"), &CBaseInput::addRow));
    buttons->addWidget(makeButton(QStringLiteral("删行"), &CBaseInput::removeRow));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("以下显示准备导入系统的信息条目,详细请参照产品帮助"), this));
    layout->addWidget(m_grid, 1);

    connect(m_kind, &QComboBox::currentIndexChanged, this, &CBaseInput::kindChanged);
}

QPushButton *CBaseInput::button(const QString &text) const
{
    for (QPushButton *b : findChildren<QPushButton *>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

std::optional<CImportService::Kind> CBaseInput::kind() const
{
    CImportService::Kind k;
    if (m_kind->currentIndex() < 0 || !CImportService::kindOf(m_kind->currentText(), &k)) {
        return std::nullopt;
    }
    return k;
}

void CBaseInput::kindChanged()
{
    const auto k = kind();
    if (!k || !m_service) {
        return;
    }
    CWaitCursor wait;
    CGridModel *model = m_grid->gridModel();
    QString sql;
    try {
        m_columns = m_service->columns(*k);
        sql = m_service->gridStatement(*k);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), kTitleError);
        return;
    }
    m_grid->m_pColumnSet = m_columns;
    // the stored rows, numbered, in the form's columns; the fills show their own errors
    CGridFill fill(*m_db);
    if (!fill.FillGridNumbered(sql, model, 1, false, true, 500) || !fill.FillGrid(sql, model, 1, 0, false, false)) {
        return;
    }
    CGridColumns::Decimals decimals;
    decimals.auxQuantity = m_decimals.auxQuantity;
    decimals.quantity = m_decimals.quantity;
    decimals.price = m_decimals.price;
    CGridColumns(*m_db).SetupGridColumns(CImportService::formName(*k), model, 1, QString(), decimals);
    const int enable = model->findCol(kEnableCaption);
    if (enable >= 0) {
        model->setColHidden(enable, true);
    }
    model->setEditable(true);
}

void CBaseInput::showRows(const CImportService::Rows &rows)
{
    CGridModel *model = m_grid->gridModel();
    model->setRows(model->fixedRows());
    model->setRows(model->fixedRows() + int(rows.size()));
    for (int i = 0; i < m_columns.size(); ++i) {
        const int col = model->findCol(m_columns.at(i).caption.trimmed());
        if (col < 0) {
            continue;
        }
        for (int r = 0; r < rows.size(); ++r) {
            model->setText(model->fixedRows() + r, col, rows.at(r).value(i));
        }
    }
    for (int r = 0; r < rows.size(); ++r) {
        model->setText(model->fixedRows() + r, 0, QString::number(r + 1));
    }
}

CImportService::Rows CBaseInput::gridRows() const
{
    const CGridModel *model = m_grid->gridModel();
    QList<int> cols;
    for (const CColumnDef &c : m_columns) {
        cols << model->findCol(c.caption.trimmed());
    }
    CImportService::Rows rows;
    for (int r = model->fixedRows(); r < model->rows(); ++r) {
        QStringList row;
        for (int col : std::as_const(cols)) {
            row << (col < 0 ? QString() : model->text(r, col));
        }
        rows << row;
    }
    return rows;
}

void CBaseInput::clearRows()
{
    CGridModel *model = m_grid->gridModel();
    model->setRows(model->fixedRows());
}

QString CBaseInput::askPath(bool save, const QString &proposed)
{
    if (m_chooser) {
        return m_chooser(save, proposed);
    }
    if (!save) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("选择文件"), QString(), kReadFilter);
    }
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("另存为模板"), proposed, kSaveFilter);
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".xlsx");
    }
    return path;
}

void CBaseInput::chooseFile()
{
    const auto k = kind();
    if (!k) {
        CPrompts::instance().information(QString::fromUtf8(kChooseKindFirst), kTitlePrompt);
        return;
    }
    if (!m_service) {
        CPrompts::instance().error(QString::fromUtf8(kNoBook), kTitleError);
        return;
    }
    const QString path = askPath(false, QString());
    if (path.isEmpty()) {
        return;
    }
    m_path->setText(path);
    CResultOf<CImportService::Rows> read;
    {
        CWaitCursor wait;
        read = m_service->readWorkbook(*k, path);
        if (read.ok) {
            showRows(read.value);
        }
    }
    if (!read.ok) {
        // the grid keeps what it showed
        CPrompts::instance().error(read.message, kTitleError);
    }
}

void CBaseInput::importRows(CImportService::Mode mode)
{
    const CGridModel *model = m_grid->gridModel();
    const auto k = kind();
    if (model->rows() <= model->fixedRows() || !k || !m_service) {
        return;
    }
    CImportService::Culprit culprit;
    // checked and written on a connection and thread of its own, behind a window that counts the rows
    const CImportService::Rows rows = gridRows();
    const CImportService::Kind kind = *k;
    const CStatementBuilder::Decimals decimals = m_decimals;
    const CResult r = CProgressRun::run(
        m_db->params(), QStringLiteral("导入") + CImportService::formName(kind),
        [kind, rows, mode, decimals, &culprit](CDatabase &db, CProgress &progress) {
            return CImportService(db, decimals).import(kind, rows, mode, &culprit, progress);
        },
        this);
    if (r.ok) {
        clearRows();
        emit imported(*k);
        CPrompts::instance().information(r.message, kTitlePrompt);
        return;
    }
    if (culprit.row >= 0) {
        const int row = model->fixedRows() + culprit.row;
        const int col =
            culprit.column >= 0 ? model->findCol(m_columns.value(culprit.column).caption.trimmed()) : model->col();
        m_grid->gridModel()->setRow(row);
        if (col >= 0) {
            m_grid->gridModel()->setCol(col);
        }
        m_grid->selectRow(row);
    }
    if (r.failure) {
        CPrompts::instance().error(r.message, kTitleError);
    } else {
        CPrompts::instance().warning(r.message, kTitleWarning);
    }
}

void CBaseInput::saveTemplate()
{
    const auto k = kind();
    if (!k || !m_service) {
        return;
    }
    const QString path = askPath(true, CImportService::formName(*k) + QStringLiteral("(模板).xlsx"));
    if (path.isEmpty()) {
        return;
    }
    CResult r;
    {
        CWaitCursor wait;
        r = m_service->writeTemplate(*k, path, gridRows());
    }
    if (!r.ok) {
        CPrompts::instance().error(r.message, kTitleError);
    }
}

void CBaseInput::addRow()
{
    CGridModel *model = m_grid->gridModel();
    if (model->cols() <= 1) {
        return;
    }
    model->setRows(model->rows() + 1);
    model->setText(model->rows() - 1, 0, QString::number(model->rows() - model->fixedRows()));
}

void CBaseInput::removeRow()
{
    CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    if (row >= model->fixedRows() && row < model->rows()) {
        model->removeItem(row);
    }
}
