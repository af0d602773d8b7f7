#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The system colours and menu metrics the owner-drawn controls paint with. The programs use the
// application's palette; tests install a provider over a fixed palette so pixels can be checked.
class CSysColors
{
public:
    enum Role {
        Face3D,        // 3DFACE
        BtnFace,       // BTNFACE
        Menu,          // MENU
        Window,        // WINDOW
        Highlight,     // HIGHLIGHT
        HighlightText, // HIGHLIGHTTEXT
        MenuText,      // MENUTEXT
        BtnText,       // BTNTEXT
        GrayText,      // GRAYTEXT
        Hilight3D,     // 3DHILIGHT
        BtnHighlight,  // BTNHIGHLIGHT
        Light3D,       // 3DLIGHT
        Shadow3D,      // 3DSHADOW
        BtnShadow,     // BTNSHADOW
        DkShadow3D     // 3DDKSHADOW
    };

    CSysColors() = default;
    // A fixed provider; a default font means the application's menu font.
    explicit CSysColors(const QPalette &palette, const QFont &menuFont = QFont(), int menuHeight = 0);
    virtual ~CSysColors();

    virtual QPalette palette() const;
    virtual QFont menuFont() const;
    // SM_CYMENU: the menu font's line height + 4, never below 19, unless set.
    virtual int menuHeight() const;

    QColor color(Role role) const { return colorIn(palette(), role); }

    static QColor colorIn(const QPalette &palette, Role role);
    static int menuHeightFor(const QFont &font);

    static const CSysColors &instance();
    static void setInstance(const CSysColors *colors); // not owned; nullptr restores the default

private:
    bool m_fixed = false;
    QPalette m_palette;
    QFont m_menuFont;
    bool m_hasFont = false;
    int m_menuHeight = 0;
};
