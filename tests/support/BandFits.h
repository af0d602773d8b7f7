#pragma once

#include <QLabel>
#include <QLayout>
#include <QString>
#include <QWidget>

// The first control of a report's band that does not show whole at the view's present width (cut
// off at the right, narrower than it needs, a label shorter than its text); empty when all fit.
inline QString bandMisfit(QWidget *band)
{
    if (band->layout()) {
        band->layout()->activate();
    }
    for (QWidget *w : band->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(band)) {
            continue;
        }
        const QRect at(w->mapTo(band, QPoint(0, 0)), w->size());
        const QString what = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
            (qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w)->text() : QString()) + QStringLiteral(" at ") +
            QString::number(at.x());
        if (at.right() >= band->width() || w->width() < w->minimumSizeHint().width() ||
            (qobject_cast<QLabel *>(w) && w->width() < w->sizeHint().width())) {
            return what;
        }
    }
    return QString();
}
