#pragma once

#include <QLabel>

// One pane of the main window's status bar: as wide as the longest text it shows. A shrinkable pane
// gives way first when the window leaves no room, its text cut with an ellipsis inside its own bounds;
// the others keep their whole text.
class CStatusPane : public QLabel
{
    Q_OBJECT
public:
    explicit CStatusPane(QWidget *parent = nullptr);

    // The width that the longest text given here needs in the pane's font.
    void setWidestText(const QString &text);
    int preferredWidth() const { return m_preferred; }
    void setShrinkable(bool shrinkable);
    QString shownText() const; // the text as drawn: whole, or cut with an ellipsis

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;

    int m_preferred = 0;
    bool m_shrinkable = false;
};
