#pragma once

#include <QObject>

class QMdiArea;
class QMenu;

// The open windows at the foot of the 窗口 menu, as a multi-window desktop program lists them:
// numbered by tab order, the active one checked; choosing one brings it to the front.
class CWindowMenu : public QObject
{
    Q_OBJECT
public:
    CWindowMenu(QMenu *menu, QMdiArea *area);

    // The list follows the area each time the menu opens.
    void refresh();

    static constexpr const char *kWindowProperty = "qvWindowEntry";

private:
    QMenu *m_menu;
    QMdiArea *m_area;
};
