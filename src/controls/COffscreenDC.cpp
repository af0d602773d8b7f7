#include "COffscreenDC.h"

#include "CSysColors.h"

COffscreenDC::COffscreenDC(QPainter *target, const QRect &rect)
    : m_target(target)
    , m_rect(rect)
    , m_pixmap(rect.size().expandedTo(QSize(1, 1)))
{
    m_pixmap.fill(CSysColors::instance().color(CSysColors::Face3D));
    m_painter.begin(&m_pixmap);
    m_painter.setFont(target->font());
}

COffscreenDC::~COffscreenDC()
{
    m_painter.end();
    m_target->drawPixmap(m_rect.topLeft(), m_pixmap);
}
