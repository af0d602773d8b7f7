#pragma once

#include <QColor>
#include <QList>
#include <QMenu>
#include <QSet>

#include <functional>

class OdMenuItem;
class QToolBar;

// A menu whose entries are drawn by the menu itself: an image or check cell on the left, the
// label and a right-aligned shortcut, in a classic or a flat style. Every entry has an item
// record; images of commands are kept once in a list shared by all menus.
class OdMenu : public QMenu
{
    Q_OBJECT
public:
    enum MenuFlags : uint {
        MF_STRING = 0x0,
        MF_GRAYED = 0x1,
        MF_DISABLED = 0x2,
        MF_CHECKED = 0x8,
        MF_POPUP = 0x10,
        MF_END = 0x80,
        MF_OWNERDRAW = 0x100,
        MF_BYPOSITION = 0x400,
        MF_SEPARATOR = 0x800
    };
    enum ItemState {
        Selected = 0x1,
        Grayed = 0x2,
        CheckedState = 0x4
    };
    enum {
        MNC_EXECUTE = 2
    };

    explicit OdMenu(QWidget *parent = nullptr);
    ~OdMenu() override;

    // ---- style selection (the family stands for the operating system the old code probed)
    static int OsFamily();
    static void SetOsFamily(int family);
    static int FamilyFromVersion(bool nt, int major, int minor, int lowByte);
    static bool HasNewShell();
    static bool IsXpThemed();
    static bool IsWinXPClassicTheme();
    static bool IsClassicThemeName(const QString &themeFile);
    static uint CurrentDrawStyle();
    static bool UsesFlatStyle();
    static bool DisabledSelectable();
    static void SetDrawStyle(uint style);
    static bool RaisedIcons() { return s_raisedIcons; }

    static QColor BlendToWhite(const QColor &c, double factor);
    static QColor BlendToBlack(const QColor &c, double factor);

    // ---- measuring and drawing
    // The size of an entry from its measured text width and the metrics.
    static QSize MeasureEntry(bool separator, int textWidth, int iconWidth, int iconHeight, int menuHeight, bool flat,
                              bool raised, bool newShell);
    QSize MeasureItem(const OdMenuItem *item) const;
    void DrawItem(QPainter &p, OdMenuItem *item, const QRect &rect, int state, bool radio = false);
    void ClassicDraw(QPainter &p, OdMenuItem *item, const QRect &rect, int state, bool radio);
    void FlatDraw(QPainter &p, OdMenuItem *item, const QRect &rect, int state, bool radio);
    OdMenuItem *ItemForAction(const QAction *action) const;

    // The image on the 3-D face colour, icon size.
    static QImage ImageToBitmap(const QList<QPixmap> &list, int index, const QSize &iconSize);
    static void DrawDisabledImage(QPainter &p, int x, int y, int w, int h, const QImage &image, int srcX, int srcY,
                                  const QColor &background);
    static void DrawEmbossedDisabled(QPainter &p, int x, int y, int w, int h, const QImage &image, int srcX, int srcY,
                                     const QColor &background);
    static void DrawClassicCheck(QPainter &p, const QRect &r, bool selected, bool radio);
    static void DrawFlatCheck(QPainter &p, const QRect &r, bool radio, const QColor &frame);
    static void DrawTickGlyph(QPainter &p, int x, int y, const QColor &color);
    static void DrawRadioGlyph(QPainter &p, int x, int y, const QColor &color);
    void SetEmbossedDisabled() { m_embossedDisabled = true; }
    void ClearEmbossedDisabled() { m_embossedDisabled = false; }
    bool EmbossedDisabled() const { return m_embossedDisabled; }

    // ---- building
    virtual bool LoadMenu(int resourceId);
    virtual bool LoadMenu(const QByteArray &layout);
    virtual bool DestroyMenu();
    bool IsLoadedFromTemplate() const { return m_loadedFromTemplate; }

