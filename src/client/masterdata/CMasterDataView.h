#pragma once

#include "CCategoryService.h"
#include "CMasterItemService.h"
#include "CMyFormView.h"

#include <QHash>

#include <memory>

class CGridForm;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// What the materials and partners views share: the category tree on the left with its commands,
// the read-only list of the clicked category or of a search on the right, and the commands on the
// current row (new and edit through the item's sheet, delete, enable, disable, export). The rules
// are the services'; the views only show their answers.
class CMasterDataView : public CMyFormView
{
    Q_OBJECT
public:
    enum Command {
        CategoryMenu = 33067,
        AddSubCategory = 33115,
        RenameCategory = 33116,
        DeleteCategory = 33117,
        New = 32867,
        Edit = 32868,
        Delete = 33068,
        Print = 32879,
        Export = 33009,
        Enable = 33073,
        Disable = 33072,
        Exit = 33069
    };

    enum ItemRole {
        CodeRole = Qt::UserRole + 1,
        NameRole
    };

    // The texts and tables that tell the two views apart.
    struct Texts
    {
        QString title;         // 物料信息
        QString root;          // 物料分类
        QString subKind;       // the kind CBaseSubTypeMod serves: 物料类别
        QString renameTable;   // LSWLLB
        QString renameKind;    // CBaseItemtype's caption prefix: 物料类别
        QString hasItems;      // 新增下级 on a category that holds items
        bool withExit = false; // a 退出 button after 禁用
    };

    ~CMasterDataView() override;

    CGridForm *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    QToolBar *toolBar() const { return m_toolBar; }
    QToolButton *categoryButton() const { return m_categoryButton; }
    QMenu *recordMenu() const { return m_recordMenu; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    QPushButton *searchButton() const { return m_searchButton; }
    QAction *action(Command command) const { return m_actions.value(command); }
    QTreeWidgetItem *rootItem() const { return m_root; }
    QString selectedCode() const { return m_selectedCode; }
    QString selectedName() const { return m_selectedName; }

    void runCommand(Command command);
    bool reloadTree(); // false, after telling the user, when the categories cannot be read
    // The tree and the list read again, after rows came in from elsewhere (an import): the
    // category clicked, or the search run, is shown anew.
    void refresh();
    void selectCategory(QTreeWidgetItem *item); // a click on the item
    void search();
    void updateActions();

protected:
    CMasterDataView(const CFormContext &context, std::unique_ptr<CMasterItemService> service,
                    CCategoryService::Kind kind, Texts texts, QWidget *parent = nullptr);

    // Runs the item's sheet: mode "1" new, "2" edit of the item with this key.
    virtual void runSheet(const QString &mode, const QString &id) = 0;
    // The grid's current data row changed to row, or row was clicked.
    virtual void rowShown(int row) { Q_UNUSED(row) }

    // Room below the tree, for what a view shows there.
    QVBoxLayout *leftColumn() const { return m_leftColumn; }
    CMasterItemService &service() const { return *m_service; }
    // The current data row, or -1 on the header or an empty list.
    int currentDataRow() const;
    // The row's cell under a caption; empty without the column.
    QString cellOf(int row, const QString &caption) const;

private:
    void buildToolBar();
    void buildTree(const QList<CCategoryService::Node> &nodes);
    void prepareList();
    void listSearch(const QString &text);
    void onNew();
    void onEdit();
    void onDelete();
    void onEnable(bool enabled);
    void onExport();
    void onAddSubCategory();
    void onRenameCategory();
    void onDeleteCategory();
    void showRefusal(const CResult &result, const QString &title);
    void refreshRow(int row);

    std::unique_ptr<CMasterItemService> m_service;
    CCategoryService m_categories;
    CCategoryService::Kind m_kind;
    Texts m_texts;

    QToolBar *m_toolBar = nullptr;
    QToolButton *m_categoryButton = nullptr;
    QMenu *m_categoryMenu = nullptr;
    QMenu *m_recordMenu = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_root = nullptr;
    CGridForm *m_grid = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QVBoxLayout *m_leftColumn = nullptr;
    QHash<int, QAction *> m_actions;

    bool m_clicked = false; // a tree item was clicked since opening
    QString m_clickedText;
    QString m_searched; // the text of the search the list shows; empty for a category's list
    QString m_selectedCode;
    QString m_selectedName;
};
