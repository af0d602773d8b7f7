#pragma once

#include <QProxyStyle>

// The style of CMenuEx pop-ups: their entries are measured and painted by the menu.
class CMenuExStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static CMenuExStyle *instance();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    CMenuExStyle();
};
