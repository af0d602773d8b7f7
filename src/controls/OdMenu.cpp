#include "OdMenu.h"

#include "CControlResources.h"
#include "CDrawTools.h"
#include "CMenuTemplate.h"
#include "CSysColors.h"
#include "MenuPaintBuffer.h"
#include "OdMenuItem.h"
#include "OdMenuStyle.h"
#include "OdMenuToolBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QToolBar>

#include <memory>

int OdMenu::s_osFamily = 1;
uint OdMenu::s_classicDrawStyle = 0;
uint OdMenu::s_themedDrawStyle = 1;
bool OdMenu::s_classicSelectDisabled = true;
bool OdMenu::s_themedSelectDisabled = false;
bool OdMenu::s_raisedIcons = true;
QSet<const QMenu *> OdMenu::s_allSubMenus;

namespace {
QList<QPixmap> s_sharedImages;
QList<int> s_sharedImageIds;

const CSysColors &sys()
{
    return CSysColors::instance();
}

uint entryFlags(const QAction *a)
{
    uint f = 0;
    if (!a->isEnabled()) {
        f |= OdMenu::MF_GRAYED;
    }
    if (a->isChecked()) {
        f |= OdMenu::MF_CHECKED;
    }
    if (a->menu()) {
        f |= OdMenu::MF_POPUP;
    }
    if (a->isSeparator()) {
        f |= OdMenu::MF_SEPARATOR;
    }
    return f;
}

// The key under which a pop-up entry's image is shared: pop-ups have no command id, and one
// shared key for all of them would let each new pop-up image replace the others.
int popupKey(const QMenu *popup)
{
    static QHash<const QMenu *, int> s_keys;
    static int s_next = -2; // -1 means "none"
    auto it = s_keys.constFind(popup);
    if (it != s_keys.constEnd()) {
        return *it;
    }
    s_keys.insert(popup, s_next);
    QObject::connect(popup, &QObject::destroyed, [popup] { s_keys.remove(popup); });
    return s_next--;
}

QPixmap maskedPixmap(const QImage &image, const QColor &mask)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = mask.rgb() & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key) {
                line[x] = 0;
            }
        }
    }
    return QPixmap::fromImage(out);
}
} // namespace

OdMenu::OdMenu(QWidget *parent)
    : QMenu(parent)
{
    setStyle(OdMenuStyle::instance());
}

OdMenu::~OdMenu()
{
    DestroyMenu();
    s_allSubMenus.remove(this);
}

// ---- style selection

int OdMenu::OsFamily()
{
    return s_osFamily;
}

void OdMenu::SetOsFamily(int family)
{
    s_osFamily = family;
}

int OdMenu::FamilyFromVersion(bool nt, int major, int minor, int lowByte)
{
    if (nt) {
        if (major == 4) {
            return 5;
        }
        if (major == 5 && minor == 0) {
            return 6;
        }
        if (major == 5 && minor == 1) {
            return 7;
        }
        return 1;
    }
    if (lowByte < 4) {
        return 0;
    }
    if (major == 4 && minor == 10) {
        return 3;
    }
    if (major == 4 && minor == 90) {
        return 4;
    }
    return 2;
}

bool OdMenu::HasNewShell()
{
    return s_osFamily > 1;
}

bool OdMenu::IsWinXPClassicTheme()
{
    // there is no desktop theme file to probe here: never the classic theme
    return false;
}

bool OdMenu::IsClassicThemeName(const QString &themeFile)
{
    return themeFile.endsWith(QStringLiteral("Windows Classic.theme"), Qt::CaseInsensitive);
}

bool OdMenu::IsXpThemed()
{
    return s_osFamily == 7 && !IsWinXPClassicTheme();
}

uint OdMenu::CurrentDrawStyle()
{
    return IsXpThemed() ? s_themedDrawStyle : s_classicDrawStyle;
}

bool OdMenu::UsesFlatStyle()
{
    return CurrentDrawStyle() == 1;
}

bool OdMenu::DisabledSelectable()
{
    return UsesFlatStyle() ? s_themedSelectDisabled : s_classicSelectDisabled;
}

void OdMenu::SetDrawStyle(uint style)
{
    s_classicDrawStyle = style;
    s_themedDrawStyle = style;
}

