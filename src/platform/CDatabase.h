#pragma once

#include "CDbLockKey.h"
#include "CDbParams.h"
#include "CRecordset.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class CDbCanceller;
struct pg_conn;
struct pg_result;

// One PostgreSQL connection (libpq) of the calling thread: statements with bound values,
// recordsets, nested transactions, batches, advisory locks and whole scripts. Every failure
// throws CDbError carrying the server's message.
//
// A call runs exactly one statement; its values travel as server-side parameters, never inside
// the SQL text, so a second statement hidden in the text is refused by the server. A text run a
// second time is prepared on the connection and reused from then on (the cache is bounded and
// dropped when the connection closes).
class CDatabase
{
public:
    CDatabase();
    explicit CDatabase(const CDbParams &params); // opens at once
    ~CDatabase();
    CDatabase(const CDatabase &) = delete;
    CDatabase &operator=(const CDatabase &) = delete;

    void open(const CDbParams &params);
    void reopen(); // close and open with the same parameters
    void close();
    bool isOpen() const;
    const CDbParams &params() const { return m_params; }
    // Names this open connection within the process: every open gives a new number, so what was
    // cached for one book or one session is never taken for another; 0 while closed.
    quint64 session() const { return m_session; }

    // Runs one statement; values bind to '?' (or ASCII ':name') placeholders in order.
    // A null QString, QByteArray, QDate or QDateTime binds as NULL; any other value type is sent as
    // its QVariant text. Returns the number of rows affected (-1 when the server does not tell).
    int execute(const QString &sql, const QVariantList &values = {}, const QString &step = {});
    // A list of texts as one value to bind: "?::text[]" turns it into an array, so a statement takes
    // a whole list in one round trip.
    static QString textArray(const QStringList &texts);
    // The same for whole numbers ("?::int[]").
    static QString intArray(const QList<int> &values);
    CRecordset query(const QString &sql, const QVariantList &values = {}, const QString &step = {});
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {}, const QString &step = {});
    // Runs one statement once per row of values, in a few round trips; returns the rows affected
    // by each. A failure throws CDbError whose row() names the row; outside a transaction the
    // batch is all or nothing, inside one the caller rolls back.
    QList<int> executeBatch(const QString &sql, const QList<QVariantList> &rows, const QString &step = {});
    // Runs a whole script text as the server receives it (several statements, dollar-quoted bodies).
    // Only for text written by the program: nothing is bound.
    void executeScript(const QString &script, const QString &step = {});

    // Transactions nest: begin() inside a transaction sets a savepoint, which commit() releases and
    // rollback() returns to. Only the outermost commit commits, and it throws when the server has
    // rolled back instead (a statement had failed).
    void begin();
    void commit();
    void rollback(); // never throws: a lost connection has nothing to roll back
    bool inTransaction() const { return m_depth > 0; }
    int transactionDepth() const { return m_depth; }
    // The server side is idle (no transaction open, none failed): safe for a probe between forms.
    bool isIdle() const;
    // The server's view of the session's transaction, which a script run through executeScript may
    // have changed behind inTransaction(): Unknown when closed or the connection is broken.
    enum class TxState {
        Idle,
        Active, // a statement is running (only seen from another thread's view of a busy call)
        InTransaction,
        InError, // a statement failed: only a rollback helps
        Unknown
    };
    TxState transactionState() const;

    // Everything the session holds beyond a transaction goes: session advisory locks, temporary
    // tables, settings, prepared statements (forgotten here too), cursors held open, LISTEN. Outside a
    // transaction only; a connection that cannot be reset should be closed.
    void resetSession(const QString &step = {});
    // The cancel request of this open connection, for another thread to send while this one waits on
    // a statement (made on this connection's thread; null while closed).
    std::shared_ptr<CDbCanceller> canceller() const;

    // Takes transaction-scoped advisory locks on the keys, each once, always in the same order so
    // that two sessions locking overlapping sets wait for each other instead of deadlocking.
    // Throws outside a transaction (the locks would be gone at once).
    void lockKeys(const QList<CDbLockKey> &keys, const QString &step = {});
    // The same without waiting: true when every key is now held by this transaction, false when
    // another session holds any of them. Every key is tried; the free ones taken on a refusal stay
    // held until the transaction ends, as transaction-scoped locks do: the caller rolls back.
    // Throws outside a transaction.
    bool tryLockKeys(const QList<CDbLockKey> &keys, const QString &step = {});

private:
    friend class CDbCursor;
    // The distinct keys as bound arrays of spaces and names.
    static QVariantList lockKeyArrays(const QList<CDbLockKey> &keys);
    using Result = std::shared_ptr<pg_result>;
    struct Statement
    {
        QByteArray name;
        quint64 lastUse = 0;
    };

    pg_conn *requireConnection(const QString &step) const;
    Result run(const QString &sql, const QVariantList &values, const QString &step);
    Result runOnce(const QString &sql, const QVariantList &values, const QString &step);
    Result command(const QByteArray &sql, const QString &step);
    // The result of one statement that send() puts on the wire, sent with the transaction's begin
    // in one round trip when that is still to be sent (else as PQexec* would run it).
    pg_result *exchange(pg_conn *conn, const std::function<int(pg_conn *)> &send);
    void sendBegin(const QString &step); // the begin still to be sent, alone
    // valueCount 0: the text goes as written; types: a server type OID per value, 0 to let the server infer it
    QHash<QString, Statement>::iterator prepared(const QString &sql, int valueCount, const unsigned *types,
                                                 const QString &step);
    void forget(QHash<QString, Statement>::iterator it);
    Result check(pg_result *result, const QString &step);
    [[noreturn]] void fail(const pg_result *result, const QString &step, int row = -1);
    void lost();
    QByteArray savepointName(int depth) const;

    pg_conn *m_conn = nullptr;
    CDbParams m_params;
    int m_depth = 0;
    // begin() sends nothing: the transaction's begin goes with its first statement, and a
    // transaction that ran none ends without a word to the server
    bool m_beginPending = false;
    quint64 m_session = 0;
    QHash<QString, Statement> m_statements; // prepared on this connection, by SQL text
    QSet<QString> m_seenOnce;               // run once unprepared; prepared when seen again
    quint64 m_useClock = 0;
    int m_statementSerial = 0;
};
