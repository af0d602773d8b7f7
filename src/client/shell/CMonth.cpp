#include "CMonth.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

CMonth::CMonth(QWidget *parent)
    : QWidget(parent, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("日历"));
    m_calendar = new QCalendarWidget(this);
    m_calendar->setGridVisible(false);
    m_calendar->setSelectedDate(QDate::currentDate());
    connect(m_calendar, &QCalendarWidget::clicked, this, &CMonth::deliver);
    connect(m_calendar, &QCalendarWidget::activated, this, &CMonth::deliver);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_calendar);
}

QDate CMonth::parseDateText(const QString &text)
{
    // the field's text, not a free text: a full date with separators takes 10 characters
    if (text.size() > 11) {
        return QDate();
    }
    QString t = text.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char('-'));
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() != 3) {
        return QDate();
    }
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok) {
            return QDate();
        }
    }
    return QDate(numbers[0], numbers[1], numbers[2]); // invalid for 2012.2.30
}

QString CMonth::formatDate(const QDate &date, const QString &mode)
{
    if (mode == QLatin1String("1")) {
        return QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day());
    }
    const char sep = mode == QLatin1String("0") ? '.' : '-';
    return QString::asprintf("%04d%c%02d%c%02d", date.year(), sep, date.month(), sep, date.day());
}

QPoint CMonth::placeOnScreen(const QPoint &wanted, const QSize &size, const QRect &available)
{
    const int x = std::max(available.left(), std::min(wanted.x(), available.right() + 1 - size.width()));
    const int y = std::max(available.top(), std::min(wanted.y(), available.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

void CMonth::popup()
{
    const QDate d = parseDateText(m_dateText);
    m_calendar->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    adjustSize();
    QScreen *screen = QGuiApplication::screenAt(m_position);
    if (!screen) {
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    }
    const auto place = [&] {
        move(screen ? placeOnScreen(m_position, frameGeometry().size(), screen->availableGeometry()) : m_position);
    };
    place();
    show();
    place(); // the frame the window system added is known only now
    m_calendar->setFocus();
}

CMonth *CMonth::open(const QString &dateText, const QPoint &screenPos, const QString &mode, QObject *target)
{
    auto *edit = qobject_cast<QLineEdit *>(target);
    auto *grid = qobject_cast<QAbstractItemView *>(target);
    if (!edit && !grid) {
        return nullptr;
    }
    QWidget *owner = edit ? static_cast<QWidget *>(edit) : grid;
    auto *month = new CMonth(owner->window());
    month->setDateText(dateText);
    month->setPosition(screenPos);
    month->setMode(mode.isEmpty() ? QStringLiteral("0") : mode);
    if (edit) {
        month->setTargetEdit(edit);
    } else {
        month->setTargetGrid(grid);
    }
    month->popup();
    return month;
}

void CMonth::deliver()
{
    if (m_delivered) {
        return;
    }
    m_delivered = true;
    m_dateText = formatDate(m_calendar->selectedDate(), m_mode);
    if (m_targetEdit) {
        m_targetEdit->setText(m_dateText);
    } else if (m_targetGrid && m_targetGrid->model() && m_targetGrid->currentIndex().isValid()) {
        m_targetGrid->model()->setData(m_targetGrid->currentIndex(), m_dateText, Qt::EditRole);
    }
    close();
}

void CMonth::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CMonth::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    deliver();
}