QColor OdMenu::BlendToWhite(const QColor &c, double f)
{
    if (!(f > 0 && f <= 1)) {
        return c;
    }
    auto ch = [f](int v) { return int(v + f * (255 - v)); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

QColor OdMenu::BlendToBlack(const QColor &c, double f)
{
    if (!(f > 0 && f <= 1)) {
        return c;
    }
    auto ch = [f](int v) { return int(v - f * v); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

// ---- measuring

QSize OdMenu::MeasureEntry(bool separator, int textWidth, int iconWidth, int iconHeight, int menuHeight, bool flat,
                           bool raised, bool)
{
    const int pad = flat && raised ? 7 : 4;
    if (separator) {
        return QSize(0, qMax(menuHeight / 2, (iconHeight + pad) / 2));
    }
    const int width = flat ? iconWidth + pad + textWidth + 8 : textWidth + 2 * iconWidth + 1;
    return QSize(width, qMax(menuHeight, iconHeight + pad));
}

QSize OdMenu::MeasureItem(const OdMenuItem *item) const
{
    Q_ASSERT(item);
    const bool separator = item->flags & MF_SEPARATOR;
    int textWidth = 0;
    if (!separator) {
        const QFont font = HasNewShell() ? sys().menuFont() : QApplication::font();
        textWidth = QFontMetrics(font).horizontalAdvance(item->text);
    }
    return MeasureEntry(separator, textWidth, m_iconWidth, m_iconHeight, sys().menuHeight(), UsesFlatStyle(),
                        s_raisedIcons, HasNewShell());
}

// ---- drawing

OdMenuItem *OdMenu::ItemForAction(const QAction *action) const
{
    for (OdMenuItem *item : m_items) {
        if (item->action == action) {
            return item;
        }
    }
    return nullptr;
}

void OdMenu::DrawItem(QPainter &p, OdMenuItem *item, const QRect &rect, int state, bool radio)
{
    Q_ASSERT(item);
    // a device of few colours (a palette device) always gets the classic look
    const bool fewColours = p.device() && p.device()->depth() <= 8;
    if (!fewColours && UsesFlatStyle()) {
        FlatDraw(p, item, rect, state, radio);
    } else {
        ClassicDraw(p, item, rect, state, radio);
    }
}

void OdMenu::drawEntryImage(QPainter &p, const QList<QPixmap> &list, int index, const QPoint &at) const
{
    if (index >= 0 && index < list.size()) {
        p.drawPixmap(at, list.at(index));
    }
}

namespace {
struct EntryImage
{
    const QList<QPixmap> *list = nullptr;
    int index = -1;
    int iconId = -1;
    bool shared = false;
};

// Which image an entry draws: a check image for a checked entry without its own, else its own
// image, in its selected or disabled form.
struct ImageFlags
{
    bool checkImage = false;
    bool image = false;
    bool selected = false;
    bool disabled = false;
    bool any() const { return checkImage || image; }
};

ImageFlags imageFlags(const EntryImage &img, bool checked, bool selected, bool grayed, int highlightedCheckId,
                      int plainCheckId)
{
    ImageFlags f;
    f.checkImage = checked && img.iconId < 0 && ((selected && highlightedCheckId > 0) || plainCheckId > 0);
    if (!f.checkImage && img.iconId != -1) {
        f.image = true;
        f.selected = selected && !grayed;
        f.disabled = !f.selected && grayed;
    }
    return f;
}

// Where an entry's image comes from: its own list, or the shared list for entries that have no
// list of their own (appended and inserted entries alike).
EntryImage imageOf(const OdMenuItem *item)
{
    EntryImage e;
    e.iconId = item->iconId;
    if (item->hasList) {
        e.list = &item->images;
        e.index = item->imageIndex;
    } else if (item->sharedImageIndex >= 0) {
        e.list = &s_sharedImages;
        e.index = item->sharedImageIndex;
        e.iconId = qMax(0, item->iconId);
        e.shared = true;
    }
    return e;
}

void splitText(const QString &text, QString &label, QString &shortcut)
{
    const int first = text.indexOf(QLatin1Char('\t'));
    if (first < 0) {
        label = text;
        shortcut.clear();
        return;
    }
    label = text.left(first);
    shortcut = text.mid(text.lastIndexOf(QLatin1Char('\t')) + 1);
}
} // namespace

void OdMenu::ClassicDraw(QPainter &p, OdMenuItem *item, const QRect &r, int state, bool radio)
{
    const CSysColors &sc = sys();
    bool selected = state & Selected;
    const bool grayed = state & Grayed;
    const bool checked = state & CheckedState;
    const QColor back = sc.color(IsXpThemed() ? CSysColors::Face3D : CSysColors::Menu);
    if (grayed && selected && !s_classicSelectDisabled) {
        selected = false;
    }
    const int L = r.left(), T = r.top(), h = r.height(), X = m_iconWidth, Y = m_iconHeight;

    if (item->flags & MF_SEPARATOR) {
        p.fillRect(r, back);
        QRect line = r;
        line.setTop(T + h / 2);
        CDrawTools::DrawEdgeTopLine(p, line, CDrawTools::Etched, sc);
        return;
    }

    QColor textColor = sc.color(CSysColors::MenuText);
    const EntryImage img = imageOf(item);
    const ImageFlags flags = imageFlags(img, checked, selected, grayed, m_highlightedCheckId, m_plainCheckId);
    const bool checkImageFlag = flags.checkImage, selImage = flags.selected, disImage = flags.disabled,
               anyFlag = flags.any();

    if (selected) {
        QRect fill = r;
        if (anyFlag || checked) {
            fill.setLeft(L + X + 5);
        }
        p.fillRect(fill, sc.color(CSysColors::Highlight));
        textColor = sc.color(CSysColors::HighlightText);
    } else {
        p.fillRect(r, back);
        CDrawTools::Draw3dRect(p, r, back, back);
    }

    const int dy = qMax(0, (h - Y - 4) / 2);
    const QRect c1(L + 1, T + dy + 1, X + 2, Y + 2);
    const QRect c2(L, T + dy, X + 4, Y + 4);
    const QPoint at(L + 2, T + dy + 2);
    const QColor hi = sc.color(CSysColors::Hilight3D), sh = sc.color(CSysColors::Shadow3D);

    if (anyFlag) {
        CDrawTools::Draw3dRect(p, c1, back, back);
        if (checkImageFlag && hasCheckImages()) {
            p.fillRect(c1, back);
            CDrawTools::Draw3dRect(p, c2, back, back);
            drawEntryImage(p, checkImages(), selected ? 1 : 0, at);
        } else if (selImage) {
            p.fillRect(c1, back);
            if (HasNewShell()) {
                CDrawTools::Draw3dRect(p, c2, checked ? sh : hi, checked ? hi : sh);
            }
            if (img.list) {
                drawEntryImage(p, *img.list, img.index, at);
            }
        } else if (disImage) {
            CDrawTools::Draw3dRect(p, c2, back, back);
            if (img.list) {
                const QImage bmp = ImageToBitmap(*img.list, img.index, QSize(X, Y));
                if (m_embossedDisabled) {
                    DrawEmbossedDisabled(p, at.x(), at.y(), X, Y, bmp, 0, 0, back);
                } else {
                    DrawDisabledImage(p, at.x(), at.y(), X, Y, bmp, 0, 0, back);
                }
            }
        } else {
            if (checked) {
                p.fillRect(c1, BlendToWhite(back, 0.6));
                if (HasNewShell()) {
                    CDrawTools::Draw3dRect(p, c2, sh, hi);
                }
            } else {
                p.fillRect(c1, back);
                CDrawTools::Draw3dRect(p, c2, back, back);
            }
            if (img.list) {
                drawEntryImage(p, *img.list, img.index, at);
            }
        }
    }

    if (img.iconId < 0 && checked && !checkImageFlag) {
        DrawClassicCheck(p, QRect(L + 1, T + dy + 2, X, Y), selected, radio);
    }

    QString label, shortcut;
    splitText(item->text, label, shortcut);
    const int left = L + X + 9;
    QRect tr(left, T - 1, r.right() + 1 - left, h);
    if (!shortcut.isEmpty()) {
        tr.setRight(tr.right() - X);
    }
    const int lf = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    const int rf = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (!grayed) {
        p.setPen(textColor);
        p.drawText(tr, lf, label);
        if (!shortcut.isEmpty()) {
            p.drawText(tr, rf, shortcut);
        }
    } else if (!selected) {
        CDrawTools::DrawDisabledText(p, tr, lf, label, hi, sc.color(CSysColors::GrayText));
        if (!shortcut.isEmpty()) {
            CDrawTools::DrawDisabledText(p, tr, rf, shortcut, hi, sc.color(CSysColors::GrayText));
        }
    } else {
        p.setPen(back);
        p.drawText(tr, lf, label);
        if (!shortcut.isEmpty()) {
            p.drawText(tr, rf, shortcut);
        }
    }
}

void OdMenu::FlatDraw(QPainter &target, OdMenuItem *item, const QRect &r, int state, bool radio)
{
    const CSysColors &sc = sys();
    bool selected = state & Selected;
    const bool grayed = state & Grayed;
    const bool checked = state & CheckedState;
    QColor bar = sc.color(CSysColors::Face3D);
    if (!IsXpThemed()) {
        bar = BlendToWhite(bar, 0.25);
    }
    const QColor back = sc.color(CSysColors::Window);
    const int pad = s_raisedIcons ? 7 : 4;
    const int L = r.left(), T = r.top(), h = r.height(), X = m_iconWidth, Y = m_iconHeight, B = X + pad;

    std::unique_ptr<MenuPaintBuffer> buffer;
    QPainter *pp = &target;
    if (grayed && !s_themedSelectDisabled) {
        selected = false;
        buffer = std::make_unique<MenuPaintBuffer>(&target, r, sc.color(CSysColors::BtnFace));
        pp = buffer->painter();
    }
    QPainter &p = *pp;
    const QRect barCell(L, T, B, h);

    if (item->flags & MF_SEPARATOR) {
        p.fillRect(r, back);
        QRect line = r;
        line.setTop(T + h / 2);
        line.setLeft(barCell.right() + 1 + pad);
        CDrawTools::DrawEdgeTopLine(p, line, CDrawTools::Etched, sc);
        p.fillRect(barCell, bar);
        CDrawTools::Draw3dRect(p, barCell, bar, bar);
        return;
    }

    const QColor sel = sc.color(CSysColors::Highlight);
    const QColor selfill = IsXpThemed() ? BlendToWhite(sel, 0.7) : BlendToWhite(sel, 0.85);
    EntryImage img = imageOf(item);
    int fadedIndex = 1, shadowIndex = 2;
    bool faded = false;
    if (!img.shared && item->imageIndex == 0 && s_raisedIcons && item->images.size() > 2) {
        // the faded and shadow copies of image 0 follow the list's own images: right after a
        // single image, after the last button of a toolbar strip
        faded = true;
        fadedIndex = int(item->images.size()) - 2;
        shadowIndex = int(item->images.size()) - 1;
    }
    if (img.shared && s_raisedIcons && HasFadeAndShadow(item->sharedImageIndex)) {
        faded = true;
        fadedIndex = item->sharedImageIndex + 1;
        shadowIndex = item->sharedImageIndex + 2;
    }
    const ImageFlags flags = imageFlags(img, checked, selected, grayed, m_highlightedCheckId, m_plainCheckId);
    const bool checkImageFlag = flags.checkImage, selImage = flags.selected, disImage = flags.disabled,
               anyFlag = flags.any();

    if (selected) {
        p.fillRect(r, selfill);
        CDrawTools::Draw3dRect(p, r, sel, sel);
    } else {
        p.fillRect(r, back);
        p.fillRect(barCell, bar);
        CDrawTools::Draw3dRect(p, r, back, back);
        CDrawTools::Draw3dRect(p, barCell, bar, bar);
    }

    const int dy = qMax(0, int((h - Y) / 2.0 + 0.5));
    const int dx = qMax(0, int((B - X) / 2.0 + 0.5));
    const QRect cell(L + 1, T + 1, B - 2, h - 2);
    QPoint at(L + dx, T + dy);

    if (anyFlag) {
        if (checkImageFlag && hasCheckImages()) {
            p.fillRect(cell, bar);
            drawEntryImage(p, checkImages(), selected ? 1 : 0, at);
        } else if (selImage) {
            p.fillRect(cell, selfill);
            if (checked) {
                CDrawTools::Draw3dRect(p, cell, sel, sel);
                at -= QPoint(1, 1);
            }
            if (img.list) {
                if (faded && !checked) {
                    drawEntryImage(p, *img.list, shadowIndex, at + QPoint(1, 1));
                    drawEntryImage(p, *img.list, img.index, at - QPoint(1, 1));
                } else {
                    drawEntryImage(p, *img.list, img.index, at);
                }
            }
        } else if (disImage) {
            if (img.list) {
                const QImage bmp = ImageToBitmap(*img.list, img.index, QSize(X, Y));
                const QColor bg = selected ? selfill : bar;
                if (m_embossedDisabled) {
                    DrawEmbossedDisabled(p, at.x(), at.y(), X, Y, bmp, 0, 0, bg);
                } else {
                    DrawDisabledImage(p, at.x(), at.y(), X, Y, bmp, 0, 0, bg);
                }
            }
            if (selected) {
                CDrawTools::Draw3dRect(p, r, sel, sel);
            }
        } else if (checked) {
            p.fillRect(cell, BlendToWhite(sel, 0.85));
            CDrawTools::Draw3dRect(p, cell, sel, sel);
            if (img.list) {
                drawEntryImage(p, *img.list, img.index, at - QPoint(1, 1));
            }
        } else {
            p.fillRect(cell, bar);
            CDrawTools::Draw3dRect(p, cell, bar, bar);
            if (img.list) {
                drawEntryImage(p, *img.list, faded ? fadedIndex : img.index, at);
            }
        }
    }

    if (img.iconId < 0 && checked && !checkImageFlag) {
        const int dy16 = qMax(0, int((h - 16) / 2.0 + 0.5));
        const int dx16 = qMax(0, int((B - 16) / 2.0 + 0.5));
        DrawFlatCheck(p, QRect(L + dx16, T + dy16, 16, 16), radio, sel);
    }

    QString label, shortcut;
    splitText(item->text, label, shortcut);
    const int left = L + B + 8;
    QRect tr(left, T - 1, r.right() + 1 - left, h);
    if (!shortcut.isEmpty()) {
        tr.setRight(tr.right() - X);
    }
    QColor textColor = sc.color(CSysColors::MenuText);
    if (grayed) {
        textColor = sc.color(CSysColors::GrayText);
        if (!IsXpThemed() && !selected) {
            textColor = BlendToWhite(textColor, 0.4);
        }
    }
    p.setPen(textColor);
    p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, label);
    if (!shortcut.isEmpty()) {
        p.drawText(tr, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, shortcut);
    }
}

QImage OdMenu::ImageToBitmap(const QList<QPixmap> &list, int index, const QSize &iconSize)
{
    QImage out(iconSize, QImage::Format_RGB32);
    out.fill(sys().color(CSysColors::Face3D));
    if (index >= 0 && index < list.size()) {
        QPainter p(&out);
        const QPixmap &pm = list.at(index);
        if (pm.size() == iconSize) {
            p.drawPixmap(0, 0, pm);
        } else {
            p.drawPixmap(QRect(QPoint(0, 0), iconSize), pm);
        }
    }
    return out;
}

void OdMenu::DrawDisabledImage(QPainter &p, int x, int y, int w, int h, const QImage &image, int srcX, int srcY,
                               const QColor &background)
{
    const CSysColors &sc = sys();
    const QImage part = image.copy(srcX, srcY, w, h);
    const QImage shape =
        CDrawTools::ShapeWithout(part, sc.color(CSysColors::BtnFace), sc.color(CSysColors::BtnHighlight));
    p.save();
    p.setClipRect(QRect(x, y, w + 1, h + 1));
    p.fillRect(QRect(x, y, w, h), background);
    CDrawTools::DrawEmbossed(p, QPoint(x, y), shape, sc.color(CSysColors::BtnHighlight),
                             sc.color(CSysColors::BtnShadow));
    p.restore();
}

void OdMenu::DrawEmbossedDisabled(QPainter &p, int x, int y, int w, int h, const QImage &image, int srcX, int srcY,
                                  const QColor &background)
{
    const CSysColors &sc = sys();
    const QImage shape = CDrawTools::DarkShape(image.copy(srcX, srcY, w, h));
    p.save();
    p.setClipRect(QRect(x, y, w + 1, h + 1));
    p.fillRect(QRect(x, y, w, h), background);
    CDrawTools::DrawEmbossed(p, QPoint(x, y), shape, sc.color(CSysColors::Hilight3D), sc.color(CSysColors::Shadow3D));
    p.restore();
}

void OdMenu::DrawTickGlyph(QPainter &p, int x, int y, const QColor &color)
{
    static const int starts[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) {
        p.fillRect(QRect(x + i, y + starts[i], 1, 3), color);
    }
}

void OdMenu::DrawRadioGlyph(QPainter &p, int x, int y, const QColor &color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRect(x, y, 6, 6));
    p.restore();
}

void OdMenu::DrawClassicCheck(QPainter &p, const QRect &r, bool selected, bool radio)
{
    const CSysColors &sc = sys();
    QColor fill = sc.color(IsXpThemed() ? CSysColors::Face3D : CSysColors::Menu);
    if (!selected) {
        fill = BlendToWhite(fill, 0.6);
    }
    p.fillRect(r, fill);
    if (HasNewShell()) {
        CDrawTools::DrawEdge(p, r, CDrawTools::SunkenOuter, CDrawTools::AllSides, sc);
    }
    if (radio) {
        DrawRadioGlyph(p, r.left() + 5, r.top() + 4, sc.color(CSysColors::MenuText));
    } else {
        DrawTickGlyph(p, r.left() + 4, r.top() + 4, sc.color(CSysColors::MenuText));
    }
}

void OdMenu::DrawFlatCheck(QPainter &p, const QRect &r, bool radio, const QColor &frame)
{
    const CSysColors &sc = sys();
    p.fillRect(r, BlendToWhite(frame, 0.85));
    CDrawTools::Draw3dRect(p, r, frame, frame);
    if (radio) {
        DrawRadioGlyph(p, r.left() + 5, r.top() + 4, sc.color(CSysColors::MenuText));
    } else {
        DrawTickGlyph(p, r.left() + 5, r.top() + 4, sc.color(CSysColors::MenuText));
    }
}

// ---- building

void OdMenu::applyFlags(QAction *a, uint flags)
{
    a->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    if (!a->isSeparator() && !a->menu()) {
        a->setCheckable(flags & MF_CHECKED);
        a->setChecked(flags & MF_CHECKED);
    }
}

QAction *OdMenu::makeAction(OdMenuItem *item, uint flags)
{
    QAction *a = nullptr;
    if (item->subMenu) {
        a = item->subMenu->menuAction();
        a->setText(item->text);
    } else if (flags & MF_SEPARATOR) {
        a = new QAction(this);
        a->setSeparator(true);
    } else {
        a = new QAction(item->text, this);
        a->setData(item->commandId);
    }
    applyFlags(a, flags);
    item->action = a;
    return a;
}

void OdMenu::registerSubMenu(QMenu *menu)
{
    if (!menu) {
        return;
    }
    s_allSubMenus.insert(menu);
    if (!m_subMenus.contains(menu)) {
        m_subMenus.append(menu);
    }
    connect(menu, &QObject::destroyed, this, [this, menu] {
        s_allSubMenus.remove(menu);
        m_subMenus.removeAll(menu);
        for (OdMenuItem *item : std::as_const(m_items)) {
            if (item->subMenu == menu) {
                item->subMenu = nullptr;
                item->action = nullptr;
            }
        }
    });
}

void OdMenu::registerImage(OdMenuItem *item, int commandId, int iconId)
{
    if (iconId >= 0) {
        int index = 0;
        ButtonImageIndex(commandId, iconId, &index);
        QList<QPixmap> temp;
        if (AddResourceImage(temp, iconId)) {
            item->sharedImageIndex = AddToSharedImages(temp, index, commandId);
        }
    } else {
        item->sharedImageIndex = SharedImageIndex(commandId);
    }
}

bool OdMenu::LoadMenu(int resourceId)
{
    return LoadMenu(CControlResources::MenuTemplate(resourceId));
}

bool OdMenu::LoadMenu(const QByteArray &layout)
{
    QList<CMenuTemplate::Entry> entries;
    if (layout.isEmpty() || !CMenuTemplate::Parse(layout, &entries)) {
        return false;
    }
    DestroyMenu();

    QList<OdMenu *> menus{this};
    QList<bool> ending{false};
    for (const CMenuTemplate::Entry &e : std::as_const(entries)) {
        if (menus.isEmpty()) {
            break;
        }
        const uint flags = e.flags & ~uint(MF_END);
        if (e.flags & MF_POPUP) {
            if (e.flags & MF_END) {
                ending.last() = true;
            }
            OdMenu *parentMenu = menus.last();
            auto *sub = new OdMenu(parentMenu);
            sub->m_checkOwner = m_checkOwner ? m_checkOwner : this;
            sub->m_plainCheckId = m_plainCheckId;
            sub->m_highlightedCheckId = m_highlightedCheckId;
            sub->m_iconWidth = m_iconWidth;
            sub->m_iconHeight = m_iconHeight;
            parentMenu->AppendOwnerDrawItem(e.caption, flags, sub, -1);
            menus.append(sub);
            ending.append(false);
        } else {
            menus.last()->AppendOwnerDrawItem(e.caption, flags, e.id, -1);
            if (e.flags & MF_END) {
                ending.last() = true;
            }
            while (!menus.isEmpty() && ending.last()) {
                menus.last()->AlignShortcutColumn();
                menus.removeLast();
                ending.removeLast();
            }
        }
    }

    // top-level entries stay plain so that a menu bar draws them itself
    for (OdMenuItem *item : std::as_const(m_items)) {
        item->flags = item->subMenu ? 0x410 : 0x400;
        if (item->action) {
            item->action->setText(item->text);
        }
    }
    m_loadedFromTemplate = true;
    return true;
}

bool OdMenu::DestroyMenu()
{
    s_allSubMenus.remove(this);
    for (int i = int(m_subMenus.size()) - 1; i >= 0; --i) {
        QMenu *sub = m_subMenus.at(i);
        s_allSubMenus.remove(sub);
        disconnect(sub, &QObject::destroyed, this, nullptr);
        if (qobject_cast<OdMenu *>(sub)) {
            delete sub;
        }
    }
    m_subMenus.clear();
    const QList<QAction *> own = actions();
    for (QAction *a : own) {
        removeAction(a);
        if (a->parent() == this) {
            delete a;
        }
    }
    qDeleteAll(m_items);
    m_items.clear();
    if (!m_checkOwner) {
        m_checkImages.clear();
        m_hasCheckImages = false;
    }
    return true;
}

bool OdMenu::appendEntry(const QString &text, uint flags, int commandId,
                         const std::function<void(OdMenuItem *)> &setImage, bool restoreTopLevel)
{
    auto *item = new OdMenuItem;
    item->text = text;
    setImage(item);
    if (commandId == 0) {
        flags = (flags & MF_BYPOSITION) ? 0xD00 : 0x900;
    } else {
        flags |= MF_OWNERDRAW;
    }
    item->flags = flags;
    item->commandId = commandId;
    addAction(makeAction(item, flags));
    m_items.append(item);
    if (restoreTopLevel && m_loadedFromTemplate) {
        RestoreTopLevelText();
    }
    return true;
}

bool OdMenu::AppendOwnerDrawItem(const QString &text, uint flags, int commandId, int iconId)
{
    return appendEntry(
        text, flags, commandId, [&](OdMenuItem *item) { registerImage(item, commandId, iconId); }, true);
}

bool OdMenu::AppendOwnerDrawItem(const QString &text, uint flags, int commandId, const QList<QPixmap> *list, int index)
{
    return appendEntry(
        text, flags, commandId,
        [&](OdMenuItem *item) {
            if (list && CopyImageToList(list, index, item->images)) {
                item->hasList = true;
                item->iconId = 0;
                item->imageIndex = 0;
            }
        },
        false);
}

bool OdMenu::AppendOwnerDrawItem(const QString &text, uint flags, int commandId, const QPixmap &bitmap)
{
    QList<QPixmap> temp;
    if (bitmap.isNull() || !AddBitmapToList(temp, bitmap.toImage(), MaskColor())) {
        return AppendOwnerDrawItem(text, flags, commandId, static_cast<const QList<QPixmap> *>(nullptr), 0);
    }
    return AppendOwnerDrawItem(text, flags, commandId, &temp, 0);
}

bool OdMenu::AppendOwnerDrawItem(const QString &text, uint flags, QMenu *popup, int iconId)
{
    if (!popup) {
        return false;
    }
    auto *item = new OdMenuItem;
    item->text = text;
    item->subMenu = popup;
    if (iconId >= 0) {
        QList<QPixmap> temp;
        if (AddResourceImage(temp, iconId)) {
            item->sharedImageIndex = AddToSharedImages(temp, 0, popupKey(popup));
        }
    }
    flags |= MF_OWNERDRAW | MF_POPUP;
    item->flags = flags;
    registerSubMenu(popup);
    addAction(makeAction(item, flags));
    m_items.append(item);
    if (m_loadedFromTemplate) {
        RestoreTopLevelText();
    }
    return true;
}

bool OdMenu::AppendOwnerDrawItem(uint flags, int commandId, const QString &text, int iconId)
{
    return AppendOwnerDrawItem(text, flags, commandId, iconId);
}

bool OdMenu::AppendOwnerDrawItem(uint flags, int commandId, const QString &text, const QList<QPixmap> *list, int index)
{
    return AppendOwnerDrawItem(text, flags, commandId, list, index);
}

bool OdMenu::AppendOwnerDrawItem(uint flags, int commandId, const QString &text, const QPixmap &bitmap)
{
    return AppendOwnerDrawItem(text, flags, commandId, bitmap);
}

bool OdMenu::InsertOwnerDrawItem(int positionOrCommand, const QString &text, uint flags, int commandId,
                                 const QPixmap &bitmap)
{
    QList<QPixmap> temp;
    if (bitmap.isNull() || !AddBitmapToList(temp, bitmap.toImage(), MaskColor())) {
        return InsertOwnerDrawItem(positionOrCommand, text, flags, commandId,
                                   static_cast<const QList<QPixmap> *>(nullptr), 0);
    }
    return InsertOwnerDrawItem(positionOrCommand, text, flags, commandId, &temp, 0);
}

bool OdMenu::InsertOwnerDrawItem(int positionOrCommand, uint flags, int commandId, const QString &text, int iconId)
{
    return InsertOwnerDrawItem(positionOrCommand, text, flags, commandId, iconId);
}

bool OdMenu::InsertOwnerDrawItem(int positionOrCommand, uint flags, int commandId, const QString &text,
                                 const QList<QPixmap> *list, int index)
{
    return InsertOwnerDrawItem(positionOrCommand, text, flags, commandId, list, index);
}

bool OdMenu::InsertOwnerDrawItem(int positionOrCommand, uint flags, int commandId, const QString &text,
                                 const QPixmap &bitmap)
{
    return InsertOwnerDrawItem(positionOrCommand, text, flags, commandId, bitmap);
}

bool OdMenu::insertEntry(int positionOrCommand, const QString &text, uint flags, int commandId,
                         const std::function<void(OdMenuItem *)> &setImage, bool restoreTopLevel)
{
    if (!(flags & MF_BYPOSITION)) {
        int pos = -1;
        OdMenu *owner = FindOwnerOfCommand(positionOrCommand, &pos);
        if (!owner) {
            return false;
        }
        return owner->insertEntry(pos, text, flags | MF_BYPOSITION, commandId, setImage, restoreTopLevel);
    }
    int pos = positionOrCommand;
    const int count = int(actions().size());
    if (pos < 0 || pos > count) {
        pos = count;
    }
    if (commandId == 0) {
        flags = 0xD00;
    } else {
        flags |= MF_OWNERDRAW;
    }
    auto *item = new OdMenuItem;
    item->text = text;
    item->flags = flags;
    item->commandId = commandId;
    setImage(item);
    QAction *before = actions().value(pos);
    insertAction(before, makeAction(item, flags));
    m_items.insert(qBound(0, pos, int(m_items.size())), item);
    if (restoreTopLevel && m_loadedFromTemplate) {
        RestoreTopLevelText();
    }
    return true;
}

bool OdMenu::InsertOwnerDrawItem(int positionOrCommand, const QString &text, uint flags, int commandId, int iconId)
{
    return insertEntry(
        positionOrCommand, text, flags, commandId,
        [&](OdMenuItem *item) {
            item->iconId = iconId;
            if (iconId >= 0) {
                registerImage(item, commandId, iconId);
            }
        },
        true);
}

bool OdMenu::InsertOwnerDrawItem(int positionOrCommand, const QString &text, uint flags, int commandId,
                                 const QList<QPixmap> *list, int index)
{
    return insertEntry(
        positionOrCommand, text, flags, commandId,
        [&](OdMenuItem *item) {
            if (list) {
                item->sharedImageIndex = AddToSharedImages(*list, index, commandId);
            }
        },
        false);
}

bool OdMenu::InsertOwnerDrawItem(int position, const QString &text, uint flags, QMenu *popup, int iconId)
{
    if (!popup) {
        return false;
    }
    const int count = int(actions().size());
    if (position < 0 || position > count) {
        position = count;
    }
    const int offset = m_loadedFromTemplate ? ItemListOffset() : 0;
    auto *item = new OdMenuItem;
    item->text = text;
    item->subMenu = popup;
    item->iconId = iconId;
    item->flags = flags | MF_OWNERDRAW | MF_POPUP | MF_BYPOSITION;
    if (iconId >= 0) {
        QList<QPixmap> temp;
        if (AddResourceImage(temp, iconId)) {
            item->sharedImageIndex = AddToSharedImages(temp, 0, popupKey(popup));
        }
    }
    registerSubMenu(popup);
    QAction *before = actions().value(position);
    insertAction(before, makeAction(item, item->flags));
    const int index = position < offset ? position : position - offset;
    m_items.insert(qBound(0, index, int(m_items.size())), item);
    if (m_loadedFromTemplate) {
        RestoreTopLevelText();
    }
    return true;
}

OdMenu *OdMenu::AppendSubMenu(const QString &text)
{
    auto *sub = new OdMenu(this);
    sub->m_checkOwner = m_checkOwner ? m_checkOwner : this;
    sub->m_plainCheckId = m_plainCheckId;
    sub->m_highlightedCheckId = m_highlightedCheckId;
    sub->m_iconWidth = m_iconWidth;
    sub->m_iconHeight = m_iconHeight;
    AppendOwnerDrawItem(text, MF_POPUP, sub, -1);
    return sub;
}

namespace {
void collectOwners(OdMenu *menu, int commandId, QList<QPair<OdMenu *, int>> &out)
{
    const QList<QAction *> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction *a = actions.at(i);
        if (auto *sub = qobject_cast<OdMenu *>(a->menu())) {
            collectOwners(sub, commandId, out);
        } else if (!a->isSeparator() && !a->menu() && a->data().toInt() == commandId) {
            out.append({menu, i});
        }
    }
}
} // namespace

bool OdMenu::modifyEntries(const QString *text, int commandId, const std::function<void(OdMenuItem *)> &setImage)
{
    QList<QPair<OdMenu *, int>> owners;
    collectOwners(this, commandId, owners);
    if (owners.isEmpty()) {
        // the command is not in this menu: a record is kept, the entry cannot be changed
        auto *item = new OdMenuItem;
        if (text) {
            item->text = *text;
        }
        setImage(item);
        item->flags = MF_OWNERDRAW;
        item->commandId = commandId;
        m_items.append(item);
        return false;
    }
    for (const auto &[owner, pos] : std::as_const(owners)) {
        OdMenuItem *item = owner->Item(pos);
        if (!item) {
            continue;
        }
        if (text) {
            item->text = *text;
        }
        item->iconId = -1;
        item->imageIndex = -1;
        item->dropList();
        setImage(item);
        item->flags = (item->flags & ~uint(MF_BYPOSITION)) | MF_OWNERDRAW;
        item->commandId = commandId;
        if (item->action) {
            item->action->setText(item->text);
        }
    }
    update();
    return true;
}

bool OdMenu::ModifyOwnerDrawItem(const QString *text, int commandId, int iconId)
{
    return modifyEntries(text, commandId, [&](OdMenuItem *item) { registerImage(item, commandId, iconId); });
}

bool OdMenu::ModifyOwnerDrawItem(const QString *text, int commandId, const QList<QPixmap> *list, int index)
{
    return modifyEntries(text, commandId, [&](OdMenuItem *item) {
        if (list) {
            item->sharedImageIndex = AddToSharedImages(*list, index, commandId);
        }
    });
}

bool OdMenu::ModifyOwnerDrawItem(const QString *text, int commandId, const QPixmap *bitmap)
{
    QList<QPixmap> temp;
    if (bitmap && !bitmap->isNull() && AddBitmapToList(temp, bitmap->toImage(), MaskColor())) {
        return ModifyOwnerDrawItem(text, commandId, &temp, 0);
    }
    return ModifyOwnerDrawItem(text, commandId, static_cast<const QList<QPixmap> *>(nullptr), 0);
}

bool OdMenu::ModifyOwnerDrawItem(const QString *text, int commandId, const QColor &fill, const QColor &border,
                                 int hatchStyle, const QSize &swatch)
{
    const QSize icon(m_iconWidth, m_iconHeight);
    const QPixmap bitmap =
        QPixmap::fromImage(MakeColorSwatch(swatch.isValid() ? swatch : icon, icon, fill, border, hatchStyle));
    return ModifyOwnerDrawItem(text, commandId, &bitmap);
}

bool OdMenu::ModifyOwnerDrawItem(const QString *newText, const QString &currentText, int iconId)
{
    OdMenuItem *item = FindItemByText(currentText);
    if (!item) {
        return false;
    }
    if (newText) {
        item->text = *newText;
    }
    item->iconId = iconId;
    item->imageIndex = -1;
    if (iconId >= 0) {
        item->imageIndex = 0;
        item->images.clear();
        item->hasList = true;
        if (!AddResourceImage(item->images, iconId)) {
            item->dropList();
            item->iconId = -1;
            item->imageIndex = -1;
        }
    }
    return true;
}

OdMenuItem *OdMenu::NewItemAt(int position, uint flags, int commandId, const QString &text)
{
    auto *item = new OdMenuItem;
    item->text = text;
    item->flags = flags;
    item->commandId = commandId;
    QAction *a = actions().value(position);
    if (a) {
        item->action = a;
        if (a->menu()) {
            item->subMenu = a->menu();
        }
        if (!text.isEmpty() && !a->isSeparator()) {
            a->setText(text);
        }
    }
    return item;
}

void OdMenu::ResyncItems()
{
    for (OdMenuItem *item : std::as_const(m_items)) {
        item->syncMark = 0;
    }
    QList<OdMenuItem *> rebuilt;
    const QList<QAction *> entries = actions();
    for (int pos = 0; pos < entries.size(); ++pos) {
        QAction *a = entries.at(pos);
        const uint low = entryFlags(a) & 0xFF;
        OdMenuItem *found = nullptr;
        for (OdMenuItem *item : std::as_const(m_items)) {
            if (item->syncMark) {
                continue;
            }
            if (a->menu() ? item->subMenu == a->menu()
                    : a->isSeparator()
                    ? (item->commandId == 0 && !item->subMenu)
                    : (!item->subMenu && item->commandId == a->data().toInt() && item->commandId != 0)) {
                found = item;
                break;
            }
        }
        if (found) {
            found->syncMark = 1;
            found->action = a;
            if (a->menu()) {
                if (!a->text().isEmpty()) {
                    found->text = a->text();
                }
            } else if (!a->isSeparator()) {
                found->flags = low | MF_BYPOSITION | MF_OWNERDRAW;
                if (!a->text().isEmpty()) {
                    found->text = a->text();
                }
            }
        } else if (a->menu()) {
            found = NewItemAt(pos, low | MF_POPUP | MF_BYPOSITION | MF_OWNERDRAW, 0, a->text());
            registerSubMenu(a->menu());
        } else if (a->isSeparator()) {
            found = NewItemAt(pos, low | MF_SEPARATOR | MF_BYPOSITION | MF_OWNERDRAW, 0, QString());
        } else {
            found = NewItemAt(pos, low | MF_BYPOSITION | MF_OWNERDRAW, a->data().toInt(), a->text());
        }
        found->syncMark = 1;
        rebuilt.append(found);
    }
    for (OdMenuItem *item : std::as_const(m_items)) {
        if (!rebuilt.contains(item)) {
            delete item;
        }
    }
    m_items = rebuilt;
}

void OdMenu::ResyncMenu(QMenu *menu)
{
    if (auto *od = qobject_cast<OdMenu *>(menu)) {
        od->ResyncItems();
    }
}

QStringList OdMenu::AlignShortcuts(const QStringList &texts, const std::function<int(const QString &)> &width)
{
    int column = 0;
    for (const QString &t : texts) {
        const int tab = t.indexOf(QLatin1Char('\t'));
        column = qMax(column, width((tab < 0 ? t : t.left(tab)) + QLatin1Char(' ')));
    }
    QStringList out;
    for (const QString &t : texts) {
        const int tab = t.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            out << t;
            continue;
        }
        QString label = t.left(tab);
        while (width(label) < column) {
            label += QLatin1Char(' ');
        }
        out << label + t.mid(tab);
    }
    return out;
}

