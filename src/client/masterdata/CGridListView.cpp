#include "CGridListView.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMasterViewParts.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <utility>

namespace {
const QString kConfirm = QStringLiteral("用户确认");
const QString kWarning = QStringLiteral("警告");
const QString kNotice = QStringLiteral("提示");

CDatabase &bookOf()
{
    return *CQVSoftApp::instance()->m_pConnection;
}
} // namespace

CGridListView::CGridListView(const CFormContext &context, Setup setup, QWidget *parent)
    : CMyFormView(context, parent)
    , m_service(bookOf(), CFlatListService::describe(setup.kind))
    , m_setup(std::move(setup))
{
    setWindowTitle(m_setup.title);
    buildToolBar();

    m_grid = new CGridForm;
    m_grid->setObjectName(QStringLiteral("entries"));
    // the cursor stays on the line being typed until it is saved or cancelled
    connect(m_grid, &CVSFlexGrid::beforeRowColChange, this, [this](int, int, int, int, bool &cancel) {
        if (!m_moving && m_state != QLatin1String("0")) {
            cancel = true;
        }
    });
    connect(m_grid, &CVSFlexGrid::afterRowColChange, this, [this](int, int, int, int) { updateActions(); });
    connect(m_grid, &CVSFlexGrid::cellClicked, this, [this](int, int) {
        if (m_state != QLatin1String("0")) {
            m_grid->editCell();
        }
    });
    // only the name is typed; the code only on a new line
    connect(m_grid, &CVSFlexGrid::beforeEdit, this, [this](int row, int col, bool &cancel) {
        const auto &d = m_service.description();
        const bool name = col == colOf(d.nameCaption);
        const bool code = col == colOf(d.codeCaption) && m_state == QLatin1String("1");
        cancel = m_state == QLatin1String("0") || row != m_editRow || !(name || code);
    });

    QBoxLayout *layout = CMasterViewParts::underToolBar(this, m_toolBar, QMargins(2, 0, 2, 2));
    if (m_setup.withTree) {
        m_tree = CMasterViewParts::tree(QStringLiteral("categories"));
        connect(m_tree, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem *current, QTreeWidgetItem *) { selectCategory(current); });
        m_searchEdit = CMasterViewParts::searchEdit();
        m_searchButton = new QPushButton(QStringLiteral("查找 &S"));
        connect(m_searchButton, &QPushButton::clicked, this, &CGridListView::search);
        layout->addLayout(CMasterViewParts::treeAndList(m_tree, m_searchEdit, m_searchButton, m_grid,
                                                        CMasterViewParts::Spacing::StyleDefault),
                          1);
    } else {
        layout->addWidget(m_grid, 1);
    }

    prepareList();
    if (m_setup.withTree) {
        reloadTree();
    } else {
        m_listed = true;
        reloadList();
    }
    updateActions();
}

CGridListView::~CGridListView() = default;

void CGridListView::buildToolBar()
{
    m_toolBar = CMasterViewParts::toolBar(this);
    const QHash<int, std::pair<const char *, QStyle::StandardPixmap>> looks{
        {Save, {"保存", QStyle::SP_DialogSaveButton}},
        {Cancel, {"取消", QStyle::SP_DialogCancelButton}},
        {Edit, {"编辑", QStyle::SP_FileDialogDetailedView}},
        {New, {"新增", QStyle::SP_FileIcon}},
        {AddRow, {"增行", QStyle::SP_FileIcon}},
        {Delete, {"删除", QStyle::SP_TrashIcon}},
        {DeleteRow, {"删行", QStyle::SP_TrashIcon}},
        {Enable, {"启用", QStyle::SP_DialogYesButton}},
        {Disable, {"禁用", QStyle::SP_DialogNoButton}},
        {AddCategory, {"增加码表类别", QStyle::SP_FileDialogNewFolder}},
        {DeleteCategory, {"删除码表类别", QStyle::SP_DirClosedIcon}},
    };
    for (const Command command : std::as_const(m_setup.buttons)) {
        const auto look = looks.value(command);
        QAction *a = CMasterViewParts::addButton(m_toolBar, look.second, QString::fromUtf8(look.first));
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.insert(command, a);
    }
}

void CGridListView::prepareList()
{
    CGridModel *model = m_grid->gridModel();
    CMasterViewParts::clearList(model);
    QString header;
    try {
        header = m_service.headerStatement();
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
        return;
    }
    CMasterViewParts::readHeader(model, header, m_service.description().form);
    const auto &d = m_service.description();
    for (int c = model->fixedCols(); c < model->cols(); ++c) {
        model->setColReadOnly(c, c != colOf(d.codeCaption) && c != colOf(d.nameCaption));
    }
    model->setEditable(true);
}

