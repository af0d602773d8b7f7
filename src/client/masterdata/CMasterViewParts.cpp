#include "CMasterViewParts.h"

#include "CGridModel.h"
#include "CQVSoftApp.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMargins>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kTreeWidth = 200;
constexpr int kSelectorWidthTwips = 240;
constexpr int kCaptionHeightTwips = 330;
constexpr int kButtonSize = 22;
} // namespace

QToolBar *CMasterViewParts::toolBar(QWidget *owner)
{
    auto *bar = new QToolBar(owner);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

QAction *CMasterViewParts::addButton(QToolBar *bar, QStyle::StandardPixmap icon, const QString &text)
{
    QAction *a = bar->addAction(bar->style()->standardIcon(icon), text);
    if (QWidget *button = bar->widgetForAction(a)) {
        button->setMinimumSize(kButtonSize, kButtonSize);
    }
    return a;
}

QToolButton *CMasterViewParts::addMenuButton(QToolBar *bar, QAction *action, QMenu *menu)
{
    auto *button = new QToolButton;
    button->setDefaultAction(action);
    button->setMenu(menu);
    // the main part opens the commands too; queued, so the click is over before the menu runs
    QObject::connect(action, &QAction::triggered, button, &QToolButton::showMenu, Qt::QueuedConnection);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumSize(kButtonSize, kButtonSize);
    bar->addWidget(button);
    return button;
}

QTreeWidget *CMasterViewParts::tree(const QString &objectName)
{
    auto *tree = new QTreeWidget;
    tree->setObjectName(objectName);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setFixedWidth(kTreeWidth);
    return tree;
}

QLineEdit *CMasterViewParts::searchEdit()
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("searchText"));
    return edit;
}

QBoxLayout *CMasterViewParts::bodyWithList(QLineEdit *searchEdit, QPushButton *searchButton, QWidget *grid,
                                           Spacing spacing)
{
    // Enter in the box searches as the button does
    QObject::connect(searchEdit, &QLineEdit::returnPressed, searchButton, &QPushButton::click);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchEdit, 1);
    searchRow->addWidget(searchButton);
    auto *right = new QVBoxLayout;
    right->addLayout(searchRow);
    right->addWidget(grid, 1);
    auto *body = new QHBoxLayout;
    if (spacing == Spacing::Tight) {
        right->setSpacing(2);
        body->setSpacing(4);
    }
    body->addLayout(right, 1);
    return body;
}

QBoxLayout *CMasterViewParts::treeAndList(QWidget *left, QLineEdit *searchEdit, QPushButton *searchButton,
                                          QWidget *grid, Spacing spacing)
{
    QBoxLayout *body = bodyWithList(searchEdit, searchButton, grid, spacing);
    body->insertWidget(0, left);
    return body;
}

QBoxLayout *CMasterViewParts::treeAndList(QLayout *left, QLineEdit *searchEdit, QPushButton *searchButton,
                                          QWidget *grid, Spacing spacing)
{
    QBoxLayout *body = bodyWithList(searchEdit, searchButton, grid, spacing);
    body->insertLayout(0, left);
    return body;
}

QBoxLayout *CMasterViewParts::underToolBar(QWidget *view, QToolBar *bar, const QMargins &margins)
{
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(margins);
    layout->setSpacing(2);
    layout->addWidget(bar);
    return layout;
}

void CMasterViewParts::clearList(CGridModel *model)
{
    model->setRows(1);
    model->setCols(1);
    model->setFixedRows(1);
    model->setFixedCols(1);
    model->setRowHeight(0, kCaptionHeightTwips);
}

void CMasterViewParts::readHeader(CGridModel *model, const QString &header, const QString &form)
{
    CQVSoftApp &app = *CQVSoftApp::instance();
    if (app.FillGridHeader(header, model, 1, false, false, 0)) {
        app.SetupGridColumns(form, model, 2);
        model->setColWidth(0, kSelectorWidthTwips); // the row selector holds no text
    }
}

QString CMasterViewParts::runErrorTitle()
{
    return QStringLiteral("运行错误");
}

QHash<QString, QTreeWidgetItem *> CMasterViewParts::fillCategoryTree(QTreeWidget *tree, const QString &rootText,
                                                                     const QString &rootName,
                                                                     const QList<CCategoryService::Node> &nodes,
                                                                     int codeRole, int nameRole)
{
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, {rootText});
    root->setData(0, codeRole, QString());
    root->setData(0, nameRole, rootName);
    QHash<QString, QTreeWidgetItem *> byCode;
    byCode.reserve(nodes.size() + 1);
    byCode.insert(QString(), root);
    for (const CCategoryService::Node &n : nodes) {
        // parents come before their children; an orphan has no place in the tree
        QTreeWidgetItem *parent = n.parent.isEmpty() ? root : byCode.value(n.parent);
        if (!parent || n.code.isEmpty()) {
            continue;
        }
        auto *item = new QTreeWidgetItem(parent, {n.code + QLatin1Char(' ') + n.name});
        item->setData(0, codeRole, n.code);
        item->setData(0, nameRole, n.name);
        byCode.insert(n.code, item);
    }
    tree->expandAll();
    return byCode;
}
