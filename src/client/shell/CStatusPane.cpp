#include "CStatusPane.h"

#include <QPainter>
#include <QStyle>

namespace {
const int kPadding = 5; // each side, so neighbouring texts never touch
}

CStatusPane::CStatusPane(QWidget *parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CStatusPane::setWidestText(const QString &text)
{
    const int w = fontMetrics().horizontalAdvance(text) + 2 * kPadding;
    if (w == m_preferred) {
        return;
    }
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
    return QSize(qMax(m_preferred, fontMetrics().horizontalAdvance(text()) + 2 * kPadding),
                 QLabel::sizeHint().height());
}

QSize CStatusPane::minimumSizeHint() const
{
    if (!m_shrinkable) {
        return QSize(fontMetrics().horizontalAdvance(text()) + 2 * kPadding, QLabel::minimumSizeHint().height());
    }
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * kPadding,
                 QLabel::minimumSizeHint().height());
}

QRect CStatusPane::textRect() const
{
    return contentsRect().adjusted(kPadding, 0, -kPadding, 0);
}

QString CStatusPane::shownText() const
{
    // elidedText rounds differently from horizontalAdvance: a text that fits is drawn as it is
    const QFontMetrics fm = fontMetrics();
    const int room = textRect().width();
    return fm.horizontalAdvance(text()) <= room ? text() : fm.elidedText(text(), Qt::ElideRight, room);
}

void CStatusPane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    style()->drawItemText(&p, textRect(), int(alignment()), palette(), isEnabled(), shownText(), foregroundRole());
}
