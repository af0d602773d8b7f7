#include "CReportURTDesign.h"

#include "CBaseItemTree.h"
#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CFrameServices.h"
#include "CGridColumns.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CUserReportSqlEdit.h"
#include "CWaitCursor.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>

#include <algorithm>

const QString CReportURTDesign::kFormName = QStringLiteral("自定义报表");
const QString CReportURTDesign::kTitle = QStringLiteral("岚沃报表设计器");
const QString CReportURTDesign::kDeleteQuestion = QStringLiteral("确定删除该报表吗?");
const QString CReportURTDesign::kFolderLookup = QStringLiteral("JDBZ");

namespace {
const QString kConfirm = QStringLiteral("用户确认");
const QString kNotice = QStringLiteral("提示");
const QString kAttention = QStringLiteral("注意");
const QString kRunError = QStringLiteral("运行错误");
const QString kSerialCaption = QStringLiteral("序号");
const QString kNameCaption = QStringLiteral("报表名称");
const QString kPublishedCaption = QStringLiteral("发布");
const QString kFid = QStringLiteral("FID");
const QString kSerial = QStringLiteral("流水号");
const QString kEntry = QStringLiteral("分录号");
const QString kVariable = QStringLiteral("变量名称");
const QString kCaption = QStringLiteral("字段名称");
const QString kType = QStringLiteral("类型");
const QString kLookup = QStringLiteral("使用帮助");
const QString kTypeList = QStringLiteral("文本|日期");
constexpr int kVariableRows = CUserReportDesign::MaxVariables;
constexpr int kNumberWidth = 500; // twips: the row numbers

CDatabase &bookDb()
{
    return *CQVSoftApp::instance()->m_pConnection;
}
} // namespace

CMyFormView *CReportURTDesign::create(const CFormContext &context)
{
    return bookIsOpen() ? new CReportURTDesign(context) : nullptr;
}

CReportURTDesign::CReportURTDesign(const CFormContext &context, QWidget *parent)
    : CMyFormView(685, context, parent)
    , m_design(bookDb())
    , m_publishing(bookDb())
{
    setWindowTitle(context.title.isEmpty() ? kTitle : context.title);
    build();
    setUpVariableGrid();
    const CResultOf<QStringList> lookups = m_design.lookupNames();
    m_lookupList = QStringLiteral("  ");
    for (const QString &name : lookups.value) {
        m_lookupList += QLatin1Char('|') + name;
    }
    if (!lookups.ok) {
        CPrompts::instance().warning(lookups.message, kRunError);
    }
    RefreshList();
    setMode(Mode::Browsing);
    applyMode();
}

CReportURTDesign::~CReportURTDesign() = default;

