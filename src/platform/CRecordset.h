#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>

struct pg_result;

// The rows of one query, held whole on the client (so other statements may run while it is read).
// Fields are found by name regardless of case, or by index. Values come as the QPSQL driver gave
// them with high precision: int2/int4 int, int8 qlonglong, numeric its exact text in a QString,
// float double, bool, text QString, date QDate, timestamp QDateTime (local time), time QTime,
// bytea QByteArray; NULL is a null QVariant of the field's type.
class CRecordset
{
public:
    CRecordset(); // no rows, no fields
    explicit CRecordset(std::shared_ptr<pg_result> result);

    bool next();                     // moves to the next row; false past the last
    bool first();                    // back to the first row; false when there is none
    bool seek(int row);              // to row (0-based); false outside the result
    int at() const { return m_row; } // -1 before the first row
    int size() const;                // rows in the result; -1 for a statement without rows
    int fieldCount() const;
    QString fieldName(int index) const;
    int indexOf(const QString &name) const; // -1 when there is no such field

    QVariant value(int index) const;
    QVariant value(const QString &name) const; // throws CDbError for an unknown field
    bool isNull(int index) const;
    bool isNull(const QString &name) const;
    // The value as text: NULL is "", numbers without trailing zeros, flags "1"/"0".
    QString text(int index) const;
    QString text(const QString &name) const;
    // text() of any row (0-based), the current row staying where it is.
    QString textAt(int row, int index) const;
    static QString toText(const QVariant &value);
    // The field's text as the server sent it (empty for NULL), valid while the recordset lives.
    QByteArrayView serverText(int index) const;
    QByteArrayView serverTextAt(int row, int index) const; // the same of any row
    static QString plainDecimal(const QString &number);    // "12.500" -> "12.5", "3.000" -> "3"

    // Field names and types (no values).
    const QSqlRecord &record() const { return m_record; }

private:
    int requireIndex(const QString &name) const;
    bool onRow(int index) const;

    std::shared_ptr<pg_result> m_result;
    QSqlRecord m_record;
    QList<unsigned> m_types; // server type of each field
    int m_rows = 0;
    int m_row = -1;
};
