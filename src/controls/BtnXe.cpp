#include "BtnXe.h"

#include "CControlResources.h"
#include "CDrawTools.h"
#include "CSysColors.h"
#include "OdMenu.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

BtnXe::BtnXe(QWidget *parent, int buttonType)
    : QPushButton(parent)
{
    init(buttonType);
}

BtnXe::BtnXe(const QString &text, QWidget *parent, int buttonType)
    : QPushButton(text, parent)
{
    init(buttonType);
}

BtnXe::~BtnXe()
{
    delete m_menu;
}

void BtnXe::init(int buttonType)
{
    m_buttonType = buttonType & 0x1F;
    m_checkBoxMode = (m_buttonType & 0x2) != 0;
    if (m_checkBoxMode) {
        setCheckable(true);
    } else if (m_buttonType == DefPushButton) {
        setDefault(true);
    }
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    ResetColors(false);
    connect(this, &QAbstractButton::clicked, this, &BtnXe::onClicked);
}

void BtnXe::maybeRepaint(bool repaint)
{
    if (repaint) {
        update();
    }
}

// ---- images

void BtnXe::clearImages()
{
    m_image[0] = QPixmap();
    m_image[1] = QPixmap();
}

void BtnXe::SetIcon(int inId, int outId)
{
    const QPixmap in = CControlResources::Pixmap(inId);
    if (outId == GreyCopy || outId == NoImage) {
        SetIcon(in, outId);
        return;
    }
    const QPixmap out = CControlResources::Pixmap(outId);
    if (out.isNull()) {
        clearImages();
        update();
        return;
    }
    SetIcon(in, out);
}

void BtnXe::SetIcon(const QPixmap &in, const QPixmap &out)
{
    clearImages();
    m_isIcon = true;
    if (!in.isNull()) {
        m_image[0] = in;
        m_image[1] = out;
    }
    update();
}

void BtnXe::SetIcon(const QPixmap &in, int outId)
{
    if (outId == GreyCopy) {
        SetIcon(in, in.isNull() ? QPixmap() : QPixmap::fromImage(MakeGreyIcon(in.toImage())));
    } else if (outId == NoImage) {
        SetIcon(in, QPixmap());
    } else {
        SetIcon(in, CControlResources::Pixmap(outId));
    }
}

void BtnXe::SetBitmapPair(int inId, const QColor &inTransparent, int outId, const QColor &outTransparent)
{
    const QPixmap in = CControlResources::Pixmap(inId);
    const QPixmap out = outId == NoImage ? QPixmap() : CControlResources::Pixmap(outId);
    if (in.isNull() || (outId != NoImage && out.isNull())) {
        clearImages();
        update();
        return;
    }
    SetBitmapPair(in, inTransparent, out, outTransparent);
}

void BtnXe::SetBitmapPair(const QPixmap &in, const QColor &inTransparent, const QPixmap &out,
                          const QColor &outTransparent)
{
    clearImages();
    m_isIcon = false;
    if (!in.isNull()) {
        m_image[0] = QPixmap::fromImage(MakeMask(in.toImage(), inTransparent));
        if (!out.isNull()) {
            m_image[1] = QPixmap::fromImage(MakeMask(out.toImage(), outTransparent));
        }
    }
    update();
}

QImage BtnXe::MakeGreyIcon(const QImage &icon)
{
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb c = line[x];
            if ((c & 0xFFFFFF) == 0) {
                continue;
            }
            const int g = int(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c));
            line[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    return grey;
}

QImage BtnXe::MakeMask(const QImage &image, const QColor &transparent)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (!transparent.isValid()) {
        return out;
    }
    const QRgb key = transparent.rgb() & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key) {
                line[x] = 0;
            }
        }
    }
    return out;
}

// ---- colours and flags

void BtnXe::SetColor(int index, const QColor &color, bool repaint)
{
    if (index < 0 || index > TextFocus) {
        return;
    }
    m_colors[index] = color;
    maybeRepaint(repaint);
}

QColor BtnXe::GetStateColor(int index) const
{
    if (index < 0 || index > TextFocus) {
        return QColor();
    }
    return m_colors[index];
}

void BtnXe::ResetColors(bool repaint)
{
    const CSysColors &sc = CSysColors::instance();
    for (int i = 0; i < 6; ++i) {
        m_colors[i] = sc.color(i % 2 == 0 ? CSysColors::BtnFace : CSysColors::BtnText);
    }
    maybeRepaint(repaint);
}

