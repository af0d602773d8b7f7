#include "CWbButton.h"

#include "CControlResources.h"
#include "COffscreenDC.h"
#include "CSysColors.h"

#include <QPainter>

CWbButton::CWbButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CWbButton::LoadBitmaps(int stripId, int frameCount, int top, int bottom, int left, int right)
{
    m_stripId = stripId;
    return LoadBitmaps(CControlResources::Image(stripId), frameCount, top, bottom, left, right);
}

bool CWbButton::LoadBitmaps(const QImage &strip, int frameCount, int top, int bottom, int left, int right)
{
    m_margins = QMargins(left, top, right, bottom);
    m_frameCount = frameCount;
    if (frameCount < 1 || strip.isNull()) {
        return false;
    }
    // the transparent colour is cut out before slicing, so stretching never smears it
    QImage masked = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = TransparentColor().rgb() & 0xFFFFFF;
    for (int y = 0; y < masked.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key) {
                line[x] = 0;
            }
        }
    }
    m_strip = masked;
    return cutAll();
}

bool CWbButton::cutAll()
{
    if (m_strip.isNull() || m_frameCount < 1) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        m_states[i] = CutFrame(m_strip, qMin(i, m_frameCount - 1), m_frameCount, size(), m_margins);
        if (m_states[i].isNull()) {
            return false;
        }
    }
    m_loaded = true;
    update();
    return true;
}

void CWbButton::SetMargins(int top, int bottom, int left, int right)
{
    m_margins = QMargins(left, top, right, bottom);
    if (!m_strip.isNull() && m_frameCount > 0) {
        cutAll();
    }
}

void CWbButton::SetCaptionFont(const QFont &font)
{
    m_captionFont = CFontEx::FromQFont(font); // the colour starts over at black
    update();
}

void CWbButton::SetCaptionColor(const QColor &color)
{
    m_captionFont.SetColor(color);
    update();
}

QImage CWbButton::CutFrame(const QImage &strip, int index, int count, const QSize &client, const QMargins &m)
{
    if (count < 1 || strip.isNull() || client.isEmpty()) {
        return QImage();
    }
    const int fw = strip.width() / count, fh = strip.height(), x0 = index * fw;
    const int W = client.width(), H = client.height();
    const int T = m.top(), B = m.bottom(), L = m.left(), R = m.right();
    QImage out(client, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    auto part = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
        if (dw > 0 && dh > 0 && sw > 0 && sh > 0) {
            p.drawImage(QRect(dx, dy, dw, dh), strip, QRect(sx, sy, sw, sh));
        }
    };
    part(0, 0, L, T, x0, 0, L, T);
    part(0, H - B, L, B, x0, fh - B, L, B);
    part(W - R, 0, R, T, x0 + fw - R, 0, R, T);
    part(W - R, H - B, R, B, x0 + fw - R, fh - B, R, B);
    part(L, T, W - L - R, H - T - B, x0 + L, T, fw - L - R, fh - T - B);
    part(L, 0, W - L - R, T, x0 + L, 0, fw - L - R, T);
    part(L, H - B, W - L - R, B, x0 + L, fh - B, fw - L - R, B);
    part(0, T, L, H - T - B, x0, T, L, fh - T - B);
    part(W - R, T, R, H - T - B, x0 + fw - R, T, R, fh - T - B);
    return out;
}

void CWbButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // the frames were cut at the old size; cut them again so the skin fits
    if (m_loaded) {
        cutAll();
    }
}

void CWbButton::paintEvent(QPaintEvent *)
{
    QPainter target(this);
    COffscreenDC dc(&target, rect());
    QPainter &p = *dc.painter();
    QRect caption = rect();
    const bool disabled = !isEnabled();
    if (hasFocus()) {
        if (m_loaded) {
            p.drawImage(0, 0, m_states[FocusedFrame]);
        }
        if (isDown()) {
            if (m_loaded) {
                p.drawImage(0, 0, m_states[PressedFrame]);
            }
            caption.translate(5, 0);
        }
    } else if (disabled) {
        if (m_loaded) {
            p.drawImage(0, 0, m_states[DisabledFrame]);
        }
    } else if (m_loaded) {
        p.drawImage(0, 0, m_states[NormalFrame]);
    }
    p.setFont(m_captionFont.ToQFont());
    p.setPen(disabled ? CSysColors::instance().color(CSysColors::GrayText) : m_captionFont.Color());
    p.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}
