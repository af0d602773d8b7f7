#pragma once

#include "CResultOf.h"
#include "CSqlStatement.h"
#include "CStatementBuilder.h"

#include <QList>
#include <QString>

class CDatabase;

// The rules of the short lists whose entries are typed straight into a grid (auxiliary data, code
// tables, warehouses, units): their list and search, the next code, and add, rename, delete,
// enable and disable of one entry. A small description of the table tells the lists apart.
// Widget-free: the views show the texts it returns.
class CFlatListService
{
public:
    enum class Kind {
        Auxiliary, // LSFZZLZD under LSFZZLLB
        CodeTable, // LSMB under LSMBLB
        Warehouse, // LSCKZD
        Unit       // lsjldw
    };

    // Where documents name an entry: a delete is refused when any row of relation has the code in
    // column.
    struct Usage
    {
        QString relation;
        QString column;
        QString refusal;
    };

    struct Description
    {
        QString form; // dictionary form of the list
        QString table;
        QString codeColumn;
        QString nameColumn;
        QString categoryColumn; // empty: no categories
        QString enableColumn;   // empty: no enable flag
        QString codeCaption;
        QString nameCaption;
        QString categoryCaption;
        QList<Usage> usages;
    };

    static Description describe(Kind kind);

    CFlatListService(CDatabase &db, Description description);

    const Description &description() const { return m_desc; }

    // The statement whose fields set the list's columns (it returns no rows).
    QString headerStatement();
    // The entries of a category (empty code: those without one); a list without categories
    // lists everything.
    CSqlStatement listStatement(const QString &categoryCode);
    // The entries whose code or name contains the text, regardless of case, over all categories.
    CSqlStatement searchStatement(const QString &text);

    CResultOf<QString> nextCode();

    // Adds an entry. When another user took the code meanwhile, the refusal carries the next free
    // code as its value and says so; the caller keeps the line and saves again.
    CResultOf<QString> add(const QString &code, const QString &name, const QString &categoryCode = {});
    CResult rename(const QString &code, const QString &name);
    // Whether remove() would go ahead: gone, in use, or done. Nothing is locked, so remove()
    // checks again; the views ask their question only when this is done.
    CResult mayRemove(const QString &code);
    // Refuses an entry that documents name, with the list's own text.
    CResult remove(const QString &code);
    // Sets the flag when it differs (NULL reads 0); the value tells whether a row changed.
    CResultOf<bool> setEnabled(const QString &code, bool enabled);

    // The refusal a delete of the code meets, or an empty text. Throws CDbError.
    QString usageRefusal(const QString &code);

    static const char *const kEmptyName;
    static const char *const kEmptyCode;
    static const char *const kGone;
    static const char *const kDuplicateName;
    static const char *const kUsedInStock;
    static const char *const kUsedInSystem;

private:
    // No NUL and no text longer than its column; code null: the name alone. Throws CDbError.
    CResult checkTexts(const QString &code, const QString &name);
    QString selectList();
    QString fromText();
    QString captionRef(const QString &caption) const;

    CDatabase &m_db;
    Description m_desc;
    CStatementBuilder m_builder;
    QString m_selectList;
    QString m_from;
};