QColor BtnXe::Shaded(const QColor &color, int shade)
{
    const int r = color.red(), g = color.green(), b = color.blue();
    if (shade > 0) {
        shade = qMin(shade, qMin(255 - r, qMin(255 - g, 255 - b)));
    } else if (shade < 0) {
        shade = qMax(shade, -qMin(r, qMin(g, b)));
    }
    return QColor(r + shade, g + shade, b + shade);
}

void BtnXe::ShadeColor(int index, int shade, bool repaint)
{
    if (index < 0 || index > TextFocus || shade < -255 || shade > 255) {
        return;
    }
    m_colors[index] = Shaded(m_colors[index], shade);
    maybeRepaint(repaint);
}

void BtnXe::SetHoverStyle(bool on, bool repaint)
{
    m_hoverStyle = on;
    if (!on) {
        m_hot = false;
    }
    maybeRepaint(repaint);
}

void BtnXe::SetImagePlacement(int placement, bool repaint)
{
    if (placement < ImageLeft || placement > ImageRight) {
        return;
    }
    m_placement = placement;
    maybeRepaint(repaint);
}

void BtnXe::SetChecked(bool checked, bool repaint)
{
    if (!m_checkBoxMode) {
        return;
    }
    setChecked(checked);
    maybeRepaint(repaint);
}

bool BtnXe::IsChecked() const
{
    return m_checkBoxMode && isChecked();
}

void BtnXe::SetDrawFlag(bool on, bool repaint)
{
    m_hoverBorder = on;
    maybeRepaint(repaint);
}

void BtnXe::SetHoverFocusRect(bool on, bool repaint)
{
    m_hoverFocusRect = on;
    maybeRepaint(repaint);
}

void BtnXe::SetTrackInactive(bool on)
{
    m_trackInactive = on;
}

void BtnXe::SetHoverCursor(int cursorId, bool repaint)
{
    unsetCursor();
    m_hasCursor = false;
    if (cursorId != 0 && CControlResources::HasCursor(cursorId)) {
        setCursor(CControlResources::Cursor(cursorId));
        m_hasCursor = true;
    }
    maybeRepaint(repaint);
}

void BtnXe::SetHoverCursor(const QCursor &cursor)
{
    setCursor(cursor);
    m_hasCursor = true;
}

void BtnXe::applyTip()
{
    setToolTip(m_tipCreated && m_tipActive ? m_tipText : QString());
}

void BtnXe::SetTipText(const QString &text, bool activate)
{
    m_tipCreated = true;
    m_tipText = text;
    m_tipActive = activate;
    applyTip();
}

void BtnXe::SetTipText(int stringId, bool activate)
{
    const QString text = CControlResources::String(stringId);
    if (text.isEmpty()) {
        return;
    }
    SetTipText(text, activate);
}

void BtnXe::EnableTooltip(bool activate)
{
    if (!m_tipCreated) {
        return;
    }
    m_tipActive = activate;
    applyTip();
}

void BtnXe::SetParentBackground(bool repaint)
{
    m_parentBackground = true;
    m_parentCache = QPixmap();
    maybeRepaint(repaint);
}

void BtnXe::SetLink(const QString &link)
{
    // the old buffer held 259 bytes of text
    m_link = link.left(259);
}

void BtnXe::AttachMenu(int menuId, QObject *owner, int drawStyle, int toolbarId, int iconWidth, int iconHeight,
                       const QColor &maskColor, bool repaint)
{
    delete m_menu;
    m_menu = nullptr;
    if (menuId != 0) {
        auto *menu = new OdMenu(this);
        OdMenu::SetDrawStyle(drawStyle);
        if (menu->LoadMenu(menuId)) {
            if (toolbarId != 0) {
                menu->SetIconMaskColor(maskColor);
                menu->SetItemIconSize(iconWidth, iconHeight);
                menu->LoadIconsFromToolbar(toolbarId);
            }
            m_menu = menu;
        } else {
            delete menu;
        }
    }
    m_menuOwner = owner;
    maybeRepaint(repaint);
}

// ---- states and events

bool BtnXe::IsPressedLook() const
{
    if (m_checkBoxMode) {
        return isDown() || isChecked();
    }
    return isDown() || (m_menuOpen && m_menu);
}