void CGridListView::reloadTree()
{
    if (!m_tree) {
        return;
    }
    const auto kind =
        m_setup.kind == CFlatListService::Kind::CodeTable ? QStringLiteral("lsmblb") : QStringLiteral("lsfzzllb");
    QList<std::pair<QString, QString>> categories;
    try {
        CRecordset rs = bookOf().query(QStringLiteral("select %1_bh, %1_mc from %1 order by %1_bh").arg(kind), {},
                                       QStringLiteral("reading the categories"));
        while (rs.next()) {
            categories.append({rs.text(0), rs.text(1)});
        }
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
        return;
    }
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    QTreeWidgetItem *root = nullptr;
    if (!m_setup.root.isEmpty()) {
        root = new QTreeWidgetItem(m_tree, {m_setup.root});
        root->setData(0, CodeRole, QString());
        root->setData(0, NameRole, m_setup.root);
    }
    QTreeWidgetItem *reselect = m_selected && m_selectedCode.isEmpty() ? root : nullptr;
    for (const auto &[code, name] : std::as_const(categories)) {
        auto *item = root ? new QTreeWidgetItem(root, {code + QLatin1Char(' ') + name})
                          : new QTreeWidgetItem(m_tree, {code + QLatin1Char(' ') + name});
        item->setData(0, CodeRole, code);
        item->setData(0, NameRole, name);
        if (m_selected && code == m_selectedCode) {
            reselect = item;
        }
    }
    m_tree->expandAll();
    if (reselect) {
        m_tree->setCurrentItem(reselect);
    }
}

void CGridListView::setState(const QString &state)
{
    m_state = state;
    if (state == QLatin1String("0")) {
        m_editRow = -1;
    }
    updateActions();
}

void CGridListView::fill(const CSqlStatement &statement)
{
    m_grid->finishEditing(true);
    m_lastList = statement;
    setState(QStringLiteral("0"));
    try {
        m_moving = true;
        CQVSoftApp::instance()->FillGrid(statement.sql, m_grid->gridModel(), 1, 0, false, false, statement.values);
        m_moving = false;
    } catch (const CDbError &e) {
        m_moving = false;
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
    }
    updateActions();
}

void CGridListView::reloadList()
{
    if (!m_listed) {
        return;
    }
    if (!m_lastList.isEmpty() && m_setup.withTree) {
        fill(m_lastList);
        return;
    }
    try {
        fill(m_service.listStatement(m_selectedCode));
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
    }
}

void CGridListView::selectCategory(QTreeWidgetItem *item)
{
    if (!item) {
        return;
    }
    m_selected = true;
    m_listed = true;
    m_selectedCode = item->data(0, CodeRole).toString();
    m_selectedName = item->data(0, NameRole).toString();
    // another category drops a line not yet saved
    try {
        fill(m_service.listStatement(m_selectedCode));
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
    }
}

void CGridListView::search()
{
    if (!m_searchEdit || m_searchEdit->text().isEmpty()) {
        return;
    }
    m_listed = true;
    try {
        fill(m_service.searchStatement(m_searchEdit->text()));
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
    }
}

int CGridListView::currentDataRow() const
{
    const CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    return row > 0 && row >= model->fixedRows() && row < model->rows() ? row : -1;
}

int CGridListView::colOf(const QString &caption) const
{
    return m_grid->gridModel()->findCol(caption);
}

QString CGridListView::cell(int row, const QString &caption) const
{
    const int col = colOf(caption);
    return col < 0 || row < 0 ? QString() : m_grid->gridModel()->text(row, col);
}

void CGridListView::moveTo(int row, int col)
{
    m_moving = true;
    CGridModel *model = m_grid->gridModel();
    model->setRow(row);
    if (col >= 0) {
        model->setCol(col);
    }
    m_moving = false;
}

void CGridListView::updateActions()
{
    const bool browsing = m_state == QLatin1String("0");
    const bool onRow = currentDataRow() > 0;
    const auto set = [this](Command c, bool on) {
        if (QAction *a = m_actions.value(c)) {
            a->setEnabled(on);
        }
    };
    set(Save, m_setup.alwaysEnabled || !browsing);
    set(Cancel, m_setup.alwaysEnabled || !browsing);
    set(Edit, onRow && (browsing || !m_setup.editOnlyBrowsing));
    set(New, browsing);
    set(AddRow, browsing);
    set(Delete, true);
    set(DeleteRow, m_setup.alwaysEnabled || (browsing && onRow));
    set(Enable, browsing);
    set(Disable, browsing);
    set(AddCategory, true);
    set(DeleteCategory, false); // no handler: removing a category is not offered here
}

void CGridListView::runCommand(Command command)
{
    if (QAction *a = m_actions.value(command); !a || !a->isEnabled()) {
        return;
    }
    switch (command) {
    case Save:
        onSave();
        break;
    case Cancel:
        setState(QStringLiteral("0"));
        reloadList();
        break;
    case Edit:
        onEdit();
        break;
    case New:
    case AddRow:
        onNew();
        break;
    case Delete:
    case DeleteRow:
        onDelete();
        break;
    case Enable:
        onEnable(true);
        break;
    case Disable:
        onEnable(false);
        break;
    case AddCategory:
        addCategory();
        break;
    case DeleteCategory:
        break;
    }
}

