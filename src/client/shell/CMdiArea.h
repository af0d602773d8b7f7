#pragma once

#include <QMdiArea>

class QTabBar;

// The tabbed area of the main window in which every form opens. Paints the studio's name into
// the empty area, and closes a form when its tab is double-clicked.
class CMdiArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit CMdiArea(QWidget *parent = nullptr);

    QTabBar *tabBar() const;
    // Closes the form whose tab is at this point of the tab bar; false when no tab is there.
    bool closeTabAt(const QPoint &tabBarPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchTabBar();
};
