#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

// A failed database step: the server's message line, its SQLSTATE and what we were doing.
class CDbError : public std::runtime_error
{
public:
    CDbError(const QString &message, const QString &sqlState = {}, const QString &step = {});
    static CDbError fromSqlError(const QSqlError &error, const QString &step = {});

    // The server's message as a user should see it: first line, no severity prefix.
    static QString cleanMessage(const QString &serverText);
    // The server's message line in the words a user reads: every English sentence of the server becomes
    // Chinese, chosen by its SQLSTATE (a lost connection also by libpq's own texts, which carry none);
    // the book's own refusals, already Chinese, stay as they are.
    static QString readable(const QString &sqlState, const QString &message);
    // SQLSTATE class 08, the server ending the session (57P01-03), or one of libpq's texts for a lost link
    static bool isConnectionLoss(const QString &sqlState, const QString &message);
    // Why a log-in failed, in the words a user reads, from the first line libpq gives (a failed
    // open's message): wrong password, no such database or role, no right to connect, nothing
    // listening, a timeout, an unknown host, a full or starting server.
    static QString connectionFailure(const QString &serverText);
    // The same on one line with the server's words after it in brackets, where an administrator
    // sets up the log-in (the server names the host, port and user it was given).
    static QString connectionFailureWithCause(const QString &serverText);

    static const char *const kServerTooLong;      // %1: the column's limit
    static const char *const kServerTooLongBare;  // where the server named no limit
    static const char *const kServerBadCharacter; // NUL or a byte the encoding lacks
    static const char *const kConnectionLost;     // the link to the server broke during a step
    static const char *const kConcurrentChange;   // deadlock or serialization failure

    const QString &message() const { return m_message; }
    const QString &sqlState() const { return m_sqlState; }
    const QString &step() const { return m_step; }
    // The server's own words behind a message put in Chinese (empty when it said nothing else).
    const QString &detail() const { return m_detail; }
    void setDetail(const QString &serverText) { m_detail = serverText; }
    // The message shown to users: the server text alone (the step is for logs and developers).
    QString userText() const { return m_message; }
    // A lost connection: SQLSTATE class 08, the server shutting the session down (57P), or no connection.
    bool isConnectionError() const { return m_connectionError; }
    void setConnectionError(bool lost) { m_connectionError = lost; }
    // The row of a batch that failed (0-based index into the rows given), -1 for a single statement.
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }

private:
    QString m_message;
    QString m_sqlState;
    QString m_step;
    QString m_detail;
    bool m_connectionError = false;
    int m_row = -1;
};
