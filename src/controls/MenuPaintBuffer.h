#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>

// Paints a rectangle off screen and copies the picture to the target in one go when it ends.
// The picture starts filled with the button face colour. A printing target is painted on
// directly: it has no screen to flicker.
class MenuPaintBuffer
{
public:
    MenuPaintBuffer(QPainter *target, const QRect &rect, const QColor &fill);
    ~MenuPaintBuffer();
    MenuPaintBuffer(const MenuPaintBuffer &) = delete;
    MenuPaintBuffer &operator=(const MenuPaintBuffer &) = delete;

    // Draws in the target's coordinates.
    QPainter *painter() { return m_isMemory ? &m_painter : m_target; }
    bool IsMemory() const { return m_isMemory; }

private:
    QPainter *m_target;
    QRect m_rect;
    bool m_isMemory;
    QPixmap m_pixmap;
    QPainter m_painter;
};
