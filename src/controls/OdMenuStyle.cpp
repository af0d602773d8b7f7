#include "OdMenuStyle.h"

#include "CSysColors.h"
#include "OdMenu.h"
#include "OdMenuItem.h"

#include <QActionGroup>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

OdMenuStyle::OdMenuStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

OdMenuStyle *OdMenuStyle::instance()
{
    static QPointer<OdMenuStyle> s_style;
    if (!s_style) {
        s_style = new OdMenuStyle;
        s_style->setParent(qApp); // lives as long as the application
    }
    return s_style;
}

void OdMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    const auto *menu = qobject_cast<const OdMenu *>(widget);
    if (element == CE_MenuItem && menu) {
        const QList<QAction *> actions = menu->actions();
        for (QAction *a : actions) {
            if (menu->actionGeometry(a) != option->rect) {
                continue;
            }
            OdMenuItem *item = menu->ItemForAction(a);
            if (!item || !(item->flags & OdMenu::MF_OWNERDRAW)) {
                break;
            }
            int state = 0;
            if (menu->activeAction() == a) {
                state |= OdMenu::Selected;
            }
            if (!a->isEnabled()) {
                state |= OdMenu::Grayed;
            }
            if (a->isChecked()) {
                state |= OdMenu::CheckedState;
            }
            const bool radio = a->actionGroup() && a->actionGroup()->isExclusive();
            painter->save();
            painter->setFont(CSysColors::instance().menuFont());
            const_cast<OdMenu *>(menu)->DrawItem(*painter, item, option->rect, state, radio);
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize OdMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                    const QWidget *widget) const
{
    const auto *menu = qobject_cast<const OdMenu *>(widget);
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type == CT_MenuItem && menu && mi) {
        const bool separator = mi->menuItemType == QStyleOptionMenuItem::Separator;
        const QList<QAction *> actions = menu->actions();
        for (QAction *a : actions) {
            if (a->isSeparator() != separator || (!separator && a->text() != mi->text)) {
                continue;
            }
            OdMenuItem *item = menu->ItemForAction(a);
            if (!item || !(item->flags & OdMenu::MF_OWNERDRAW)) {
                break;
            }
            QSize s = menu->MeasureItem(item);
            // the menu adds the widest shortcut itself
            const int tab = mi->text.indexOf(QLatin1Char('\t'));
            if (tab >= 0) {
                s.rwidth() -= QFontMetrics(CSysColors::instance().menuFont()).horizontalAdvance(mi->text.mid(tab + 1));
            }
            return s.expandedTo(QSize(1, 1));
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int OdMenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const
{
    // whether a disabled entry can come under the highlight follows the menu's style settings
    if (hint == SH_Menu_AllowActiveAndDisabled && qobject_cast<const OdMenu *>(widget)) {
        return OdMenu::DisabledSelectable() ? 1 : 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int OdMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (qobject_cast<const OdMenu *>(widget) &&
        (metric == PM_MenuPanelWidth || metric == PM_MenuHMargin || metric == PM_MenuVMargin)) {
        return 0;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