void CGridListView::onNew()
{
    if (m_setup.newNeedsCategory && !m_selected) {
        return;
    }
    const auto &d = m_service.description();
    const int codeCol = colOf(d.codeCaption);
    const int nameCol = colOf(d.nameCaption);
    if (codeCol < 0 || nameCol < 0) {
        return;
    }
    const CResultOf<QString> code = m_service.nextCode();
    if (!code.ok) {
        CPrompts::instance().warning(code.message);
        return;
    }
    CGridModel *model = m_grid->gridModel();
    m_listed = true;
    model->addItem();
    const int row = model->rows() - 1;
    if (m_setup.rowMarker) {
        model->setText(row, 0, QStringLiteral("1"));
    }
    model->setText(row, codeCol, code.value);
    if (const int categoryCol = colOf(d.categoryCaption); !d.categoryCaption.isEmpty() && categoryCol >= 0) {
        model->setText(row, categoryCol, m_selectedName);
    }
    m_editRow = row;
    moveTo(row, nameCol);
    setState(QStringLiteral("1"));
    m_grid->setFocus();
    m_grid->editCell();
}

void CGridListView::onEdit()
{
    const int row = currentDataRow();
    if (row < 0) {
        return;
    }
    m_grid->finishEditing(true);
    m_editRow = row;
    moveTo(row, colOf(m_service.description().nameCaption));
    setState(QStringLiteral("2"));
    m_grid->editCell();
}

void CGridListView::onSave()
{
    if (m_state == QLatin1String("0") || m_editRow < 0) {
        return;
    }
    m_grid->finishEditing(false);
    const auto &d = m_service.description();
    const bool adding = m_state == QLatin1String("1");
    const QString code = cell(m_editRow, d.codeCaption);
    const QString name = cell(m_editRow, d.nameCaption);
    if (name.trimmed().isEmpty()) {
        CPrompts::instance().information(adding ? m_setup.emptyOnAdd : m_setup.emptyOnRename, kNotice);
        moveTo(m_editRow, colOf(d.nameCaption));
        m_grid->editCell();
        return;
    }
    CResult r;
    if (adding) {
        const CResultOf<QString> added = m_service.add(code, name, m_selectedCode);
        if (!added.ok && !added.value.isEmpty() && added.value != code) {
            m_grid->gridModel()->setText(m_editRow, colOf(d.codeCaption), added.value);
        }
        r = added;
    } else {
        r = m_service.rename(code, name);
    }
    if (!r.ok) {
        // the line stays as typed, to be saved again or cancelled
        if (r.failure) {
            CPrompts::instance().warning(r.message);
        } else {
            CPrompts::instance().information(r.message, kNotice);
        }
        return;
    }
    if (m_setup.rowMarker) {
        m_grid->gridModel()->setText(m_editRow, 0, QString());
    }
    // a new entry is stored enabled (the column's default): the line says so until the next reload
    if (const int enableCol = colOf(QStringLiteral("启用")); adding && !d.enableColumn.isEmpty() && enableCol > 0) {
        m_grid->gridModel()->setText(m_editRow, enableCol, QStringLiteral("1"));
    }
    setState(QStringLiteral("0"));
}

void CGridListView::onDelete()
{
    CGridModel *model = m_grid->gridModel();
    if (m_state == QLatin1String("1")) {
        // the line was never stored: it only goes from the grid
        m_grid->finishEditing(true);
        if (m_editRow > 0 && m_editRow < model->rows()) {
            m_moving = true;
            model->removeItem(m_editRow);
            m_moving = false;
        }
        setState(QStringLiteral("0"));
        return;
    }
    const int row = currentDataRow();
    if (row < 0) {
        if (!m_setup.noRowMessage.isEmpty()) {
            CPrompts::instance().information(m_setup.noRowMessage, kNotice);
        }
        return;
    }
    const auto refuse = [](const CResult &r) {
        if (r.failure) {
            CPrompts::instance().warning(r.message, CMasterViewParts::runErrorTitle());
        } else if (r.message == QString::fromUtf8(CFlatListService::kGone)) {
            CPrompts::instance().information(r.message, kNotice);
        } else {
            CPrompts::instance().warning(r.message, kWarning);
        }
    };
    const QString code = cell(row, m_service.description().codeCaption).trimmed();
    // an entry in use is refused at once: the question is only for one that can go
    if (const CResult may = m_service.mayRemove(code); !may.ok) {
        refuse(may);
        return;
    }
    if (!CPrompts::instance().question(m_setup.deleteQuestion, kConfirm)) {
        return;
    }
    if (const CResult r = m_service.remove(code); !r.ok) {
        refuse(r);
        return;
    }
    m_grid->finishEditing(true);
    m_moving = true;
    model->removeItem(row);
    m_moving = false;
    setState(QStringLiteral("0"));
}

void CGridListView::onEnable(bool enabled)
{
    const int row = currentDataRow();
    if (row < 0) {
        return;
    }
    const CResultOf<bool> r = m_service.setEnabled(cell(row, m_service.description().codeCaption).trimmed(), enabled);
    if (!r.ok) {
        if (r.failure) {
            CPrompts::instance().warning(r.message, CMasterViewParts::runErrorTitle());
        } else {
            CPrompts::instance().information(r.message, kNotice);
        }
        return;
    }
    if (r.value) {
        reloadList();
    }
}
