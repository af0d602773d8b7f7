#include "CWindowMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

CWindowMenu::CWindowMenu(QMenu *menu, QMdiArea *area)
    : QObject(menu)
    , m_menu(menu)
    , m_area(area)
{
    connect(menu, &QMenu::aboutToShow, this, &CWindowMenu::refresh);
}

void CWindowMenu::refresh()
{
    const QList<QAction *> actions = m_menu->actions();
    for (QAction *a : actions) {
        if (a->property(kWindowProperty).toBool()) {
            m_menu->removeAction(a);
            a->deleteLater();
        }
    }
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) {
        return;
    }
    QAction *separator = m_menu->addSeparator();
    separator->setProperty(kWindowProperty, true);
    const QMdiSubWindow *active = m_area->activeSubWindow();
    int number = 0;
    for (QMdiSubWindow *sub : windows) {
        ++number;
        // the first nine take their digit as the mnemonic, as the desktop's programs do
        const QString title = sub->windowTitle().isEmpty() ? QStringLiteral("无标题") : sub->windowTitle();
        const QString text = number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                         : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction *a = m_menu->addAction(text);
        a->setProperty(kWindowProperty, true);
        a->setCheckable(true);
        a->setChecked(sub == active);
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) {
                m_area->setActiveSubWindow(target);
            }
        });
    }
}
