#pragma once

#include "CFlatListService.h"
#include "CMyFormView.h"

#include <QHash>
#include <QList>

class CGridForm;
class QAction;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// What the four lists edited in their grid share (auxiliary data, code tables, warehouses, units):
// the toolbar, the edit state "0" browsing / "1" adding a line / "2" renaming a line with the
// enabling each list gives its commands, the grid that holds the cursor on the line being typed,
// and, for the lists with categories, the flat category tree and the search. The rules are the
// service's; the view shows its answers.
class CGridListView : public CMyFormView
{
    Q_OBJECT
public:
    enum Command {
        Save = 32869,
        Cancel = 32870,
        Edit = 32868,
        New = 32867,
        AddRow = 33089,
        Delete = 33068,
        DeleteRow = 33079,
        Enable = 33073,
        Disable = 33072,
        AddCategory = 33076,
        DeleteCategory = 33077
    };

    enum ItemRole {
        CodeRole = Qt::UserRole + 1,
        NameRole
    };

    // What tells the lists apart.
    struct Setup
    {
        CFlatListService::Kind kind = CFlatListService::Kind::Warehouse;
        QString title;
        bool withTree = false;
        QString root; // the tree's root item; empty: the categories are the top level
        QList<Command> buttons;
        QString emptyOnAdd;
        QString emptyOnRename;
        QString deleteQuestion;
        QString noRowMessage;         // 删行 without a data row; empty: nothing is said
        bool editOnlyBrowsing = true; // 编辑 only in "0"
        bool alwaysEnabled = false;   // 保存, 取消 and 删行 in every state
        bool newNeedsCategory = false;
        bool rowMarker = false; // a new line gets "1" in the row selector
    };

    ~CGridListView() override;

    CGridForm *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    QToolBar *toolBar() const { return m_toolBar; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    QPushButton *searchButton() const { return m_searchButton; }
    QAction *action(Command command) const { return m_actions.value(command); }
    QString state() const { return m_state; }
    QString selectedCode() const { return m_selectedCode; }
    CFlatListService &service() { return m_service; }

    Mode mode() const override { return modeFromText(m_state); }

    void runCommand(Command command);
    void selectCategory(QTreeWidgetItem *item);
    void search();
    void reloadList();
    void reloadTree();
    void updateActions();

protected:
    CGridListView(const CFormContext &context, Setup setup, QWidget *parent = nullptr);

    // 增加码表类别: only the code-table view has it.
    virtual void addCategory() { }

private:
    void buildToolBar();
    void prepareList();
    void fill(const CSqlStatement &statement);
    void setState(const QString &state);
    int currentDataRow() const;
    int colOf(const QString &caption) const;
    QString cell(int row, const QString &caption) const;
    void moveTo(int row, int col);
    void onNew();
    void onEdit();
    void onSave();
    void onDelete();
    void onEnable(bool enabled);

    CFlatListService m_service;
    Setup m_setup;
    QString m_state = QStringLiteral("0");
    int m_editRow = -1;
    bool m_moving = false; // the view itself moves the cursor
    bool m_listed = false; // a category was selected or a search run

    QToolBar *m_toolBar = nullptr;
    QTreeWidget *m_tree = nullptr;
    CGridForm *m_grid = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QHash<int, QAction *> m_actions;

    QString m_selectedCode;
    QString m_selectedName;
    bool m_selected = false;
    CSqlStatement m_lastList;
};
