#include "CClassTreeWnd.h"

#include <QIcon>
#include <QMouseEvent>

CClassTreeWnd::CClassTreeWnd(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setIconSize(QSize(16, 16));
    setMouseTracking(true); // hot tracking
    setSelectionMode(QAbstractItemView::SingleSelection);
    // the one-pixel frame of the bar, in the palette's dark colour
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Dark));
    setPalette(pal);
}

void CClassTreeWnd::fill(const QString &rootCaption, const QList<CWorkspaceService::Node> &rows)
{
    const QIcon rootIcon(QStringLiteral(":/shell/treeroot.png"));
    const QIcon groupIcon(QStringLiteral(":/shell/treefolder.png"));
    const QIcon leafIcon(QStringLiteral(":/shell/treeleaf.png"));

    setUpdatesEnabled(false);
    clear();
    auto *top = new QTreeWidgetItem(this, {rootCaption});
    top->setIcon(0, rootIcon);
    QFont bold = top->font(0);
    bold.setBold(true);
    top->setFont(0, bold);
    // rows come parents first: the last item of each depth is the parent of the next deeper one
    QList<QTreeWidgetItem *> lastAt{top};
    for (const CWorkspaceService::Node &n : rows) {
        if (n.depth < 1 || n.depth > lastAt.size()) {
            continue;
        }
        lastAt.resize(n.depth);
        auto *item = new QTreeWidgetItem(lastAt.last(), {n.name});
        item->setIcon(0, n.leaf ? leafIcon : groupIcon);
        item->setData(0, CodeRole, n.code);
        item->setData(0, LeafRole, n.leaf);
        lastAt << item;
    }
    top->setExpanded(true);
    setUpdatesEnabled(true);
}

QTreeWidgetItem *CClassTreeWnd::findNode(const QString &text) const
{
    const QList<QTreeWidgetItem *> found = findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void CClassTreeWnd::markUnavailable(QTreeWidgetItem *item)
{
    item->setData(0, UnavailableRole, true);
    item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    item->setToolTip(0, QStringLiteral("该功能尚未提供"));
}

bool CClassTreeWnd::isUnavailable(const QTreeWidgetItem *item)
{
    return item && item->data(0, UnavailableRole).toBool();
}

void CClassTreeWnd::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept(); // the context menu comes from its own event
        return;
    }
    QTreeWidget::mousePressEvent(event);
}