void OdMenu::AlignShortcutColumn(const std::function<int(const QString &)> &width)
{
    std::function<int(const QString &)> measure = width;
    if (!measure) {
        const QFontMetrics fm(sys().menuFont());
        measure = [fm](const QString &s) { return fm.horizontalAdvance(s); };
    }
    QStringList texts;
    for (OdMenuItem *item : std::as_const(m_items)) {
        texts << item->text;
    }
    const QStringList aligned = AlignShortcuts(texts, measure);
    for (int i = 0; i < m_items.size(); ++i) {
        m_items[i]->text = aligned.at(i);
        if (m_items[i]->action && !m_items[i]->action->isSeparator()) {
            m_items[i]->action->setText(aligned.at(i));
        }
    }
}

void OdMenu::RestoreTopLevelText()
{
    const QList<QAction *> entries = actions();
    int record = 0;
    for (int pos = ItemListOffset(); pos < entries.size() && record < m_items.size(); ++pos, ++record) {
        if (entries.at(pos)->menu()) {
            OdMenuItem *item = m_items.at(record);
            item->flags = 0x410;
            entries.at(pos)->setText(item->text);
        }
    }
}

int OdMenu::ItemListOffset() const
{
    if (!m_loadedFromTemplate) {
        return 0;
    }
    const QList<QAction *> entries = actions();
    for (int i = 0; i < entries.size(); ++i) {
        const QString t = entries.at(i)->text();
        if (t.isEmpty()) {
            continue;
        }
        for (int j = 0; j < m_items.size(); ++j) {
            if (m_items.at(j)->text == t) {
                return i >= j ? i - j : 0;
            }
        }
    }
    return 0;
}

