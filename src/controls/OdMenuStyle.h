#pragma once

#include <QProxyStyle>

// The style of OdMenu pop-ups: the entries that their records mark as owner-drawn are measured
// and painted by the menu; everything else is the Fusion look. One object serves the whole run.
class OdMenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static OdMenuStyle *instance();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    OdMenuStyle();
};
