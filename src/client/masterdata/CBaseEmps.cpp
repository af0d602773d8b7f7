#include "CBaseEmps.h"

#include "CBaseItem.h"
#include "CBaseItemtype.h"
#include "CBaseSubTypeMod.h"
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
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
const QString kConfirm = QStringLiteral("用户确认");
const QString kWarning = QStringLiteral("警告");
const QString kNotice = QStringLiteral("提示");
const QString kRunError = CMasterViewParts::runErrorTitle();
const QString kRoot = QStringLiteral("部门");
const QString kBrowsing = QStringLiteral("0");
const QString kAdding = QStringLiteral("1");
const QString kEditing = QStringLiteral("2");

CDatabase &bookOf()
{
    return *CQVSoftApp::instance()->m_pConnection;
}
} // namespace

CMyFormView *CBaseEmps::create(const CFormContext &context)
{
    return bookIsOpen() ? new CBaseEmps(context) : nullptr;
}

CBaseEmps::CBaseEmps(const CFormContext &context, QWidget *parent)
    : CMyFormView(context, parent)
    , m_service(bookOf())
    , m_categories(bookOf())
{
    setWindowTitle(QStringLiteral("组织机构"));
    buildToolBar();

    m_tree = CMasterViewParts::tree(QStringLiteral("departments"));
    // the keys move the selection too, and every move filters
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { showDepartment(current); });

    m_grid = new CGridForm;
    m_grid->setObjectName(QStringLiteral("employees"));
    connect(m_grid, &CVSFlexGrid::beforeRowColChange, this, [this](int oldRow, int, int newRow, int, bool &cancel) {
        if (m_editMode != kBrowsing && oldRow >= 1 && newRow != oldRow) {
            cancel = true;
        }
    });
    connect(m_grid, &CVSFlexGrid::afterRowColChange, this, [this](int, int, int, int) { updateActions(); });
    connect(m_grid, &CVSFlexGrid::cellClicked, this, [this](int row, int) {
        if (m_editMode != kBrowsing && row == m_grid->gridModel()->row()) {
            m_grid->editCell();
        }
    });
    connect(m_grid, &CVSFlexGrid::beforeEdit, this, [this](int row, int col, bool &cancel) {
        if (m_editMode == kBrowsing || row != m_grid->gridModel()->row()) {
            cancel = true;
            return;
        }
        m_grid->setComboList(col == columnOf(CEmployeeService::kDeptCaption) ? m_departmentList : QString());
    });
    connect(m_grid, &CVSFlexGrid::mouseDown, this, [this](Qt::MouseButton button, int, int) {
        if (button == Qt::RightButton) {
            pickDepartment();
        }
    });

    m_searchEdit = CMasterViewParts::searchEdit();
    m_searchButton = new QPushButton(QStringLiteral("模糊查找 &S"));
    connect(m_searchButton, &QPushButton::clicked, this, &CBaseEmps::search);

    CMasterViewParts::underToolBar(this, m_toolBar, QMargins(2, 0, 6, 5))
        ->addLayout(CMasterViewParts::treeAndList(m_tree, m_searchEdit, m_searchButton, m_grid,
                                                  CMasterViewParts::Spacing::Tight),
                    1);

    reloadTree();
    prepareList();
    loadDepartmentList();
    updateActions();
}

CBaseEmps::~CBaseEmps() = default;

