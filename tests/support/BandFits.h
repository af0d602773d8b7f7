#pragma once

#include <QLabel>
#include <QLayout>
#include <QString>
#include <QWidget>

// The first control of a report's band that does not show whole at the view's present width (cut
// off at the right, narrower than it needs, a label shorter than its text, or lying over a
// neighbour); empty when all fit.
inline QString bandMisfit(QWidget *band)
{
    if (band->layout()) {
        band->layout()->activate();
    }
    const auto name = [](const QWidget *w) {
        const auto *label = qobject_cast<const QLabel *>(w);
        return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
            (label ? label->text() : QString()) + QStringLiteral(" at ") + QString::number(w->x());
    };
    const QList<QWidget *> widgets = band->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->isWindow() || !w->isVisibleTo(band)) {
            continue;
        }
        const QRect at(w->mapTo(band, QPoint(0, 0)), w->size());
        if (at.right() >= band->width() || w->width() < w->minimumSizeHint().width() ||
            w->width() < w->minimumWidth() || (qobject_cast<QLabel *>(w) && w->width() < w->sizeHint().width())) {
            return name(w);
        }
        for (QWidget *other : widgets) {
            if (other != w && other->parentWidget() == w->parentWidget() && other->isVisibleTo(band) &&
                other->geometry().intersects(w->geometry())) {
                return name(w) + QStringLiteral(" over ") + name(other);
            }
        }
    }
    return QString();
}
