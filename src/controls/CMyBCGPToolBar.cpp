#include "CMyBCGPToolBar.h"

#include <QActionEvent>
#include <QMenu>

CMyBCGPToolBar::CMyBCGPToolBar(QWidget *parent)
    : CMyBCGPToolBar(QString(), parent)
{
}

CMyBCGPToolBar::CMyBCGPToolBar(const QString &title, QWidget *parent)
    : QToolBar(title, parent)
{
    setIconSize(QSize(ImageSize, ImageSize));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMovable(false);
}

QToolButton *CMyBCGPToolBar::Button(QAction *action) const
{
    return action ? qobject_cast<QToolButton *>(widgetForAction(action)) : nullptr;
}

QToolButton *CMyBCGPToolBar::SetDropDown(QAction *action, QMenu *menu, QToolButton::ToolButtonPopupMode mode)
{
    QToolButton *button = Button(action);
    if (!button || !menu) {
        return nullptr;
    }
    if (!menu->parent()) {
        menu->setParent(this, menu->windowFlags());
    }
    action->setMenu(menu);
    button->setPopupMode(mode);
    return button;
}

void CMyBCGPToolBar::actionEvent(QActionEvent *event)
{
    QToolBar::actionEvent(event);
    if (event->type() != QEvent::ActionAdded) {
        return;
    }
    if (QToolButton *button = Button(event->action())) {
        button->setMinimumSize(ButtonSize, ButtonSize);
    }
}
