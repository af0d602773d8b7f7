#pragma once

#include "CDbParams.h"
#include "CQueryRows.h"
#include "CResultOf.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <memory>

class CDatabase;
class CDbCanceller;
class CDbError;

// Runs a user's free SELECT so that it can change nothing and see nothing it should not: logged in
// as the server's read-only role (CReaderRole; never as the book's owner), on a connection of its
// own (never inside a form's transaction), in a read-only transaction whose mode is fixed before
// the user's text runs, as the one statement of a cursor, always rolled back. One deadline bounds
// the whole run, connecting and fetching included; cancel() ends it from another thread. After
// every run the session is reset (advisory locks, settings, temporary objects gone), so nothing a
// query took outlives it.
class CReadOnlyQuery
{
public:
    static constexpr int kRowLimit = 100000;
    static constexpr int kTimeLimitMs = 60000;
    static const char *const kTimedOut;  // "查询超时..."
    static const char *const kCancelled; // "查询已取消"
    // Stopped by the server, not by this side: its session ended (an administrator, an idle or
    // statement limit of the server, a broken link), or its statement cancelled by someone else.
    static const char *const kStoppedByServer;
    static const char *const kCancelledByServer;
    static const char *const kEmpty;
    // A NUL (or a byte the encoding lacks) in the statement, in a value or made by it: never run.
    static const char *const kBadCharacter;
    static const char *const kTooMighty; // %1 the role, %2 the owner: more than a reader

    // reader: the book's server and database with the reader's log-in (CLinkState::readerParams).
    // The connection opens on the first run.
    explicit CReadOnlyQuery(const CDbParams &reader);
    ~CReadOnlyQuery();
    CReadOnlyQuery(const CReadOnlyQuery &) = delete;
    CReadOnlyQuery &operator=(const CReadOnlyQuery &) = delete;

    const CDbParams &params() const { return m_params; }
    // The rows kept at most; the result says when more were there (cut).
    void setRowLimit(int rows) { m_rowLimit = qMax(1, rows); }
    int rowLimit() const { return m_rowLimit; }
    // The most a whole run may take, in milliseconds (60 s).
    void setTimeLimit(int ms) { m_timeLimitMs = qMax(1, ms); }
    int timeLimit() const { return m_timeLimitMs; }

    // Reads the rows of the query; values bind to its placeholders. A server refusal (a change
    // tried, a table the reader may not read, a syntax error) is refused in Chinese with the
    // server's words below; the deadline with kTimedOut, a cancel with kCancelled, the server
    // stopping the run with kStoppedByServer or kCancelledByServer (the next run connects anew: the
    // book's own session is not concerned, so nobody needs to log in again); a server without
    // a usable reader role with what the administrator must run (CReaderRole::missingText).
    CResultOf<CQueryRows> run(const QString &sql, const QVariantList &values = {});

    // Any thread: the run going on (or the next one, when none is) ends with kCancelled. The server
    // ignores a request that comes between two statements, so a caller waiting for the run sends it
    // again until the run has ended (CReadOnlyQueryJob does).
    void cancel();
    // Forgets a cancel that found no run (before a new run is started on purpose).
    void clearCancel();

    // The text without trailing blanks and one trailing ';' (a cursor or a wrapper cannot take it).
    static QString withoutFinalSemicolon(const QString &sql);

private:
    enum class Stop {
        None,
        Deadline,
        Cancelled
    };
    CResultOf<CQueryRows> runOnce(const QString &sql, const QVariantList &values);
    // One attempt on the open connection; throws the loss of a connection found dead before the
    // user's text went out, any other failure is the result.
    CResultOf<CQueryRows> readRows(const QString &sql, const QVariantList &values, const QString &timedOut);
    // Opens the connection when closed and checks that it is a reader's; a refusal when it is not.
    CResult connect();
    CQueryRows read(const QString &sql, const QVariantList &values, Stop *stop);
    // Milliseconds left of the run's deadline (at least 1 while any are left, 0 when passed).
    int remainingMs() const;
    CResultOf<CQueryRows> refusal(const CDbError &e);
    // Ends what the run left in the session; closes the connection when that fails.
    void resetSession();
    void closeConnection();

    CDbParams m_params;
    std::unique_ptr<CDatabase> m_db;
    int m_rowLimit = kRowLimit;
    int m_timeLimitMs = kTimeLimitMs;
    QElapsedTimer m_clock; // started with each run
    bool m_textSent = false; // the user's statement went to the server in this attempt

    QMutex m_cancelLock; // guards m_canceller against the run opening or closing the connection
    std::shared_ptr<CDbCanceller> m_canceller;
    std::atomic<bool> m_cancelled{false};
};