bool OdMenu::removeOrDelete(int positionOrCommand, uint flags, bool isDelete)
{
    if (!(flags & MF_BYPOSITION)) {
        int pos = -1;
        if (OdMenu *owner = FindOwnerOfCommand(positionOrCommand, &pos)) {
            return owner->removeOrDelete(pos, MF_BYPOSITION, isDelete);
        }
        return false; // not in this menu: the plain removal finds nothing either
    }
    const int pos = positionOrCommand;
    QAction *a = actions().value(pos);
    if (pos < 0 || !a) {
        return false;
    }
    if (a->isSeparator()) {
        if (pos < m_items.size() && (!isDelete || m_items.at(pos)->text.isEmpty())) {
            delete m_items.takeAt(pos);
        }
    } else if (QMenu *sub = a->menu()) {
        m_subMenus.removeAll(sub);
        s_allSubMenus.remove(sub);
        disconnect(sub, &QObject::destroyed, this, nullptr);
        if (auto *od = qobject_cast<OdMenu *>(sub)) {
            for (int i = int(od->actions().size()) - 1; i >= 0; --i) {
                od->removeOrDelete(i, MF_BYPOSITION, isDelete);
            }
        }
        for (int i = int(m_items.size()) - 1; i >= 0; --i) {
            if (m_items.at(i)->subMenu == sub) {
                delete m_items.takeAt(i);
                break;
            }
        }
        removeAction(a);
        if (qobject_cast<OdMenu *>(sub) || isDelete) {
            delete sub;
        }
        return true;
    } else {
        const int id = a->data().toInt();
        for (int i = 0; i < m_items.size(); ++i) {
            if (!m_items.at(i)->subMenu && m_items.at(i)->commandId == id && id != 0) {
                delete m_items.takeAt(i);
                break;
            }
        }
    }
    removeAction(a);
    if (a->parent() == this) {
        delete a;
    }
    return true;
}

