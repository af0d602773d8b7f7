#pragma once

#include <QList>
#include <QString>

class CDatabase;

// What a text must meet before a save writes it: no NUL character (libpq sends a text as a C string
// and would cut it there) and no more characters than its column holds. Characters are counted as
// PostgreSQL counts them for varchar(n) and char(n): one per code point, so a Chinese character is
// one, whatever its GBK bytes. The limits of a table's columns are read from the catalog once per
// connection and table.
class CTextLimits
{
public:
    // One value a save writes: named in the refusal by its caption, limited by its column.
    struct Field
    {
        QString caption;
        QString column; // the table's column; empty: only the NUL rule
        QString text;
    };

    static const char *const kHasNul;      // the rule broken, without the field's name
    static const char *const kTooLong;     // %1 the limit, %2 the text's characters
    static const char *const kNamed;       // %1 the caption, %2 the rule broken
    static const char *const kBoundNul;    // the database layer's own refusal, which knows no field
    static const char *const kStatementNul; // a statement's text holding a NUL is never sent either

    static bool hasNul(const QString &text);
    static int length(const QString &text); // in characters (code points)

    // The rule text breaks under limit (-1: none but the NUL rule), without a caption; empty when
    // it fits.
    static QString fault(const QString &text, int limit);
    // The same, led by the caption.
    static QString fault(const QString &caption, const QString &text, int limit);

    // The most characters the column of the table takes; -1 when it is no char or varchar column
    // with a length, or the catalog does not know it. Throws CDbError.
    static int limit(CDatabase &db, const QString &table, const QString &column);
    // The refusal of the first field that breaks a rule, led by its caption; empty when all fit.
    // Throws CDbError.
    static QString fault(CDatabase &db, const QString &table, const QList<Field> &fields);

    static void clear(); // forgets the limits read so far
};