void CReportURTDesign::build()
{
    m_toolBar = new CMyBCGPToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct Button
    {
        Command command;
        const char *text;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {Refresh, "刷新", QStyle::SP_BrowserReload},
        {Save, "保存", QStyle::SP_DialogSaveButton},
        {Cancel, "取消", QStyle::SP_DialogCancelButton},
        {Add, "新增", QStyle::SP_FileIcon},
        {Edit, "编辑", QStyle::SP_FileDialogDetailedView},
        {Delete, "删除", QStyle::SP_TrashIcon},
        {Publish, "报表发布", QStyle::SP_ArrowUp},
        {Withdraw, "取消发布", QStyle::SP_ArrowDown},
    };
    for (const Button &b : buttons) {
        QAction *a = m_toolBar->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.text));
        a->setData(int(b.command));
        const Command command = b.command;
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.insert(b.command, a);
    }

    // left: search and the list of reports
    auto *left = new QWidget;
    m_search = new QLineEdit(left);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setClearButtonEnabled(true);
    m_list = new CGridForm(left);
    m_list->setObjectName(QStringLiteral("reportList"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    CGridModel *list = m_list->gridModel();
    list->setFixedRows(1);
    list->setFixedCols(0);
    list->setCols(3);
    list->setRows(1);
    list->setText(0, 0, kSerialCaption);
    list->setText(0, 1, kNameCaption);
    list->setText(0, 2, kPublishedCaption);
    list->setColWidth(0, 700);
    list->setColWidth(1, 2800);
    list->setColWidth(2, 600);
    list->setColDataType(2, CGridModel::TypeBoolean);
    list->setEditable(false);
    CGridColumns::PaintFixedRows(list);
    auto *searchLine = new QHBoxLayout;
    searchLine->addWidget(new QLabel(QStringLiteral("查找"), left));
    searchLine->addWidget(m_search, 1);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 2, 4);
    leftLayout->addLayout(searchLine);
    leftLayout->addWidget(m_list, 1);
    connect(m_search, &QLineEdit::textChanged, this, &CReportURTDesign::onSearch);
    connect(m_list, &CVSFlexGrid::cellClicked, this, [this](int row, int) { onListClicked(row); });

    // right: the definition on screen
    auto *right = new QWidget;
    m_name = new QLineEdit(right);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setMaxLength(CUserReportDesign::MaxNameLength);
    m_variables = new CGridForm(right);
    m_variables->setObjectName(QStringLiteral("variables"));
    m_sql = new CUserReportSqlEdit(right);
    m_sql->setObjectName(QStringLiteral("sql"));
    auto *nameLine = new QHBoxLayout;
    nameLine->addWidget(new QLabel(QStringLiteral("设定报表名称"), right));
    nameLine->addWidget(m_name, 1);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(2, 4, 4, 4);
    rightLayout->addLayout(nameLine);
    rightLayout->addWidget(new QLabel(QStringLiteral("定义表头过滤字段"), right));
    rightLayout->addWidget(m_variables);
    rightLayout->addWidget(new QLabel(QStringLiteral("以下编写SQL查询语句,注意必须包含所有 查询变量"), right));
    rightLayout->addWidget(m_sql, 1);
    connect(m_variables, &CVSFlexGrid::beforeEdit, this, &CReportURTDesign::onBeforeEdit);
    // a variable is stored in capitals: show it so as it is typed
    connect(m_variables, &CVSFlexGrid::afterEdit, this, [this](int row, int col) {
        CGridModel *g = m_variables->gridModel();
        if (g->text(g->captionRow(), col) == kVariable) {
            g->setText(row, col, g->text(row, col).trimmed().toUpper());
        }
    });

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 3);
    m_splitter->setSizes({280, 720});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_splitter, 1);
}

