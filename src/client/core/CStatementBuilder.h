#pragma once

#include "CColumnDef.h"
#include "CDecimal.h"
#include "CSqlStatement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class CDatabase;
class QAbstractItemModel;
class QObject;

// Turns the column dictionary into statements, so that no form names its columns: the select
// lists, FROM texts and blank rows of a logical table, the select of a form's header values, and
// the insert and update of a header (from the form's bound controls) or of one grid line.
//
// Names from the dictionary pass the identifier check, captions become quoted aliases, and every
// value read from a control or a cell is bound. A statement that would come out empty (no field,
// no table, no key) is refused. Every failure throws CDbError with the text a user is shown.
class CStatementBuilder
{
public:
    // The book's decimals of auxiliary quantities, quantities and prices (NF, NZ, ND).
    struct Decimals
    {
        int auxQuantity = 2;
        int quantity = 2;
        int price = 2;
    };

    CStatementBuilder(CDatabase &db, const Decimals &decimals);

    // ---- selects ----
    // condition: program text on the columns of v_tbcolumn ("and 表头=1"), "" for every row.
    // useLookupKey: a lookup field selects its lookup's key column, or the joined display column
    // when the field has glzd; negate: NF, NZ and NJ fields come out negated.
    QString selectList(const QString &table, const QString &condition, bool useLookupKey, bool negate);
    // The same fields in 顺序 order without aliases; bucket (标识) fields are left out.
    QString selectListByOrder(const QString &table, const QString &condition, bool useLookupKey);
    // Joined display columns of these captions show the field's own code where the lookup has no
    // row for it (a report line of a warehouse code without its master row), in both lists above.
    void setCodeWithoutName(const QStringList &captions) { m_codeWithoutName = captions; }
    // The FROM text of a document type (header left join lines) or a master-data list, with the
    // lookup tables of its glzd fields joined.
    QString joinSelect(const QString &name);
    // Its two parts: the tables of the document type or list ("" when name is neither), and the
    // joins of its glzd fields (" left join ...").
    QString baseTables(const QString &name);
    // field: only the joins of that field's rows ("" every field's).
    QString lookupJoins(const QString &name, const QString &field = {});
    // What selectList shows for a row that is no bucket field, in lookup mode, without its alias.
    QString shownExpression(const CColumnDef &row) const;
    // One row of typed blanks under the captions of the grid fields.
    QString blankRowSelect(const QString &table);
    // The keys of the header's lookup fields a save of the controls will write, looked up together
    // ahead of its statement (one round trip), which then finds them looked up.
    void prefetchHeaderKeys(const QString &table, const QHash<QString, QObject *> &fieldControls,
                            const QList<CColumnDef> &rows, bool forUpdate)
    {
        findHeaderKeys(table, fieldControls, rows, forUpdate);
    }
    // The key a header lookup field's shown text was found under ("" for none), when it has been
    // looked up; nullopt when not.
    std::optional<QString> lookedUpKey(const CColumnDef &row, const QString &shown) const;
    // "select ? as 报表名称, ? as <caption>..." with the form's header values bound.
    CSqlStatement reportNameSelect(const QString &reportName, const QHash<QString, QObject *> &fieldControls);

    // ---- inserts and updates ----
    // rows: the dictionary rows of the header (controls) or of the grid (lines); fieldControls:
    // field name -> bound control, names matched regardless of case.
    CSqlStatement insertFromControls(const QString &table, const QHash<QString, QObject *> &fieldControls,
                                     const QList<CColumnDef> &rows);
    CSqlStatement updateFromControls(const QString &table, const QHash<QString, QObject *> &fieldControls,
                                     const QList<CColumnDef> &rows);
    // The grid line row; a field's cell is in the column of its 顺序.
    CSqlStatement insertFromGridRow(const QList<CColumnDef> &rows, const QString &table, int row,
                                    const QAbstractItemModel *grid);
    CSqlStatement updateFromGridRow(const QString &table, const QList<CColumnDef> &rows, int row,
                                    const QAbstractItemModel *grid);
    // Many grid lines in one statement: each column's values of the lines go as one bound array, so
    // the text is the same for any number of lines and the table's statement triggers run once.
    // The insert adds the lines in the order of gridRows. The update joins them to the table (alias
    // t) on the key, under condition (program text, "and ..." on t's columns, its values bound after
    // the arrays), and returns the 1-based place in gridRows of every line it updated. Values are
    // those of insertFromGridRow and updateFromGridRow.
    CSqlStatement insertFromGridRows(const QList<CColumnDef> &rows, const QString &table, const QList<int> &gridRows,
                                     const QAbstractItemModel *grid);
    CSqlStatement updateFromGridRows(const QString &table, const QList<CColumnDef> &rows, const QList<int> &gridRows,
                                     const QAbstractItemModel *grid, const QString &condition = {},
                                     const QVariantList &conditionValues = {});

    // The text of a grid cell as the program stored it (a grid model's stored text, not its
    // formatted display).
    static QString cellText(const QAbstractItemModel *grid, int row, int column);

private:
    struct Item
    {
        QString column;
        QVariant value;
    };
    // What the values of one column need from the dictionary and the catalog, found once for all
    // the cells of a column.
    struct CellRule
    {
        const CColumnDef *row = nullptr;
        QString table;
        bool numeric = false;
        bool textColumn = false; // '' stays '' (else it is NULL)
    };

    QList<CColumnDef> dictionaryRows(const QString &table, const QString &condition);
    QString fieldExpression(const CColumnDef &row, bool useLookupKey) const;
    // The joined display column of a lookup field, or the field itself where the lookup has no row.
    QString joinedShown(const CColumnDef &row) const;
    QString lookupKey(const CColumnDef &row, const QString &shown);
    static QString lookupMemo(const CColumnDef &row, const QString &shown);
    // Looks up the keys of the header's lookup fields that a save writes, together.
    void findHeaderKeys(const QString &table, const QHash<QString, QObject *> &fieldControls,
                        const QList<CColumnDef> &rows, bool forUpdate);
    CDecimal number(const CColumnDef &row, const QString &text) const;
    QVariant rounded(const CColumnDef &row, const CDecimal &value) const;
    // '' becomes NULL for a column that holds no text (the server takes no '' as a number)
    QVariant textValue(const QString &table, const QString &column, const QString &text);
    bool isTextColumn(const QString &table, const QString &column);
    // "<type>[]" of a column, for an array of its values
    QString arrayType(const QString &table, const QString &column);
    QVariant controlValue(const QString &table, const CColumnDef &row, const QObject *control);
    QVariant cellValue(const QString &table, const CColumnDef &row, const QString &cell, bool forUpdate);
    CellRule cellRule(const QString &table, const CColumnDef &row);
    QVariant cellValue(const CellRule &rule, const QString &cell, bool forUpdate);
    CSqlStatement insertStatement(const QString &table, const QList<Item> &items) const;
    CSqlStatement updateStatement(const QString &table, const QList<Item> &items, const CColumnDef *keyRow,
                                  const QVariant &keyValue) const;
    QVariant keyValue(const QString &table, const CColumnDef &row, const QString &text);

    CDatabase &m_db;
    Decimals m_decimals;
    QStringList m_codeWithoutName;
    QHash<QString, QString> m_lookupKeys; // shown value -> key, per lookup, for this builder's statements
};
