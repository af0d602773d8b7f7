#include "CMdiArea.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTabBar>

#include <cmath>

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

void CMdiArea::cascadeForms()
{
    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> stacked = subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow *sub : stacked) {
        if (!sub->isHidden()) {
            windows << sub;
        }
    }
    if (windows.isEmpty()) {
        return;
    }
    QMdiSubWindow *active = activeSubWindow();
    const QRect area = viewport()->rect();
    const int step = qMax(16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()) + 4);
    const int count = int(windows.size());
    const QSize size(qMin(area.width(), qMax(area.width() * 2 / 3, area.width() - (count - 1) * step)),
                     qMin(area.height(), qMax(area.height() * 2 / 3, area.height() - (count - 1) * step)));
    // offsets start again at the top left once a window would leave the area
    const int fit = qMax(1, qMin((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *sub = windows.at(i);
        if (sub->isMaximized() || sub->isMinimized()) {
            sub->showNormal();
        }
        const int offset = (i % fit) * step;
        sub->setGeometry(QRect(area.topLeft() + QPoint(offset, offset), size));
        sub->raise();
    }
    if (active) {
        setActiveSubWindow(active);
        active->raise();
    }
}

void CMdiArea::tileForms()
{
    QList<QMdiSubWindow *> windows; // in tab order: the tabs keep that list when they are moved
    const QList<QMdiSubWindow *> created = subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : created) {
        if (!sub->isHidden()) {
            windows << sub;
        }
    }
    const int count = int(windows.size());
    if (count == 0) {
        return;
    }
    QMdiSubWindow *active = activeSubWindow();
    // columns from left to right in tab order, so that each form lies under its own tab; the
    // columns to the right take the extra windows
    const QRect area = viewport()->rect();
    const int cols = int(std::ceil(std::sqrt(double(count))));
    int index = 0;
    for (int c = 0; c < cols; ++c) {
        const int rows = count / cols + (c >= cols - count % cols ? 1 : 0);
        const int left = area.left() + area.width() * c / cols;
        const int right = area.left() + area.width() * (c + 1) / cols;
        for (int r = 0; r < rows && index < count; ++r) {
            const int top = area.top() + area.height() * r / rows;
            const int bottom = area.top() + area.height() * (r + 1) / rows;
            QMdiSubWindow *sub = windows.at(index++);
            if (sub->isMaximized() || sub->isMinimized()) {
                sub->showNormal();
            }
            sub->setGeometry(QRect(left, top, right - left, bottom - top));
        }
    }
    if (active) {
        setActiveSubWindow(active);
    }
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
