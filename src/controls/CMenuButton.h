#pragma once

#include <QPointer>
#include <QPushButton>

class QMenu;

// A push button split into a main part and a 20-pixel arrow part on the right; the arrow part
// drops down the first sub-menu of a menu template below itself.
class CMenuButton : public QPushButton
{
    Q_OBJECT
public:
    enum State {
        Normal = 0,
        Hover = 1,
        MainPressed = 2,
        ArrowPressed = 3
    };

    explicit CMenuButton(QWidget *parent = nullptr);
    ~CMenuButton() override;

    void SetMenuId(int menuId) { m_menuId = menuId; }
    void SetText(const QString &text);
    void SetTextColor(const QColor &color);
    void SetBackColor(const QColor &color);
    bool IsPressed() const { return m_pressed; }
    int CurrentState() const { return m_state; }
    // The loaded menu while it is shown.
    QMenu *ShownMenu() const { return m_loaded; }
    QMenu *Popup() const { return m_menu; }

    QRect MainPart() const { return MainPart(rect()); }
    QRect ArrowPart() const { return ArrowPart(rect()); }
    static QRect MainPart(const QRect &whole);
    static QRect ArrowPart(const QRect &whole);

signals:
    // The command picked from the drop-down menu, for the button's window.
    void menuCommand(int commandId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void dropMenu();
    void closeMenu();

    int m_state = Normal;
    bool m_pressed = false;
    QString m_caption;
    QColor m_captionColor = Qt::black;
    QColor m_back;
    int m_menuId = 0;
    QPointer<QMenu> m_menu;
    QPointer<QMenu> m_loaded;
};
