#pragma once

#include "CMyFormView.h"
#include "CRightsService.h"

#include <QHash>

class CGridForm;
class QAction;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The users-and-rights editor: the users on the left, every function with check boxes on the
// right showing the rights of the user of the current row. A check sets or clears that right on
// the node and everything below it. The rules are CRightsService's.
class CSysAuthority : public CMyFormView
{
    Q_OBJECT
public:
    enum Command {
        Save = 32869,
        Cancel = 32870,
        AddUser = 33089,
        DeleteUser = 33068,
        ClearPassword = 33108,
        Exit = 33069
    };

    explicit CSysAuthority(const CFormContext &context, QWidget *parent = nullptr);
    // nullptr (the user told) without an open book.
    static CMyFormView *create(const CFormContext &context);

    CGridForm *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(Command command) const { return m_actions.value(command); }
    QTreeWidgetItem *itemOf(int nodeId) const { return m_items.value(nodeId); }
    // The code of the grid's current user; empty on no data row.
    QString currentUser() const;

    void reloadUsers();  // the list again; the current row becomes the last
    void reloadTree();   // every function, then the current user's marks
    void refreshMarks(); // the current user's marks from the book

private:
    void runCommand(Command command);
    void onSave();
    void onCancel();
    void onAddUser();
    void onDeleteUser();
    void onClearPassword();
    void onItemChanged(QTreeWidgetItem *item, int column);
    void setModeAndActions(Mode mode);
    void setMark(QTreeWidgetItem *item, bool on);
    int currentDataRow() const; // -1 when the current row holds no user

    CRightsService m_service;
    QToolBar *m_toolBar = nullptr;
    QSplitter *m_splitter = nullptr;
    CGridForm *m_grid = nullptr;
    QTreeWidget *m_tree = nullptr;
    QHash<int, QAction *> m_actions;
    QHash<int, QTreeWidgetItem *> m_items; // by syswspace_id
};
