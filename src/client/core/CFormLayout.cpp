#include "CFormLayout.h"

#include "CControlValue.h"

#include <QRect>
#include <QToolBar>
#include <QWidget>

QWidget *CFormLayout::control(QWidget *parent, int controlId)
{
    if (!parent || controlId == 0) {
        return nullptr;
    }
    const QList<QWidget *> children = parent->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (CControlValue::controlId(child) == controlId) {
            return child;
        }
    }
    return nullptr;
}

QRect CFormLayout::rectIn(QWidget *parent, QWidget *control)
{
    if (control->parentWidget() == parent) {
        return control->geometry();
    }
    return QRect(control->mapTo(parent, QPoint(0, 0)), control->size());
}

void CFormLayout::moveTo(QWidget *parent, QWidget *control, int left, int top, int right, int bottom)
{
    QPoint origin(left, top);
    if (control->parentWidget() != parent) {
        origin = control->parentWidget()->mapFrom(parent, origin);
    }
    control->setGeometry(origin.x(), origin.y(), right - left, bottom - top);
}

bool CFormLayout::PlaceControlBeside(int idA, int idB, int side, int gap, QWidget *parent)
{
    QWidget *a = control(parent, idA);
    QWidget *b = control(parent, idB);
    if (!a || !b) {
        return false;
    }
    const QRect ra = rectIn(parent, a);
    const int aLeft = ra.x();
    const int aTop = ra.y();
    const int aRight = ra.x() + ra.width();
    const int aBottom = ra.y() + ra.height();
    const int bWidth = b->width();
    const int bHeight = b->height();
    switch (side) {
    case 0:
        moveTo(parent, b, aLeft - gap - ra.width(), aTop, aLeft - gap, aBottom);
        break;
    case 1:
        moveTo(parent, b, aLeft, aBottom + gap, aLeft + bWidth, aBottom + gap + bHeight);
        break;
    case 2:
        moveTo(parent, b, aRight + gap, aBottom - bHeight, aRight + gap + bWidth, aBottom);
        break;
    case 3:
        moveTo(parent, b, aLeft, aTop - gap - bHeight, aLeft + bWidth, aTop - gap);
        break;
    default:
        break;
    }
    return true;
}

bool CFormLayout::FitControlBetween(int idA, int idB, int idC, QWidget *parent)
{
    QWidget *a = control(parent, idA);
    QWidget *b = control(parent, idB);
    QWidget *c = control(parent, idC);
    if (!a || !b || !c) {
        return false;
    }
    const QRect p = parent->rect();
    const QRect ra = rectIn(parent, a);
    const QRect rb = rectIn(parent, b);
    moveTo(parent, c, p.x() + 5, ra.y() + ra.height() + 5, p.x() + p.width() - 5, rb.y() - 5);
    return true;
}

bool CFormLayout::AnchorControl(int id, int corner, int dx, int dy, QWidget *parent)
{
    QWidget *w = control(parent, id);
    if (!w) {
        return false;
    }
    const QRect p = parent->rect();
    const int width = w->width();
    const int height = w->height();
    const int pRight = p.x() + p.width();
    const int pBottom = p.y() + p.height();
    int left = 0;
    int top = 0;
    switch (corner) {
    case 0:
        left = p.x() + dx;
        top = p.y() + dy;
        break;
    case 1:
        left = p.x() + dx;
        top = pBottom - dy - height;
        break;
    case 2:
        left = pRight - dx - width;
        top = pBottom - dy - height;
        break;
    case 3:
        left = pRight - dx - width;
        top = p.y() + dy;
        break;
    default:
        return true;
    }
    moveTo(parent, w, left, top, left + width, top + height);
    return true;
}

int CFormLayout::AddToolbarBitmap(QToolBar *toolbar)
{
    if (!toolbar) {
        return -1;
    }
    toolbar->setIconSize(QSize(16, 16));
    return 0;
}
