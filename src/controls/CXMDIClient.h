#pragma once

#include <QMdiArea>
#include <QPixmap>

// The MDI client area with a picture stretched over its whole background.
class CXMDIClient : public QMdiArea
{
    Q_OBJECT
public:
    static constexpr int BackgroundBitmapId = 621;

    explicit CXMDIClient(QWidget *parent = nullptr);

    // A null pixmap keeps the default background.
    void SetBackgroundPixmap(const QPixmap &pixmap);
    QPixmap BackgroundPixmap() const { return m_pixmap; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyBackground();
    QPixmap m_pixmap;
};
