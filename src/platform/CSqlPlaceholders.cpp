#include "CSqlPlaceholders.h"

#include <QHash>

namespace {
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        c == QLatin1Char('_');
}

bool isAsciiWordChar(QChar c)
{
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// any letter, digit, '_' or '$' continues an identifier, so '$' there opens no dollar quote
bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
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
} // namespace

QString CSqlPlaceholders::numbered(const QString &sql, int *count)
{
    QString out;
    out.reserve(sql.size() + 16);
    QHash<QString, int> numbers;
    int last = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        const QChar prev = i > 0 ? sql.at(i - 1) : QChar();
        if (c == QLatin1Char('\'')) {
            // E'..' lets a backslash escape the quote; '' doubles it in both forms
            const bool escapes =
                (prev == QLatin1Char('e') || prev == QLatin1Char('E')) && (i < 2 || !isIdentifierChar(sql.at(i - 2)));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && sql.at(j) == QLatin1Char('\\')) {
                    j += 2;
                } else if (sql.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                    } else {
                        break;
                    }
                } else {
                    ++j;
                }
            }
            copyUntil(qMin(j + 1, n));
        } else if (c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n && !(sql.at(j) == QLatin1Char('"') && !(j + 1 < n && sql.at(j + 1) == QLatin1Char('"')))) {
                j += sql.at(j) == QLatin1Char('"') ? 2 : 1;
            }
            copyUntil(qMin(j + 1, n));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            copyUntil(eol < 0 ? n : eol);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 0;
            qsizetype j = i;
            while (j < n) {
                if (sql.at(j) == QLatin1Char('/') && j + 1 < n && sql.at(j + 1) == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else if (sql.at(j) == QLatin1Char('*') && j + 1 < n && sql.at(j + 1) == QLatin1Char('/')) {
                    j += 2;
                    if (--depth == 0) {
                        break;
                    }
                } else {
                    ++j;
                }
            }
            copyUntil(qMin(j, n));
        } else if (c == QLatin1Char('$') && !isIdentifierChar(prev) && dollarTagLength(sql, i) > 0) {
            const qsizetype tagLength = dollarTagLength(sql, i);
            const QStringView tag = QStringView(sql).mid(i, tagLength);
            const qsizetype close = sql.indexOf(tag, i + tagLength);
            copyUntil(close < 0 ? n : close + tagLength);
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++last);
            ++i;
        } else if (c == QLatin1Char(':') && isAsciiLetter(next) && prev != QLatin1Char(':') && !isAsciiWordChar(prev)) {
            qsizetype j = i + 1;
            while (j < n && isAsciiWordChar(sql.at(j))) {
                ++j;
            }
            if (j < n && (sql.at(j).unicode() > 0x7f)) { // ':名称' and ':ab名' stay as written
                copyUntil(j);
                continue;
            }
            int &number = numbers[sql.mid(i + 1, j - i - 1)];
            if (number == 0) {
                number = ++last;
            }
            out += QLatin1Char('$') + QString::number(number);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    if (count) {
        *count = last;
    }
    return out;
}
