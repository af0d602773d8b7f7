#include "CDrawTools.h"

#include "CSysColors.h"

#include <QFontMetrics>
#include <QPainter>

void CDrawTools::Draw3dRect(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (w <= 0 || h <= 0) {
        return;
    }
    p.fillRect(QRect(x, y, w - 1, 1), topLeft);
    p.fillRect(QRect(x, y, 1, h - 1), topLeft);
    p.fillRect(QRect(x + w - 1, y, 1, h), bottomRight);
    p.fillRect(QRect(x, y + h - 1, w, 1), bottomRight);
}

namespace {
void sideLines(QPainter &p, const QRect &r, int sides, const QColor &tl, const QColor &br)
{
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (w <= 0 || h <= 0) {
        return;
    }
    if (sides & CDrawTools::Top) {
        p.fillRect(QRect(x, y, w - 1, 1), tl);
    }
    if (sides & CDrawTools::Left) {
        p.fillRect(QRect(x, y, 1, h - 1), tl);
    }
    if (sides & CDrawTools::Right) {
        p.fillRect(QRect(x + w - 1, y, 1, h), br);
    }
    if (sides & CDrawTools::Bottom) {
        p.fillRect(QRect(x, y + h - 1, w, 1), br);
    }
}
} // namespace

QRect CDrawTools::DrawEdge(QPainter &p, const QRect &r, int edge, int sides, const CSysColors &colors)
{
    QRect rc = r;
    if (edge & (RaisedOuter | SunkenOuter)) {
        if (edge & RaisedOuter) {
            sideLines(p, rc, sides, colors.color(CSysColors::Light3D), colors.color(CSysColors::DkShadow3D));
        } else {
            sideLines(p, rc, sides, colors.color(CSysColors::Shadow3D), colors.color(CSysColors::Hilight3D));
        }
        rc.adjust(sides & Left ? 1 : 0, sides & Top ? 1 : 0, sides & Right ? -1 : 0, sides & Bottom ? -1 : 0);
    }
    if (edge & (RaisedInner | SunkenInner)) {
        if (edge & RaisedInner) {
            sideLines(p, rc, sides, colors.color(CSysColors::Hilight3D), colors.color(CSysColors::Shadow3D));
        } else {
            sideLines(p, rc, sides, colors.color(CSysColors::DkShadow3D), colors.color(CSysColors::Light3D));
        }
        rc.adjust(sides & Left ? 1 : 0, sides & Top ? 1 : 0, sides & Right ? -1 : 0, sides & Bottom ? -1 : 0);
    }
    return rc;
}

void CDrawTools::DrawEdgeTopLine(QPainter &p, const QRect &r, int edge, const CSysColors &colors)
{
    DrawEdge(p, r, edge, Top, colors);
}

void CDrawTools::DrawDisabledText(QPainter &p, const QRect &r, int flags, const QString &text, const QColor &light,
                                  const QColor &dark)
{
    p.save();
    p.setPen(light);
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(dark);
    p.drawText(r, flags, text);
    p.restore();
}

QImage CDrawTools::ShapeWithout(const QImage &image, const QColor &face, const QColor &highlight)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QImage shape(src.size(), QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    const QRgb f = face.rgb() & 0xFFFFFF, h = highlight.rgb() & 0xFFFFFF;
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(shape.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = in[x] & 0xFFFFFF;
            if (qAlpha(in[x]) >= 128 && c != f && c != h) {
                out[x] = 0xFF000000;
            }
        }
    }
    return shape;
}

QImage CDrawTools::DarkShape(const QImage &image)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QImage shape(src.size(), QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(shape.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(in[x]) >= 128 && qGray(in[x]) < 128) {
                out[x] = 0xFF000000;
            }
        }
    }
    return shape;
}

void CDrawTools::DrawShape(QPainter &p, const QPoint &at, const QImage &shape, const QColor &color)
{
    QImage tinted = shape.convertToFormat(QImage::Format_ARGB32);
    const QRgb c = color.rgb() & 0xFFFFFF;
    for (int y = 0; y < tinted.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            line[x] = qAlpha(line[x]) ? (0xFF000000 | c) : 0;
        }
    }
    p.drawImage(at, tinted);
}

void CDrawTools::DrawEmbossed(QPainter &p, const QPoint &at, const QImage &shape, const QColor &light,
                              const QColor &dark)
{
    DrawShape(p, at + QPoint(1, 1), shape, light);
    DrawShape(p, at, shape, dark);
}

QSize CDrawTools::DialogUnitsToPixels(const QFont &font, const QSize &units)
{
    const QFontMetrics fm(font);
    // the average width of the Latin letters, as the dialog manager measures it
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int avg = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
    return QSize(units.width() * avg / 4, units.height() * fm.height() / 8);
}
