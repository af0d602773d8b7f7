#pragma once

#include <QAbstractItemView>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QCalendarWidget;

// The pop-up calendar of date fields and grid cells: opens on the field's date at a screen
// point, writes the picked day into its target and goes away; clicking elsewhere, Esc or closing
// it delivers nothing. It deletes itself when closed.
class CMonth : public QWidget
{
    Q_OBJECT
public:
    explicit CMonth(QWidget *parent = nullptr);

    void setDateText(const QString &text) { m_dateText = text; }
    const QString &dateText() const { return m_dateText; }
    void setPosition(const QPoint &screenPoint) { m_position = screenPoint; }
    void setMode(const QString &mode) { m_mode = mode; }
    void setTargetEdit(QLineEdit *edit) { m_targetEdit = edit; }
    void setTargetGrid(QAbstractItemView *grid) { m_targetGrid = grid; }
    QCalendarWidget *calendar() const { return m_calendar; }

    // Moves to the position, kept on the screen there, and shows the date of the text (today when it
    // holds none).
    void popup();
    // Where a pop-up of the size wanted at the point goes so that it lies within available (the
    // screen's free area): moved left and up as far as needed, never past its left or top edge.
    static QPoint placeOnScreen(const QPoint &wanted, const QSize &size, const QRect &available);
    // Makes, sets up and shows a calendar whose target is a QLineEdit (its text) or an item view
    // (its current cell); nullptr for any other target. It goes with the target's window.
    static CMonth *open(const QString &dateText, const QPoint &screenPos, const QString &mode, QObject *target);

    // "2012.3.5" or "2012-03-05" (at most 11 characters); an invalid QDate for anything else.
    static QDate parseDateText(const QString &text);
    // Mode "0": 2012.03.05, "1": 20120305, any other: 2012-03-05.
    static QString formatDate(const QDate &date, const QString &mode);

public slots:
    void deliver(); // writes the selected day into the target and closes

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QCalendarWidget *m_calendar = nullptr;
    QString m_dateText;
    QPoint m_position;
    QString m_mode = QStringLiteral("0");
    QPointer<QLineEdit> m_targetEdit;
    QPointer<QAbstractItemView> m_targetGrid;
    bool m_delivered = false;
};
