#include "CMenuEx.h"

#include "CControlResources.h"
#include "CDrawTools.h"
#include "CMenuExStyle.h"
#include "CMenuTemplate.h"
#include "CSysColors.h"
#include "MenuExItem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QToolBar>

CMenuEx::CMenuEx(QWidget *parent)
    : QMenu(parent)
{
    const CSysColors &sc = CSysColors::instance();
    m_back = sc.color(CSysColors::Menu);
    m_selText = sc.color(CSysColors::MenuText);
    m_text = sc.color(CSysColors::MenuText);
    connect(this, &QMenu::aboutToShow, this, [this] { OnInitPopup(this, 0, false); });
}

CMenuEx::~CMenuEx()
{
    DestroyMenu();
}

template <typename F>
void CMenuEx::forAll(F f)
{
    f(this);
    for (MenuExItem *item : std::as_const(m_items)) {
        if (item->subMenu) {
            item->subMenu->forAll(f);
        }
    }
}

int CMenuEx::textWidth(const QString &text)
{
    return QFontMetrics(QApplication::font()).horizontalAdvance(text);
}

QSize CMenuEx::BaseSize(const QString &, bool separator, bool popup, int separatorHeight, int width)
{
    if (separator) {
        return QSize(0, separatorHeight);
    }
    return QSize(width + (popup ? 25 : 10), 2);
}

QSize CMenuEx::MeasureItem(const MenuExItem *item)
{
    QSize s = item->baseSize;
    if (item->isSeparator()) {
        return s;
    }
    const QList<QPixmap> &list = !item->normalImages.isEmpty() ? item->normalImages
        : !item->disabledImages.isEmpty()                      ? item->disabledImages
                                                               : item->hotImages;
    return s + (list.isEmpty() ? QSize(20, 20) : list.first().size());
}

void CMenuEx::setLists(MenuExItem *item) const
{
    item->normalImages = m_normal;
    item->disabledImages = m_disabled;
    item->hotImages = m_hot;
}

MenuExItem *CMenuEx::makeItem(uint flags, int commandId, const QString &text, QMenu *popup)
{
    auto *item = new MenuExItem;
    if (flags & MF_SEPARATOR || (commandId == 0 && !(flags & MF_POPUP))) {
        item->baseSize = BaseSize(QString(), true, false, m_separatorHeight, 0);
        auto *a = new QAction(this);
        a->setSeparator(true);
        item->action = a;
        return item;
    }
    setLists(item);
    item->text = text;
    if (flags & MF_POPUP) {
        item->commandId = MenuExItem::PopupId;
        item->popup = true;
        item->baseSize = BaseSize(text, false, true, m_separatorHeight, textWidth(text));
        item->subMenu = makeSubMenu(popup);
        item->action = item->subMenu->menuAction();
        item->action->setText(text);
    } else {
        item->commandId = commandId;
        item->baseSize = BaseSize(text, false, false, m_separatorHeight, textWidth(text));
        item->action = new QAction(text, this);
        item->action->setData(commandId);
        if (flags & MF_CHECKED) {
            item->action->setCheckable(true);
            item->action->setChecked(true);
        }
    }
    item->action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return item;
}

CMenuEx *CMenuEx::makeSubMenu(QMenu *source)
{
    auto *sub = new CMenuEx(this);
    sub->SetPopup(true);
    sub->m_back = m_back;
    sub->m_text = m_text;
    sub->m_selText = m_selText;
    sub->m_bar = m_bar;
    sub->m_frame = m_frame;
    sub->m_fill = m_fill;
    if (source) {
        sub->LoadFromHandle(source);
    }
    return sub;
}

bool CMenuEx::InsertItem(int position, uint flags, int commandId, const QString &text, QMenu *popup)
{
    if (!(flags & MF_BYPOSITION)) {
        return false;
    }
    const int count = int(actions().size());
    if (position < 0 || position > count) {
        position = count;
    }
    MenuExItem *item = makeItem(flags, commandId, text, popup);
    insertAction(actions().value(position), item->action);
    m_items.insert(qMin(position, int(m_items.size())), item);
    return true;
}

