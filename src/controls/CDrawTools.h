#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

class QFont;
class QPainter;
class QString;
class CSysColors;

// The drawing primitives the owner-drawn controls share: 3-D frames and edges, engraved text and
// the embossed look of disabled images. Colours come in as arguments.
class CDrawTools
{
public:
    // Edge kinds, combinable as in a DrawEdge call.
    enum Edge {
        RaisedOuter = 0x1,
        SunkenOuter = 0x2,
        RaisedInner = 0x4,
        SunkenInner = 0x8,
        Etched = SunkenOuter | RaisedInner
    };
    enum Sides {
        Left = 0x1,
        Top = 0x2,
        Right = 0x4,
        Bottom = 0x8,
        AllSides = 0xF
    };

    // A one-pixel frame just inside r: top and left in topLeft, bottom and right in bottomRight.
    static void Draw3dRect(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight);
    // Outer and inner edges as DrawEdge paints them; returns the rectangle inside the edges.
    static QRect DrawEdge(QPainter &p, const QRect &r, int edge, int sides, const CSysColors &colors);
    static void DrawEdgeTopLine(QPainter &p, const QRect &r, int edge, const CSysColors &colors);

    // Disabled text: once one pixel right and down in light, then in place in dark.
    static void DrawDisabledText(QPainter &p, const QRect &r, int flags, const QString &text, const QColor &light,
                                 const QColor &dark);

    // The shape of an image as an alpha mask: opaque pixels that are neither face nor highlight.
    static QImage ShapeWithout(const QImage &image, const QColor &face, const QColor &highlight);
    // The dark pixels of the monochrome conversion (luminance below half), opaque ones only.
    static QImage DarkShape(const QImage &image);
    static void DrawShape(QPainter &p, const QPoint &at, const QImage &shape, const QColor &color);
    // The engraved look: the shape in light at (+1,+1), then in dark in place.
    static void DrawEmbossed(QPainter &p, const QPoint &at, const QImage &shape, const QColor &light,
                             const QColor &dark);

    // Dialog units of a dialog font in pixels: average character width / 4, font height / 8.
    static QSize DialogUnitsToPixels(const QFont &font, const QSize &units);
};
