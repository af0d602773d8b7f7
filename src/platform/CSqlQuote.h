#pragma once

#include <QString>

// The one place where values and names become SQL text. Everything a user typed goes through
// here or binds as a parameter.
class CSqlQuote
{
public:
    // 'text' with apostrophes doubled; throws CDbError for a NUL character.
    static QString literal(const QString &value);
    // "caption" with quotes doubled: captions, database names and other names kept as spelt.
    static QString quoted(const QString &name);
    // A name we may write unquoted (the server folds it to lower case): after folding, a letter or
    // '_' first, then letters, digits and '_', at most 63 bytes, and no keyword that would change
    // the statement's meaning. Table and column names from the dictionary and user codes pass here.
    static bool isIdentifier(const QString &name);
    // name itself when it passes isIdentifier, else throws CDbError.
    static QString identifier(const QString &name);
    static bool isKeyword(const QString &lowerName);
};
