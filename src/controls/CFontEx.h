#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QWidget;

// A font kept as the fields of a Windows LOGFONT plus a text colour, that turns into a QFont,
// into one line of text and back, and can be edited in the font and colour dialogs.
class CFontEx
{
public:
    // The fields of a Windows LOGFONT, in its order.
    struct LogFont
    {
        int height = -12;
        int width = 0;
        int escapement = 0;
        int orientation = 0;
        int weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        int charSet = 1;
        int outPrecision = 0;
        int clipPrecision = 0;
        int quality = 2;
        int pitchAndFamily = 18;
        QString faceName = QStringLiteral("Times New Roman");

        bool operator==(const LogFont &o) const = default;
    };

    CFontEx() = default;
    explicit CFontEx(const QString &faceName);
    explicit CFontEx(const LogFont &logFont);
    void SetLogFont(const LogFont &logFont);
    LogFont GetLogFont() const;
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
    // Also the text colour of the attached painter, when there is one.
    void SetColor(quint32 colorRef);
    void SetColor(const QColor &c) { SetColor(ToColorRef(c)); }
    // A painter whose text colour follows SetColor; the caller detaches it (nullptr) before it ends.
    void SetDC(QPainter *painter) { m_dc = painter; }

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

    bool operator==(const CFontEx &o) const { return GetLogFont() == o.GetLogFont() && m_color == o.m_color; }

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
    QPainter *m_dc = nullptr;
};
