#include "CMenuButton.h"

#include "CControlResources.h"
#include "CDrawTools.h"
#include "CMenuTemplate.h"
#include "CSysColors.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

CMenuButton::CMenuButton(QWidget *parent)
    : QPushButton(parent)
{
    m_back = CSysColors::instance().color(CSysColors::Face3D);
    setMouseTracking(true);
}

CMenuButton::~CMenuButton()
{
    closeMenu();
}

QRect CMenuButton::MainPart(const QRect &whole)
{
    return QRect(whole.left(), whole.top(), whole.width() - 21, whole.height());
}

QRect CMenuButton::ArrowPart(const QRect &whole)
{
    return QRect(whole.right() + 1 - 20, whole.top(), 20, whole.height());
}

void CMenuButton::SetText(const QString &text)
{
    m_caption = text;
    update();
}

void CMenuButton::SetTextColor(const QColor &color)
{
    m_captionColor = color;
    update();
}

void CMenuButton::SetBackColor(const QColor &color)
{
    m_back = color;
    update();
}

void CMenuButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const CSysColors &sc = CSysColors::instance();
    const QRect whole = rect(), main = MainPart(), arrow = ArrowPart();
    p.fillRect(whole, m_back);
    switch (m_state) {
    case Normal:
        CDrawTools::DrawEdge(p, main, CDrawTools::RaisedOuter, CDrawTools::AllSides, sc);
        CDrawTools::DrawEdge(p, arrow, CDrawTools::RaisedOuter, CDrawTools::AllSides, sc);
        break;
    case Hover:
        CDrawTools::DrawEdge(p, main, CDrawTools::RaisedInner, CDrawTools::AllSides, sc);
        CDrawTools::DrawEdge(p, arrow, CDrawTools::RaisedInner, CDrawTools::AllSides, sc);
        p.fillRect(QRect(whole.left(), whole.top(), whole.width(), 1), QColor(199, 199, 199));
        break;
    case MainPressed:
        CDrawTools::DrawEdge(p, arrow, CDrawTools::RaisedInner, CDrawTools::AllSides, sc);
        break;
    case ArrowPressed:
        CDrawTools::DrawEdge(p, main, CDrawTools::RaisedInner, CDrawTools::AllSides, sc);
        break;
    }
    const QPoint c = arrow.center();
    const QPoint tri[3] = {QPoint(c.x() - 3, c.y() - 2), QPoint(c.x() + 4, c.y() - 2), QPoint(c.x(), c.y() + 2)};
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(tri, 3);
    p.setPen(m_captionColor);
    const QString shown = fontMetrics().elidedText(m_caption, Qt::ElideRight, main.width());
    p.drawText(main, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

void CMenuButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && MainPart().contains(pos)) {
        m_state = MainPressed;
        m_pressed = true;
        update();
    } else if (event->button() == Qt::LeftButton && ArrowPart().contains(pos) && m_menuId != 0) {
        m_state = ArrowPressed;
        m_pressed = false;
        repaint();
        // every click on the arrow opens the menu; it opens once the press is delivered, as a
        // pop-up cannot take the mouse while the button still holds it
        QMetaObject::invokeMethod(this, &CMenuButton::dropMenu, Qt::QueuedConnection);
        return;
    }
    QPushButton::mousePressEvent(event);
}

void CMenuButton::dropMenu()
{
    closeMenu();
    auto *loaded = new QMenu(this);
    if (!CMenuTemplate::Fill(loaded, CControlResources::MenuTemplate(m_menuId)) || !loaded->actions().value(0) ||
        !loaded->actions().value(0)->menu()) {
        delete loaded;
        return;
    }
    m_loaded = loaded;
    // one pop-up window for the button's life: it shows the loaded menu's first sub-menu
    if (!m_menu) {
        m_menu = new QMenu(this);
        connect(m_menu, &QMenu::triggered, this, [this](QAction *picked) {
            if (!picked->menu() && !picked->isSeparator()) {
                const int id = picked->data().toInt();
                QMetaObject::invokeMethod(
                    this, [this, id] { emit menuCommand(id); }, Qt::QueuedConnection);
            }
        });
        connect(m_menu, &QMenu::aboutToHide, this, [this] {
            m_state = underMouse() ? Hover : Normal;
            update();
            QMetaObject::invokeMethod(this, &CMenuButton::closeMenu, Qt::QueuedConnection);
        });
    }
    m_menu->addActions(loaded->actions().value(0)->menu()->actions());
    m_menu->popup(mapToGlobal(ArrowPart().bottomLeft() + QPoint(0, 1)));
}

void CMenuButton::closeMenu()
{
    if (m_menu) {
        if (m_menu->isVisible()) {
            m_menu->hide();
        }
        const QList<QAction *> shown = m_menu->actions();
        for (QAction *a : shown) {
            m_menu->removeAction(a);
        }
    }
    delete m_loaded.data();
}

void CMenuButton::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    if (m_menu && m_menu->isVisible()) {
        return;
    }
    if (!rect().contains(event->position().toPoint())) {
        if (m_state != Normal) {
            m_state = Normal;
            m_pressed = false;
            closeMenu();
            update();
        }
    } else if (m_state == Normal) {
        m_state = Hover;
        update();
    }
}

void CMenuButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    if (m_state == Normal) {
        m_state = Hover;
        update();
    }
}

void CMenuButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    if (m_menu && m_menu->isVisible()) {
        return; // the open pop-up took the mouse
    }
    m_state = Normal;
    m_pressed = false;
    closeMenu();
    update();
}
