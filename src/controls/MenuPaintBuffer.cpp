#include "MenuPaintBuffer.h"

#include <QPaintDevice>
#include <QPaintEngine>

namespace {
bool isPrinting(const QPainter *p)
{
    const QPaintDevice *d = p->device();
    const QPaintEngine *e = p->paintEngine();
    return (d && d->devType() == QInternal::Printer) || (e && e->type() == QPaintEngine::Pdf);
}
} // namespace

MenuPaintBuffer::MenuPaintBuffer(QPainter *target, const QRect &rect, const QColor &fill)
    : m_target(target)
    , m_rect(rect)
    , m_isMemory(!isPrinting(target))
{
    if (!m_isMemory) {
        return;
    }
    m_pixmap = QPixmap(rect.size().expandedTo(QSize(1, 1)));
    m_pixmap.fill(fill);
    m_painter.begin(&m_pixmap);
    m_painter.setFont(target->font());
    m_painter.translate(-rect.topLeft());
}

MenuPaintBuffer::~MenuPaintBuffer()
{
    if (!m_isMemory) {
        return;
    }
    m_painter.end();
    m_target->drawPixmap(m_rect.topLeft(), m_pixmap);
}