bool CMenuEx::AppendItem(uint flags, int commandId, const QString &text, QMenu *popup)
{
    return InsertItem(int(m_items.size()), flags | MF_BYPOSITION, commandId, text, popup);
}

bool CMenuEx::ModifyItem(int position, uint flags, int commandId, const QString &text, QMenu *popup)
{
    if (position < 0 || position >= m_items.size()) {
        return false;
    }
    RemoveItem(position, MF_BYPOSITION);
    return InsertItem(position, flags | MF_BYPOSITION, commandId, text, popup);
}

bool CMenuEx::RemoveItem(int position, uint flags)
{
    if (!(flags & MF_BYPOSITION) || position < 0 || position >= m_items.size()) {
        return false;
    }
    MenuExItem *item = m_items.takeAt(position);
    if (item->action) {
        removeAction(item->action);
        if (item->action->parent() == this) {
            delete item->action;
        }
    }
    delete item->subMenu;
    delete item;
    return true;
}

void CMenuEx::DestroyMenu()
{
    // the image lists are shared pixmaps: dropping them never frees what a toolbar still paints
    m_normal.clear();
    m_disabled.clear();
    m_hot.clear();
    while (!m_items.isEmpty()) {
        RemoveItem(int(m_items.size()) - 1, MF_BYPOSITION);
    }
    const QList<QAction *> rest = actions();
    for (QAction *a : rest) {
        removeAction(a);
        if (a->parent() == this) {
            delete a;
        }
    }
}