bool OdMenu::RemoveItem(int positionOrCommand, uint flags)
{
    return removeOrDelete(positionOrCommand, flags, false);
}

bool OdMenu::DeleteItem(int positionOrCommand, uint flags)
{
    return removeOrDelete(positionOrCommand, flags, true);
}

bool OdMenu::removeByText(const QString &text, int mode, bool isDelete)
{
    const int pos = ItemIndexOfText(text);
    if (pos < 0) {
        return false;
    }
    removeOrDelete(pos, MF_BYPOSITION, isDelete);
    // the entries before the removed one; at the top of the menu there are none
    const int before = mode == 3 ? 2 : (mode == 1 || mode == 2) ? 1 : 0;
    for (int i = 1; i <= before; ++i) {
        if (pos - i >= 0) {
            removeOrDelete(pos - i, MF_BYPOSITION, isDelete);
        }
    }
    return true;
}

bool OdMenu::RemoveItem(const QString &text, int separatorMode)
{
    return removeByText(text, separatorMode, false);
}

bool OdMenu::DeleteItem(const QString &text, int separatorMode)
{
    return removeByText(text, separatorMode, true);
}

// ---- finding

OdMenu *OdMenu::FindOwnerOfCommand(int commandId, int *position)
{
    const QList<QAction *> entries = actions();
    for (int i = 0; i < entries.size(); ++i) {
        QAction *a = entries.at(i);
        if (auto *sub = qobject_cast<OdMenu *>(a->menu())) {
            if (OdMenu *hit = sub->FindOwnerOfCommand(commandId, position)) {
                return hit;
            }
        } else if (!a->isSeparator() && !a->menu() && a->data().toInt() == commandId) {
            if (position) {
                *position = i;
            }
            return this;
        }
    }
    if (position) {
        *position = -1;
    }
    return nullptr;
}