    bool AppendOwnerDrawItem(const QString &text, uint flags, int commandId, int iconId = -1);
    bool AppendOwnerDrawItem(const QString &text, uint flags, int commandId, const QList<QPixmap> *list, int index);
    bool AppendOwnerDrawItem(const QString &text, uint flags, int commandId, const QPixmap &bitmap);
    bool AppendOwnerDrawItem(const QString &text, uint flags, QMenu *popup, int iconId = -1);
    // The same with the arguments in the order of a plain menu's append: flags, command, text.
    bool AppendOwnerDrawItem(uint flags, int commandId, const QString &text, int iconId = -1);
    bool AppendOwnerDrawItem(uint flags, int commandId, const QString &text, const QList<QPixmap> *list, int index);
    bool AppendOwnerDrawItem(uint flags, int commandId, const QString &text, const QPixmap &bitmap);
    bool InsertOwnerDrawItem(int positionOrCommand, const QString &text, uint flags, int commandId, int iconId = -1);
    bool InsertOwnerDrawItem(int positionOrCommand, const QString &text, uint flags, int commandId,
                             const QList<QPixmap> *list, int index);
    bool InsertOwnerDrawItem(int positionOrCommand, const QString &text, uint flags, int commandId,
                             const QPixmap &bitmap);
    bool InsertOwnerDrawItem(int position, const QString &text, uint flags, QMenu *popup, int iconId = -1);
    bool InsertOwnerDrawItem(int positionOrCommand, uint flags, int commandId, const QString &text, int iconId = -1);
    bool InsertOwnerDrawItem(int positionOrCommand, uint flags, int commandId, const QString &text,
                             const QList<QPixmap> *list, int index);
    bool InsertOwnerDrawItem(int positionOrCommand, uint flags, int commandId, const QString &text,
                             const QPixmap &bitmap);
    OdMenu *AppendSubMenu(const QString &text);
    bool ModifyOwnerDrawItem(const QString *text, int commandId, int iconId);
    bool ModifyOwnerDrawItem(const QString *text, int commandId, const QList<QPixmap> *list, int index);
    bool ModifyOwnerDrawItem(const QString *text, int commandId, const QPixmap *bitmap);
    bool ModifyOwnerDrawItem(const QString *text, int commandId, const QColor &fill, const QColor &border,
                             int hatchStyle = -1, const QSize &swatch = QSize());
    bool ModifyOwnerDrawItem(const QString *newText, const QString &currentText, int iconId);
    OdMenuItem *NewItemAt(int position, uint flags, int commandId, const QString &text);
    void ResyncItems();
    static void ResyncMenu(QMenu *menu);
    // Pads the labels of entries with a shortcut so the shortcuts start in one column.
    void AlignShortcutColumn(const std::function<int(const QString &)> &width = {});
    static QStringList AlignShortcuts(const QStringList &texts, const std::function<int(const QString &)> &width);
    void RestoreTopLevelText();
    int ItemListOffset() const;
    bool RemoveItem(int positionOrCommand, uint flags);
    bool DeleteItem(int positionOrCommand, uint flags);
    bool RemoveItem(const QString &text, int separatorMode);
    bool DeleteItem(const QString &text, int separatorMode);

    // ---- finding
    OdMenu *FindOwnerOfCommand(int commandId, int *position);
    OdMenu *FindNextOwnerOfCommand(int commandId, int *position, QList<OdMenu *> &menus, QList<int> &positions);
    OdMenuItem *FindItemByText(const QString &text);
    OdMenuItem *FindItemByCommand(int commandId);
    QMenu *SubMenuAt(int position) const;
    QMenu *SubMenuByCaption(const QString &text) const;
    OdMenu *SubMenuByText(const QString &text);
    int ItemIndexOfText(const QString &text) const;
    bool GetItemText(int positionOrCommand, QString &text, uint flags);
    bool SetItemText(int positionOrCommand, const QString &text, uint flags);
    int ItemCount() const { return int(m_items.size()); }
    OdMenuItem *Item(int index) const { return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr; }

    // ---- keyboard
    static bool IsOdMenuHandle(const QMenu *menu);
    // position | 0x20000 of the first entry whose text holds '&' and the key, 0 when none.
    static int FindMnemonicItem(QChar key, uint menuFlags, OdMenu *menu);