void BtnXe::setHot(bool hot)
{
    if (m_hot == hot) {
        return;
    }
    m_hot = hot;
    update();
}

void BtnXe::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    if (!m_hoverStyle || !isEnabled()) {
        return;
    }
    if ((QGuiApplication::mouseButtons() & Qt::LeftButton) && !m_hot) {
        return; // dragged in with the button held: not hot
    }
    if (!QApplication::activeWindow() && !m_trackInactive) {
        setHot(false);
    } else {
        setHot(true);
    }
}

void BtnXe::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    setHot(false);
}

void BtnXe::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    if (!m_hoverStyle || !isEnabled()) {
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && !m_hot) {
        return;
    }
    if (!rect().contains(event->position().toPoint()) || (!QApplication::activeWindow() && !m_trackInactive)) {
        setHot(false);
    } else {
        setHot(true);
    }
}

void BtnXe::mouseDoubleClickEvent(QMouseEvent *event)
{
    // a double click is a second press
    mousePressEvent(event);
}

void BtnXe::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    setHot(false);
}

void BtnXe::hideEvent(QHideEvent *event)
{
    QPushButton::hideEvent(event);
    m_hot = false;
}

void BtnXe::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            setHot(false);
        }
        break;
    case QEvent::ActivationChange:
        if (!isActiveWindow() && !m_trackInactive) {
            setHot(false);
        }
        break;
    case QEvent::PaletteChange:
        m_parentCache = QPixmap();
        update();
        break;
    default:
        break;
    }
}

