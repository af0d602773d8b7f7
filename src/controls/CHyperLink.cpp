#include "CHyperLink.h"

#include "CPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace {
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> s_opener;
    return s_opener;
}
} // namespace

CHyperLink::CHyperLink(QWidget *parent)
    : QLabel(parent)
{
    init();
}

CHyperLink::CHyperLink(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    init();
}

void CHyperLink::init()
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    m_hoverTimer.setInterval(100);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CHyperLink::onHoverTimer);
    if (m_link.isEmpty()) {
        m_link = text();
    }
    applyLook();
}

void CHyperLink::SetOpener(std::function<bool(const QUrl &)> f)
{
    opener() = std::move(f);
}

void CHyperLink::SetURL(const QString &link)
{
    m_link = link;
    if (text().isEmpty()) {
        setText(link);
    }
    setToolTip(m_link);
    applyLook();
}

void CHyperLink::SetColours(const QColor &link, const QColor &visited, const QColor &hover)
{
    if (link.isValid()) {
        m_linkColour = link;
    }
    if (visited.isValid()) {
        m_visitedColour = visited;
    }
    if (hover.isValid()) {
        m_hoverColour = hover;
    }
    applyLook();
}

void CHyperLink::SetVisited(bool visited)
{
    m_visited = visited;
    applyLook();
}

void CHyperLink::SetUnderline(int mode)
{
    m_underline = mode;
    applyLook();
}

void CHyperLink::SetAutoSize(bool on)
{
    m_adjustSize = on;
    applyLook();
}

QColor CHyperLink::CurrentColour() const
{
    return m_hovering ? m_hoverColour : m_visited ? m_visitedColour : m_linkColour;
}

void CHyperLink::applyLook()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, CurrentColour());
    setPalette(pal);
    QFont f = font();
    f.setUnderline(m_underline == UnderlineAlways || (m_underline == UnderlineHover && m_hovering));
    setFont(f);
    if (toolTip().isEmpty() && !m_link.isEmpty()) {
        setToolTip(m_link);
    }
    if (m_adjustSize) {
        fitToText();
    }
    update();
}

void CHyperLink::fitToText()
{
    const QSize fit = sizeHint();
    if (fit == size()) {
        return;
    }
    // shrink or grow round the text's place: centred text keeps its centre
    const QRect old = geometry();
    QRect r(old.topLeft(), fit);
    if (alignment() & Qt::AlignHCenter) {
        r.moveLeft(old.left() + (old.width() - fit.width()) / 2);
    } else if (alignment() & Qt::AlignRight) {
        r.moveRight(old.right());
    }
    if (alignment() & Qt::AlignVCenter) {
        r.moveTop(old.top() + (old.height() - fit.height()) / 2);
    } else if (alignment() & Qt::AlignBottom) {
        r.moveBottom(old.bottom());
    }
    setGeometry(r);
}

void CHyperLink::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (!m_hovering) {
        m_hovering = true;
        applyLook();
        m_hoverTimer.start();
    }
}

void CHyperLink::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    if (!m_hovering && rect().contains(event->position().toPoint())) {
        m_hovering = true;
        applyLook();
        m_hoverTimer.start();
    }
}

void CHyperLink::onHoverTimer()
{
    if (rect().contains(mapFromGlobal(QCursor::pos()))) {
        return;
    }
    m_hovering = false;
    m_hoverTimer.stop();
    applyLook();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        OpenLink();
    }
}

bool CHyperLink::OpenLink()
{
    const QUrl url = QUrl::fromUserInput(m_link);
    const bool ok = url.isValid() && (opener() ? opener()(url) : QDesktopServices::openUrl(url));
    if (ok) {
        SetVisited(true);
        return true;
    }
    QApplication::beep();
    // the shell's answer for a link no program takes
    CPrompts::instance().error(QStringLiteral("无法打开超链接:\n\n") + ErrorText(31));
    return false;
}

QString CHyperLink::ErrorText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("系统内存或资源不足。");
    case 2:
        return QStringLiteral("找不到指定的文件。");
    case 3:
        return QStringLiteral("找不到指定的路径。");
    case 5:
        return QStringLiteral("系统拒绝访问指定的文件。");
    case 8:
        return QStringLiteral("内存不足, 无法完成该操作。");
    case 11:
        return QStringLiteral("可执行文件无效。");
    case 26:
        return QStringLiteral("发生共享冲突。");
    case 27:
        return QStringLiteral("文件关联不完整或无效。");
    case 28:
        return QStringLiteral("DDE 事务超时, 未能完成。");
    case 29:
        return QStringLiteral("DDE 事务失败。");
    case 30:
        return QStringLiteral("其他 DDE 事务正在处理, 本次 DDE 事务未能完成。");
    case 31:
        return QStringLiteral("没有与该文件扩展名关联的应用程序。");
    case 32:
        return QStringLiteral("找不到指定的动态链接库。");
    default:
        return QStringLiteral("发生未知错误(%1)。").arg(code);
    }
}
