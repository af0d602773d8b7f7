#include "CCategoryTree.h"

#include <QHash>
#include <QTreeWidget>

void CCategoryTree::Fill(QTreeWidget *tree, const QList<CMaterialPickerService::Category> &categories)
{
    tree->clear();
    QHash<QString, QTreeWidgetItem *> items;
    for (const CMaterialPickerService::Category &c : categories) {
        QTreeWidgetItem *parent = items.value(c.parentCode);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, c.code + QLatin1Char(' ') + c.name);
        item->setData(0, Qt::UserRole, c.code);
        item->setData(0, Qt::UserRole + 1, c.name);
        items.insert(c.code, item);
    }
    tree->expandAll();
}
