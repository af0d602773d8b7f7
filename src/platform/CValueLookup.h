#pragma once

#include <QString>
#include <QVariantList>

class CDatabase;

// The one-value lookup of the client and the update tool: the first row's column where a key
// column equals a key, with an extra condition written by the program (its values bound).
class CValueLookup
{
public:
    // keyColumn "1" with key "1" is the old spelling of "any row" (another key gives no row).
    // Names must be plain identifiers (optionally schema-qualified); a bad name throws CDbError
    // with badNameFormat (its %1 is the name). Returns "" for no row or NULL.
    static QString fieldValueWhere(CDatabase &db, const QString &table, const QString &keyColumn, const QString &key,
                                   const QString &resultColumn, const QString &extra, const QVariantList &extraValues,
                                   const QString &badNameFormat);
};
