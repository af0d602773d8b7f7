#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The rows of one query, read forward. Fields are found by name regardless of case, or by index.
class CRecordset
{
public:
    explicit CRecordset(QSqlQuery &&query);
    CRecordset(CRecordset &&) = default;
    CRecordset &operator=(CRecordset &&) = default;

    bool next();                                    // moves to the next row; false past the last
    int size() const;                               // rows in the result
    int fieldCount() const;
    QString fieldName(int index) const;
    int indexOf(const QString &name) const;         // -1 when there is no such field

    QVariant value(int index) const;
    QVariant value(const QString &name) const;      // throws CDbError for an unknown field
    bool isNull(const QString &name) const;
    // The value as text: NULL is "", numbers without trailing zeros, flags "1"/"0".
    QString text(int index) const;
    QString text(const QString &name) const;
    static QString toText(const QVariant &value);
    static QString plainDecimal(const QString &number);   // "12.500" -> "12.5", "3.000" -> "3"

    const QSqlRecord &record() const { return m_record; }

private:
    int requireIndex(const QString &name) const;

    QSqlQuery m_query;
    QSqlRecord m_record;
};
