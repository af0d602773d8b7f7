#pragma once

#include "CBookOptionsService.h"

#include <QWidget>

class CGridForm;
class QPushButton;

// The calendar page of 账套选项 (会计月历): one row per period with its begin and end as
// yyyy-mm-dd. Nothing is typed: dates come from the pop-up calendar ("..." in a cell) or from
// 恢复默认, and a picked end moves the next period's begin (a picked begin the previous end) so
// the periods stay contiguous. After initialisation the periods before the current one and the
// current one's begin offer no button. Nothing is written until the sheet saves.
class CSyssetClmonth : public QWidget
{
    Q_OBJECT
public:
    enum Col {
        ColPeriod = 0,
        ColBegin = 1,
        ColEnd = 2,
    };

    explicit CSyssetClmonth(QWidget *parent = nullptr);

    // Shows the calendar; period and opened say which cells may change.
    void setCalendar(const QList<CBookOptionsService::Period> &calendar, int period, bool opened);
    // The rows as shown (dates yyyymmdd where they are dates).
    QList<CBookOptionsService::Period> calendar() const;
    // Whether the cell offers the "..." of the pop-up calendar.
    bool isPickable(int row, int col) const;
    // Puts the current cell on the row of a period (the save's refusals name one).
    void selectPeriod(int period);

    CGridForm *grid() const { return m_grid; }
    QPushButton *restoreButton() const { return m_restore; }

    // 恢复默认 through the service: refused once initialisation has finished, else asked first.
    void OnRestoreDefault();

private:
    void onBeforeEdit(int row, int col, bool &cancel);
    void onCellButton(int row, int col);
    void onDataChanged(int row, int col);
    void setDate(int row, int col, const QString &stored);

    CGridForm *m_grid = nullptr;
    QPushButton *m_restore = nullptr;
    int m_period = 0;
    bool m_opened = false;
    bool m_filling = false;
};
