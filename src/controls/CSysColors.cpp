#include "CSysColors.h"

#include <QApplication>
#include <QFontMetrics>

namespace {
const CSysColors *s_colors = nullptr;
}

CSysColors::CSysColors(const QPalette &palette, const QFont &menuFont, int menuHeight)
    : m_fixed(true)
    , m_palette(palette)
    , m_menuFont(menuFont)
    , m_hasFont(menuFont != QFont())
    , m_menuHeight(menuHeight)
{
}

CSysColors::~CSysColors()
{
    if (s_colors == this) {
        s_colors = nullptr;
    }
}

QPalette CSysColors::palette() const
{
    return m_fixed ? m_palette : QApplication::palette();
}

QFont CSysColors::menuFont() const
{
    return m_hasFont ? m_menuFont : QApplication::font("QMenu");
}

int CSysColors::menuHeight() const
{
    return m_menuHeight > 0 ? m_menuHeight : menuHeightFor(menuFont());
}

int CSysColors::menuHeightFor(const QFont &font)
{
    return qMax(19, QFontMetrics(font).height() + 4);
}

QColor CSysColors::colorIn(const QPalette &palette, Role role)
{
    switch (role) {
    case Face3D:
    case BtnFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case Menu:
        return palette.color(QPalette::Active, QPalette::Window);
    case Window:
        return palette.color(QPalette::Active, QPalette::Base);
    case Highlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case HighlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case MenuText:
    case BtnText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case GrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case Hilight3D:
    case BtnHighlight:
        return palette.color(QPalette::Active, QPalette::Light);
    case Light3D:
        return palette.color(QPalette::Active, QPalette::Midlight);
    case Shadow3D:
    case BtnShadow:
        return palette.color(QPalette::Active, QPalette::Dark);
    case DkShadow3D:
        return palette.color(QPalette::Active, QPalette::Shadow);
    }
    return {};
}

const CSysColors &CSysColors::instance()
{
    static const CSysColors live;
    return s_colors ? *s_colors : live;
}

void CSysColors::setInstance(const CSysColors *colors)
{
    s_colors = colors;
}
