#include "CFontEx.h"

#include "CPrompts.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QPainter>

namespace {
// atoi: leading blanks, a sign, digits; anything else ends the number
int atoiLike(const QString &s)
{
    int i = 0;
    while (i < s.size() && s.at(i).isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        negative = s.at(i++) == QLatin1Char('-');
    }
    qint64 v = 0;
    while (i < s.size() && s.at(i).isDigit() && v < 0x100000000LL) {
        v = v * 10 + s.at(i++).digitValue();
    }
    return int(negative ? -v : v);
}

enum {
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30,
    FF_SCRIPT = 0x40,
    FF_DECORATIVE = 0x50,
    FIXED_PITCH = 1
};
} // namespace

CFontEx::CFontEx(const QString &faceName)
    : m_faceName(faceName)
{
}

CFontEx::CFontEx(const LogFont &logFont)
{
    SetLogFont(logFont);
}

void CFontEx::SetLogFont(const LogFont &lf)
{
    m_height = lf.height;
    m_width = lf.width;
    m_escapement = lf.escapement;
    m_orientation = lf.orientation;
    m_weight = lf.weight;
    m_italic = lf.italic;
    m_underline = lf.underline;
    m_strikeOut = lf.strikeOut;
    m_charSet = lf.charSet;
    m_outPrecision = lf.outPrecision;
    m_clipPrecision = lf.clipPrecision;
    m_quality = lf.quality;
    m_pitchAndFamily = lf.pitchAndFamily;
    m_faceName = lf.faceName;
}

CFontEx::LogFont CFontEx::GetLogFont() const
{
    LogFont lf;
    lf.height = m_height;
    lf.width = m_width;
    lf.escapement = m_escapement;
    lf.orientation = m_orientation;
    lf.weight = m_weight;
    lf.italic = m_italic;
    lf.underline = m_underline;
    lf.strikeOut = m_strikeOut;
    lf.charSet = m_charSet;
    lf.outPrecision = m_outPrecision;
    lf.clipPrecision = m_clipPrecision;
    lf.quality = m_quality;
    lf.pitchAndFamily = m_pitchAndFamily;
    lf.faceName = m_faceName;
    return lf;
}

void CFontEx::SetColor(quint32 colorRef)
{
    m_color = colorRef;
    if (m_dc) {
        m_dc->setPen(Color());
    }
}

QString CFontEx::SetFaceName(const QString &face)
{
    const QString previous = m_faceName;
    m_faceName = face;
    return previous;
}

quint32 CFontEx::ToColorRef(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QColor CFontEx::FromColorRef(quint32 ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

QColor CFontEx::Color() const
{
    return FromColorRef(m_color);
}

QFont CFontEx::ToQFont() const
{
    QFont f(m_faceName);
    if (m_height < 0) {
        f.setPixelSize(-m_height);
    } else if (m_height > 0) {
        // a cell height: the largest pixel size whose line height fits it
        int size = m_height;
        for (; size > 1; --size) {
            f.setPixelSize(size);
            if (QFontMetrics(f).height() <= m_height) {
                break;
            }
        }
        f.setPixelSize(size);
    }
    if (m_weight > 0) {
        f.setWeight(QFont::Weight(qBound(1, m_weight, 1000)));
    }
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    f.setStrikeOut(m_strikeOut);
    switch (m_pitchAndFamily & 0xF0) {
    case FF_ROMAN:
        f.setStyleHint(QFont::Serif);
        break;
    case FF_SWISS:
        f.setStyleHint(QFont::SansSerif);
        break;
    case FF_MODERN:
        f.setStyleHint(QFont::TypeWriter);
        break;
    case FF_SCRIPT:
        f.setStyleHint(QFont::Cursive);
        break;
    case FF_DECORATIVE:
        f.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    if ((m_pitchAndFamily & 0x3) == FIXED_PITCH) {
        f.setFixedPitch(true);
    }
    return f;
}

CFontEx CFontEx::FromQFont(const QFont &font)
{
    CFontEx f(font.family());
    if (font.pixelSize() > 0) {
        f.m_height = -font.pixelSize();
    } else {
        f.m_height = -qRound(font.pointSizeF() * 96.0 / 72.0);
    }
    f.m_weight = int(font.weight());
    f.m_italic = font.italic();
    f.m_underline = font.underline();
    f.m_strikeOut = font.strikeOut();
    switch (font.styleHint()) {
    case QFont::Serif:
        f.m_pitchAndFamily = FF_ROMAN | 2;
        break;
    case QFont::TypeWriter:
        f.m_pitchAndFamily = FF_MODERN | 1;
        break;
    case QFont::SansSerif:
        f.m_pitchAndFamily = FF_SWISS | 2;
        break;
    default:
        f.m_pitchAndFamily = font.fixedPitch() ? 1 : 2;
        break;
    }
    return f;
}

QString CFontEx::ToText() const
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,%14,%15")
        .arg(m_height)
        .arg(m_width)
        .arg(m_escapement)
        .arg(m_orientation)
        .arg(m_weight)
        .arg(int(m_italic))
        .arg(int(m_underline))
        .arg(int(m_strikeOut))
        .arg(m_charSet)
        .arg(m_outPrecision)
        .arg(m_clipPrecision)
        .arg(m_quality)
        .arg(m_pitchAndFamily)
        .arg(m_faceName)
        .arg(m_color);
}

void CFontEx::FromText(const QString &text)
{
    QString rest = text;
    auto next = [&rest]() {
        const int comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0) {
            const QString field = rest;
            rest.clear();
            return field;
        }
        const QString field = rest.left(comma);
        rest = rest.mid(comma + 1);
        return field;
    };
    m_height = atoiLike(next());
    m_width = atoiLike(next());
    m_escapement = atoiLike(next());
    m_orientation = atoiLike(next());
    m_weight = atoiLike(next());
    m_italic = atoiLike(next()) != 0;
    m_underline = atoiLike(next()) != 0;
    m_strikeOut = atoiLike(next()) != 0;
    m_charSet = atoiLike(next());
    m_outPrecision = atoiLike(next());
    m_clipPrecision = atoiLike(next());
    m_quality = atoiLike(next());
    m_pitchAndFamily = atoiLike(next());
    m_faceName = next();
    m_color = quint32(atoiLike(rest));
}

bool CFontEx::ChooseFont(QWidget *parent, const QFont *start)
{
    QFontDialog fonts(start ? *start : ToQFont(), parent);
    if (CPrompts::instance().exec(&fonts) != QDialog::Accepted) {
        return false;
    }
    SetLogFont(FromQFont(fonts.currentFont()).GetLogFont());
    QColorDialog colors(Color(), parent);
    if (CPrompts::instance().exec(&colors) == QDialog::Accepted) {
        SetColor(colors.currentColor());
    }
    return true;
}
