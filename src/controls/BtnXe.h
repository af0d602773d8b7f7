#pragma once

#include <QPixmap>
#include <QPointer>
#include <QPushButton>

class OdMenu;

// A push button drawn by itself: an icon or bitmap beside the caption, a hot look while the mouse
// is over it, check-box mode, a drop-down menu, a link to open, a tooltip and its own cursor.
class BtnXe : public QPushButton
{
    Q_OBJECT
public:
    // The button styles a dialog may give it; bit 2 (check boxes) turns check-box mode on.
    enum ButtonType {
        PushButton = 0,
        DefPushButton = 1,
        CheckBox = 2,
        AutoCheckBox = 3
    };
    enum ImagePlacement {
        ImageLeft = 0,
        ImageAbove = 1,
        ImageRight = 2
    };
    // State colours: face and caption when hot or pressed, normally, and when focused.
    enum ColorIndex {
        FaceIn = 0,
        TextIn = 1,
        FaceOut = 2,
        TextOut = 3,
        FaceFocus = 4,
        TextFocus = 5
    };
    enum : int {
        NoImage = 0,
        GreyCopy = -2
    };

    explicit BtnXe(QWidget *parent = nullptr, int buttonType = PushButton);
    explicit BtnXe(const QString &text, QWidget *parent = nullptr, int buttonType = PushButton);
    ~BtnXe() override;

    // In image: hot or pressed; out image: normal (0 none, GreyCopy a grey copy of the in icon).
    void SetIcon(int inId, int outId = NoImage);
    void SetIcon(const QPixmap &in, const QPixmap &out = QPixmap());
    void SetIcon(const QPixmap &in, int outId);
    void SetBitmapPair(int inId, const QColor &inTransparent, int outId = NoImage,
                       const QColor &outTransparent = QColor());
    void SetBitmapPair(const QPixmap &in, const QColor &inTransparent, const QPixmap &out = QPixmap(),
                       const QColor &outTransparent = QColor());
    bool HasImage() const { return !m_image[0].isNull(); }
    QSize ImageSize() const { return m_image[0].size(); }

    void SetColor(int index, const QColor &color, bool repaint = true);
    QColor GetStateColor(int index) const; // invalid for indices above 5
    void ResetColors(bool repaint = true);
    void ShadeColor(int index, int shade, bool repaint = true);

    void SetHoverStyle(bool on, bool repaint = true);
    bool HoverStyle() const { return m_hoverStyle; }
    void SetImagePlacement(int placement, bool repaint = true);
    int ImagePlacementValue() const { return m_placement; }
    void SetChecked(bool checked, bool repaint = true);
    bool IsChecked() const;
    bool IsCheckBoxMode() const { return m_checkBoxMode; }
    void SetDrawFlag(bool on, bool repaint = true);
    void SetHoverFocusRect(bool on, bool repaint = true);
    void SetTrackInactive(bool on);
    void SetHoverCursor(int cursorId, bool repaint = false);
    void SetHoverCursor(const QCursor &cursor);
    void SetTipText(const QString &text, bool activate = true);
    void SetTipText(int stringId, bool activate = true);
    void EnableTooltip(bool activate);
    QString TipText() const { return m_tipText; }
    bool IsTooltipActive() const { return m_tipActive; }
    bool IsDefault() const { return isDefault(); }
    void SetParentBackground(bool repaint = true);
    void SetLink(const QString &link = QString());
    QString Link() const { return m_link; }

    // Drops any earlier menu; with a menu id loads the menu (and the toolbar's images for it).
    void AttachMenu(int menuId, QObject *owner, int drawStyle = 0, int toolbarId = 0, int iconWidth = 16,
                    int iconHeight = 15, const QColor &maskColor = QColor(192, 192, 192), bool repaint = true);
    OdMenu *Menu() const { return m_menu; }
    bool IsMenuOpen() const { return m_menuOpen; }

    bool IsHot() const { return m_hot; }
    bool IsPressedLook() const;

    // Every non-black pixel becomes its grey value; black and the alpha stay.
    static QImage MakeGreyIcon(const QImage &icon);
    // The image with its transparent colour cut out.
    static QImage MakeMask(const QImage &image, const QColor &transparent);
    // A colour shifted by shade, the shade first cut so that no channel leaves 0..255.
    static QColor Shaded(const QColor &color, int shade);

    QSize sizeHint() const override;

signals:
    // The command picked from the drop-down menu, delivered after the menu has closed.
    void menuCommand(int commandId);

protected:
    // Paints the face and the hover border; a subclass may paint them differently.
    virtual void FillFace(QPainter &p, const QRect &r, const QColor &color);
    virtual void FrameFace(QPainter &p, const QRect &r, bool pressed);

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void init(int buttonType);
    void onClicked();
    void setHot(bool hot);
    void clearImages();
    void applyTip();
    void maybeRepaint(bool repaint);
    QPixmap parentBackground();
    void placeImage(const QSize &imageSize, QRect &caption, QPoint &at, bool hasCaption) const;

    bool m_hoverStyle = true;
    bool m_hot = false;
    bool m_parentBackground = false;
    bool m_checkBoxMode = false;
    int m_placement = ImageLeft;
    bool m_hoverBorder = true;
    bool m_hoverFocusRect = false;
    QColor m_colors[6];
    QPointer<QObject> m_menuOwner;
    bool m_menuOpen = false;
    OdMenu *m_menu = nullptr;
    bool m_tipCreated = false;
    bool m_tipActive = false;
    QString m_tipText;
    QPixmap m_parentCache;
    bool m_trackInactive = true;
    int m_buttonType = 31;
    QString m_link;
    bool m_hasCursor = false;
    QPixmap m_image[2]; // 0 in, 1 out
    bool m_isIcon = true;
};
