#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows a print runs over, read once and held whole: the column names in the order of the
// select, the kind of each column, and the values as the database gave them (a numeric comes as
// its exact decimal text, so nothing is rounded on the way to the page).
struct CPrintData
{
    enum class Kind { Text, Number, YesNo };

    QStringList columns;
    QList<Kind> kinds; // one per column
    QList<QVariantList> rows;

    int indexOf(const QString &column) const { return static_cast<int>(columns.indexOf(column)); }

    // The kind a column of this database type prints as.
    static Kind kindOf(const QMetaType &type)
    {
        switch (type.id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return Kind::Number;
        case QMetaType::Bool:
            return Kind::YesNo;
        default:
            return Kind::Text;
        }
    }
};
