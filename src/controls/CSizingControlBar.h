#pragma once

#include <QDockWidget>
#include <QMargins>
#include <QPoint>

class QMainWindow;

// A docking bar that keeps one size for docking along a horizontal edge, one for a vertical
// edge and one for floating, each never below the minimum. A 5-pixel sizing edge on the side
// that faces the frame's centre resizes it; resizing is always live.
class CSizingControlBar : public QDockWidget
{
    Q_OBJECT
public:
    enum DockBarId {
        DockTop = 0xE81B,
        DockLeft = 0xE81C,
        DockRight = 0xE81D,
        DockBottom = 0xE81E
    };
    static constexpr int EdgeSize = 5;
    static constexpr int Margin = 2;

    explicit CSizingControlBar(QWidget *parent = nullptr);

    virtual bool Create(const QString &title, QMainWindow *frame, const QSize &size, bool gripper, int id,
                        Qt::DockWidgetArea area = Qt::LeftDockWidgetArea);
    // The size a layout asks for: floating, or docked along the current side.
    QSize CalcDynamicLayout(bool floating) const;
    QSize CalcFixedLayout(bool horizontal) const;
    bool IsDockedHorizontally() const;
    bool IsDockedVertically() const;
    virtual bool UsesLiveResize() const { return true; }
    // The largest size a resize may reach: the frame's client area.
    virtual QSize MaxResizeSize() const;
    int DockBarIdValue() const { return m_dockBarId; }
    static int DockBarIdFor(Qt::DockWidgetArea area);
    static Qt::DockWidgetArea AreaFor(int dockBarId);

    QSize HorizontalSize() const { return m_horz; }
    QSize VerticalSize() const { return m_vert; }
    QSize FloatingSize() const { return m_float; }
    QSize MinimumBarSize() const { return m_min; }
    int GripperSize() const { return m_gripper; }
    int EdgeWidth() const { return EdgeSize; }

    // Where the sizing edge lies in a bar of the given rectangle: on the side facing the
    // frame's centre; a floating bar has none.
    static QRect SizingEdgeRect(const QRect &window, int dockBarId, bool floating);
    // The margins around the bar's contents: 2 pixels, plus the sizing edge on its side.
    static QMargins ContentMargins(int dockBarId, bool floating);
    // The size after the pointer moved by delta since the resize started: the movement is added
    // in the direction of the edge, then the result kept between the minimum and the maximum.
    static QSize ResizedSize(const QSize &start, const QPoint &delta, int dockBarId, const QSize &minimum,
                             const QSize &maximum);
    QRect SizingEdge() const { return SizingEdgeRect(rect(), m_dockBarId, isFloating()); }

    // A resize by the sizing edge: begins at a global position, follows the pointer, ends with
    // the new size or, cancelled, with the size it started from.
    void BeginResize(const QPoint &globalPos);
    void ResizeTo(const QPoint &globalPos);
    void EndResize(bool cancel = false);
    bool IsTracking() const { return m_tracking; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutNonClient();
    void applySize(const QSize &size);
    QSize &sideSize();

    QSize m_horz = QSize(200, 200);
    QSize m_vert = QSize(200, 200);
    QSize m_float = QSize(200, 200);
    QSize m_min = QSize(32, 32);
    QSize m_max;
    QPoint m_startPoint;
    QSize m_startSize;
    bool m_tracking = false;
    int m_dockBarId = DockLeft;
    int m_gripper = 0;
    QWidget *m_edge;
};
