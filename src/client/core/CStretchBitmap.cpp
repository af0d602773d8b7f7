#include "CStretchBitmap.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

CStretchBitmap::CStretchBitmap(QWidget *window, const QPixmap &bitmap)
    : QObject(window)
    , m_window(window)
    , m_bitmap(bitmap)
{
    window->installEventFilter(this);
    window->update(); // a window already on screen shows the bitmap now, not at its next repaint
}

CStretchBitmap *CStretchBitmap::install(QWidget *window, const QPixmap &bitmap)
{
    if (!window) {
        return nullptr;
    }
    if (CStretchBitmap *existing = of(window)) {
        existing->setBitmap(bitmap);
        return existing;
    }
    return new CStretchBitmap(window, bitmap);
}

CStretchBitmap *CStretchBitmap::of(const QWidget *window)
{
    return window ? window->findChild<CStretchBitmap *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void CStretchBitmap::remove(QWidget *window)
{
    if (CStretchBitmap *s = of(window)) {
        window->removeEventFilter(s);
        delete s;
        window->update();
    }
}

bool CStretchBitmap::showStored(QWidget *window, const QByteArray &bytes, QWidget *note)
{
    QImage image;
    const bool decoded = !bytes.isEmpty() && image.loadFromData(bytes);
    note->setVisible(!bytes.isEmpty() && !decoded);
    if (!decoded) {
        // the previous picture must not stay beside this one
        remove(window);
        return bytes.isEmpty();
    }
    install(window, QPixmap::fromImage(image));
    return true;
}

void CStretchBitmap::setBitmap(const QPixmap &bitmap)
{
    m_bitmap = bitmap;
    if (m_window) {
        m_window->update();
    }
}

bool CStretchBitmap::eventFilter(QObject *watched, QEvent *event)
{
    // painted before the window's own paint handler, which then draws over it
    if (watched == m_window && event->type() == QEvent::Paint && !m_bitmap.isNull()) {
        QPainter p(m_window);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawPixmap(m_window->rect(), m_bitmap);
    }
    return QObject::eventFilter(watched, event);
}
