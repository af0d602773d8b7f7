#pragma once

#include "CSqlStatement.h"

#include <QList>
#include <QString>

class CDatabase;

// The statements of the code/name pickers, read from a lookup's definition row (IOJCBDZD). The
// lookup's table and columns pass the identifier check; conditions are program or dictionary text
// (" and ..."), each appended in its own parentheses. Throws CDbError.
class CLookupPickService
{
public:
    struct Definition
    {
        QString code;      // IOJCBDZD_BZBH
        QString name;      // IOJCBDZD_MC
        QString table;     // IOJCBDZD_TABLE
        QString keyField;  // IOJCBDZD_VKEY
        QString nameField; // IOJCBDZD_BYZD
        QString filter;    // IOJCBDZD_FILTER
        bool tree = false; // IOJCBDZD_SXXS
        bool isValid() const { return !table.trimmed().isEmpty() && !keyField.trimmed().isEmpty(); }
    };
    // One entry of a picker; parent is the index of the entry it nests under (-1 at the root).
    struct Node
    {
        QString code;
        QString name;
        int parent = -1;
        bool hasChildren = false;
    };

    // An invalid definition when no row has the code or name.
    static Definition definitionByCode(CDatabase &db, const QString &code);
    static Definition definitionByName(CDatabase &db, const QString &name);

    // The lookup's entries as 编号 and 名称, ordered by code: the caller's condition, then the
    // definition's filter.
    static CSqlStatement listStatement(const Definition &def, const QString &condition = {});
    static QList<Node> list(CDatabase &db, const Definition &def, const QString &condition = {});
    // The same nested by the code column named after the table ("<table>_BH"): roots have two
    // characters, a child is its parent's code and two more. An entry whose parent is not listed
    // is left out, as its whole branch is.
    static QList<Node> tree(CDatabase &db, const Definition &def, const QString &condition = {});

    // Entries (code, name, code used for nesting) ordered by the nesting code, nested as above.
    struct Entry
    {
        QString code;
        QString name;
        QString nestCode;
    };
    static QList<Node> nest(const QList<Entry> &ordered);
    // The entries that stay under a search text: every entry with children, and the leaves whose
    // "code name" holds the text regardless of case. Parents are re-indexed.
    static QList<Node> keepMatchingLeaves(const QList<Node> &nodes, const QString &search);
    static bool matches(const QString &text, const QString &search); // case-insensitive substring

    // Maintenance of a lookup's code and name: whether a code is taken, a new row, and a row's
    // code and name changed (found by its old code). Values are bound.
    static bool codeExists(CDatabase &db, const Definition &def, const QString &code);
    static void insertItem(CDatabase &db, const Definition &def, const QString &code, const QString &name);
    static void updateItem(CDatabase &db, const Definition &def, const QString &oldCode, const QString &code,
                           const QString &name);

    // " and (<condition>)" of a condition written with or without its leading "and"; "" for none.
    static QString andCondition(const QString &condition);
};
