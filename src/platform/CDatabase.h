#pragma once

#include "CDbParams.h"
#include "CRecordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// One PostgreSQL connection of the calling thread: execute with bound values, recordsets,
// transactions and whole scripts. Every failure throws CDbError carrying the server's message.
class CDatabase
{
public:
    CDatabase();
    explicit CDatabase(const CDbParams &params);   // opens at once
    ~CDatabase();
    CDatabase(const CDatabase &) = delete;
    CDatabase &operator=(const CDatabase &) = delete;

    void open(const CDbParams &params);
    void reopen();                                  // close and open with the same parameters
    void close();
    bool isOpen() const;
    const CDbParams &params() const { return m_params; }
    QString connectionName() const { return m_name; }
    QSqlDatabase handle() const;
    // Names this open connection within the process: every open gives a new number, so what was
    // cached for one book or one session is never taken for another; 0 while closed.
    quint64 session() const { return m_session; }

    // Runs one statement; values bind to '?' (or ASCII ':name') placeholders in order.
    // Returns the number of rows affected (-1 when the server does not tell).
    int execute(const QString &sql, const QVariantList &values = {}, const QString &step = {});
    CRecordset query(const QString &sql, const QVariantList &values = {}, const QString &step = {});
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {}, const QString &step = {});
    // Runs a whole script text as the server receives it (several statements, dollar-quoted bodies).
    void executeScript(const QString &script, const QString &step = {});

    void begin();
    void commit();
    void rollback();                                // never throws: a lost connection has nothing to roll back
    bool inTransaction() const { return m_inTransaction; }
    // The server side is idle (no transaction open, none failed): safe for a probe between forms.
    bool isIdle() const;

private:
    QSqlQuery run(const QString &sql, const QVariantList &values, const QString &step);
    void *pgConnection() const;

    QString m_name;
    CDbParams m_params;
    bool m_inTransaction = false;
    quint64 m_session = 0;
};
