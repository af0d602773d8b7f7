#pragma once

#include "CResult.h"
#include "CSqlStatement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CDatabase;

// The rows of the filter dialog as conditions and as saved schemes. A row is a logic word (同时,
// 或者, empty on the first row), a column caption, a relation and a value. The condition names
// columns by caption as q."<caption>" and binds every value, so it fits behind "where 1=1" of
// an outer select "select * from (<list>) q" whose columns carry the captions as names.
// Schemes are the SYSFILTERSET rows of a form name, shared by every user of the book.
// Reads throw CDbError; writes return their outcome.
class CFilterConditions
{
public:
    struct Row
    {
        QString logic;
        QString caption;
        QString relation;
        QString value;

        friend bool operator==(const Row &a, const Row &b)
        {
            return a.logic == b.logic && a.caption == b.caption && a.relation == b.relation && a.value == b.value;
        }
    };

    static constexpr int kTextsPerRow = 4;
    static constexpr int kStoreTexts = 40; // the condition store's size the callers start with

    // The store's rows up to the first row without caption.
    static QList<Row> rowsOf(const QStringList &store);
    // The rows as store texts, padded with empty rows to at least minimumTexts texts.
    static QStringList storeOf(const QList<Row> &rows, int minimumTexts = kStoreTexts);
    // The rows in words: logic, caption, ":", relation and, unless 为空/不为空, the value.
    static QString display(const QList<Row> &rows);
    // The condition: empty, or " and " followed by the rows' comparisons, values bound.
    static CSqlStatement condition(const QList<Row> &rows);
    // What keeps the dialog's rows (every row of its grid, empty ones too) from running, in the
    // user's words; empty when they can run. A row below an empty one, a row without 字段, 比较关系
    // or (below the first) 逻辑, a caption the form no longer has, a 比较关系 the condition does not
    // know (a saved scheme's), a NUL in a value, and a value its
    // column's type cannot take. known: the form's captions and their type codes; empty when the
    // caller offers captions of its own that nothing describes, and then no caption is checked.
    static QString fault(const QList<Row> &rows, const QHash<QString, QString> &known);
    // A scheme's rows without those naming a caption the form no longer has; *dropped gets those
    // captions. known as above.
    static QList<Row> withoutStale(const QList<Row> &rows, const QHash<QString, QString> &known,
                                   QStringList *dropped);

    // "select * from (<inner>) q where 1=1 and (<condition>)" with the condition's leading " and "
    // taken off, so that an 或者 row cannot reach past the inner select; then order by (program
    // text, captions quoted by the caller) and limit (0: none). Inner values come first. Rows the
    // inner statement lets a grid order itself (unordered) keep that form where neither is given.
    static CSqlStatement outerSelect(const CSqlStatement &inner, const CSqlStatement &condition,
                                     const QString &orderBy = {}, int limit = 0);
    // " and (<condition>)" for a caller that writes its own outer select; empty for none.
    static CSqlStatement applied(const CSqlStatement &condition);

    explicit CFilterConditions(CDatabase &db);

    // The captions offered to the filter (筛选=1) in 顺序 order.
    QStringList captions(const QString &table);
    // The type code (类型) and the lookup code (帮助) of the column captioned so.
    QString typeOf(const QString &table, const QString &caption);
    QString lookupOf(const QString &table, const QString &caption);
    // Every caption of the form's dictionary rows with its type code.
    QHash<QString, QString> columnTypes(const QString &table);

    // The scheme names of a form, by name.
    QStringList schemes(const QString &table);
    // A scheme's rows in the order they were saved.
    QList<Row> loadScheme(const QString &table, const QString &name);
    // Replaces the scheme by the rows (up to the first without caption) in one transaction; an
    // empty list removes it.
    CResult saveScheme(const QString &table, const QString &name, const QList<Row> &rows);
    CResult deleteScheme(const QString &table, const QString &name);

private:
    CDatabase &m_db;
};
