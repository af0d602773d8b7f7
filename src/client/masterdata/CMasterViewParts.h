#pragma once

#include "CCategoryService.h"

#include <QHash>
#include <QString>
#include <QStyle>

class CGridModel;
class QAction;
class QBoxLayout;
class QLayout;
class QLineEdit;
class QMargins;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The pieces the master-data views are built of, so that they look and behave alike: the toolbar
// of Qt's standard icons, the tree on the left, the search row above the grid beside it, and the
// grid's caption row before its columns are read.
class CMasterViewParts
{
public:
    enum class Spacing {
        Tight,       // the tree views: 2 pixels in the right column, 4 between the columns
        StyleDefault // what the style gives
    };

    // A toolbar of 16-pixel icons with their texts beside them.
    static QToolBar *toolBar(QWidget *owner);
    // A button on the bar; the caller connects the action to its command.
    static QAction *addButton(QToolBar *bar, QStyle::StandardPixmap icon, const QString &text);
    // The bar's button whose arrow opens menu; the button itself runs action, and opens the menu too.
    static QToolButton *addMenuButton(QToolBar *bar, QAction *action, QMenu *menu);
    // The tree on the left, without a header.
    static QTreeWidget *tree(const QString &objectName);
    static QLineEdit *searchEdit();
    // The tree (or the column holding it) on the left, the search row above the grid on the right;
    // Enter in the search edit clicks the search button.
    static QBoxLayout *treeAndList(QWidget *left, QLineEdit *searchEdit, QPushButton *searchButton, QWidget *grid,
                                   Spacing spacing);
    static QBoxLayout *treeAndList(QLayout *left, QLineEdit *searchEdit, QPushButton *searchButton, QWidget *grid,
                                   Spacing spacing);
    // The view's own layout: the toolbar above the body.
    static QBoxLayout *underToolBar(QWidget *view, QToolBar *bar, const QMargins &margins);
    // Only the caption row and the row selector, before the header is read.
    static void clearList(CGridModel *model);
    // The list's captions from header (a statement that reads no rows) and the form's column set.
    static void readHeader(CGridModel *model, const QString &header, const QString &form);
    static QString runErrorTitle();
    // Fills tree anew: a root item (rootText, rootName as its name) and the categories under it, each
    // shown "code name" with its code and name in the item's data under codeRole and nameRole, all
    // expanded. Returns the items by code; the root is under "". Signals of the tree are the caller's.
    static QHash<QString, QTreeWidgetItem *> fillCategoryTree(QTreeWidget *tree, const QString &rootText,
                                                              const QString &rootName,
                                                              const QList<CCategoryService::Node> &nodes, int codeRole,
                                                              int nameRole);

private:
    // The body without its left side.
    static QBoxLayout *bodyWithList(QLineEdit *searchEdit, QPushButton *searchButton, QWidget *grid, Spacing spacing);
};