OdMenu *OdMenu::FindNextOwnerOfCommand(int commandId, int *position, QList<OdMenu *> &menus, QList<int> &positions)
{
    const QList<QAction *> entries = actions();
    for (int i = 0; i < entries.size(); ++i) {
        QAction *a = entries.at(i);
        if (auto *sub = qobject_cast<OdMenu *>(a->menu())) {
            if (OdMenu *hit = sub->FindNextOwnerOfCommand(commandId, position, menus, positions)) {
                return hit;
            }
        } else if (!a->isSeparator() && !a->menu() && a->data().toInt() == commandId) {
            bool visited = false;
            for (int k = 0; k < menus.size(); ++k) {
                visited = visited || (menus.at(k) == this && positions.at(k) == i);
            }
            if (!visited) {
                menus.append(this);
                positions.append(i);
                if (position) {
                    *position = i;
                }
                return this;
            }
        }
    }
    if (position) {
        *position = -1;
    }
    return nullptr;
}

OdMenuItem *OdMenu::FindItemByText(const QString &text)
{
    const QList<QAction *> entries = actions();
    for (QAction *a : entries) {
        if (auto *sub = qobject_cast<OdMenu *>(a->menu())) {
            if (OdMenuItem *hit = sub->FindItemByText(text)) {
                return hit;
            }
        } else {
            for (OdMenuItem *item : std::as_const(m_items)) {
                if (item->text == text) {
                    return item;
                }
            }
        }
    }
    return nullptr;
}

