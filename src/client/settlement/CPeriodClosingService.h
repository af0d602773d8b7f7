#pragma once

#include "CResult.h"
#include "CResultOf.h"

#include <QString>
#include <QStringList>

#include <functional>

class CDatabase;

// Moves the book through its periods and in and out of its opening phase: 结束初始化, 反初始化,
// 期末结转 (close the current period) and 反结转 (back to the previous one). The sheet first asks
// for a plan (the checks, no lock) and puts its question; the run then takes the book's parameter
// row table-exclusively, reads and checks everything again and moves the period only from the
// state the user was asked about. Audits, unaudits and write-offs read that row for share inside
// their transactions, so none of them commits into a period after its close.
class CPeriodClosingService
{
public:
    // The book as the sheet shows it.
    struct Book
    {
        int year = 0;
        int period = 0;
        int startYear = 0;
        int startPeriod = 0;
        bool opened = false; // 初始化完成
        QString begin;       // dates of the current period, yyyymmdd; empty when the calendar lacks it
        QString end;
    };
    // A close or reopen of one year's period from one period to another.
    struct Move
    {
        int year = 0;
        int from = 0;
        int to = 0;
        bool operator==(const Move &) const = default;
    };

    // The year close from the year-end period of a year to period 01 of the next.
    struct YearMove
    {
        int year = 0;
        int period = 0;
        bool operator==(const YearMove &) const = default;
        int next() const { return year + 1; }
    };
    // Writes the backup of the state the year close starts from: the database snapshot to dump
    // (pg_export_snapshot of the close's transaction); done with the backup file's path.
    using BackupRunner = std::function<CResultOf<QString>(const QString &snapshot)>;
    // Told of each step of the year close: its text, then again with done set once its
    // statements ran.
    using Progress = std::function<void(const QString &step, bool done)>;

    static const char *const kChanged;       // the state differs from what the user was asked about
    static const char *const kNotOpened;     // the sheet in the opening phase
    static const char *const kNoBookInfo;    // parameter row or current period's dates missing
    static const char *const kYearEnd;       // close in the year-end period
    static const char *const kNoNextPeriod;
    static const char *const kUnaudited;     // %1: a document number
    static const char *const kClosed;
    static const char *const kFirstPeriod;   // reopen in the first period
    static const char *const kNoPreviousPeriod;
    static const char *const kAudited;       // %1: a document number
    static const char *const kReopened;
    static const char *const kInitEnded;
    static const char *const kYearClosed;    // 反初始化 after a year close
    static const char *const kBooked;        // 反初始化 with audited documents of the business phase
    static const char *const kInitUndone;
    static const char *const kNotYearEnd;
    static const char *const kYearCloseUnaudited; // %1: a document number
    static const char *const kClearingUnaudited;  // %1: a document number
    // What keeps outsourcing from being cleared, %1 a document number: an issue with quantity not
    // written off; a return not written off, not matched by an outsourcing invoice, or neither.
    static const char *const kClearingIssueOpen;
    static const char *const kClearingReturnNotWrittenOff;
    static const char *const kClearingReturnNotInvoiced;
    static const char *const kClearingReturnOpen;
    static const char *const kBackupFailed;       // %1: the reason
    static const char *const kYearCloseDone;
    static const char *const kYearCloseDoneBackup; // %1: the backup file
    static const char *const kSerialization;
    static const char *const kStepCarry;
    static const char *const kStepStock;
    static const char *const kStepInvoices;
    static const char *const kStepAccounts;
    static const char *const kStepCalendar;
    static const char *const kStepBook;

    // userName: written as maker and auditor of the year close's carry-forward receipts.
    explicit CPeriodClosingService(CDatabase &db, const QString &userName = QString());

    // The parameter row and the current period's dates; failed when the row is missing.
    CResultOf<Book> book();

    // The checks of 期末结转 in their order: opened, dates of the period, not the year-end period,
    // no unaudited document of the period, a next period in the calendar. Done with the move.
    CResultOf<Move> planClose();
    // 确定结转 after the user agreed to the plan: "结转成功!", or a refusal with nothing changed.
    // The period's closing stock (qv_stock_closing) is written with the move; 反结转 drops it.
    // Each step is told to progress as it starts.
    CResult close(const Move &plan, const Progress &progress = {});
    static QString closeQuestion(const Move &plan);

    // The checks of 反结转: opened, dates, not the first period, a previous period, no audited
    // document of the current period.
    CResultOf<Move> planReopen();
    CResult reopen(const Move &plan, const Progress &progress = {});
    static QString reopenQuestion(const Move &plan);

    // The checks of 年度结转: opened, the year-end period, no unaudited document of it; when the
    // documents are to be cleared too, nothing unaudited or unsettled that clearing would lose.
    CResultOf<YearMove> planYearClose(bool clearDocuments = false);
    static QString yearCloseQuestion(const YearMove &plan);
    // Other sessions on the book, for the question (a year close should run alone).
    QStringList otherSessions();
    // 确定年结转: one repeatable-read transaction that locks the book before any read, checks
    // again, writes the backup when a runner is set, builds the next year's default calendar and
    // moves to its period 01. clearDocuments also clears the settled business documents: the
    // stock is carried forward as one audited A4 receipt per warehouse dated the closing year's
    // 0101; the audited purchase receipts and sales issues not yet invoiced stay as opening
    // documents, every other stock document, the invoices and the write-offs go, and the money
    // documents keep only what is still open. Stock per key, partner balances and the orders'
    // open quantities come out as they were. The year's closing stock is written and stays; the
    // closing stock of its months goes.
    CResult closeYear(const YearMove &plan, bool clearDocuments, const Progress &progress = {});
    void setBackupRunner(BackupRunner runner) { m_backup = std::move(runner); }

    // 结束初始化: the opening phase ends ("已完成初始化,您可以开展正常业务!").
    CResult endInitialisation();
    // 反初始化: back to the opening phase, refused after a year close and while an audited document
    // is dated on or after the start period's first day ("反初始化成功!").
    CResult undoInitialisation();

private:
    Book readBook(bool *found);
    CResultOf<Move> checkClose(const Book &b);
    CResultOf<Move> checkReopen(const Book &b);
    CResultOf<YearMove> checkYearClose(const Book &b);
    // Why the business documents cannot be cleared yet: an unaudited document of any date, or
    // outsourcing not settled; done when they can.
    CResult clearingRefusal();
    // The clearing's statements, in the close's transaction, each step announced and then done;
    // the caller holds the book, the receipts' serial and the document tables.
    void clearDocuments(const YearMove &plan, const std::function<void(const char *, bool)> &step);
    // The number of the first document of [begin, end] with this audit flag, in the stock and
    // current-account movements and the invoices; false when there is none.
    bool documentIn(const QString &begin, const QString &end, int audited, QString *number);
    CResult move(const Move &plan, bool forward, const Progress &progress);
    // Locks the book row's table against every other writer and reads the row; false when there is none.
    bool lockBook(Book *b);

    CDatabase &m_db;
    QString m_userName;
    BackupRunner m_backup;
};