void CBaseEmps::buildToolBar()
{
    m_toolBar = CMasterViewParts::toolBar(this);

    m_departmentMenu = new QMenu(this);
    const struct
    {
        Command command;
        const char *text;
    } departmentCommands[] = {{AddSubDepartment, "新增下级"}, {RenameDepartment, "修改"}, {DeleteDepartment, "删除"}};
    for (const auto &c : departmentCommands) {
        if (c.command == RenameDepartment) {
            m_departmentMenu->addSeparator();
        }
        QAction *a = m_departmentMenu->addAction(QString::fromUtf8(c.text));
        const Command command = c.command;
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.insert(command, a);
    }
    // the button and its arrow both open the department commands
    auto *menuAction = new QAction(style()->standardIcon(QStyle::SP_DirIcon), QStringLiteral("部门"), this);
    m_actions.insert(DepartmentMenu, menuAction);
    m_departmentButton = CMasterViewParts::addMenuButton(m_toolBar, menuAction, m_departmentMenu);

    // no button reaches it; the command is there for the menus that name it
    auto *addDepartment = new QAction(QStringLiteral("增加类别"), this);
    connect(addDepartment, &QAction::triggered, this, [this] { runCommand(AddDepartment); });
    m_actions.insert(AddDepartment, addDepartment);

    const struct
    {
        Command command;
        const char *text;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {Save, "保存", QStyle::SP_DialogSaveButton},
        {Cancel, "取消", QStyle::SP_DialogCancelButton},
        {Edit, "编辑", QStyle::SP_FileDialogDetailedView},
        {AddLine, "增行", QStyle::SP_FileIcon},
        {Delete, "删除", QStyle::SP_TrashIcon},
        {Export, "导出", QStyle::SP_DriveFDIcon},
    };
    for (const auto &b : buttons) {
        if (b.command == Save || b.command == Edit || b.command == Export) {
            m_toolBar->addSeparator();
        }
        QAction *a = CMasterViewParts::addButton(m_toolBar, b.icon, QString::fromUtf8(b.text));
        const Command command = b.command;
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.insert(command, a);
    }
}

QTreeWidgetItem *CBaseEmps::itemOf(const QString &code) const
{
    if (code.isEmpty()) {
        return m_root;
    }
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, CodeRole).toString() == code) {
            return *it;
        }
    }
    return nullptr;
}

void CBaseEmps::reloadTree()
{
    QList<CCategoryService::Node> nodes;
    try {
        nodes = m_categories.tree(CCategoryService::Kind::Department);
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
        return;
    }
    const bool wasSelected = m_selected;
    const QString selected = m_selectedCode;
    {
        const QSignalBlocker quiet(m_tree);
        m_root =
            CMasterViewParts::fillCategoryTree(m_tree, kRoot, QString(), nodes, CodeRole, NameRole).value(QString());
        m_tree->setCurrentItem(nullptr);
    }
    m_selected = false;
    m_selectedCode.clear();
    m_selectedName.clear();
    if (wasSelected) {
        QTreeWidgetItem *again = itemOf(selected);
        m_tree->setCurrentItem(again ? again : m_root);
    }
}

