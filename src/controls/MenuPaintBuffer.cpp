#include "MenuPaintBuffer.h"

MenuPaintBuffer::MenuPaintBuffer(QPainter *target, const QRect &rect, const QColor &fill)
    : m_target(target), m_rect(rect), m_pixmap(rect.size().expandedTo(QSize(1, 1)))
{
    m_pixmap.fill(fill);
    m_painter.begin(&m_pixmap);
    m_painter.setFont(target->font());
    m_painter.translate(-rect.topLeft());
}

MenuPaintBuffer::~MenuPaintBuffer()
{
    m_painter.end();
    m_target->drawPixmap(m_rect.topLeft(), m_pixmap);
}
