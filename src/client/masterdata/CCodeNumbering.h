#pragma once

#include <QString>

class CDatabase;

// Codes of the lists whose entries are numbered rather than typed (auxiliary data, code tables,
// employees, warehouses, units): the next free number, and what to tell a user whose code another
// user took between the proposal and the save. The unique key on the code column backs the
// numbering; this only proposes.
class CCodeNumbering
{
public:
    // The largest all-digit code of the column read as a number, plus one, in at least three digits
    // ("001" for an empty table, "1000" after "999"). Codes that are not all digits do not count.
    // The query matches the partial expression index "((col)::bigint) where col ~ '^[0-9]{1,15}$'"
    // that the book scripts create on every numbered column, so it reads one index entry.
    static QString nextCode(CDatabase &db, const QString &table, const QString &column);
    static QString format(qint64 number);

    // A save of (code, name) failed with a unique violation (23505); the caller's transaction has
    // ended. Tells which value is taken: the code, then a fresh code goes into the row and the
    // message says so; else the name; else neither any more (the other row went), and the server's
    // own text is kept.
    struct Clash
    {
        bool codeTaken = false;
        QString newCode; // set when the code was taken
        QString message;
    };
    static Clash clash(CDatabase &db, const QString &table, const QString &codeColumn, const QString &nameColumn,
                       const QString &code, const QString &name, const QString &serverText);
};
