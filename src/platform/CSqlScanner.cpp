#include "CSqlScanner.h"

namespace {
bool isLetterIn(QChar c, const char *letters)
{
    for (const char *l = letters; *l; ++l) {
        if (c == QLatin1Char(*l)) {
            return true;
        }
    }
    return false;
}

// the length of a dollar-quote tag ("$$", "$body$") starting at i, or 0 when none starts there
qsizetype dollarTagLength(const QString &sql, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < sql.size() && sql.at(j) == QLatin1Char('$')) {
        return 2;
    }
    if (j >= sql.size() || !(sql.at(j).isLetter() || sql.at(j) == QLatin1Char('_'))) {
        return 0; // "$1" is a parameter
    }
    while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_'))) {
        ++j;
    }
    return j < sql.size() && sql.at(j) == QLatin1Char('$') ? j - i + 1 : 0;
}

// The prefix glued to the quote at i ("E", "B", "X", "N", "U&"), which a longer name would swallow.
QString prefixBefore(const QString &sql, qsizetype i)
{
    const auto free = [&](qsizetype at) { return at < 0 || !CSqlScanner::isWordChar(sql.at(at)); };
    if (i >= 1 && isLetterIn(sql.at(i - 1), "eEbBxXnN") && free(i - 2)) {
        return sql.at(i - 1).toUpper();
    }
    if (i >= 2 && sql.at(i - 1) == QLatin1Char('&') && isLetterIn(sql.at(i - 2), "uU") && free(i - 3)) {
        return QStringLiteral("U&");
    }
    return {};
}

// The end of a quoted run opened at i: just past its closing quote, or the text's end.
qsizetype quotedEnd(const QString &sql, qsizetype i, QChar quote, bool backslashEscapes, bool *closed = nullptr)
{
    if (closed) {
        *closed = false;
    }
    const qsizetype n = sql.size();
    qsizetype j = i + 1;
    while (j < n) {
        if (backslashEscapes && sql.at(j) == QLatin1Char('\\')) {
            j += 2;
        } else if (sql.at(j) == quote) {
            if (j + 1 < n && sql.at(j + 1) == quote) {
                j += 2;
            } else {
                if (closed) {
                    *closed = true;
                }
                return j + 1;
            }
        } else {
            ++j;
        }
    }
    return n;
}

CSqlScanner::Piece makePiece(CSqlScanner::Kind kind, qsizetype start, qsizetype size = 0)
{
    CSqlScanner::Piece p;
    p.kind = kind;
    p.start = start;
    p.size = size;
    return p;
}

qsizetype blockCommentEnd(const QString &sql, qsizetype i, bool *closed)
{
    *closed = false;
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype j = i;
    while (j < n) {
        if (sql.at(j) == QLatin1Char('/') && j + 1 < n && sql.at(j + 1) == QLatin1Char('*')) {
            ++depth;
            j += 2;
        } else if (sql.at(j) == QLatin1Char('*') && j + 1 < n && sql.at(j + 1) == QLatin1Char('/')) {
            j += 2;
            if (--depth == 0) {
                *closed = true;
                return j;
            }
        } else {
            ++j;
        }
    }
    return n;
}
} // namespace

bool CSqlScanner::isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QList<CSqlScanner::Piece> CSqlScanner::pieces(const QString &sql)
{
    QList<Piece> out;
    const qsizetype n = sql.size();
    qsizetype codeStart = 0;
    // closes the code before the piece, then adds the piece
    const auto add = [&](Piece piece) {
        if (piece.start > codeStart) {
            out.append(makePiece(Kind::Code, codeStart, piece.start - codeStart));
        }
        codeStart = piece.end();
        out.append(piece);
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        const QChar prev = i > 0 ? sql.at(i - 1) : QChar();
        if (c == QLatin1Char('\'')) {
            Piece p;
            p.kind = Kind::Literal;
            p.prefix = prefixBefore(sql, i);
            p.quote = p.prefix == QLatin1String("E") ? Quote::Escape : Quote::Standard;
            const qsizetype end = qMin(n, quotedEnd(sql, i, c, p.quote == Quote::Escape, &p.closed));
            p.start = i - p.prefix.size();
            p.size = end - p.start;
            p.bodyStart = i + 1;
            p.bodySize = end - p.bodyStart - (p.closed ? 1 : 0);
            add(p);
            i = end;
        } else if (c == QLatin1Char('"')) {
            Piece p = makePiece(Kind::QuotedName, i);
            const qsizetype end = qMin(n, quotedEnd(sql, i, c, false, &p.closed));
            p.size = end - i;
            add(p);
            i = p.end();
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype end = eol < 0 ? n : eol;
            Piece p = makePiece(Kind::Comment, i, end - i);
            p.closed = true; // the end of the line or of the text closes it
            add(p);
            i = end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            Piece p = makePiece(Kind::Comment, i);
            p.size = blockCommentEnd(sql, i, &p.closed) - i;
            add(p);
            i = p.end();
        } else if (c == QLatin1Char('$') && !isWordChar(prev) && dollarTagLength(sql, i) > 0) {
            const qsizetype tagLength = dollarTagLength(sql, i);
            const QStringView tag = QStringView(sql).mid(i, tagLength);
            const qsizetype close = sql.indexOf(tag, i + tagLength);
            Piece p;
            p.kind = Kind::Literal;
            p.quote = Quote::Dollar;
            p.start = i;
            p.size = (close < 0 ? n : close + tagLength) - i;
            p.bodyStart = i + tagLength;
            p.bodySize = (close < 0 ? n : close) - p.bodyStart;
            p.closed = close >= 0;
            add(p);
            i = p.end();
        } else {
            ++i;
        }
    }
    if (codeStart < n) {
        out.append(makePiece(Kind::Code, codeStart, n - codeStart));
    }
    return out;
}

QString CSqlScanner::literalValue(QStringView body, Quote quote)
{
    QString value = body.toString();
    if (quote == Quote::Standard) {
        value.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    return value;
}

QString CSqlScanner::escapeLiteral(const QString &value)
{
    QString out = QStringLiteral("E'");
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\'')) {
            out += c;
        }
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}
