#pragma once

#include "CCategoryService.h"
#include "CEmployeeService.h"
#include "CMyFormView.h"

#include <QHash>

class CGridForm;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// 组织机构: the department tree with its commands on the left, the employees of the selected
// department (or of a search) on the right, edited in the grid line by line. The mode text is "0"
// browsing, "1" a new line being entered, "2" the current line being edited; while it is not "0"
// the cursor stays on that line. The rules are CEmployeeService's and CCategoryService's.
class CBaseEmps : public CMyFormView
{
    Q_OBJECT
public:
    enum Command {
        DepartmentMenu = 33114,
        AddSubDepartment = 33115,
        RenameDepartment = 33116,
        DeleteDepartment = 33117,
        AddDepartment = 33076,
        Save = 32869,
        Cancel = 32870,
        Edit = 32868,
        AddLine = 33089,
        Delete = 33068,
        Export = 33009
    };

    enum ItemRole {
        CodeRole = Qt::UserRole + 1,
        NameRole
    };

    explicit CBaseEmps(const CFormContext &context, QWidget *parent = nullptr);
    ~CBaseEmps() override;

    // nullptr (the user told) without an open book.
    static CMyFormView *create(const CFormContext &context);

    CGridForm *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    QToolBar *toolBar() const { return m_toolBar; }
    QToolButton *departmentButton() const { return m_departmentButton; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    QPushButton *searchButton() const { return m_searchButton; }
    QAction *action(Command command) const { return m_actions.value(command); }
    QTreeWidgetItem *rootItem() const { return m_root; }
    QTreeWidgetItem *itemOf(const QString &code) const; // the root for ""
    QString editMode() const { return m_editMode; }
    QString selectedCode() const { return m_selectedCode; }
    QString departmentList() const { return m_departmentList; }

    void runCommand(Command command);
    void reloadTree();
    void showDepartment(QTreeWidgetItem *item); // the department filter
    void search();
    void updateActions();
    // The right mouse-down on the grid: the department picker on the 部门 cell of the edited line.
    void pickDepartment();

private:
    void buildToolBar();
    void prepareList();
    void loadDepartmentList();
    void setEditMode(const QString &mode);
    void refill(const CSqlStatement &statement);
    int currentDataRow() const;
    int columnOf(const char *caption) const;
    void onSave();
    void onCancel();
    void onEdit();
    void onAddLine();
    void onDelete();
    void onAddSubDepartment();
    void onRenameDepartment();
    void onDeleteDepartment();
    void onAddDepartment();

    CEmployeeService m_service;
    CCategoryService m_categories;

    QToolBar *m_toolBar = nullptr;
    QToolButton *m_departmentButton = nullptr;
    QMenu *m_departmentMenu = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_root = nullptr;
    CGridForm *m_grid = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QHash<int, QAction *> m_actions;

    QString m_editMode = QStringLiteral("0");
    bool m_selected = false; // a department (or the root) is selected
    QString m_selectedCode;
    QString m_selectedName;
    QString m_departmentList; // "|name|name..." for the 部门 drop-down
};
