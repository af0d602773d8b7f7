#pragma once

#include <QGraphicsRectItem>
#include <QRectF>

#include <functional>

// One box of the designer's canvas. Dragging it moves the box; dragging the handle at its lower right corner
// resizes it. The item reports the new place (in scene units) when the mouse is released and leaves the model
// change to the designer, which then rebuilds the canvas.
class CReportDesignItem : public QGraphicsRectItem
{
public:
    CReportDesignItem(const QRectF &rect, int band, int index);

    int band() const { return m_band; }
    int index() const { return m_index; }
    void setOnPlaced(std::function<void(CReportDesignItem *, const QRectF &)> onPlaced)
    {
        m_onPlaced = std::move(onPlaced);
    }
    void setOnPressed(std::function<void(CReportDesignItem *)> onPressed) { m_onPressed = std::move(onPressed); }

    static constexpr double s_handle = 6; // scene units

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    int m_band;
    int m_index;
    bool m_resizing = false;
    QPointF m_pressScene;
    QRectF m_pressRect; // scene rect at the press
    std::function<void(CReportDesignItem *, const QRectF &)> m_onPlaced;
    std::function<void(CReportDesignItem *)> m_onPressed;
};