    // ---- images
    bool LoadIconsFromToolbar(int toolbarId);
    bool LoadIconsFromToolbars(const QList<int> &toolbarIds);
    void TakeIconsFromToolBar(const QToolBar *toolbar, int bitmapId);
    bool ButtonImageIndex(int commandId, int toolbarId, int *imageIndex) const;
    void SetCheckBitmaps(int plainId, int highlightedId);
    int CheckImageCount() const { return hasCheckImages() ? int(checkImages().size()) : 0; }
    void SetItemIconSize(int width, int height);
    QSize IconSize() const { return QSize(m_iconWidth, m_iconHeight); }
    void SetIconMaskColor(const QColor &color);
    void ClearIconMaskColor() { m_maskColorOn = false; }
    QColor MaskColor() const;
    bool AddResourceImage(QList<QPixmap> &list, int resourceId) const;
    bool AddBitmapToList(QList<QPixmap> &list, const QImage &bitmap, const QColor &mask) const;
    static QImage LoadMappedBitmap(int resourceId);
    static int BitmapColorCount(const QImage &bitmap);
    static QImage MapSysColors(const QImage &bitmap);
    static void FadeBitmap(QImage &bitmap, const QColor &background);
    static void ShadowBitmap(QImage &bitmap, const QColor &background, const QColor &shadow);
    bool CopyImageToList(const QList<QPixmap> *source, int index, QList<QPixmap> &target) const;
    static int SharedImageIndex(int commandId);
    static bool HasFadeAndShadow(int sharedIndex);
    int AddToSharedImages(const QList<QPixmap> &list, int index, int commandId);
    static QImage MakeColorSwatch(const QSize &swatch, const QSize &icon, const QColor &fill, const QColor &border,
                                  int hatchStyle);
    static const QList<QPixmap> &SharedImages();
    static const QList<int> &SharedImageIds();
    static void ResetSharedImages();

private:
    const QList<QPixmap> &checkImages() const;
    bool hasCheckImages() const;
    QAction *makeAction(OdMenuItem *item, uint flags);
    void applyFlags(QAction *a, uint flags);
    void registerSubMenu(QMenu *menu);
    bool removeOrDelete(int positionOrCommand, uint flags, bool isDelete);
    bool removeByText(const QString &text, int mode, bool isDelete);
    void registerImage(OdMenuItem *item, int commandId, int iconId);
    // Changes every entry of the command (or keeps a record when none exists); setImage gives the image.
    bool modifyEntries(const QString *text, int commandId, const std::function<void(OdMenuItem *)> &setImage);
    // Inserts an entry at a position, or before a command found in this menu or its pop-ups.
    bool insertEntry(int positionOrCommand, const QString &text, uint flags, int commandId,
                     const std::function<void(OdMenuItem *)> &setImage, bool restoreTopLevel);
    bool appendEntry(const QString &text, uint flags, int commandId, const std::function<void(OdMenuItem *)> &setImage,
                     bool restoreTopLevel);
    void drawEntryImage(QPainter &p, const QList<QPixmap> &list, int index, const QPoint &at) const;
    void shadowShape(QPainter &p, const QList<QPixmap> &list, int index, const QPoint &at, const QColor &c) const;
    static QList<QPixmap> fadeAndShadow(const QPixmap &image, const QSize &iconSize);

    QList<OdMenuItem *> m_items;
    QList<QMenu *> m_subMenus;
    int m_iconWidth = 16;
    int m_iconHeight = 15;
    QColor m_maskColor = QColor(192, 192, 192);
    bool m_maskColorOn = false;
    bool m_embossedDisabled = false;
    QList<QPixmap> m_checkImages;
    bool m_hasCheckImages = false;
    OdMenu *m_checkOwner = nullptr; // a sub-menu borrows its parent's check images
    int m_highlightedCheckId = -1;
    int m_plainCheckId = -1;
    bool m_iconsAreHandles = false;
    bool m_loadedFromTemplate = false;

    static int s_osFamily;
    static uint s_classicDrawStyle;
    static uint s_themedDrawStyle;
    static bool s_classicSelectDisabled;
    static bool s_themedSelectDisabled;
    static bool s_raisedIcons;
    static QSet<const QMenu *> s_allSubMenus;
};
