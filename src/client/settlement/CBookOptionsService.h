#pragma once

#include "CResult.h"

#include <QHash>
#include <QList>
#include <QString>

class CDatabase;
class QObject;

// 账套选项 without a window: the book's parameters (LSZTXX through the dictionary rows of 账套信息)
// and its calendar (SYSMONTH). The sheet loads what it shows here, hands back its bound controls and
// its calendar rows, and the save checks and writes both in one transaction. The year, period,
// initialisation and version columns are never written: the server and the closing runs own them,
// and writing back what a sheet showed would undo another client's close.
class CBookOptionsService
{
public:
    // One calendar row; the dates as yyyymmdd (a typed yyyy-mm-dd is taken too).
    struct Period
    {
        int period = 0;
        QString begin;
        QString end;
        bool operator==(const Period &other) const = default;
    };
    // What the sheet opened on: the book's state and its calendar as read then.
    struct State
    {
        int year = 0;        // LSZTXX_DQND
        int period = 0;      // LSZTXX_DQQJ
        bool opened = false; // LSZTXX_CSHZT non-zero: initialisation finished
        QList<Period> calendar;
    };

    explicit CBookOptionsService(CDatabase &db);

    // The state and calendar (by period), and the text of every field of 账套信息 by its column name
    // in upper case: check boxes "1"/"0", numbers without trailing zeros.
    CResult load(State *state, QHash<QString, QString> *fields);

    // The input rules that need no database: decimals (辅助数量, 数量, 单价) integers 0-6, the tax
    // rate a number 0-100, the entry rows an integer 1-999, each of those only when the controls
    // hold its field; the calendar complete (periods 1..n, dates valid), each period's begin not
    // after its end and each begin the day after the previous end. The refusal names the field
    // (the column name, or "SYSMONTH:<period>").
    CResult validate(const QHash<QString, QObject *> &fieldControls, const QList<Period> &calendar) const;

    // 恢复默认: the default periods of the current year, read afresh; refused once initialisation
    // has finished ("系统已进入正常业务状态，操作被禁止!").
    CResult defaultCalendar(QList<Period> *calendar);

    // 保存返回. fieldControls: LSZTXX column -> bound control of either parameter page (plain
    // objects with "text"/"checked" will do); calendar: the rows as edited. In one transaction,
    // with the LSZTXX row locked and read afresh: the updatable fields of 账套信息 that have a
    // control, then the calendar rows that differ from opened.calendar. When a row changed, the
    // book must still be as opened (year, period, initialisation and calendar), else
    // "账套状态已被其他用户改变,请重新操作。"; after initialisation no period before the current one
    // and not the current one's begin may change. A refusal or failure changes nothing.
    CResult save(const State &opened, const QHash<QString, QObject *> &fieldControls, const QList<Period> &calendar);

    // yyyymmdd of a date as shown (yyyy-mm-dd, yyyy.mm.dd or yyyymmdd); empty when it is no date.
    static QString storedDate(const QString &shown);
    // yyyy-mm-dd of a stored yyyymmdd date (the text unchanged when it is none).
    static QString shownDate(const QString &stored);

private:
    CDatabase &m_db;
};
