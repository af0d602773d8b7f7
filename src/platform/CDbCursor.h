#pragma once

#include "CRecordset.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class CDatabase;

// A query read in batches through a server-side cursor, for results too large to hold at once.
// The cursor lives in a transaction level of its own (a savepoint inside a transaction), which
// close() commits; the destructor closes it without throwing. Other statements may run on the
// connection between two fetches, but any transaction opened meanwhile must end before the cursor.
class CDbCursor
{
public:
    CDbCursor(CDatabase &db, const QString &sql, const QVariantList &values = {}, const QString &step = {});
    ~CDbCursor();
    CDbCursor(const CDbCursor &) = delete;
    CDbCursor &operator=(const CDbCursor &) = delete;

    // The next rows (at most count); fewer, down to none, at the end.
    CRecordset fetch(int count);
    bool atEnd() const { return m_atEnd; }
    void close();

private:
    CDatabase &m_db;
    QString m_step;
    QByteArray m_name;
    int m_level = 0;
    bool m_open = false;
    bool m_atEnd = false;
};
