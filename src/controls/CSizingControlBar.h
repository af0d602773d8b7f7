#pragma once

#include <QDockWidget>

class QMainWindow;

// A docking bar that keeps one size for docking along a horizontal edge, one for a vertical
// edge and one for floating, each never below the minimum; resizing is always live.
class CSizingControlBar : public QDockWidget
{
    Q_OBJECT
public:
    enum DockBarId { DockTop = 0xE81B, DockLeft = 0xE81C, DockRight = 0xE81D, DockBottom = 0xE81E };

    explicit CSizingControlBar(QWidget *parent = nullptr);

    bool Create(const QString &title, QMainWindow *frame, const QSize &size, bool gripper, int id,
                Qt::DockWidgetArea area = Qt::LeftDockWidgetArea);
    // The size a layout asks for: floating, or docked along the current side.
    QSize CalcDynamicLayout(bool floating) const;
    QSize CalcFixedLayout(bool horizontal) const;
    bool IsDockedHorizontally() const;
    bool IsDockedVertically() const;
    bool UsesLiveResize() const { return true; }
    int DockBarIdValue() const { return m_dockBarId; }
    static int DockBarIdFor(Qt::DockWidgetArea area);
    static Qt::DockWidgetArea AreaFor(int dockBarId);

    QSize HorizontalSize() const { return m_horz; }
    QSize VerticalSize() const { return m_vert; }
    QSize FloatingSize() const { return m_float; }
    QSize MinimumBarSize() const { return m_min; }
    int GripperSize() const { return m_gripper; }
    int EdgeWidth() const { return 5; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize m_horz = QSize(200, 200);
    QSize m_vert = QSize(200, 200);
    QSize m_float = QSize(200, 200);
    QSize m_min = QSize(32, 32);
    int m_dockBarId = DockLeft;
    int m_gripper = 0;
};
