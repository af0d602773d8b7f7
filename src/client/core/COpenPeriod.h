#pragma once

#include "CResult.h"

#include <QString>

class CDatabase;

// Whether a business date may be booked: before the book is opened only dates before its start
// period, afterwards only dates of the current period. Read fresh on every call, since another
// client may close a period meanwhile. Services call it directly; the application object forwards
// to it and shows the message.
class COpenPeriod
{
public:
    // The form alone: eight digits yyyymmdd of a real day (other spellings compare wrongly with
    // the period bounds). Refused with the message otherwise.
    static CResult checkForm(const QString &date);
    // The form and the period. Refused (a rule) for a date outside the open period; failed for a
    // book without its parameter row or on a database error, with the server's text.
    static CResult check(CDatabase &db, const QString &date);
    // As check, inside the caller's transaction: the book's parameter row is read for share, so no
    // period close can slip in before the caller commits. A failed read is a failure, never a
    // refusal: callers that branch on "outside the period" must stop on it.
    static CResult checkLocked(CDatabase &db, const QString &date);
    // The book's parameter row for share, inside the caller's transaction, taken before anything
    // else the transaction locks or writes: a period close, reopen or year close holds that row
    // exclusively while it writes the closing stock, so a writer that took a document row, a serial
    // or a closing balance first and then waited here would deadlock with it. Waits for a close
    // under way and then sees what it committed. Throws CDbError on a database error.
    //
    // The book's one lock order, for every writer of documents, stock and periods:
    //   1. this row (a period or year close takes its table exclusively, a costing run the row
    //      against these shares: they wait for each other here, before either holds anything else);
    //   2. the number prefix and the header serial (advisory, sorted in one round trip);
    //   3. the document header rows (a year close: the document tables);
    //   4. the materials' stock locks (advisory, sorted) and the stock balance rows in key order;
    //   5. the writes: headers, lines, and the balance triggers behind them.
    static void lockPeriod(CDatabase &db);
    // The same place in the order for a document save, with the weakest row lock: it waits for a
    // period or year close (their table lock) but not for a costing run, which rewrites audited
    // lines only, while a save writes unaudited documents.
    static void lockPeriodForSave(CDatabase &db);

    // The current period of an opened book, as the refusals name it.
    struct Current
    {
        QString year;
        QString period;
        QString begin;       // yyyymmdd
        QString end;
        QString yearBegin;   // the first day of the current year's calendar
        bool yearClosed = false; // a year close has been made: the current year is after the start year
        QString text() const; // "2024年第5期(2024.05.01 至 2024.05.31)"
    };
    // False before the book is opened or while the calendar lacks its period. Throws CDbError.
    static bool current(CDatabase &db, Current *out);
    // check (locked: checkLocked) for a document's date; outside the current period of an opened
    // book the refusal goes on to name the date and that period.
    static CResult checkDocument(CDatabase &db, const QString &date, bool locked);

private:
    static CResult checkPeriod(CDatabase &db, const QString &date, bool locked);
};
