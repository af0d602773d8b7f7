#pragma once

#include "CMaterialPickerService.h"

#include <QList>

class QTreeWidget;

// The material categories as items of a tree widget: the text "code name", the code in
// Qt::UserRole and the name in Qt::UserRole + 1; every item expanded. Shared by the pickers
// that show the category tree.
class CCategoryTree
{
public:
    // Replaces the tree's items; categories come in code order, parents first, as the picker
    // service reads them.
    static void Fill(QTreeWidget *tree, const QList<CMaterialPickerService::Category> &categories);
};
