#pragma once

#include <QMutex>

struct pg_cancel;

// The server's cancel request for one connection, safe to send from any thread while the
// connection's own thread waits on a statement: the statement then fails with SQLSTATE 57014.
// Made by CDatabase::canceller() on the connection's thread; it outlives the connection harmlessly
// (a cancel sent after the statement ended, or to a closed session, does nothing).
class CDbCanceller
{
public:
    explicit CDbCanceller(pg_cancel *handle);
    ~CDbCanceller();
    CDbCanceller(const CDbCanceller &) = delete;
    CDbCanceller &operator=(const CDbCanceller &) = delete;

    // Asks the server to cancel what the session runs now; false when the request did not go out.
    bool cancel();

private:
    QMutex m_lock; // PQcancel may not run twice at once on one handle
    pg_cancel *m_handle;
};
