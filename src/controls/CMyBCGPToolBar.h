#pragma once

#include <QToolBar>
#include <QToolButton>

class QMenu;

// The document forms' toolbar: 22x22 buttons with 16x16 images and the command text beside
// the image; a button may carry a drop-down menu.
class CMyBCGPToolBar : public QToolBar
{
    Q_OBJECT
public:
    static constexpr int ButtonSize = 22;
    static constexpr int ImageSize = 16;

    explicit CMyBCGPToolBar(QWidget *parent = nullptr);
    explicit CMyBCGPToolBar(const QString &title, QWidget *parent = nullptr);

    // Hangs the menu on the action's button: MenuButtonPopup keeps the action's own command on
    // the main part, InstantPopup opens the menu on any click. A menu without parent becomes
    // the toolbar's. Null when the action has no button on this toolbar.
    QToolButton *SetDropDown(QAction *action, QMenu *menu,
                             QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup);
    // The button of an action, null for separators, widgets and actions of other toolbars.
    QToolButton *Button(QAction *action) const;

protected:
    void actionEvent(QActionEvent *event) override;
};
