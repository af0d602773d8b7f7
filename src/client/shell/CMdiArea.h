#pragma once

#include "CXMDIClient.h"

class QPainter;
class QTabBar;

// The tabbed area of the main window in which every form opens. Paints the studio's name into
// the empty area (the library's client repaints it whole on every resize, so the name follows the
// lower right corner), and closes a form when its tab is double-clicked.
class CMdiArea : public CXMDIClient
{
    Q_OBJECT
public:
    explicit CMdiArea(QWidget *parent = nullptr);

    QTabBar *tabBar() const;
    // Closes the form whose tab is at this point of the tab bar; false when no tab is there.
    bool closeTabAt(const QPoint &tabBarPos);
    // 窗口→重叠: the forms overlapped down and to the right, the active one in front. Each keeps a
    // usable size (the forms have no size hint of their own: QMdiArea would shrink them to a title bar).
    void cascadeForms();
    // 窗口→平铺: the forms side by side in the order of their tabs, each form below its own tab.
    void tileForms();
    // The empty area: the blue ground and the studio's name, shadowed, at the lower right.
    static void OnEraseMDIClientBackground(QPainter &p, const QRect &area, const QFont &baseFont);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchTabBar();
};