OdMenuItem *OdMenu::FindItemByCommand(int commandId)
{
    for (OdMenuItem *item : std::as_const(m_items)) {
        if (!item->subMenu && item->commandId == commandId) {
            return item;
        }
    }
    int pos = -1;
    OdMenu *owner = FindOwnerOfCommand(commandId, &pos);
    if (!owner || owner == this) {
        return nullptr;
    }
    return owner->FindItemByCommand(commandId);
}

QMenu *OdMenu::SubMenuAt(int position) const
{
    QAction *a = actions().value(position);
    return a ? a->menu() : nullptr;
}

QMenu *OdMenu::SubMenuByCaption(const QString &text) const
{
    for (QAction *a : actions()) {
        if (a->text() == text) {
            return a->menu();
        }
    }
    return nullptr;
}

OdMenu *OdMenu::SubMenuByText(const QString &text)
{
    OdMenuItem *item = FindItemByText(text);
    return item ? qobject_cast<OdMenu *>(item->subMenu) : nullptr;
}

int OdMenu::ItemIndexOfText(const QString &text) const
{
    const QList<QAction *> entries = actions();
    for (QAction *a : entries) {
        if (a->menu()) {
            continue;
        }
        for (int j = 0; j < m_items.size(); ++j) {
            if (m_items.at(j)->text == text) {
                return j;
            }
        }
    }
    return -1;
}

bool OdMenu::GetItemText(int positionOrCommand, QString &text, uint flags)
{
    if (flags & MF_BYPOSITION) {
        if (positionOrCommand < 0 || positionOrCommand >= m_items.size()) {
            return false;
        }
        text = m_items.at(positionOrCommand)->text;
        return true;
    }
    int pos = -1;
    OdMenu *owner = FindOwnerOfCommand(positionOrCommand, &pos);
    return owner && owner->GetItemText(pos, text, MF_BYPOSITION);
}

bool OdMenu::SetItemText(int positionOrCommand, const QString &text, uint flags)
{
    if (flags & MF_BYPOSITION) {
        if (positionOrCommand < 0 || positionOrCommand >= m_items.size()) {
            return false;
        }
        m_items.at(positionOrCommand)->text = text;
        return true;
    }
    int pos = -1;
    OdMenu *owner = FindOwnerOfCommand(positionOrCommand, &pos);
    return owner && owner->SetItemText(pos, text, MF_BYPOSITION);
}

// ---- keyboard

bool OdMenu::IsOdMenuHandle(const QMenu *menu)
{
    return menu && s_allSubMenus.contains(menu);
}

int OdMenu::FindMnemonicItem(QChar key, uint menuFlags, OdMenu *menu)
{
    if (!menu || !(menuFlags & MF_POPUP)) {
        return 0;
    }
    const QString wanted = (QStringLiteral("&") + key).toLower();
    if (menu->actions().size() != menu->m_items.size()) {
        menu->ResyncItems();
    }
    for (int pos = 0; pos < menu->m_items.size(); ++pos) {
        if (menu->m_items.at(pos)->text.toLower().contains(wanted)) {
            return pos | (MNC_EXECUTE << 16);
        }
    }
    return 0;
}

// ---- images

const QList<QPixmap> &OdMenu::checkImages() const
{
    return m_checkOwner ? m_checkOwner->checkImages() : m_checkImages;
}

bool OdMenu::hasCheckImages() const
{
    return m_checkOwner ? m_checkOwner->hasCheckImages() : m_hasCheckImages;
}

QColor OdMenu::MaskColor() const
{
    return m_maskColorOn ? m_maskColor : sys().color(CSysColors::Face3D);
}

void OdMenu::SetItemIconSize(int width, int height)
{
    m_iconWidth = width;
    m_iconHeight = height;
}

void OdMenu::SetIconMaskColor(const QColor &color)
{
    m_maskColor = color;
    m_maskColorOn = true;
}

int OdMenu::BitmapColorCount(const QImage &bitmap)
{
    if (bitmap.colorCount() > 0) {
        return bitmap.colorCount();
    }
    switch (bitmap.depth()) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

QImage OdMenu::MapSysColors(const QImage &bitmap)
{
    const CSysColors &sc = sys();
    QImage out = bitmap;
    QList<QRgb> table = out.colorTable();
    for (QRgb &c : table) {
        switch (c & 0xFFFFFF) {
        case 0x000000:
            c = sc.color(CSysColors::BtnText).rgb();
            break;
        case 0x808080:
            c = sc.color(CSysColors::BtnShadow).rgb();
            break;
        case 0xC0C0C0:
            c = sc.color(CSysColors::BtnFace).rgb();
            break;
        case 0xFFFFFF:
            c = sc.color(CSysColors::BtnHighlight).rgb();
            break;
        default:
            break;
        }
    }
    out.setColorTable(table);
    return out;
}

QImage OdMenu::LoadMappedBitmap(int resourceId)
{
    const QImage image = CControlResources::Image(resourceId);
    if (image.isNull() || BitmapColorCount(image) != 16 || image.colorCount() != 16) {
        return QImage();
    }
    return MapSysColors(image);
}

bool OdMenu::AddBitmapToList(QList<QPixmap> &list, const QImage &bitmap, const QColor &mask) const
{
    if (bitmap.isNull() || m_iconWidth <= 0) {
        return false;
    }
    const int count = bitmap.width() / m_iconWidth;
    if (count == 0) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        list.append(
            maskedPixmap(bitmap.copy(i * m_iconWidth, 0, m_iconWidth, qMin(m_iconHeight, bitmap.height())), mask));
    }
    return true;
}

QList<QPixmap> OdMenu::fadeAndShadow(const QPixmap &image, const QSize &iconSize)
{
    const CSysColors &sc = sys();
    const QColor face = sc.color(CSysColors::Face3D);
    QImage faded = ImageToBitmap({image}, 0, iconSize);
    QImage shadow = faded;
    FadeBitmap(faded, face);
    QColor shadowColor = sc.color(CSysColors::Shadow3D);
    if (!IsXpThemed()) {
        shadowColor = BlendToWhite(shadowColor, 0.49);
    }
    ShadowBitmap(shadow, face, shadowColor);
    return {maskedPixmap(faded, face), maskedPixmap(shadow, face)};
}

bool OdMenu::AddResourceImage(QList<QPixmap> &list, int resourceId) const
{
    QImage bitmap = LoadMappedBitmap(resourceId);
    if (bitmap.isNull()) {
        bitmap = CControlResources::Image(resourceId);
    }
    const int before = int(list.size());
    if (!AddBitmapToList(list, bitmap, MaskColor())) {
        return false;
    }
    if (UsesFlatStyle() && s_raisedIcons && before == 0) {
        list.append(fadeAndShadow(list.at(0), QSize(m_iconWidth, m_iconHeight)));
    }
    return true;
}

