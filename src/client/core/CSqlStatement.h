#pragma once

#include <QString>
#include <QVariantList>

// A statement and the values bound to its '?' marks, in order. The builders hand statements on in
// this form so that no value typed by a user ever becomes part of the SQL text.
struct CSqlStatement
{
    QString sql;
    QVariantList values;

    bool isEmpty() const { return sql.isEmpty(); }
};