bool CMenuEx::copyItems(QMenu *source)
{
    const QList<QAction *> entries = source->actions();
    for (QAction *a : entries) {
        uint flags = (a->isEnabled() ? 0u : uint(MF_GRAYED)) | (a->isChecked() ? uint(MF_CHECKED) : 0u);
        bool ok = false;
        if (a->isSeparator()) {
            ok = AppendItem(MF_SEPARATOR, 0, QString());
        } else if (a->menu()) {
            ok = AppendItem(flags | MF_POPUP, MenuExItem::PopupId, a->text(), a->menu());
        } else {
            ok = AppendItem(flags, a->data().toInt(), a->text());
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool CMenuEx::LoadFromHandle(QMenu *menu)
{
    if (!menu) {
        return false;
    }
    if (!m_items.isEmpty()) {
        DestroyMenu();
    }
    return copyItems(menu);
}

bool CMenuEx::LoadMenu(const QByteArray &layout)
{
    QMenu temp;
    if (!CMenuTemplate::Fill(&temp, layout)) {
        DestroyMenu();
        return false;
    }
    return LoadFromHandle(&temp);
}

bool CMenuEx::LoadMenu(int resourceId)
{
    return LoadMenu(CControlResources::MenuTemplate(resourceId));
}

MenuExItem *CMenuEx::GetItem(int position) const
{
    return position >= 0 && position < m_items.size() ? m_items.at(position) : nullptr;
}

CMenuEx *CMenuEx::SubMenuAt(int position) const
{
    MenuExItem *item = GetItem(position);
    return item ? item->subMenu : nullptr;
}

CMenuEx *CMenuEx::FindCommandOwner(int commandId)
{
    for (MenuExItem *item : std::as_const(m_items)) {
        if (item->subMenu) {
            if (CMenuEx *hit = item->subMenu->FindCommandOwner(commandId)) {
                return hit;
            }
        } else if (!item->isSeparator() && item->commandId == commandId) {
            return this;
        }
    }
    return nullptr;
}

MenuExItem *CMenuEx::ItemForAction(const QAction *action) const
{
    for (MenuExItem *item : m_items) {
        if (item->action == action) {
            return item;
        }
    }
    return nullptr;
}

void CMenuEx::SetImageList(const QList<QPixmap> &images)
{
    if (images.isEmpty()) {
        return;
    }
    forAll([&images](CMenuEx *m) {
        m->m_normal = images;
        m->m_imageSize = images.first().size();
        for (MenuExItem *item : std::as_const(m->m_items)) {
            item->normalImages = images;
        }
    });
}

void CMenuEx::SetDisabledImageList(const QList<QPixmap> &images)
{
    if (images.isEmpty()) {
        return;
    }
    forAll([&images](CMenuEx *m) {
        m->m_disabled = images;
        if (m->m_normal.isEmpty() && m->m_hot.isEmpty()) {
            m->m_imageSize = images.first().size();
        }
        for (MenuExItem *item : std::as_const(m->m_items)) {
            item->disabledImages = images;
        }
    });
}

void CMenuEx::SetHotImageList(const QList<QPixmap> &images)
{
    if (images.isEmpty()) {
        return;
    }
    forAll([&images](CMenuEx *m) {
        m->m_hot = images;
        if (m->m_normal.isEmpty() && m->m_disabled.isEmpty()) {
            m->m_imageSize = images.first().size();
        }
        for (MenuExItem *item : std::as_const(m->m_items)) {
            item->hotImages = images;
        }
    });
}

void CMenuEx::SetImageIndexes(const QList<int> &commandIds)
{
    if (m_normal.isEmpty() && m_disabled.isEmpty() && m_hot.isEmpty()) {
        return;
    }
    forAll([&commandIds](CMenuEx *m) {
        for (MenuExItem *item : std::as_const(m->m_items)) {
            if (item->popup || item->isSeparator()) {
                continue;
            }
            const int at = int(commandIds.lastIndexOf(item->commandId));
            if (at >= 0) {
                item->imageIndex = at;
            }
        }
    });
}

void CMenuEx::SetToolBar(const QToolBar *toolbar)
{
    if (!toolbar) {
        return;
    }
    const QList<QAction *> buttons = toolbar->actions();
    const QSize size = toolbar->iconSize();
    QList<QPixmap> normal, disabled, hot;
    QList<int> ids;
    for (QAction *b : buttons) {
        const QIcon icon = b->icon();
        normal << (icon.isNull() ? QPixmap() : icon.pixmap(size, QIcon::Normal));
        disabled << (icon.isNull() ? QPixmap() : icon.pixmap(size, QIcon::Disabled));
        hot << (icon.isNull() ? QPixmap() : icon.pixmap(size, QIcon::Active));
        ids << (b->isSeparator() ? 0 : b->data().toInt());
    }
    if (normal.isEmpty()) {
        return;
    }
    SetImageList(normal);
    SetDisabledImageList(disabled);
    SetHotImageList(hot);
    forAll([&ids](CMenuEx *m) {
        for (MenuExItem *item : std::as_const(m->m_items)) {
            if (item->popup || item->isSeparator()) {
                continue;
            }
            item->imageIndex = int(ids.indexOf(item->commandId));
            m->setLists(item);
        }
    });
}

void CMenuEx::SetTextColor(const QColor &c)
{
    forAll([&c](CMenuEx *m) { m->m_text = c; });
}

void CMenuEx::SetBackColor(const QColor &c)
{
    forAll([&c](CMenuEx *m) { m->m_back = c; });
}

void CMenuEx::SetHighlightTextColor(const QColor &c)
{
    forAll([&c](CMenuEx *m) { m->m_selText = c; });
}

void CMenuEx::SetImageBarColor(const QColor &c)
{
    forAll([&c](CMenuEx *m) { m->m_bar = c; });
}

void CMenuEx::SetSelectionFrameColor(const QColor &c)
{
    forAll([&c](CMenuEx *m) { m->m_frame = c; });
}

void CMenuEx::SetSelectionFillColor(const QColor &c)
{
    forAll([&c](CMenuEx *m) { m->m_fill = c; });
}

void CMenuEx::SetPopup(bool popup)
{
    m_popup = popup;
    // only pop-ups draw their entries themselves; a menu bar keeps the plain look
    setStyle(popup ? CMenuExStyle::instance() : nullptr);
}

void CMenuEx::UpdatePopup()
{
    if (!m_popup) {
        return;
    }
    const QList<QAction *> entries = actions();
    for (int pos = 0; pos < entries.size(); ++pos) {
        QAction *a = entries.at(pos);
        MenuExItem *item = GetItem(pos);
        const int id = a->isSeparator() ? 0 : a->menu() ? MenuExItem::PopupId : a->data().toInt();
        if (!item || item->action != a || item->commandId != id) {
            auto *fresh = new MenuExItem;
            fresh->commandId = id;
            fresh->text = a->text();
            fresh->popup = a->menu() != nullptr;
            if (fresh->popup) {
                // a pop-up added behind the menu's back becomes one of its own, copied from it
                fresh->subMenu = makeSubMenu(a->menu());
                QAction *own = fresh->subMenu->menuAction();
                own->setText(a->text());
                own->setEnabled(a->isEnabled());
                insertAction(a, own);
                removeAction(a);
                a = own;
            }
            fresh->action = a;
            fresh->baseSize =
                BaseSize(fresh->text, a->isSeparator(), fresh->popup, m_separatorHeight, textWidth(fresh->text));
            if (!a->isSeparator()) {
                setLists(fresh);
            }
            m_items.insert(pos, fresh);
        } else if (!item->popup && !a->isSeparator() && item->text != a->text()) {
            item->text = a->text();
            item->baseSize = BaseSize(item->text, false, false, m_separatorHeight, textWidth(item->text));
        }
    }
    while (m_items.size() > entries.size()) {
        delete m_items.takeLast();
    }
}

void CMenuEx::OnInitPopup(CMenuEx *menu, int, bool systemMenu)
{
    if (menu && !systemMenu) {
        menu->UpdatePopup();
    }
}

void CMenuEx::DrawItem(QPainter &p, MenuExItem *item, const QRect &r, int state)
{
    const CSysColors &sc = CSysColors::instance();
    const bool selected = state & Selected, grayed = state & Grayed, checked = state & CheckedState;
    const int W = m_imageSize.width(), H = m_imageSize.height();

    p.fillRect(r, m_back);
    p.fillRect(QRect(r.left(), r.top(), W + 2, r.height()), m_bar);

    if (!item->isSeparator() && selected && !grayed) {
        p.setPen(m_frame);
        p.setBrush(m_fill);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }

    const int left = r.left() + W + 10;
    const QRect textRect(left, r.top(), r.right() + 1 - left, r.height());
    if (item->isSeparator()) {
        const int mid = r.top() + r.height() / 2;
        p.fillRect(QRect(left, mid - 1, textRect.width(), 1), QColor(197, 194, 184));
    } else {
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextShowMnemonic;
        if (grayed) {
            CDrawTools::DrawDisabledText(p, textRect, flags, item->text, sc.color(CSysColors::Hilight3D),
                                         sc.color(CSysColors::BtnShadow));
        } else {
            p.setPen(selected ? m_selText : m_text);
            p.drawText(textRect, flags, item->text);
        }
    }

    const QRect cell(r.left() + 1, r.top() + 1, W, H);
    if (checked) {
        p.setPen(m_frame);
        p.setBrush(m_fill);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        const QString tick = QStringLiteral("√");
        const int flags = Qt::AlignCenter | Qt::TextSingleLine;
        const QRect tickRect = cell.translated(0, -4);
        if (grayed) {
            CDrawTools::DrawDisabledText(p, tickRect, flags, tick, sc.color(CSysColors::Hilight3D),
                                         sc.color(CSysColors::BtnShadow));
        } else {
            p.setPen(selected ? m_selText : m_text);
            p.drawText(tickRect, flags, tick);
        }
    } else if (item->imageIndex >= 0) {
        const QList<QPixmap> &list = grayed && !item->disabledImages.isEmpty() ? item->disabledImages
            : selected && !item->hotImages.isEmpty()                           ? item->hotImages
                                                                               : item->normalImages;
        if (item->imageIndex < list.size()) {
            p.drawPixmap(cell.topLeft(), list.at(item->imageIndex));
        }
    }
}
