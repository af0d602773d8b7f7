#include "CXMDIClient.h"

#include "CControlResources.h"

#include <QResizeEvent>

CXMDIClient::CXMDIClient(QWidget *parent)
    : QMdiArea(parent)
    , m_pixmap(CControlResources::Pixmap(BackgroundBitmapId))
{
    applyBackground();
}

void CXMDIClient::SetBackgroundPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    applyBackground();
}

void CXMDIClient::applyBackground()
{
    if (m_pixmap.isNull()) {
        return;
    }
    // a brush tiles; stretch the picture to the area first, nearest pixel like the old blit
    const QSize area = viewport()->size().expandedTo(QSize(1, 1));
    setBackground(QBrush(m_pixmap.scaled(area, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void CXMDIClient::resizeEvent(QResizeEvent *event)
{
    QMdiArea::resizeEvent(event);
    applyBackground();
    viewport()->update();
}
