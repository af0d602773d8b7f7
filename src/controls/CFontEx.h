#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// A font kept as the fields of a Windows LOGFONT plus a text colour, that turns into a QFont,
// into one line of text and back, and can be edited in the font and colour dialogs.
class CFontEx
{
public:
    CFontEx() = default;
    explicit CFontEx(const QString &faceName);
    static CFontEx FromQFont(const QFont &font);
    QFont ToQFont() const;

    void SetHeight(int v) { m_height = v; }
    void SetSize(int v) { m_height = v > 0 ? -v : v; } // a character height
    void SetWidth(int v) { m_width = v; }
    void SetEscapement(int v) { m_escapement = v; }
    void SetOrientation(int v) { m_orientation = v; }
    void SetWeight(int v) { m_weight = v; }
    void SetBold(bool on) { m_weight = on ? 700 : 400; }
    void SetItalic(bool on) { m_italic = on; }
    void SetUnderline(bool on) { m_underline = on; }
    void SetStrikeOut(bool on) { m_strikeOut = on; }
    void SetCharSet(int v) { m_charSet = v; }
    void SetOutPrecision(int v) { m_outPrecision = v; }
    void SetClipPrecision(int v) { m_clipPrecision = v; }
    void SetQuality(int v) { m_quality = v; }
    void SetPitchAndFamily(int v) { m_pitchAndFamily = v; }
    QString SetFaceName(const QString &face); // returns the previous one
    void SetColor(quint32 colorRef) { m_color = colorRef; }
    void SetColor(const QColor &c) { m_color = ToColorRef(c); }

    int Height() const { return m_height; }
    int Width() const { return m_width; }
    int Escapement() const { return m_escapement; }
    int Orientation() const { return m_orientation; }
    int Weight() const { return m_weight; }
    bool IsBold() const { return m_weight > 499; }
    bool Italic() const { return m_italic; }
    bool Underline() const { return m_underline; }
    bool StrikeOut() const { return m_strikeOut; }
    int CharSet() const { return m_charSet; }
    int OutPrecision() const { return m_outPrecision; }
    int ClipPrecision() const { return m_clipPrecision; }
    int Quality() const { return m_quality; }
    int PitchAndFamily() const { return m_pitchAndFamily; }
    QString FaceName() const { return m_faceName; }
    quint32 ColorRef() const { return m_color; }
    QColor Color() const;

    // height,width,escapement,orientation,weight,italic,underline,strike-out,charset,
    // out precision,clip precision,quality,pitch and family,face,colour
    QString ToText() const;
    void FromText(const QString &text);

    // The font dialog, then the colour dialog; false when either is cancelled.
    bool ChooseFont(QWidget *parent = nullptr, const QFont *start = nullptr);

    static quint32 ToColorRef(const QColor &c);
    static QColor FromColorRef(quint32 ref);

    bool operator==(const CFontEx &o) const = default;

private:
    int m_height = -12;
    int m_width = 0;
    int m_escapement = 0;
    int m_orientation = 0;
    int m_weight = 400;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    int m_charSet = 1;
    int m_outPrecision = 0;
    int m_clipPrecision = 0;
    int m_quality = 2;
    int m_pitchAndFamily = 18;
    QString m_faceName = QStringLiteral("Times New Roman");
    quint32 m_color = 0;
};
