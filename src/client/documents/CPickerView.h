#pragma once

#include "CLookupPickService.h"
#include "CMaterialPickerService.h"

#include <QList>
#include <QSize>

#include <functional>

class CGridForm;
class QFont;
class QTreeWidget;
class QWidget;

// What the picker dialogs share on screen: a read-only whole-row list under one caption row, its
// columns fitted after each fill, a tree of nodes with code and name in item data, and a first
// size from the dialog's units.
class CPickerView
{
public:
    static constexpr int CodeRole = Qt::UserRole;
    static constexpr int NameRole = Qt::UserRole + 1;

    static CGridForm *MakeList(QWidget *parent, int fixedCols = 0);
    // Text to the left and numbers to the right (a numeric-looking code is text); every column at
    // least as wide as its caption and its longest cell.
    static void FitList(CGridForm *list);
    // The code and name of a data line whose code is not empty; false for any other row or when
    // the list lacks either caption.
    static bool LineAt(const CGridForm *list, int row, const QString &codeCaption, const QString &nameCaption,
                       QString &code, QString &name);
    // Enter on the list runs choose instead of moving to the next line.
    static void ChooseOnEnter(CGridForm *list, std::function<void()> choose);
    // Replaces the tree's items by the nodes (parents before children), all expanded.
    static void FillTree(QTreeWidget *tree, const QList<CLookupPickService::Node> &nodes);
    // The material categories in code order; one whose parent is missing stands at the top.
    static void FillTree(QTreeWidget *tree, const QList<CMaterialPickerService::Category> &categories);
    // Dialog units in pixels, never smaller than two pixels a unit across and 13/8 down, so that
    // a small screen font does not make a cramped dialog.
    static QSize DialogSize(const QFont &font, const QSize &units);
};
