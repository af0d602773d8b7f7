#pragma once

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
    // One line of a filter: how it joins the lines before it (同时 or 或者), the column caption,
    // the relation (等于, 不等于, 大于, 大于等于, 小于, 小于等于, 包含) and the value typed.
    struct FilterLine
    {
        QString logic;
        QString caption;
        QString relation;
        QString value;
    };

    // The source types a document type may take lines from by reference (IOYYGX rows of kind CZ),
    // each once, by name.
    static QStringList sources(CDatabase &db, const QString &formName);
    // The captions of a picker's column list in column order; filterable: only those offered to
    // the filter (筛选=1).
    static QStringList captions(CDatabase &db, const QString &columnTable, bool filterable = false);
    // The filter's condition text: " and <cmp>" or " or <cmp>" per complete line, captions quoted
    // and values as literals. Lines without caption or relation are left out.
    static QString filterCondition(const QList<FilterLine> &lines);
    // How candidates are listed: by source serial and entry, or newest serial first (entries in order).
    enum class Order { SourceFirst, NewestFirst };
    // The candidate statement under the filter: the filter names captions, which only exist as
    // columns of the candidate statement's result, and an "or" in it must not reach past the
    // relation's conditions. By serial and entry when listed; limit: at most that many
    // lines, 0 for all.
    static QString candidateSql(const QString &baseSql, const QString &filter, const QStringList &captions,
                                int limit = 0, Order order = Order::SourceFirst);
};
