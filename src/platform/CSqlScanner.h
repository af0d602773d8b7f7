#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Splits SQL text into the pieces the server's lexer tells apart: plain code, string literals
// ('...', E'...' with backslash escapes, prefixed B'', X'', N'', U&'' and dollar-quoted $tag$...$tag$),
// quoted names and comments (-- to the end of the line, nested /* */). The pieces cover the text
// without gap in order; an unterminated literal, name or comment runs to the end.
class CSqlScanner
{
public:
    enum class Kind {
        Code,
        Literal,
        QuotedName,
        Comment
    };
    enum class Quote {
        None,     // not a literal
        Standard, // '...', also after a B, X, N or U& prefix; '' is a quote
        Escape,   // E'...': a backslash escapes, '' is a quote
        Dollar    // $tag$...$tag$: nothing escapes
    };
    struct Piece
    {
        Kind kind = Kind::Code;
        qsizetype start = 0; // the whole piece: prefix, quotes and tags included
        qsizetype size = 0;
        // literals only: the text between the quotes or tags, and the prefix in capitals
        Quote quote = Quote::None;
        qsizetype bodyStart = 0;
        qsizetype bodySize = 0;
        QString prefix;      // "", "E", "B", "X", "N" or "U&"
        bool closed = false; // literals, names and block comments: the closing mark is there

        qsizetype end() const { return start + size; }
    };

    static QList<Piece> pieces(const QString &sql);

    // The value a standard or dollar-quoted literal's body stands for ('' read as one quote).
    static QString literalValue(QStringView body, Quote quote);
    // A literal of the E'' form that stands for value whatever the server's settings.
    static QString escapeLiteral(const QString &value);

    // Letters, digits, '_' and '$' continue a name (so "a$b" and "表名" are one word each).
    static bool isWordChar(QChar c);
};
