#pragma once

#include "CSqlStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDatabase;

// The statements of the reference road: which source types a document type may take lines from,
// the columns a reference picker shows, and the picker's candidate list under the user's filter.
// Throws CDbError.
class CBillReferences
{
public:
    // The source types a document type may take lines from by reference (IOYYGX rows of kind CZ),
    // each once, by name.
    static QStringList sources(CDatabase &db, const QString &formName);
    // The captions of a picker's column list in column order; filterable: only those offered to
    // the filter (筛选=1).
    static QStringList captions(CDatabase &db, const QString &columnTable, bool filterable = false);
    // How candidates are listed: by source serial and entry, or newest serial first (entries in order).
    enum class Order { SourceFirst, NewestFirst };
    // The candidate statement under the filter (CFilterConditions::condition): the filter names
    // captions, which only exist as columns of the candidate statement's result, and an "or" in it
    // must not reach past the relation's conditions. By serial and entry when listed; limit: at
    // most that many lines, 0 for all. The base's values come first, then the filter's.
    static CSqlStatement candidateSql(const CSqlStatement &base, const CSqlStatement &filter,
                                      const QStringList &captions, int limit = 0, Order order = Order::SourceFirst);
};
