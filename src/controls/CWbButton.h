#pragma once

#include "CFontEx.h"

#include <QAbstractButton>
#include <QImage>
#include <QMargins>

// A push button skinned from a bitmap strip of four frames (normal, pressed, disabled, focused):
// each frame is stretched to the button by keeping its corners and stretching its edges and
// centre; magenta shows the face beneath.
class CWbButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum Frame {
        NormalFrame = 0,
        PressedFrame = 1,
        DisabledFrame = 2,
        FocusedFrame = 3
    };

    explicit CWbButton(QWidget *parent = nullptr);

    bool LoadBitmaps(int stripId, int frameCount, int top = 8, int bottom = 8, int left = 8, int right = 17);
    bool LoadBitmaps(const QImage &strip, int frameCount, int top = 8, int bottom = 8, int left = 8, int right = 17);
    void SetMargins(int top, int bottom, int left, int right);
    void SetCaptionFont(const QFont &font);
    void SetCaptionColor(const QColor &color);
    const CFontEx &CaptionFont() const { return m_captionFont; }
    bool BitmapsLoaded() const { return m_loaded; }
    QImage StateBitmap(int frame) const { return m_states[frame]; }

    // One frame of a strip at the client size: corners copied, edges and centre stretched
    // (nearest pixel); margins are top, bottom, left, right.
    static QImage CutFrame(const QImage &strip, int index, int count, const QSize &client, const QMargins &margins);
    static QColor TransparentColor() { return QColor(255, 0, 255); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool cutAll();

    bool m_loaded = false;
    int m_stripId = 0;
    int m_frameCount = 0;
    QImage m_strip;
    QImage m_states[4];
    QMargins m_margins = QMargins(8, 8, 17, 8); // left, top, right, bottom
    CFontEx m_captionFont = CFontEx(QStringLiteral("宋体"));
};
