#pragma once

#include "CWorkspaceService.h"

#include <QTreeWidget>

// The tree of a navigation bar: a bold, expanded root with the rows below it. Each node keeps
// its code and whether it is a leaf. A right press leaves the selection where it was, so that a
// command of the context menu acts on the selected node.
class CClassTreeWnd : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int CodeRole = Qt::UserRole;
    static constexpr int LeafRole = Qt::UserRole + 1;
    static constexpr int UnavailableRole = Qt::UserRole + 2; // a leaf whose function is not provided yet

    explicit CClassTreeWnd(QWidget *parent = nullptr);

    // Clears the tree and shows rootCaption over rows (in code order, depth 1 under the root).
    void fill(const QString &rootCaption, const QList<CWorkspaceService::Node> &rows);
    QTreeWidgetItem *root() const { return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr; }
    // The node with this text, depth first; nullptr when there is none.
    QTreeWidgetItem *findNode(const QString &text) const;
    // Greys a leaf whose function cannot run yet; a click on it is answered with a note.
    void markUnavailable(QTreeWidgetItem *item);
    static bool isUnavailable(const QTreeWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