void CReportURTDesign::setUpVariableGrid()
{
    CGridModel *g = m_variables->gridModel();
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setRows(kVariableRows + 1);
    QList<CColumnDef> columns;
    try {
        columns = CColumnDictionary::shared().columns(bookDb(), kFormName, CColumnDictionary::Part::Grid);
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
    int last = 0;
    for (const CColumnDef &c : std::as_const(columns)) {
        last = std::max(last, c.order);
    }
    g->setCols(last + 1);
    g->setText(0, 0, kSerialCaption);
    g->setColWidth(0, kNumberWidth);
    for (const CColumnDef &c : std::as_const(columns)) {
        g->setText(0, c.order, c.caption);
        CGridColumns::applyColumn(g, c, c.shown, {});
        g->setColReadOnly(c.order, c.readOnly);
    }
    CGridColumns::PaintFixedRows(g);
    CGridColumns::NumberGridRows(g);
    // the six rows show whole: the grid does not scroll
    const int rowPixels = m_variables->verticalHeader()->defaultSectionSize();
    m_variables->setFixedHeight(rowPixels * (kVariableRows + 1) + 2 * m_variables->frameWidth() + 4);
}

void CReportURTDesign::runCommand(Command command)
{
    try {
        switch (command) {
        case Refresh:
            RefreshList();
            break;
        case Save:
            OnSave();
            break;
        case Cancel:
            OnCancel();
            break;
        case Add:
            OnAdd();
            break;
        case Edit:
            OnEdit();
            break;
        case Delete:
            OnDelete();
            break;
        case Publish:
            OnPublish();
            break;
        case Withdraw:
            OnWithdraw();
            break;
        }
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
    updateActions();
}

void CReportURTDesign::updateActions()
{
    const bool browsing = mode() == Mode::Browsing;
    for (Command c : {Save, Cancel}) {
        m_actions.value(c)->setEnabled(!browsing);
    }
    for (Command c : {Add, Edit, Delete, Publish}) {
        m_actions.value(c)->setEnabled(browsing);
    }
}

void CReportURTDesign::applyMode()
{
    const bool browsing = mode() == Mode::Browsing;
    m_name->setReadOnly(browsing);
    m_sql->setReadOnly(browsing);
    m_variables->gridModel()->setEditable(!browsing);
    updateActions();
}

int CReportURTDesign::currentListRow() const
{
    const CGridModel *g = m_list->gridModel();
    const int row = g->row();
    return row >= g->fixedRows() && row < g->rows() && !g->rowHidden(row) ? row : -1;
}

int CReportURTDesign::currentListSerial() const
{
    const int row = currentListRow();
    return row < 0 ? 0 : m_list->gridModel()->text(row, 0).toInt();
}

void CReportURTDesign::RefreshList()
{
    const CResultOf<QList<CUserReportDesign::Entry>> read = m_design.list();
    if (!read.ok) {
        CPrompts::instance().warning(read.message, kRunError);
        return;
    }
    m_entries = read.value;
    CGridModel *g = m_list->gridModel();
    g->setRedraw(false);
    g->setRows(1);
    int current = -1;
    for (const CUserReportDesign::Entry &e : std::as_const(m_entries)) {
        g->appendRow({QString::number(e.serial), e.name, e.published ? QStringLiteral("1") : QStringLiteral("0")});
        if (e.serial == m_serial) {
            current = g->rows() - 1;
        }
    }
    g->setRedraw(true);
    if (current > 0) {
        g->setRow(current);
    } else if (g->rows() > 1) {
        g->setRow(1);
    }
    if (!m_search->text().isEmpty()) {
        onSearch(m_search->text());
    }
}

void CReportURTDesign::onSearch(const QString &text)
{
    if (text.isEmpty()) {
        CGridModel *g = m_list->gridModel();
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            g->setRowHidden(r, false);
        }
        return;
    }
    CGridModel *g = m_list->gridModel();
    const QList<int> shown = CUserReportDesign::matching(m_entries, text);
    for (int i = 0; i < m_entries.size() && i + 1 < g->rows(); ++i) {
        g->setRowHidden(i + 1, !shown.contains(i));
    }
}

void CReportURTDesign::onListClicked(int row)
{
    if (mode() != Mode::Browsing || row < m_list->gridModel()->fixedRows()) {
        return;
    }
    const int serial = m_list->gridModel()->text(row, 0).toInt();
    if (serial > 0) {
        LoadReport(serial);
    }
}

void CReportURTDesign::clearEditor()
{
    CGridModel *g = m_variables->gridModel();
    for (int r = 1; r < g->rows(); ++r) {
        for (int c = 1; c < g->cols(); ++c) {
            g->setText(r, c, QString());
        }
    }
    g->setRow(1);
    m_name->clear();
    m_sql->clear();
    m_serial = 0;
}

bool CReportURTDesign::LoadReport(int serial)
{
    CGridModel *g = m_variables->gridModel();
    for (int r = 1; r < g->rows(); ++r) {
        for (int c = 1; c < g->cols(); ++c) {
            g->setText(r, c, QString());
        }
    }
    g->setRow(1);
    const CResultOf<CUserReportDesign::Report> loaded = m_design.load(serial);
    if (!loaded.ok) {
        showOutcome(loaded);
        return false;
    }
    m_serial = loaded.value.serial;
    m_name->setText(loaded.value.name);
    m_sql->setPlainText(loaded.value.sql);
    showVariables(loaded.value.variables);
    setMode(Mode::Browsing);
    applyMode();
    return true;
}

void CReportURTDesign::showVariables(const QList<CUserReportDesign::Variable> &rows)
{
    CGridModel *g = m_variables->gridModel();
    const int fid = g->findCol(kFid);
    const int serial = g->findCol(kSerial);
    const int entry = g->findCol(kEntry);
    const int name = g->findCol(kVariable);
    const int caption = g->findCol(kCaption);
    const int type = g->findCol(kType);
    const int lookup = g->findCol(kLookup);
    for (int i = 0; i < rows.size() && i < kVariableRows; ++i) {
        const CUserReportDesign::Variable &v = rows.at(i);
        const int r = i + 1;
        const std::pair<int, QString> cells[] = {
            {fid, v.id ? QString::number(v.id) : QString()},
            {serial, v.id ? QString::number(m_serial) : QString()},
            {entry, v.entry ? CUserReportDesign::entryText(v.entry) : QString()},
            {name, v.name},
            {caption, v.caption},
            {type, v.type},
            {lookup, v.lookup},
        };
        for (const auto &[col, text] : cells) {
            if (col >= 0) {
                g->setText(r, col, text);
            }
        }
    }
}

QList<CUserReportDesign::Variable> CReportURTDesign::gatheredRows() const
{
    const CGridModel *g = m_variables->gridModel();
    const int fid = g->findCol(kFid);
    const int entry = g->findCol(kEntry);
    const int name = g->findCol(kVariable);
    const int caption = g->findCol(kCaption);
    const int type = g->findCol(kType);
    const int lookup = g->findCol(kLookup);
    QList<CUserReportDesign::Variable> rows;
    for (int r = 1; r < g->rows(); ++r) {
        CUserReportDesign::Variable v;
        v.id = g->text(r, fid).trimmed().toInt();
        v.entry = g->text(r, entry).trimmed().toInt();
        v.name = g->text(r, name);
        v.caption = g->text(r, caption);
        v.type = g->text(r, type);
        v.lookup = g->text(r, lookup);
        rows << v;
    }
    return rows;
}

void CReportURTDesign::onBeforeEdit(int row, int col, bool &cancel)
{
    Q_UNUSED(row);
    const CGridModel *g = m_variables->gridModel();
    if (mode() == Mode::Browsing || g->colReadOnly(col)) {
        cancel = true;
        return;
    }
    const QString caption = g->text(g->captionRow(), col);
    if (caption == kType) {
        m_variables->setComboList(kTypeList);
    } else if (caption == kLookup) {
        m_variables->setComboList(m_lookupList);
    } else {
        m_variables->setComboList(QString());
    }
}

void CReportURTDesign::showOutcome(const CResult &result)
{
    if (result.ok) {
        if (!result.message.isEmpty()) {
            CPrompts::instance().information(result.message, kNotice);
        }
        return;
    }
    if (result.failure) {
        CPrompts::instance().warning(result.message, kRunError);
    } else if (CUserReportPublishing::isVariableFault(result)) {
        CPrompts::instance().warning(result.message, kAttention);
    } else {
        CPrompts::instance().information(result.message, kNotice);
    }
}

void CReportURTDesign::OnSave()
{
    if (mode() == Mode::Browsing) {
        return;
    }
    CWaitCursor wait;
    m_variables->finishEditing(false);
    CGridModel *g = m_variables->gridModel();
    const int name = g->findCol(kVariable);
    for (int r = 1; r < g->rows() && name >= 0; ++r) {
        g->setText(r, name, g->text(r, name).trimmed().toUpper());
    }
    const QList<CUserReportDesign::Variable> rows = gatheredRows();
    CResult outcome;
    int serial = m_serial;
    if (mode() == Mode::Adding) {
        const CResultOf<int> saved = m_design.saveNew(m_name->text(), m_sql->toPlainText(), rows);
        outcome = saved;
        serial = saved.value;
    } else {
        outcome = m_design.saveEdit(m_serial, m_name->text(), m_sql->toPlainText(), rows);
    }
    if (!outcome.ok) {
        showOutcome(outcome);
        if (outcome.message == CUserReportDesign::kChanged) {
            // another user published or deleted the report: saving again cannot succeed, so the
            // list is read again and the stored report, if any, shown as it now is
            RefreshList();
            const CGridModel *list = m_list->gridModel();
            bool listed = false;
            for (int r = list->fixedRows(); r < list->rows() && !listed; ++r) {
                listed = list->text(r, 0) == QString::number(m_serial);
            }
            if (!listed || !LoadReport(m_serial)) {
                clearEditor();
                setMode(Mode::Browsing);
                applyMode();
            }
            return;
        }
        if (outcome.field == CUserReportDesign::kNameField) {
            m_name->setFocus();
        } else if (const int row = CUserReportDesign::faultRow(outcome); row >= 0) {
            g->setRow(row + 1);
            m_variables->setFocus();
        }
        return; // the mode and the screen stay for the user to mend
    }
    m_serial = serial;
    LoadReport(serial);
    RefreshList();
}

void CReportURTDesign::OnCancel()
{
    if (const int serial = currentListSerial(); serial > 0) {
        if (LoadReport(serial)) {
            return;
        }
    }
    clearEditor();
    setMode(Mode::Browsing);
    applyMode();
}

void CReportURTDesign::OnAdd()
{
    clearEditor();
    setMode(Mode::Adding);
    applyMode();
    m_name->setFocus();
}

void CReportURTDesign::OnEdit()
{
    const int serial = currentListSerial();
    if (serial <= 0) {
        return;
    }
    const CResult allowed = m_design.canEdit(serial);
    if (!allowed.ok) {
        showOutcome(allowed);
        return;
    }
    if (serial != m_serial && !LoadReport(serial)) {
        return;
    }
    setMode(Mode::Editing);
    applyMode();
}

void CReportURTDesign::OnDelete()
{
    const int serial = currentListSerial();
    if (serial <= 0 || !CPrompts::instance().question(kDeleteQuestion, kConfirm)) {
        return;
    }
    const CResult removed = m_design.remove(serial);
    if (!removed.ok) {
        showOutcome(removed);
        return;
    }
    if (serial == m_serial) {
        clearEditor();
    }
    RefreshList();
}

void CReportURTDesign::OnPublish()
{
    const int serial = currentListSerial();
    if (serial <= 0) {
        return;
    }
    if (const CResult checked = m_publishing.check(serial); !checked.ok) {
        showOutcome(checked);
        return;
    }
    CBaseItemTree picker;
    picker.m_strLookupCode = kFolderLookup;
    if (picker.Run() != QDialog::Accepted || picker.m_strResultCode.isEmpty()) {
        return;
    }
    const CQVSoftApp *app = CQVSoftApp::instance();
    const CResultOf<QString> published =
        m_publishing.publish(serial, picker.m_strResultCode, app ? app->m_strUserCode : QString());
    if (published.ok) {
        if (CFrameServices *f = frame() ? frame() : CFrameServices::instance()) {
            f->RefreshUserReportTree();
        }
        rewriteListRow(serial);
    }
    showOutcome(published);
}

void CReportURTDesign::OnWithdraw()
{
    if (!CPrompts::instance().question(CUserReportPublishing::kWithdrawQuestion, kConfirm)) {
        return;
    }
    const int serial = currentListSerial();
    if (serial <= 0) {
        return;
    }
    const CResult withdrawn = m_publishing.withdraw(serial);
    if (withdrawn.ok) {
        if (CFrameServices *f = frame() ? frame() : CFrameServices::instance()) {
            f->RefreshUserReportTree();
        }
        rewriteListRow(serial);
    }
    showOutcome(withdrawn);
}

void CReportURTDesign::rewriteListRow(int serial)
{
    const CResultOf<CUserReportDesign::Report> loaded = m_design.load(serial);
    if (!loaded.ok) {
        return;
    }
    CGridModel *g = m_list->gridModel();
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        if (g->text(r, 0).toInt() == serial) {
            g->setText(r, 1, loaded.value.name);
            g->setText(r, 2, loaded.value.published ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    for (CUserReportDesign::Entry &e : m_entries) {
        if (e.serial == serial) {
            e.published = loaded.value.published;
        }
    }
}
