#include "CReportDesignItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

CReportDesignItem::CReportDesignItem(const QRectF &rect, int band, int index)
    : QGraphicsRectItem(QRectF(0, 0, rect.width(), rect.height()))
    , m_band(band)
    , m_index(index)
{
    setPos(rect.topLeft());
    setFlag(QGraphicsItem::ItemIsSelectable);
    setAcceptHoverEvents(true);
}

void CReportDesignItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QRectF r = rect();
    const QPointF p = event->pos();
    m_resizing = p.x() >= r.right() - s_handle && p.y() >= r.bottom() - s_handle;
    m_pressScene = event->scenePos();
    m_pressRect = QRectF(pos(), r.size());
    if (m_onPressed) {
        m_onPressed(this);
    }
    event->accept();
}

void CReportDesignItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF delta = event->scenePos() - m_pressScene;
    if (m_resizing) {
        setRect(0, 0, qMax(0.0, m_pressRect.width() + delta.x()), qMax(0.0, m_pressRect.height() + delta.y()));
    } else {
        setPos(m_pressRect.topLeft() + delta);
    }
}

void CReportDesignItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const QRectF placed(pos(), rect().size());
    if (placed != m_pressRect && m_onPlaced) {
        // the callback rebuilds the scene, which deletes this item: nothing may follow it
        m_onPlaced(this, placed);
        return;
    }
    event->accept();
}

void CReportDesignItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~QStyle::State_Selected;
    QGraphicsRectItem::paint(painter, &plain, widget);
    if (isSelected()) {
        const QRectF r = rect();
        painter->setPen(QPen(Qt::blue, 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        painter->fillRect(QRectF(r.right() - s_handle, r.bottom() - s_handle, s_handle, s_handle), Qt::blue);
    }
}
