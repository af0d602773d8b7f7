#pragma once

#include <QColor>
#include <QLabel>
#include <QTimer>

#include <functional>

class QUrl;

// A label that opens its link when clicked: link, visited and hover colours, underlined while
// the mouse is over it (or always, or never), the pointing-hand cursor and the link as tooltip.
class CHyperLink : public QLabel
{
    Q_OBJECT
public:
    enum Underline {
        UnderlineHover = -1,
        UnderlineNever = 0,
        UnderlineAlways = 1
    };

    explicit CHyperLink(QWidget *parent = nullptr);
    explicit CHyperLink(const QString &text, QWidget *parent = nullptr);

    void SetURL(const QString &link);
    QString GetURL() const { return m_link; }
    // An invalid colour keeps the default.
    void SetColours(const QColor &link, const QColor &visited, const QColor &hover = QColor());
    QColor GetLinkColour() const { return m_linkColour; }
    QColor GetVisitedColour() const { return m_visitedColour; }
    QColor GetHoverColour() const { return m_hoverColour; }
    void SetVisited(bool visited = true);
    bool GetVisited() const { return m_visited; }
    void SetLinkCursor(const QCursor &cursor) { setCursor(cursor); }
    QCursor GetLinkCursor() const { return cursor(); }
    void SetUnderline(int mode);
    int GetUnderline() const { return m_underline; }
    void SetAutoSize(bool on = true);
    bool GetAutoSize() const { return m_adjustSize; }
    bool IsHovering() const { return m_hovering; }
    QColor CurrentColour() const;

    // Opens the link; on failure beeps and shows the reason. Returns whether it opened.
    bool OpenLink();
    static QString ErrorText(int code);
    // Tests replace the system's opener.
    static void SetOpener(std::function<bool(const QUrl &)> opener);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    void init();
    void applyLook();
    void fitToText();
    void onHoverTimer();

    QColor m_linkColour = QColor(0, 0, 238);
    QColor m_visitedColour = QColor(85, 26, 139);
    QColor m_hoverColour = QColor(255, 0, 0);
    bool m_hovering = false;
    bool m_visited = false;
    int m_underline = UnderlineHover;
    bool m_adjustSize = true;
    QString m_link;
    QTimer m_hoverTimer;
};
