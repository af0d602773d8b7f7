#include "CSizingControlBar.h"

#include "CDrawTools.h"
#include "CSysColors.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

CSizingControlBar::CSizingControlBar(QWidget *parent)
    : QDockWidget(parent)
    , m_edge(new QWidget(this))
{
    m_edge->setObjectName(QStringLiteral("sizingEdge"));
    m_edge->installEventFilter(this);
    connect(this, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        m_dockBarId = DockBarIdFor(area);
        layoutNonClient();
        updateGeometry();
    });
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (m_tracking) {
            EndResize(true);
        }
        layoutNonClient();
        if (floating) {
            resize(m_float);
        }
        updateGeometry();
    });
    layoutNonClient();
}

bool CSizingControlBar::Create(const QString &title, QMainWindow *frame, const QSize &size, bool gripper, int id,
                               Qt::DockWidgetArea area)
{
    if (!frame) {
        return false;
    }
    setWindowTitle(title);
    setObjectName(QStringLiteral("bar%1").arg(id));
    m_horz = m_vert = m_float = size.expandedTo(m_min);
    m_gripper = gripper ? 12 : 0;
    m_dockBarId = DockBarIdFor(area);
    frame->addDockWidget(area, this);
    layoutNonClient();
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
    if (floating) {
        return m_float;
    }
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

QSize CSizingControlBar::MaxResizeSize() const
{
    if (const auto *frame = qobject_cast<const QMainWindow *>(parentWidget())) {
        return frame->rect().size();
    }
    return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

QRect CSizingControlBar::SizingEdgeRect(const QRect &w, int dockBarId, bool floating)
{
    if (floating || w.isEmpty()) {
        return QRect();
    }
    switch (dockBarId) {
    case DockTop:
        return QRect(w.left(), w.bottom() + 1 - EdgeSize, w.width(), EdgeSize);
    case DockBottom:
        return QRect(w.left(), w.top(), w.width(), EdgeSize);
    case DockRight:
        return QRect(w.left(), w.top(), EdgeSize, w.height());
    default:
        return QRect(w.right() + 1 - EdgeSize, w.top(), EdgeSize, w.height());
    }
}

QMargins CSizingControlBar::ContentMargins(int dockBarId, bool floating)
{
    QMargins m(Margin, Margin, Margin, Margin);
    if (floating) {
        return m;
    }
    switch (dockBarId) {
    case DockTop:
        m.setBottom(Margin + EdgeSize);
        break;
    case DockBottom:
        m.setTop(Margin + EdgeSize);
        break;
    case DockRight:
        m.setLeft(Margin + EdgeSize);
        break;
    default:
        m.setRight(Margin + EdgeSize);
        break;
    }
    return m;
}

QSize CSizingControlBar::ResizedSize(const QSize &start, const QPoint &delta, int dockBarId, const QSize &minimum,
                                     const QSize &maximum)
{
    QSize s = start;
    switch (dockBarId) {
    case DockTop:
        s.rheight() += delta.y();
        break;
    case DockBottom:
        s.rheight() -= delta.y();
        break;
    case DockRight:
        s.rwidth() -= delta.x();
        break;
    default:
        s.rwidth() += delta.x();
        break;
    }
    // the minimum wins over a maximum smaller than it
    s = s.boundedTo(maximum);
    return s.expandedTo(minimum);
}

QSize &CSizingControlBar::sideSize()
{
    if (isFloating()) {
        return m_float;
    }
    return m_dockBarId == DockTop || m_dockBarId == DockBottom ? m_horz : m_vert;
}

void CSizingControlBar::applySize(const QSize &size)
{
    sideSize() = size;
    if (auto *frame = qobject_cast<QMainWindow *>(parentWidget())) {
        if (IsDockedVertically()) {
            frame->resizeDocks({this}, {size.width()}, Qt::Horizontal);
        } else if (IsDockedHorizontally()) {
            frame->resizeDocks({this}, {size.height()}, Qt::Vertical);
        }
    }
    updateGeometry();
}

void CSizingControlBar::BeginResize(const QPoint &globalPos)
{
    if (m_tracking || isFloating()) {
        return;
    }
    m_tracking = true;
    m_startPoint = globalPos;
    m_startSize = sideSize();
    m_max = MaxResizeSize();
    update();
}

void CSizingControlBar::ResizeTo(const QPoint &globalPos)
{
    if (!m_tracking) {
        return;
    }
    applySize(ResizedSize(m_startSize, globalPos - m_startPoint, m_dockBarId, m_min, m_max));
}

void CSizingControlBar::EndResize(bool cancel)
{
    if (!m_tracking) {
        return;
    }
    m_tracking = false;
    if (cancel) {
        applySize(m_startSize);
    }
    update();
}

void CSizingControlBar::layoutNonClient()
{
    const bool floating = isFloating();
    setContentsMargins(ContentMargins(m_dockBarId, floating));
    // the title band lies where the gripper would: along the left of a bar docked at the top or
    // the bottom, along the top otherwise
    const bool vertical = !floating && (m_dockBarId == DockTop || m_dockBarId == DockBottom);
    if (features().testFlag(DockWidgetVerticalTitleBar) != vertical) {
        setFeatures(features() ^ DockWidgetVerticalTitleBar);
    }
    m_edge->setCursor(m_dockBarId == DockLeft || m_dockBarId == DockRight ? Qt::SplitHCursor : Qt::SplitVCursor);
    const QRect edge = SizingEdge();
    m_edge->setGeometry(edge);
    m_edge->setVisible(!edge.isEmpty());
    m_edge->raise();
}

void CSizingControlBar::resizeEvent(QResizeEvent *event)
{
    QDockWidget::resizeEvent(event);
    // the user dragged an edge: remember the size for the side the bar is on
    const QSize s = event->size().expandedTo(m_min);
    if (isFloating()) {
        m_float = s;
    } else if (IsDockedHorizontally()) {
        m_horz = s;
    } else {
        m_vert = s;
    }
    layoutNonClient();
}

void CSizingControlBar::paintEvent(QPaintEvent *event)
{
    QDockWidget::paintEvent(event);
    if (isFloating()) {
        return;
    }
    const CSysColors &sc = CSysColors::instance();
    QPainter p(this);
    const QRect edge = SizingEdge();
    p.fillRect(edge, sc.color(CSysColors::Face3D));
    QRect frame = rect();
    switch (m_dockBarId) {
    case DockTop:
        frame.setBottom(edge.top() - 1);
        break;
    case DockBottom:
        frame.setTop(edge.bottom() + 1);
        break;
    case DockRight:
        frame.setLeft(edge.right() + 1);
        break;
    default:
        frame.setRight(edge.left() - 1);
        break;
    }
    CDrawTools::Draw3dRect(p, frame, sc.color(CSysColors::BtnShadow), sc.color(CSysColors::Hilight3D));
}

void CSizingControlBar::hideEvent(QHideEvent *event)
{
    EndResize(true);
    QDockWidget::hideEvent(event);
}

bool CSizingControlBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edge) {
        return QDockWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            BeginResize(me->globalPosition().toPoint());
        } else if (me->button() == Qt::RightButton) {
            EndResize(true);
        }
        return true;
    }
    case QEvent::MouseMove:
        ResizeTo(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            EndResize(false);
        }
        return true;
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}
