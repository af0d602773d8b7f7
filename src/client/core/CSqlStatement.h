#pragma once

#include <QString>
#include <QVariantList>

#include <utility>

// A statement and the values bound to its '?' marks, in order. The builders hand statements on in
// this form so that no value typed by a user ever becomes part of the SQL text.
struct CSqlStatement
{
    CSqlStatement() = default;
    CSqlStatement(QString sqlText, QVariantList boundValues)
        : sql(std::move(sqlText))
        , values(std::move(boundValues))
    {
    }

    QString sql;
    QVariantList values;
    // Rows a reader may put in order itself: the same rows with the same values, unordered, each
    // with a whole number (the field orderField, ascending) that orders them as sql does. A grid
    // that sorts those numbers spares the server the sort of its wide rows. Empty: sql alone.
    QString unordered;
    QString orderField;

    bool isEmpty() const { return sql.isEmpty(); }
};
