#include "CSizingControlBar.h"

#include <QMainWindow>
#include <QResizeEvent>

CSizingControlBar::CSizingControlBar(QWidget *parent)
    : QDockWidget(parent)
{
    connect(this, &QDockWidget::dockLocationChanged, this,
            [this](Qt::DockWidgetArea area) { m_dockBarId = DockBarIdFor(area); updateGeometry(); });
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating)
            resize(m_float);
        updateGeometry();
    });
}

bool CSizingControlBar::Create(const QString &title, QMainWindow *frame, const QSize &size, bool gripper, int id,
                               Qt::DockWidgetArea area)
{
    if (!frame)
        return false;
    setWindowTitle(title);
    setObjectName(QStringLiteral("bar%1").arg(id));
    m_horz = m_vert = m_float = size.expandedTo(m_min);
    m_gripper = gripper ? 12 : 0;
    m_dockBarId = DockBarIdFor(area);
    frame->addDockWidget(area, this);
    return true;
}

int CSizingControlBar::DockBarIdFor(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::TopDockWidgetArea:
        return DockTop;
    case Qt::RightDockWidgetArea:
        return DockRight;
    case Qt::BottomDockWidgetArea:
        return DockBottom;
    default:
        return DockLeft;
    }
}

Qt::DockWidgetArea CSizingControlBar::AreaFor(int id)
{
    switch (id) {
    case DockTop:
        return Qt::TopDockWidgetArea;
    case DockRight:
        return Qt::RightDockWidgetArea;
    case DockBottom:
        return Qt::BottomDockWidgetArea;
    default:
        return Qt::LeftDockWidgetArea;
    }
}

bool CSizingControlBar::IsDockedHorizontally() const
{
    return !isFloating() && (m_dockBarId == DockTop || m_dockBarId == DockBottom);
}

bool CSizingControlBar::IsDockedVertically() const
{
    return !isFloating() && (m_dockBarId == DockLeft || m_dockBarId == DockRight);
}

QSize CSizingControlBar::CalcDynamicLayout(bool floating) const
{
    if (floating)
        return m_float;
    return (m_dockBarId == DockTop || m_dockBarId == DockBottom ? m_horz : m_vert).expandedTo(m_min);
}

QSize CSizingControlBar::CalcFixedLayout(bool horizontal) const
{
    return (horizontal ? m_horz : m_vert).expandedTo(m_min);
}

QSize CSizingControlBar::sizeHint() const
{
    return CalcDynamicLayout(isFloating());
}

void CSizingControlBar::resizeEvent(QResizeEvent *event)
{
    QDockWidget::resizeEvent(event);
    // the user dragged an edge: remember the size for the side the bar is on
    const QSize s = event->size().expandedTo(m_min);
    if (isFloating())
        m_float = s;
    else if (IsDockedHorizontally())
        m_horz = s;
    else
        m_vert = s;
}
