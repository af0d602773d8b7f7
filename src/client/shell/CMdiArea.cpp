#include "CMdiArea.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

CMdiArea::CMdiArea(QWidget *parent)
    : CXMDIClient(parent)
{
    setViewMode(QMdiArea::TabbedView);
    setTabPosition(QTabWidget::North);
    setTabsClosable(false);
    setTabsMovable(true);
    setDocumentMode(true);
    setBackground(QColor(133, 157, 241));
    watchTabBar();
}

QTabBar *CMdiArea::tabBar() const
{
    return findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
}

void CMdiArea::watchTabBar()
{
    if (QTabBar *bar = tabBar()) {
        // a bold brush script where one is installed, else the bold CJK sans of the desktop
        QFont f = bar->font();
        f.setFamilies({QStringLiteral("KaiTi"), QStringLiteral("楷体"), QStringLiteral("AR PL UKai CN"),
                       QStringLiteral("WenQuanYi Micro Hei"), f.family()});
        f.setBold(true);
        bar->setFont(f);
        bar->installEventFilter(this);
    }
}

bool CMdiArea::closeTabAt(const QPoint &tabBarPos)
{
    QTabBar *bar = tabBar();
    if (!bar) {
        return false;
    }
    const int index = bar->tabAt(tabBarPos);
    if (index < 0) {
        return false;
    }
    // tabs can be moved: the window behind a tab is found by making it current, not by position
    bar->setCurrentIndex(index);
    if (QMdiSubWindow *sub = currentSubWindow()) {
        sub->close();
        return true;
    }
    return false;
}

bool CMdiArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == tabBar()) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && closeTabAt(me->position().toPoint())) {
            return true;
        }
    }
    return CXMDIClient::eventFilter(watched, event);
}

void CMdiArea::paintEvent(QPaintEvent *event)
{
    CXMDIClient::paintEvent(event);
    QPainter p(viewport());
    OnEraseMDIClientBackground(p, viewport()->rect(), font());
}

void CMdiArea::OnEraseMDIClientBackground(QPainter &p, const QRect &r, const QFont &baseFont)
{
    p.fillRect(r, QColor(133, 157, 241));
    QFont f = baseFont;
    f.setBold(true);
    p.setFont(f);
    const QString text = QStringLiteral("岚沃软件工作室");
    const QFontMetrics fm(f);
    const int x = r.right() - fm.horizontalAdvance(text) - 80;
    const int y = r.bottom() - fm.height() - 20 + fm.ascent();
    p.setPen(QColor(0, 45, 85));
    p.drawText(x, y, text);
    p.setPen(QColor(255, 254, 240));
    p.drawText(x - 2, y - 2, text);
}