void BtnXe::onClicked()
{
    setFocus(Qt::MouseFocusReason);
    if (m_checkBoxMode) {
        update(); // the check state itself is toggled by the base
        return;
    }
    if (m_menu) {
        QMenu *popup = m_menu->SubMenuAt(0);
        if (!popup) {
            return;
        }
        m_menuOpen = true;
        repaint();
        QAction *picked = popup->exec(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
        m_menuOpen = false;
        repaint();
        if (picked && !picked->isSeparator() && !picked->menu()) {
            const int id = picked->data().toInt();
            QMetaObject::invokeMethod(
                this, [this, id] { emit menuCommand(id); }, Qt::QueuedConnection);
        }
        return;
    }
    if (!m_link.isEmpty()) {
        QDesktopServices::openUrl(QUrl::fromUserInput(m_link));
    }
}

// ---- painting

QPixmap BtnXe::parentBackground()
{
    QWidget *parent = parentWidget();
    if (m_parentCache.isNull() && parent) {
        m_parentCache = QPixmap(size());
        m_parentCache.fill(m_colors[FaceOut]);
        parent->render(&m_parentCache, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    return m_parentCache;
}

void BtnXe::FillFace(QPainter &p, const QRect &r, const QColor &color)
{
    p.fillRect(r, color);
}

void BtnXe::FrameFace(QPainter &p, const QRect &r, bool pressed)
{
    const CSysColors &sc = CSysColors::instance();
    const QColor light = sc.color(CSysColors::Hilight3D), shadow = sc.color(CSysColors::BtnShadow);
    CDrawTools::Draw3dRect(p, r, pressed ? shadow : light, pressed ? light : shadow);
}

void BtnXe::placeImage(const QSize &img, QRect &caption, QPoint &at, bool hasCaption) const
{
    const QRect client = rect();
    const QRect item = caption;
    at.setY(item.top() + (item.height() - img.height()) / 2);
    switch (m_placement) {
    case ImageLeft:
        if (hasCaption) {
            at.setX(item.left() + 3);
            caption.setLeft(at.x() + img.width() + 3);
        } else {
            at.setX(item.left() + (item.width() - img.width()) / 2);
        }
        break;
    case ImageAbove:
        at.setX(item.left() + (item.width() - img.width()) / 2);
        if (hasCaption) {
            at.setY(3);
            caption.setTop(3 + img.height());
        }
        break;
    case ImageRight:
        at.setX(client.width() - 3 - img.width());
        caption.setLeft(3);
        caption.setRight(client.width() - img.width() - 3 - 1);
        break;
    }
}

void BtnXe::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const CSysColors &sc = CSysColors::instance();
    const bool pressed = IsPressedLook();
    const bool focused = hasFocus();
    const bool disabled = !isEnabled();
    QRect r = rect();

    if (!m_hoverStyle && (focused || isDefault())) {
        CDrawTools::Draw3dRect(p, r, Qt::black, Qt::black);
        r.adjust(1, 1, -1, -1);
    }

    if (m_parentBackground && parentWidget()) {
        p.drawPixmap(0, 0, parentBackground());
    } else {
        FillFace(p, r, m_hot || pressed ? m_colors[FaceIn] : focused ? m_colors[FaceFocus] : m_colors[FaceOut]);
    }

    const int L = r.left(), T = r.top(), R = r.right() + 1, B = r.bottom() + 1;
    if (pressed) {
        if (!m_hoverStyle) {
            CDrawTools::Draw3dRect(p, r, sc.color(CSysColors::BtnShadow), sc.color(CSysColors::BtnShadow));
        } else if (m_hoverBorder) {
            FrameFace(p, r, true);
        }
    } else if (!m_hoverStyle) {
        auto vline = [&p](int x, int y0, int y1, const QColor &c) {
            if (y1 >= y0) {
                p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c);
            }
        };
        auto hline = [&p](int y, int x0, int x1, const QColor &c) {
            if (x1 >= x0) {
                p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c);
            }
        };
        const QColor hi = sc.color(CSysColors::Hilight3D), li = sc.color(CSysColors::Light3D);
        const QColor dk = sc.color(CSysColors::DkShadow3D), sh = sc.color(CSysColors::BtnShadow);
        vline(L, T + 1, B - 1, hi);
        hline(T, L, R - 1, hi);
        vline(L + 1, T + 2, B - 1, li);
        hline(T + 1, L + 1, R - 1, li);
        hline(B - 1, L, R - 2, dk);
        vline(R - 1, T, B - 1, dk);
        hline(B - 2, L + 1, R - 3, sh);
        vline(R - 2, T + 1, B - 2, sh);
    } else if (m_hot && m_hoverBorder) {
        FrameFace(p, r, false);
    }

    QRect caption = r;
    const QString caption_text = text();
    const bool useOut = !m_image[1].isNull() && !pressed && (m_checkBoxMode || !m_hot);
    const QPixmap &image = useOut ? m_image[1] : m_image[0];
    if (!image.isNull()) {
        QPoint at;
        placeImage(image.size(), caption, at, !caption_text.isEmpty());
        if (pressed && !m_checkBoxMode) {
            at += QPoint(1, 1);
        }
        if (disabled) {
            QImage white(image.size(), QImage::Format_ARGB32);
            white.fill(Qt::white);
            {
                QPainter wp(&white);
                wp.drawPixmap(0, 0, image);
            }
            const QImage shape = CDrawTools::DarkShape(m_isIcon ? image.toImage() : white);
            CDrawTools::DrawEmbossed(p, at, shape, sc.color(CSysColors::Hilight3D), sc.color(CSysColors::BtnShadow));
        } else {
            p.drawPixmap(at, image);
        }
    }

    if (!caption_text.isEmpty()) {
        if (pressed && !m_checkBoxMode) {
            caption.translate(1, 1);
        }
        const int flags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::TextShowMnemonic;
        p.setFont(font());
        QRect measured = p.fontMetrics().boundingRect(caption, flags, caption_text);
        measured.moveCenter(caption.center());
        measured.moveTop(caption.top() + (caption.height() - measured.height()) / 2);
        if (disabled) {
            CDrawTools::DrawDisabledText(p, measured, flags, caption_text, sc.color(CSysColors::Hilight3D),
                                         sc.color(CSysColors::BtnShadow));
        } else {
            p.setPen(m_hot || pressed ? m_colors[TextIn] : m_colors[TextOut]);
            p.drawText(measured, flags, caption_text);
        }
    }

    if (focused && (!m_hoverStyle || m_hoverFocusRect)) {
        p.setPen(QPen(sc.color(CSysColors::BtnText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

QSize BtnXe::sizeHint() const
{
    const QFontMetrics fm(font());
    const QSize text = this->text().isEmpty() ? QSize(0, 0) : fm.size(Qt::TextShowMnemonic, this->text());
    QSize img = m_image[0].size();
    int w = 0, h = 0;
    if (m_placement == ImageAbove) {
        w = qMax(text.width(), img.width()) + 12;
        h = img.height() + text.height() + 9;
    } else {
        w = text.width() + (img.isEmpty() ? 0 : img.width() + 6) + 12;
        h = qMax(text.height(), img.height()) + 8;
    }
    return QSize(qMax(w, 75), qMax(h, 23));
}
