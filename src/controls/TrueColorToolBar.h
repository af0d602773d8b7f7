#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QToolBar>

class QMenu;

// A toolbar whose normal, hot and disabled button images come from full-colour strips, one
// image per button side by side; the background is keyed out by the colour of the strip's first
// stored pixel. Buttons are the toolbar's actions, each carrying its command id as data(); the
// images go to the buttons in order, separators taking none. A button may drop down a menu.
class TrueColorToolBar : public QToolBar
{
    Q_OBJECT
public:
    enum ImageList {
        NormalList = 0,
        HotList = 1,
        DisabledList = 2
    };

    explicit TrueColorToolBar(QWidget *parent = nullptr);
    ~TrueColorToolBar() override;

    // Sets the normal, then the hot, then the disabled list; an empty path (or null image) skips
    // that list. False at the first list that cannot be made, keeping the lists set before it.
    bool LoadTrueColorToolBar(int imageWidth, const QString &normal, const QString &hot = {},
                              const QString &disabled = {});
    bool LoadTrueColorToolBar(int imageWidth, const QImage &normal, const QImage &hot = {},
                              const QImage &disabled = {});
    // One list from an image file (BMP, PNG...) or an image; false when the file cannot be read or
    // holds no whole image. The list set before stays then.
    bool LoadImageList(ImageList list, const QString &path, int imageWidth);
    bool LoadImageList(ImageList list, const QImage &strip, int imageWidth);
    // The images of a list as set, empty when it is not set.
    QList<QPixmap> Images(ImageList list) const { return m_lists[list]; }

    // Gives the command's button a drop-down arrow opening the menu below it. The menu's entries
    // work for the owner: a menu without parent becomes the owner's, and each pick is signalled
    // as menuCommand. False when no button carries the command.
    bool AddMenuButton(QWidget *owner, int commandId, QMenu *menu);
    QMenu *DropDownMenu(int commandId) const; // null for a button without one
    QAction *CommandAction(int commandId) const;

    // The strip cut into images of the given width, whole images only; pixels of the key colour
    // become transparent (an invalid key keeps every pixel).
    static QList<QPixmap> CutImages(const QImage &strip, int imageWidth, const QColor &key);
    // The colour of the first pixel stored in the strip: bottom-left, as in a bottom-up bitmap.
    // Invalid for an image with an alpha channel, which needs no key.
    static QColor KeyColor(const QImage &strip);
    // The same for an image file, which may store its rows top-down (a BMP of negative height).
    static QColor KeyColor(const QString &path, const QImage &strip);

signals:
    void menuCommand(int commandId); // an entry of a drop-down menu picked, for its owner

protected:
    void actionEvent(QActionEvent *event) override;

private:
    struct DropDown
    {
        int commandId = 0;
        QPointer<QMenu> menu;
        QPointer<QWidget> owner;
    };

    bool setList(ImageList list, const QImage &strip, const QColor &key, int imageWidth);
    void applyImages();

    QList<DropDown> m_dropDowns;
    QList<QPixmap> m_lists[3];
};
