#pragma once

#include "CResultOf.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CSheetCells;

// Reads the worksheets of an .xlsx, .ods, .xls or .csv file (the first one, one by name, or any
// choice of them) into rows of the texts a user
// sees: numbers as plain decimals (no exponent, no grouping), dates as yyyy.mm.dd, formulas by
// their stored result. Rows keep their place (an empty row stays an empty row), all as wide as the
// widest; trailing empty rows and columns are dropped. A file that is missing, unreadable, damaged
// or of another kind is refused with a message naming it, and so is a workbook with a cell that
// holds something no text can be made of (named by sheet, row and column): no cell is ever left
// empty for want of reading it. A .csv file that holds bytes no text has is refused as no text file.
class CSpreadsheetReader
{
public:
    using Rows = QList<QStringList>;
    struct Sheet
    {
        QString name;
        Rows rows;
        bool read = false; // false for a worksheet passed by: its rows were not read
        // Asked for, a sheet of .xlsx or .ods read comes as its cells instead of rows, to be read
        // row by row as the rows are wanted; rows stay empty.
        std::shared_ptr<const CSheetCells> cells;
    };
    using Sheets = QList<Sheet>;
    // Asked for each worksheet in the file's order: whether to read its rows.
    using Wanted = std::function<bool(int index, const QString &name)>;

    // The first worksheet.
    static CResultOf<Rows> read(const QString &path);
    // The worksheet of that name, compared without case as spreadsheet programs do; a file without
    // it is refused. A .csv file is one sheet named after the file (without its extension).
    static CResultOf<Rows> read(const QString &path, const QString &sheetName);
    // The worksheets' names in the file's order.
    static CResultOf<QStringList> sheetNames(const QString &path);
    // Every worksheet in the file's order, with the rows of those wanted (of all without a choice).
    static CResultOf<Sheets> readSheets(const QString &path, const Wanted &wanted = {}, bool asCells = false);
    static bool sameSheet(const QString &a, const QString &b);

    // CSV text, decoded as decodeText tells; quoted fields may hold commas, doubled quotes and
    // line breaks, and a blank line reads as one empty cell. Refused (with the file's name and the
    // line) what cannot be read as it was meant: a quote that no quote ends, and UTF-8 with stray
    // bytes.
    static CResultOf<Rows> readCsv(const QByteArray &bytes, const QString &fileName);

    // The text of a file of separated values: UTF-8 (a leading mark skipped) when all its bytes
    // are, GBK when they are not UTF-8 at all. A file of UTF-8 but for a few bytes (more characters
    // read as UTF-8 than bytes that are not) is neither: strayLine is then the line, from 1, of
    // its first such byte, and the text is empty.
    struct DecodedText
    {
        QString text;
        bool gbk = false;
        bool mark = false; // began with the UTF-8 mark
        int strayLine = 0;
    };
    static DecodedText decodeText(const QByteArray &bytes);
    // The refusals of a text whose bytes or quotes are broken; %1 the file's name, %2 the line.
    static const QString kStrayBytes;
    static const QString kOpenQuote;
    // The bytes can be text: no NUL and no control character but tab, line feed, form feed,
    // carriage return and a DOS end-of-file mark.
    static bool isText(const QByteArray &bytes);
    // Text of fields joined by separator (any length), rows ended by CR, LF or CRLF; a field
    // beginning with a quote may hold the separator, line breaks and doubled quotes. openQuoteLine,
    // when given, gets the line (from 1, as an editor counts them) where the first quoted field
    // begins that its quote does not end: none does (it would hold the rest of the text), or text
    // follows the quote that closes it (which then belonged to a later field, whose rows it
    // swallowed); else 0.
    static Rows parseDelimited(const QString &text, const QString &separator, int *openQuoteLine = nullptr);
    // 1234.5 -> "1234.5", 1e20 -> "100000000000000000000", to fifteen significant digits.
    static QString numberText(double value);
    // An Excel day number (1900 system) as yyyy.mm.dd.
    static QString dateText(double serial, int originYear = 1899, int originMonth = 12, int originDay = 30);
    // Number format id shows a date: a built-in date format, or a code (custom) with year or day parts.
    static bool isDateFormat(std::size_t id, const std::optional<QString> &custom);

private:
    static CResultOf<Sheets> readXls(const QString &path, const QString &name, const QByteArray &content,
                                     const Wanted &wanted);
    static bool readXlsSheet(const void *handle, unsigned int index, Rows *rows);
    static CResultOf<Sheets> readOrcus(const QString &name, const QByteArray &content, bool ods, const Wanted &wanted,
                                       bool asCells);
    static Rows tidy(Rows rows);
};
