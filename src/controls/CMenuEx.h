#pragma once

#include <QColor>
#include <QList>
#include <QMenu>
#include <QPixmap>

class MenuExItem;
class QToolBar;

// A menu copied from an ordinary menu whose pop-up entries are drawn with a light image bar, an
// optional image per command, a check box and a blue selection box, in colours the owner can set.
class CMenuEx : public QMenu
{
    Q_OBJECT
public:
    enum Flags : uint {
        MF_GRAYED = 0x1,
        MF_DISABLED = 0x2,
        MF_CHECKED = 0x8,
        MF_POPUP = 0x10,
        MF_OWNERDRAW = 0x100,
        MF_BYPOSITION = 0x400,
        MF_SEPARATOR = 0x800
    };
    enum ItemState {
        Selected = 0x1,
        Grayed = 0x2,
        CheckedState = 0x4
    };

    explicit CMenuEx(QWidget *parent = nullptr);
    ~CMenuEx() override;

    bool LoadMenu(int resourceId);
    bool LoadMenu(const QByteArray &layout);
    // Copies the entries of another menu; its pop-ups are taken over.
    bool LoadFromHandle(QMenu *menu);
    bool AppendItem(uint flags, int commandId, const QString &text, QMenu *popup = nullptr);
    bool InsertItem(int position, uint flags, int commandId, const QString &text, QMenu *popup = nullptr);
    bool ModifyItem(int position, uint flags, int commandId, const QString &text, QMenu *popup = nullptr);
    bool RemoveItem(int position, uint flags);
    virtual void DestroyMenu();

    int GetItemCount() const { return int(m_items.size()); }
    MenuExItem *GetItem(int position) const;
    CMenuEx *SubMenuAt(int position) const;
    CMenuEx *FindCommandOwner(int commandId);

    void SetImageList(const QList<QPixmap> &images);
    void SetDisabledImageList(const QList<QPixmap> &images);
    void SetHotImageList(const QList<QPixmap> &images);
    void SetImageIndexes(const QList<int> &commandIds);
    // The toolbar's button images, shared with the toolbar; index = the command's button.
    void SetToolBar(const QToolBar *toolbar);
    QSize ImageSize() const { return m_imageSize; }

    void SetTextColor(const QColor &c);
    void SetBackColor(const QColor &c);
    void SetHighlightTextColor(const QColor &c);
    void SetImageBarColor(const QColor &c);
    void SetSelectionFrameColor(const QColor &c);
    void SetSelectionFillColor(const QColor &c);
    QColor BackColor() const { return m_back; }
    QColor ImageBarColor() const { return m_bar; }
    QColor SelectionFrameColor() const { return m_frame; }
    QColor SelectionFillColor() const { return m_fill; }

    void SetPopup(bool popup);
    bool IsPopup() const { return m_popup; }
    void UpdatePopup();
    static void OnInitPopup(CMenuEx *menu, int index, bool systemMenu);

    // Base size plus the size of image 0 of the first list present, else 20 by 20.
    static QSize MeasureItem(const MenuExItem *item);
    static QSize BaseSize(const QString &text, bool separator, bool popup, int separatorHeight, int textWidth);
    void DrawItem(QPainter &p, MenuExItem *item, const QRect &rect, int state);
    MenuExItem *ItemForAction(const QAction *action) const;

private:
    CMenuEx *makeSubMenu(QMenu *source);
    MenuExItem *makeItem(uint flags, int commandId, const QString &text, QMenu *popup);
    void setLists(MenuExItem *item) const;
    bool copyItems(QMenu *source);
    static int textWidth(const QString &text);
    template <typename F>
    void forAll(F f);

    bool m_popup = false;
    int m_separatorHeight = 10;
    QColor m_back;
    QColor m_selText;
    QColor m_text;
    QColor m_bar = QColor(236, 233, 216);
    QColor m_frame = QColor(49, 106, 197);
    QColor m_fill = QColor(200, 220, 253);
    QSize m_imageSize = QSize(20, 20);
    QList<QPixmap> m_normal, m_disabled, m_hot;
    QList<MenuExItem *> m_items;
};
