#include "CSqlPlaceholders.h"

#include "CSqlScanner.h"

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
} // namespace

QString CSqlPlaceholders::numbered(const QString &sql, int *count)
{
    QString out;
    out.reserve(sql.size() + 16);
    QHash<QString, int> numbers;
    int last = 0;
    for (const CSqlScanner::Piece &piece : CSqlScanner::pieces(sql)) {
        if (piece.kind != CSqlScanner::Kind::Code) {
            out += QStringView(sql).mid(piece.start, piece.size);
            continue;
        }
        const qsizetype end = piece.end();
        qsizetype i = piece.start;
        while (i < end) {
            const QChar c = sql.at(i);
            const QChar next = i + 1 < end ? sql.at(i + 1) : QChar();
            const QChar prev = i > 0 ? sql.at(i - 1) : QChar();
            if (c == QLatin1Char('?')) {
                out += QLatin1Char('$') + QString::number(++last);
                ++i;
            } else if (c == QLatin1Char(':') && isAsciiLetter(next) && prev != QLatin1Char(':') &&
                       !isAsciiWordChar(prev)) {
                qsizetype j = i + 1;
                while (j < end && isAsciiWordChar(sql.at(j))) {
                    ++j;
                }
                if (j < end && (sql.at(j).unicode() > 0x7f)) { // ':名称' and ':ab名' stay as written
                    out += QStringView(sql).mid(i, j - i);
                    i = j;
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
    }
    if (count) {
        *count = last;
    }
    return out;
}
