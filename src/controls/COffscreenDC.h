#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>

// Paints a client rectangle off screen, starting from the 3-D face colour, and shows the picture
// on the target when it goes out of scope.
class COffscreenDC
{
public:
    COffscreenDC(QPainter *target, const QRect &rect);
    ~COffscreenDC();
    COffscreenDC(const COffscreenDC &) = delete;
    COffscreenDC &operator=(const COffscreenDC &) = delete;

    QPainter *painter() { return &m_painter; }

private:
    QPainter *m_target;
    QRect m_rect;
    QPixmap m_pixmap;
    QPainter m_painter;
};
