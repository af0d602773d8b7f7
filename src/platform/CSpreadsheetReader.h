#pragma once

#include "CResultOf.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads the first worksheet of an .xlsx, .ods, .xls or .csv file into rows of the texts a user
// sees: numbers as plain decimals (no exponent, no grouping), dates as yyyy.mm.dd, formulas by
// their stored result. Rows keep their place (an empty row stays an empty row), all as wide as the
// widest; trailing empty rows and columns are dropped. A file that is missing, unreadable, damaged
// or of another kind is refused with a message naming it, and so is an .xlsx with a cell that holds
// something no text can be made of (named by sheet, row and column): no cell is ever left empty
// for want of reading it.
class CSpreadsheetReader
{
public:
    using Rows = QList<QStringList>;

    static CResultOf<Rows> read(const QString &path);

    // CSV text: UTF-8 when the bytes are valid UTF-8, else GBK; quoted fields may hold commas,
    // doubled quotes and line breaks.
    static Rows parseCsv(const QByteArray &bytes);
    // 1234.5 -> "1234.5", 1e20 -> "100000000000000000000", to fifteen significant digits.
    static QString numberText(double value);
    // An Excel day number (1900 system) as yyyy.mm.dd.
    static QString dateText(double serial, int originYear = 1899, int originMonth = 12, int originDay = 30);

private:
    static CResultOf<Rows> readXls(const QString &path, const QString &name);
    static CResultOf<Rows> readOrcus(const QString &name, const QByteArray &content, bool ods);
    static Rows tidy(Rows rows);
};
