#include "CMenuExStyle.h"

#include "CMenuEx.h"
#include "MenuExItem.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

CMenuExStyle::CMenuExStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

CMenuExStyle *CMenuExStyle::instance()
{
    static QPointer<CMenuExStyle> s_style;
    if (!s_style) {
        s_style = new CMenuExStyle;
        s_style->setParent(qApp);
    }
    return s_style;
}

void CMenuExStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    const auto *menu = qobject_cast<const CMenuEx *>(widget);
    if (element == CE_MenuItem && menu && menu->IsPopup()) {
        for (QAction *a : menu->actions()) {
            if (menu->actionGeometry(a) != option->rect) {
                continue;
            }
            MenuExItem *item = menu->ItemForAction(a);
            if (!item) {
                break;
            }
            int state = 0;
            if (menu->activeAction() == a) {
                state |= CMenuEx::Selected;
            }
            if (!a->isEnabled()) {
                state |= CMenuEx::Grayed;
            }
            if (a->isChecked()) {
                state |= CMenuEx::CheckedState;
            }
            painter->save();
            const_cast<CMenuEx *>(menu)->DrawItem(*painter, item, option->rect, state);
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize CMenuExStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                     const QWidget *widget) const
{
    const auto *menu = qobject_cast<const CMenuEx *>(widget);
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type == CT_MenuItem && menu && mi && menu->IsPopup()) {
        const bool separator = mi->menuItemType == QStyleOptionMenuItem::Separator;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() != separator || (!separator && a->text() != mi->text)) {
                continue;
            }
            if (MenuExItem *item = menu->ItemForAction(a)) {
                return CMenuEx::MeasureItem(item).expandedTo(QSize(1, 1));
            }
            break;
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int CMenuExStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (qobject_cast<const CMenuEx *>(widget) &&
        (metric == PM_MenuPanelWidth || metric == PM_MenuHMargin || metric == PM_MenuVMargin)) {
        return 0;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