void CBaseEmps::prepareList()
{
    CGridModel *model = m_grid->gridModel();
    CMasterViewParts::clearList(model);
    try {
        m_grid->m_pColumnSet = m_service.gridRows();
        CMasterViewParts::readHeader(model, m_service.headerStatement(), QString::fromUtf8(CEmployeeService::kForm));
        // the whole staff until a department is chosen
        refill(m_service.listAllStatement());
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
    model->setEditable(false);
}

void CBaseEmps::loadDepartmentList()
{
    try {
        m_departmentList = m_service.departmentList();
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
}

void CBaseEmps::refill(const CSqlStatement &statement)
{
    CQVSoftApp::instance()->FillGrid(statement.sql, m_grid->gridModel(), 1, 0, false, false, statement.values);
}

void CBaseEmps::setEditMode(const QString &mode)
{
    m_editMode = mode;
    setMode(mode == kAdding ? Mode::Adding : mode == kEditing ? Mode::Editing : Mode::Browsing);
    CGridModel *model = m_grid->gridModel();
    model->setEditable(mode != kBrowsing);
    // the code is typed only on the new line; everything else as the dictionary says
    const int codeCol = columnOf(CEmployeeService::kCodeCaption);
    if (codeCol > 0) {
        model->setColReadOnly(codeCol, mode != kAdding);
    }
    updateActions();
}

void CBaseEmps::showDepartment(QTreeWidgetItem *item)
{
    if (!item) {
        return;
    }
    m_selected = true;
    m_selectedCode = item->data(0, CodeRole).toString();
    m_selectedName = item->data(0, NameRole).toString();
    if (m_editMode != kBrowsing) {
        m_grid->finishEditing(true);
    }
    try {
        refill(m_service.listStatement(m_selectedCode));
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
    setEditMode(kBrowsing);
}

void CBaseEmps::search()
{
    const QString text = m_searchEdit->text();
    if (text.isEmpty()) {
        return;
    }
    if (m_editMode != kBrowsing) {
        m_grid->finishEditing(true);
    }
    try {
        refill(m_service.searchStatement(text));
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
    setEditMode(kBrowsing);
}

int CBaseEmps::currentDataRow() const
{
    const CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    return row > 0 && row >= model->fixedRows() && row < model->rows() ? row : -1;
}

int CBaseEmps::columnOf(const char *caption) const
{
    return m_grid->gridModel()->findCol(QString::fromUtf8(caption));
}

void CBaseEmps::updateActions()
{
    const bool browsing = m_editMode == kBrowsing;
    const bool onRow = currentDataRow() > 0;
    m_actions.value(Edit)->setEnabled(onRow && browsing);
    m_actions.value(AddLine)->setEnabled(browsing);
    m_actions.value(Save)->setEnabled(!browsing);
    m_actions.value(Cancel)->setEnabled(!browsing);
    m_actions.value(Delete)->setEnabled(onRow);
}

void CBaseEmps::runCommand(Command command)
{
    switch (command) {
    case DepartmentMenu:
        break;
    case AddSubDepartment:
        onAddSubDepartment();
        break;
    case RenameDepartment:
        onRenameDepartment();
        break;
    case DeleteDepartment:
        onDeleteDepartment();
        break;
    case AddDepartment:
        onAddDepartment();
        break;
    case Save:
        onSave();
        break;
    case Cancel:
        onCancel();
        break;
    case Edit:
        onEdit();
        break;
    case AddLine:
        onAddLine();
        break;
    case Delete:
        onDelete();
        break;
    case Export:
        CQVSoftApp::instance()->ExportGridToExcel(m_grid->gridModel(), QString(), windowTitle());
        break;
    }
    updateActions();
}

void CBaseEmps::onAddLine()
{
    if (m_editMode != kBrowsing || !m_selected) {
        return;
    }
    CGridModel *model = m_grid->gridModel();
    const int codeCol = columnOf(CEmployeeService::kCodeCaption);
    const int nameCol = columnOf(CEmployeeService::kNameCaption);
    const int deptCol = columnOf(CEmployeeService::kDeptCaption);
    if (codeCol < 0 || nameCol < 0 || deptCol < 0) {
        return;
    }
    const CResultOf<QString> code = m_service.nextCode();
    if (!code.ok) {
        CPrompts::instance().warning(code.message);
        return;
    }
    model->addItem();
    const int row = model->rows() - 1;
    model->setText(row, codeCol, code.value);
    // the root stands for the employees without a department
    model->setText(row, deptCol, m_selectedName);
    setEditMode(kAdding);
    model->setRow(row);
    model->setCol(nameCol);
    m_grid->editCell();
}

void CBaseEmps::onEdit()
{
    if (m_editMode != kBrowsing || currentDataRow() < 0) {
        return;
    }
    const int nameCol = columnOf(CEmployeeService::kNameCaption);
    if (nameCol < 0) {
        return;
    }
    setEditMode(kEditing);
    m_grid->gridModel()->setCol(nameCol);
    m_grid->editCell();
}

void CBaseEmps::onSave()
{
    if (m_editMode == kBrowsing) {
        return;
    }
    m_grid->finishEditing(false);
    const int row = currentDataRow();
    if (row < 0) {
        return;
    }
    CGridModel *model = m_grid->gridModel();
    const bool adding = m_editMode == kAdding;
    // the name cell by its caption, whichever cell was clicked last
    if (model->text(row, columnOf(CEmployeeService::kNameCaption)).trimmed().isEmpty()) {
        CPrompts::instance().information(adding ? QStringLiteral("姓名不能为空") : QStringLiteral("码表内容不能为空"),
                                         kNotice);
        return;
    }
    const CResultOf<QString> r = m_service.save(model, row, adding);
    if (!r.ok) {
        if (!r.value.isEmpty()) {
            model->setText(row, columnOf(CEmployeeService::kCodeCaption), r.value);
        }
        if (r.failure) {
            CPrompts::instance().warning(r.message);
        } else {
            CPrompts::instance().information(r.message, kNotice);
        }
        return;
    }
    setEditMode(kBrowsing);
}

void CBaseEmps::onCancel()
{
    m_grid->finishEditing(true);
    setEditMode(kBrowsing);
    try {
        refill(m_selected ? m_service.listStatement(m_selectedCode) : m_service.listAllStatement());
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
    updateActions();
}

void CBaseEmps::onDelete()
{
    const int row = currentDataRow();
    if (row < 0) {
        CPrompts::instance().information(QStringLiteral("未选择记录"), kNotice);
        return;
    }
    CGridModel *model = m_grid->gridModel();
    if (m_editMode == kAdding) {
        // the line was never stored
        m_grid->finishEditing(true);
        model->removeItem(row);
        setEditMode(kBrowsing);
        return;
    }
    const auto refuse = [](const CResult &r) {
        if (r.failure) {
            CPrompts::instance().warning(r.message);
        } else {
            CPrompts::instance().warning(r.message,
                                         r.message == QString::fromUtf8(CEmployeeService::kGone) ? kNotice : kWarning);
        }
    };
    const QString code = model->text(row, columnOf(CEmployeeService::kCodeCaption));
    // an employee in use is refused at once: the question is only for one who can go
    if (const CResult may = m_service.mayRemoveEmployee(code); !may.ok) {
        refuse(may);
        return;
    }
    if (!CPrompts::instance().question(QStringLiteral("确定要删除该职员记录吗?"), kConfirm)) {
        return;
    }
    if (const CResult r = m_service.removeEmployee(code); !r.ok) {
        refuse(r);
        return;
    }
    m_grid->finishEditing(true);
    setEditMode(kBrowsing);
    model->removeItem(row);
    updateActions();
}

void CBaseEmps::pickDepartment()
{
    const int row = currentDataRow();
    const int deptCol = columnOf(CEmployeeService::kDeptCaption);
    CGridModel *model = m_grid->gridModel();
    if (m_editMode == kBrowsing || row < 0 || deptCol < 0 || model->col() != deptCol) {
        return;
    }
    m_grid->finishEditing(false);
    CBaseItem picker(this);
    picker.m_strLookupCode = QStringLiteral("BMBZ");
    if (picker.Run() == QDialog::Accepted) {
        model->setText(row, deptCol, picker.m_strResult);
    }
}

void CBaseEmps::onAddSubDepartment()
{
    // the root takes top departments, so an empty book can be built from this view
    if (!m_selected) {
        return;
    }
    const CResult may = m_service.mayAddSub(m_selectedCode);
    if (!may.ok) {
        CPrompts::instance().warning(may.message, may.failure ? kRunError : kNotice);
        return;
    }
    CBaseSubTypeMod dialog(this);
    dialog.m_strKind = QStringLiteral("部门信息");
    dialog.m_strParent = m_selectedCode;
    if (dialog.Run() == QDialog::Accepted) {
        reloadTree();
        loadDepartmentList();
    }
}

void CBaseEmps::onRenameDepartment()
{
    if (m_selectedCode.isEmpty()) {
        return;
    }
    CBaseItemtype dialog(this);
    dialog.m_strTable = QStringLiteral("LSBMZD");
    dialog.m_strKind = QStringLiteral("部门信息");
    dialog.m_strMode = QStringLiteral("2");
    dialog.m_strCode = m_selectedCode;
    if (dialog.Run() == QDialog::Accepted) {
        reloadTree();
        loadDepartmentList();
    }
}

void CBaseEmps::onAddDepartment()
{
    CBaseItemtype dialog(this);
    dialog.m_strTable = QStringLiteral("LSBMZD");
    dialog.m_strKind = QStringLiteral("部门");
    dialog.m_strMode = QStringLiteral("1");
    if (dialog.Run() == QDialog::Accepted) {
        reloadTree();
        loadDepartmentList();
    }
}

void CBaseEmps::onDeleteDepartment()
{
    if (m_selectedCode.isEmpty()) {
        return;
    }
    if (const CResult may = m_service.mayRemoveDepartment(m_selectedCode); !may.ok) {
        CPrompts::instance().warning(may.message, may.failure ? kRunError : kWarning);
        return;
    }
    if (!CPrompts::instance().question(QStringLiteral("确定删除部门信息吗?"), kConfirm)) {
        return;
    }
    const CResult r = m_service.removeDepartment(m_selectedCode);
    if (!r.ok) {
        CPrompts::instance().warning(r.message, r.failure ? kRunError : kWarning);
        return;
    }
    QTreeWidgetItem *gone = itemOf(m_selectedCode);
    QTreeWidgetItem *parent = gone ? gone->parent() : nullptr;
    m_tree->setCurrentItem(parent ? parent : m_root);
    delete gone;
    loadDepartmentList();
}