void OdMenu::FadeBitmap(QImage &bitmap, const QColor &background)
{
    bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb bg = background.rgb() & 0xFFFFFF;
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            if ((line[x] & 0xFFFFFF) != bg) {
                line[x] = BlendToWhite(QColor(line[x]), 0.3).rgb();
            }
        }
    }
}

void OdMenu::ShadowBitmap(QImage &bitmap, const QColor &background, const QColor &shadow)
{
    bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb bg = background.rgb() & 0xFFFFFF;
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            if ((line[x] & 0xFFFFFF) != bg) {
                line[x] = shadow.rgb();
            }
        }
    }
}

bool OdMenu::CopyImageToList(const QList<QPixmap> *source, int index, QList<QPixmap> &target) const
{
    if (!source || index < 0 || index >= source->size()) {
        return false;
    }
    target.clear();
    target.append(source->at(index));
    if (UsesFlatStyle() && s_raisedIcons) {
        target.append(fadeAndShadow(target.at(0), source->at(index).size()));
    }
    return true;
}

int OdMenu::SharedImageIndex(int commandId)
{
    return int(s_sharedImageIds.indexOf(commandId));
}

bool OdMenu::HasFadeAndShadow(int index)
{
    if (index < 0 || index + 2 >= s_sharedImages.size() || index + 2 >= s_sharedImageIds.size()) {
        return false;
    }
    return s_sharedImageIds.at(index) == s_sharedImageIds.at(index + 1) &&
        s_sharedImageIds.at(index) == s_sharedImageIds.at(index + 2);
}

int OdMenu::AddToSharedImages(const QList<QPixmap> &list, int index, int commandId)
{
    if (index < 0 || index >= list.size()) {
        return -1;
    }
    const QPixmap icon = list.at(index);
    const bool raised = UsesFlatStyle() && s_raisedIcons;
    QList<QPixmap> extra;
    if (raised) {
        extra = fadeAndShadow(icon, QSize(m_iconWidth, m_iconHeight));
    }
    const int k = SharedImageIndex(commandId);
    if (k >= 0) {
        s_sharedImages[k] = icon;
        if (raised && k + 2 < s_sharedImageIds.size() && s_sharedImageIds.at(k + 1) == commandId &&
            s_sharedImageIds.at(k + 2) == commandId) {
            s_sharedImages[k + 1] = extra.at(0);
            s_sharedImages[k + 2] = extra.at(1);
        }
        return k;
    }
    const int at = int(s_sharedImages.size());
    s_sharedImages.append(icon);
    s_sharedImageIds.append(commandId);
    if (raised) {
        s_sharedImages.append(extra);
        s_sharedImageIds.append(commandId);
        s_sharedImageIds.append(commandId);
    }
    return at;
}

QImage OdMenu::MakeColorSwatch(const QSize &swatch, const QSize &icon, const QColor &fill, const QColor &border,
                               int hatchStyle)
{
    const CSysColors &sc = sys();
    QImage out(icon, QImage::Format_RGB32);
    out.fill(sc.color(IsXpThemed() ? CSysColors::Face3D : CSysColors::Menu));
    QPainter p(&out);
    const QPoint at(swatch == icon ? 0 : (icon.width() - swatch.width()) / 2,
                    swatch == icon ? 0 : (icon.height() - swatch.height()) / 2);
    // horizontal, vertical, diagonal falling to the right, diagonal rising to the right, cross, diagonal cross
    static const Qt::BrushStyle hatches[6] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const QRect rect(at, swatch);
    p.fillRect(rect, hatchStyle >= 0 && hatchStyle < 6 ? QColor(Qt::white) : fill);
    if (hatchStyle >= 0 && hatchStyle < 6) {
        p.fillRect(rect, QBrush(fill, hatches[hatchStyle]));
    }
    CDrawTools::Draw3dRect(p, rect, border, border);
    return out;
}

const QList<QPixmap> &OdMenu::SharedImages()
{
    return s_sharedImages;
}

const QList<int> &OdMenu::SharedImageIds()
{
    return s_sharedImageIds;
}

void OdMenu::ResetSharedImages()
{
    s_sharedImages.clear();
    s_sharedImageIds.clear();
}

void OdMenu::SetCheckBitmaps(int plainId, int highlightedId)
{
    if (plainId <= 0 || highlightedId <= 0) {
        return;
    }
    m_highlightedCheckId = highlightedId;
    m_plainCheckId = plainId;
    m_checkImages.clear();
    // exactly two images, plain then highlighted, whatever the icon mode
    QList<QPixmap> plain, highlighted;
    QImage a = LoadMappedBitmap(plainId), b = LoadMappedBitmap(highlightedId);
    if (a.isNull()) {
        a = CControlResources::Image(plainId);
    }
    if (b.isNull()) {
        b = CControlResources::Image(highlightedId);
    }
    if (AddBitmapToList(plain, a, MaskColor()) && AddBitmapToList(highlighted, b, MaskColor())) {
        m_checkImages = {plain.at(0), highlighted.at(0)};
        m_hasCheckImages = true;
    } else {
        m_hasCheckImages = false;
    }
}

bool OdMenu::ButtonImageIndex(int commandId, int toolbarId, int *imageIndex) const
{
    OdMenuToolBar bar;
    if (!bar.Parse(CControlResources::ToolbarTemplate(toolbarId))) {
        return false;
    }
    const int button = bar.ButtonIndex(commandId);
    if (button < 0) {
        return false;
    }
    const int image = bar.ImageIndex(button);
    if (image > 0 && imageIndex) {
        *imageIndex = image;
    }
    return true;
}

bool OdMenu::LoadIconsFromToolbar(int toolbarId)
{
    OdMenuToolBar bar;
    if (!bar.Load(toolbarId)) {
        return false;
    }
    m_iconWidth = qMax(m_iconWidth, bar.IconWidth());
    m_iconHeight = qMax(m_iconHeight, bar.IconHeight());
    QList<QPixmap> temp;
    if (!AddBitmapToList(temp, bar.Bitmap(), MaskColor())) {
        return false;
    }
    const QList<int> &ids = bar.CommandIds();
    for (int i = 0; i < ids.size(); ++i) {
        const int cmd = ids.at(i);
        int pos = -1;
        if (cmd == 0 || !FindOwnerOfCommand(cmd, &pos)) {
            continue;
        }
        int index = i;
        if (bar.ImageIndex(i) > 0) {
            index = bar.ImageIndex(i);
        }
        ModifyOwnerDrawItem(nullptr, cmd, &temp, index);
    }
    return true;
}

bool OdMenu::LoadIconsFromToolbars(const QList<int> &toolbarIds)
{
    bool all = true;
    for (int id : toolbarIds) {
        all = LoadIconsFromToolbar(id) && all;
    }
    return all;
}

void OdMenu::TakeIconsFromToolBar(const QToolBar *toolbar, int bitmapId)
{
    if (!toolbar) {
        return;
    }
    const QList<QAction *> buttons = toolbar->actions();
    int image = 0;
    for (QAction *button : buttons) {
        if (button->isSeparator()) {
            continue;
        }
        const int cmd = button->data().toInt();
        const int imageIndex = image++;
        int pos = -1;
        OdMenu *owner = cmd ? FindOwnerOfCommand(cmd, &pos) : nullptr;
        if (!owner) {
            continue;
        }
        OdMenuItem *item = owner->Item(pos);
        if (!item) {
            continue;
        }
        item->iconId = bitmapId;
        item->commandId = cmd;
        item->flags = MF_OWNERDRAW;
        item->imageIndex = imageIndex;
        item->images.clear();
        item->hasList = true;
        if (!AddResourceImage(item->images, bitmapId)) {
            item->dropList();
            item->iconId = -1;
            item->imageIndex = -1;
        }
    }
    update();
}
