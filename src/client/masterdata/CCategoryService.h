#pragma once

#include "CResult.h"
#include "CResultOf.h"

#include <QList>
#include <QString>

#include <optional>

class CDatabase;

// The categories of materials, partners, departments and code tables: the tree a view shows, the
// add-sub-category and add/rename rules of the two category dialogs, deletion and the leaf flags.
// Every change runs in one transaction of its own (or a savepoint of the caller's), with the rows
// it judges locked first; a refusal writes nothing. Widget-free: the dialogs and views show the
// texts it returns.
class CCategoryService
{
public:
    enum class Kind {
        Goods,      // LSWLLB over LSWLZD
        Partner,    // ZWDWLB over ZWDWZD
        Department, // LSBMZD over LSZYZD
        CodeTable   // LSMBLB over LSMB, one flat level
    };

    // One category as the tree shows it, in the order of a depth-first walk.
    struct Node
    {
        QString code;
        QString name;
        QString parent; // empty at the top
        int depth = 1;  // 1 at the top
    };

    // The code and name columns of a category table, as IOJCBDZD names them.
    struct Columns
    {
        QString table;
        QString code;
        QString name;
    };

    // A category as the rename dialog loads it; found false when no row has the code.
    struct Entry
    {
        bool found = false;
        QString name;
    };

    explicit CCategoryService(CDatabase &db);

    // The kind of a dialog's kind text (物料类别, 单位类别, 客户类别, 部门信息, 部门, 码表类别).
    static std::optional<Kind> kindFromText(const QString &kindText);
    // The kind whose category table this is (any case).
    static std::optional<Kind> kindFromTable(const QString &table);
    static QString categoryTable(Kind kind);
    static bool isNested(Kind kind);

    // Nested kinds: every category whose code is its parent's plus two characters, top codes of two
    // characters; the flat kind: every category in code order. Throws CDbError.
    QList<Node> tree(Kind kind);

    // The sub-category dialog's save: code and name without blanks, under parentCode (empty: top).
    CResult addSub(Kind kind, const QString &parentCode, const QString &code, const QString &name);

    // The add/rename dialog, on any category table that IOJCBDZD describes by one row.
    CResultOf<Columns> columns(const QString &table);
    CResultOf<Entry> load(const QString &table, const QString &code);
    CResult add(const QString &table, const QString &code, const QString &name);
    CResult rename(const QString &table, const QString &code, const QString &name); // the name only

    // Deletes a category without sub-categories or items, then refreshes the leaf flags.
    CResult remove(Kind kind, const QString &code);
    // Whether remove() would go ahead; nothing is locked, so remove() checks again.
    CResult mayRemove(Kind kind, const QString &code);

    // Whether an item belongs to the category itself. Throws CDbError.
    bool hasItems(Kind kind, const QString &code);

    // Rewrites the kind's leaf flags inside the caller's transaction (nothing for a flat kind).
    // Throws CDbError.
    void refreshLeafFlags(Kind kind);

private:
    struct Tables
    {
        QString category; // lower-case table, its columns <table>_bh, <table>_mc
        QString items;
        QString itemCategory;
        QString itemCode;
    };
    static Tables tables(Kind kind);

    bool categoryExists(const QString &table, const QString &codeColumn, const QString &code);
    bool nameTaken(const QString &table, const QString &codeColumn, const QString &nameColumn, const QString &name,
                   const QString &exceptCode = {});
    // Why an existing category cannot go (sub-categories, items), or an empty text.
    QString removeRefusal(Kind kind, const QString &code);
    std::optional<QString> levelRefusal(Kind kind, const QString &parentCode, const QString &code) const;

    CDatabase &m_db;
};
