#include "CStatusPane.h"

#include <QPainter>
#include <QStyle>

namespace {
const int kPadding = 5;     // each side, so neighbouring texts never touch
}

CStatusPane::CStatusPane(QWidget *parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CStatusPane::setWidestText(const QString &text)
{
    const int w = fontMetrics().horizontalAdvance(text) + 2 * kPadding;
    if (w == m_preferred)
        return;
    m_preferred = w;
    updateGeometry();
}

void CStatusPane::setShrinkable(bool shrinkable)
{
    m_shrinkable = shrinkable;
    updateGeometry();
}

QSize CStatusPane::sizeHint() const
{
    return QSize(qMax(m_preferred, fontMetrics().horizontalAdvance(text()) + 2 * kPadding), QLabel::sizeHint().height());
}

QSize CStatusPane::minimumSizeHint() const
{
    if (!m_shrinkable)
        return QSize(fontMetrics().horizontalAdvance(text()) + 2 * kPadding, QLabel::minimumSizeHint().height());
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * kPadding, QLabel::minimumSizeHint().height());
}

void CStatusPane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect().adjusted(kPadding, 0, -kPadding, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
