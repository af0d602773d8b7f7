#include "CSpreadsheetReader.h"

#include "CGbk.h"
#include "COrcusFactory.h"
#include "COrcusReferences.h"
#include "CSheetCells.h"
#include "CXlsFormulas.h"
#include "CXlsxReader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

const QString kMissing = QStringLiteral("找不到文件“%1”!");
const QString kUnreadable = QStringLiteral("无法读取文件“%1”,请检查它是否被其他程序占用。");
const QString kDamaged = QStringLiteral("文件“%1”已损坏,或不是有效的电子表格文件。");
const QString kUnsupported = QStringLiteral("不支持文件“%1”的格式,请选择 xls、xlsx、ods 或 csv 文件。");
const QString kNoSheet = QStringLiteral("文件“%1”中没有名为“%2”的工作表。");
const QString kUnreadableCell = QStringLiteral("文件“%1”的工作表“%2”第%3行第%4列无法读取:%5。文件没有读入。");
const QString kNotText = QStringLiteral("文件“%1”不是文本文件,不能作为 csv 文件读入。");

QString fromView(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

class CGlobalSettings : public iface::import_global_settings
{
public:
    explicit CGlobalSettings(CSheetCells::Origin &origin)
        : m_origin(origin)
    {
    }
    void set_origin_date(int year, int month, int day) override
    {
        m_origin.year = year;
        m_origin.month = month;
        m_origin.day = day;
    }
    void set_default_formula_grammar(ss::formula_grammar_t grammar) override { m_grammar = grammar; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return m_grammar; }
    void set_character_set(orcus::character_set_t) override { }

private:
    CSheetCells::Origin &m_origin;
    ss::formula_grammar_t m_grammar = ss::formula_grammar_t::unknown;
};

class CSheet;

class CFormula : public iface::import_formula
{
public:
    explicit CFormula(CSheet &sheet)
        : m_sheet(sheet)
    {
    }
    void set_position(ss::row_t row, ss::col_t col) override
    {
        m_row = row;
        m_col = col;
        set_result_empty();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override { }
    void set_shared_formula_index(std::size_t) override { }
    void set_result_string(std::string_view value) override
    {
        m_kind = Kind::Text;
        m_text.assign(value);
    }
    void set_result_value(double value) override
    {
        m_kind = Kind::Number;
        m_number = value;
    }
    void set_result_bool(bool value) override
    {
        m_kind = Kind::Bool;
        m_number = value ? 1 : 0;
    }
    void set_result_empty() override
    {
        m_kind = Kind::Text;
        m_text.clear();
    }
    void commit() override;

private:
    enum class Kind {
        Text,
        Number,
        Bool
    };
    CSheet &m_sheet;
    ss::row_t m_row = 0;
    ss::col_t m_col = 0;
    Kind m_kind = Kind::Text;
    std::string m_text;
    double m_number = 0;
};

class CArrayFormula : public iface::import_array_formula
{
public:
    explicit CArrayFormula(CSheet &sheet)
        : m_sheet(sheet)
    {
    }
    void set_range(const ss::range_t &) override { }
    void set_formula(ss::formula_grammar_t, std::string_view) override { }
    void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override;
    void set_result_value(ss::row_t row, ss::col_t col, double value) override;
    void set_result_bool(ss::row_t row, ss::col_t col, bool value) override;
    void set_result_empty(ss::row_t, ss::col_t) override { }
    void commit() override { }

private:
    CSheet &m_sheet;
};

class CSheet : public iface::import_sheet
{
public:
    explicit CSheet(CSheetCells *cells)
        : m_cells(cells)
    {
    }
    CSheetCells *cells() { return m_cells; }
    iface::import_formula *get_formula() override { return &m_formula; }
    iface::import_array_formula *get_array_formula() override { return &m_arrayFormula; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        if (m_cells) {
            m_cells->putText(row, col, s);
        }
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        if (m_cells) {
            m_cells->putShared(row, col, sindex);
        }
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        if (m_cells) {
            m_cells->putNumber(row, col, value);
        }
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        if (m_cells) {
            m_cells->putBool(row, col, value);
        }
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int, double) override
    {
        if (m_cells) {
            m_cells->putText(row, col, QDate(year, month, day).toString(QStringLiteral("yyyy.MM.dd")).toStdString());
        }
    }
    void set_format(ss::row_t row, ss::col_t col, std::size_t xf) override
    {
        if (m_cells) {
            m_cells->setFormat(row, col, xf);
        }
    }
    void set_format(ss::row_t rowStart, ss::col_t colStart, ss::row_t rowEnd, ss::col_t colEnd, std::size_t xf) override
    {
        if (m_cells) {
            m_cells->setFormat(rowStart, colStart, rowEnd, colEnd, xf);
        }
    }
    void fill_down_cells(ss::row_t srcRow, ss::col_t srcCol, ss::row_t rangeSize) override
    {
        if (m_cells) {
            m_cells->fillDown(srcRow, srcCol, rangeSize);
        }
    }
    ss::range_size_t get_sheet_size() const override { return ss::range_size_t{1048576, 16384}; }

private:
    CSheetCells *m_cells;
    CFormula m_formula{*this};
    CArrayFormula m_arrayFormula{*this};
};

void CFormula::commit()
{
    CSheetCells *cells = m_sheet.cells();
    if (!cells) {
        return;
    }
    switch (m_kind) {
    case Kind::Text:
        cells->putText(m_row, m_col, m_text);
        break;
    case Kind::Number:
        cells->putNumber(m_row, m_col, m_number);
        break;
    case Kind::Bool:
        cells->putBool(m_row, m_col, m_number != 0);
        break;
    }
}
void CArrayFormula::set_result_string(ss::row_t row, ss::col_t col, std::string_view value)
{
    m_sheet.set_auto(row, col, value);
}
void CArrayFormula::set_result_value(ss::row_t row, ss::col_t col, double value)
{
    m_sheet.set_value(row, col, value);
}
void CArrayFormula::set_result_bool(ss::row_t row, ss::col_t col, bool value)
{
    m_sheet.set_bool(row, col, value);
}

// Every worksheet is named; those wanted keep their cells, the others are read and dropped.
class CFactory : public COrcusFactory
{
public:
    explicit CFactory(CSpreadsheetReader::Wanted wanted)
        : m_wanted(std::move(wanted))
    {
    }

    CSheetCells::Origin origin;
    QStringList names;                              // every worksheet, in order
    std::vector<std::unique_ptr<CSheetCells>> data; // by worksheet; null for those passed by

    iface::import_global_settings *get_global_settings() override { return &m_settings; }

protected:
    std::unique_ptr<iface::import_sheet> makeSheet(ss::sheet_t, std::string_view name) override
    {
        const QString sheetName = fromView(name);
        const bool wanted = m_wanted(int(names.size()), sheetName);
        names.append(sheetName);
        data.push_back(wanted ? std::make_unique<CSheetCells>() : nullptr);
        return std::make_unique<CSheet>(data.back().get());
    }

private:
    CSpreadsheetReader::Wanted m_wanted;
    CGlobalSettings m_settings{origin};
};

} // namespace

CResultOf<CSpreadsheetReader::Rows> CSpreadsheetReader::read(const QString &path)
{
    CResultOf<Sheets> r = readSheets(path, [](int index, const QString &) { return index == 0; });
    if (!r.ok) {
        return CResultOf<Rows>::refused(r.message);
    }
    return CResultOf<Rows>::done(r.value.isEmpty() ? Rows() : std::move(r.value.first().rows));
}

CResultOf<CSpreadsheetReader::Rows> CSpreadsheetReader::read(const QString &path, const QString &sheetName)
{
    int found = -1;
    CResultOf<Sheets> r = readSheets(path, [&](int index, const QString &name) {
        if (found < 0 && sameSheet(name, sheetName)) {
            found = index;
            return true;
        }
        return false;
    });
    if (!r.ok) {
        return CResultOf<Rows>::refused(r.message);
    }
    if (found < 0) {
        return CResultOf<Rows>::refused(kNoSheet.arg(QFileInfo(path).fileName(), sheetName));
    }
    return CResultOf<Rows>::done(std::move(r.value[found].rows));
}

CResultOf<QStringList> CSpreadsheetReader::sheetNames(const QString &path)
{
    const CResultOf<Sheets> r = readSheets(path, [](int, const QString &) { return false; });
    if (!r.ok) {
        return CResultOf<QStringList>::refused(r.message);
    }
    QStringList names;
    for (const Sheet &sheet : r.value) {
        names.append(sheet.name);
    }
    return CResultOf<QStringList>::done(names);
}

bool CSpreadsheetReader::sameSheet(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

CResultOf<CSpreadsheetReader::Sheets> CSpreadsheetReader::readSheets(const QString &path, const Wanted &wanted,
                                                                     bool asCells)
{
    const Wanted all = wanted ? wanted : [](int, const QString &) { return true; };
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists() || !info.isFile()) {
        return CResultOf<Sheets>::refused(kMissing.arg(path));
    }
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("xls") && suffix != QLatin1String("xlsx") && suffix != QLatin1String("ods") &&
        suffix != QLatin1String("csv")) {
        return CResultOf<Sheets>::refused(kUnsupported.arg(name));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return CResultOf<Sheets>::refused(kUnreadable.arg(name));
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return CResultOf<Sheets>::refused(kUnreadable.arg(name));
    }
    file.close();

    // the content decides, so that a workbook saved under another extension still reads
    static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    CResultOf<Sheets> r;
    if (content.startsWith(ole)) {
        r = readXls(path, name, content, all);
    } else if (content.startsWith("PK\x03\x04")) {
        orcus::format_t format = orcus::format_t::unknown;
        try {
            format = orcus::detect(reinterpret_cast<const unsigned char *>(content.constData()),
                                   std::size_t(content.size()));
        } catch (const std::exception &) {
            format = orcus::format_t::unknown;
        }
        // anything else in a zip is taken for an .xlsx package, which says itself whether it is one
        r = readOrcus(name, content, format == orcus::format_t::ods, all, asCells);
    } else if (suffix == QLatin1String("csv")) {
        if (!isText(content)) {
            return CResultOf<Sheets>::refused(kNotText.arg(name));
        }
        Sheet sheet{info.completeBaseName(), Rows(), false, {}};
        if (all(0, sheet.name)) {
            CResultOf<Rows> rows = readCsv(content, name);
            if (!rows.ok) {
                return CResultOf<Sheets>::refused(rows.message);
            }
            sheet.rows = std::move(rows.value);
            sheet.read = true;
        }
        r = CResultOf<Sheets>::done(Sheets{sheet});
    } else {
        return CResultOf<Sheets>::refused(kDamaged.arg(name));
    }
    if (!r.ok) {
        return r;
    }
    for (Sheet &sheet : r.value) {
        if (sheet.read) {
            sheet.rows = tidy(std::move(sheet.rows));
        }
    }
    return r;
}

CResultOf<CSpreadsheetReader::Sheets> CSpreadsheetReader::readOrcus(const QString &name, const QByteArray &content,
                                                                    bool ods, const Wanted &wanted, bool asCells)
{
    // the xlsx reader appends only the worksheets wanted, after asking about each one in order
    QStringList names;
    QList<bool> taken;
    const Wanted recorded = [&](int index, const QString &sheetName) {
        const bool want = wanted(index, sheetName);
        names.append(sheetName);
        taken.append(want);
        return want;
    };
    CFactory factory(ods ? wanted : [](int, const QString &) { return true; });
    try {
        if (ods) {
            orcus::orcus_ods loader(&factory);
            loader.read_stream(std::string_view(content.constData(), std::size_t(content.size())));
        } else if (const std::optional<CXlsxReader::Fault> fault = CXlsxReader::read(content, factory, recorded)) {
            if (fault->row < 0) {
                return CResultOf<Sheets>::refused(kDamaged.arg(name));
            }
            return CResultOf<Sheets>::refused(kUnreadableCell.arg(name, fault->sheet, QString::number(fault->row + 1),
                                                                  CXlsxReader::columnName(fault->col), fault->what));
        }
    } catch (const std::exception &) {
        return CResultOf<Sheets>::refused(kDamaged.arg(name));
    }
    if (ods) {
        names = factory.names;
        for (const auto &data : factory.data) {
            taken.append(data != nullptr);
        }
    }
    Sheets sheets;
    std::size_t next = 0; // the factory's sheets: every one for .ods, the wanted ones for .xlsx
    for (qsizetype i = 0; i < names.size(); ++i) {
        Sheet sheet{names.at(i), Rows(), taken.at(i), {}};
        const std::size_t at = ods ? std::size_t(i) : next;
        if (sheet.read && at < factory.data.size() && factory.data[at]) {
            std::shared_ptr<CSheetCells> cells = std::move(factory.data[at]);
            cells->finish(factory.sharedStrings(), factory.styles(), factory.origin);
            if (asCells) {
                sheet.cells = std::move(cells);
            } else {
                sheet.rows = cells->rows();
            }
            ++next;
        }
        sheets.append(sheet);
    }
    return CResultOf<Sheets>::done(sheets);
}

CResultOf<CSpreadsheetReader::Sheets> CSpreadsheetReader::readXls(const QString &path, const QString &name,
                                                                  const QByteArray &content, const Wanted &wanted)
{
    const void *handle = nullptr;
    const QByteArray encoded = QFile::encodeName(path);
    if (freexl_open(encoded.constData(), &handle) != FREEXL_OK) {
        if (handle) {
            freexl_close(handle);
        }
        return CResultOf<Sheets>::refused(kDamaged.arg(name));
    }
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0) {
        freexl_close(handle);
        return CResultOf<Sheets>::refused(kDamaged.arg(name));
    }
    // freexl reads a formula cell as empty: the stored results come from the workbook's records
    const std::optional<QList<CXlsFormulas::Cells>> formulas = CXlsFormulas::read(content);
    if (!formulas) {
        freexl_close(handle);
        return CResultOf<Sheets>::refused(kDamaged.arg(name));
    }
    Sheets sheets;
    for (unsigned int s = 0; s < sheetCount; ++s) {
        const char *sheetName = nullptr;
        if (freexl_get_worksheet_name(handle, (unsigned short)s, &sheetName) != FREEXL_OK) {
            freexl_close(handle);
            return CResultOf<Sheets>::refused(kDamaged.arg(name));
        }
        Sheet sheet{QString::fromUtf8(sheetName), Rows(), false, {}};
        if (wanted(int(s), sheet.name)) {
            if (!readXlsSheet(handle, s, &sheet.rows)) {
                freexl_close(handle);
                return CResultOf<Sheets>::refused(kDamaged.arg(name));
            }
            const CXlsFormulas::Cells cells = formulas->value(int(s));
            for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
                const auto [row, col] = it.key();
                if (!it->fault.isEmpty()) {
                    freexl_close(handle);
                    return CResultOf<Sheets>::refused(kUnreadableCell.arg(name, sheet.name, QString::number(row + 1),
                                                                          CXlsxReader::columnName(col), it->fault));
                }
                while (sheet.rows.size() <= row) {
                    sheet.rows.append(QStringList());
                }
                QStringList &cellsOfRow = sheet.rows[row];
                while (cellsOfRow.size() <= col) {
                    cellsOfRow.append(QString());
                }
                if (cellsOfRow.at(col).isEmpty()) {
                    cellsOfRow[col] = it->text;
                }
            }
            sheet.read = true;
        }
        sheets.append(sheet);
    }
    freexl_close(handle);
    return CResultOf<Sheets>::done(sheets);
}

bool CSpreadsheetReader::readXlsSheet(const void *handle, unsigned int index, Rows *rows)
{
    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    if (freexl_select_active_worksheet(handle, (unsigned short)index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rowCount, &colCount) != FREEXL_OK) {
        return false;
    }
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < colCount; ++c) {
            FreeXL_CellValue v;
            QString text;
            if (freexl_get_cell_value(handle, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = numberText(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_TIME:
                    text = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    text = QString::fromUtf8(v.value.text_value).left(10).replace(u'-', u'.');
                    break;
                default:
                    break;
                }
            }
            row.append(text);
        }
        rows->append(row);
    }
    return true;
}

namespace {
// A blank line reads as one empty cell.
CSpreadsheetReader::Rows withBlankCells(CSpreadsheetReader::Rows rows)
{
    for (QStringList &row : rows) {
        if (row.isEmpty()) {
            row.append(QString());
        }
    }
    return rows;
}

// The length of the UTF-8 sequence at i, 0 when the byte there begins none (overlong forms,
// surrogates and code points past U+10FFFF are none either).
int utf8Sequence(const QByteArray &bytes, qsizetype i)
{
    const uchar b = uchar(bytes.at(i));
    int len = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + len > bytes.size()) {
        return 0;
    }
    for (int k = 1; k < len; ++k) {
        const uchar c = uchar(bytes.at(i + k));
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return len;
}
} // namespace

const QString CSpreadsheetReader::kStrayBytes =
    QStringLiteral("文件“%1”是 UTF-8 编码的,但第%2行含有不是 UTF-8 编码的字符(可能是从其他编码的文件中粘贴的)。"
                   "文件没有读入,请改正该行或以统一的编码另存该文件。");
const QString CSpreadsheetReader::kOpenQuote =
    QStringLiteral("文件“%1”第%2行的双引号没有与之配对的结束引号,其后的内容都会被当作一个单元格。文件没有读入。");

CSpreadsheetReader::DecodedText CSpreadsheetReader::decodeText(const QByteArray &bytes)
{
    DecodedText out;
    QByteArray raw = bytes;
    if (raw.startsWith("\xEF\xBB\xBF")) {
        raw.remove(0, 3);
        out.mark = true;
    }
    qsizetype valid = 0;   // characters past ASCII read as UTF-8
    qsizetype invalid = 0; // bytes that begin no UTF-8 character
    int line = 1;
    int firstInvalid = 0;
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n;) {
        const char ch = raw.at(i);
        if (uchar(ch) < 0x80) {
            if (ch == '\n' || (ch == '\r' && (i + 1 == n || raw.at(i + 1) != '\n'))) {
                ++line;
            }
            ++i;
            continue;
        }
        const int len = utf8Sequence(raw, i);
        if (len > 0) {
            ++valid;
            i += len;
        } else {
            ++invalid;
            if (firstInvalid == 0) {
                firstInvalid = line;
            }
            ++i;
        }
    }
    if (invalid == 0) {
        out.text = QString::fromUtf8(raw);
    } else if (valid > invalid) {
        out.strayLine = firstInvalid; // neither UTF-8 nor GBK: read either way, some text would be wrong
    } else {
        out.text = CGbk::decode(raw);
        out.gbk = true;
    }
    return out;
}

CResultOf<CSpreadsheetReader::Rows> CSpreadsheetReader::readCsv(const QByteArray &bytes, const QString &fileName)
{
    const DecodedText decoded = decodeText(bytes);
    if (decoded.strayLine > 0) {
        return CResultOf<Rows>::refused(kStrayBytes.arg(fileName).arg(decoded.strayLine));
    }
    int openQuote = 0;
    Rows rows = parseDelimited(decoded.text, QStringLiteral(","), &openQuote);
    if (openQuote > 0) {
        return CResultOf<Rows>::refused(kOpenQuote.arg(fileName).arg(openQuote));
    }
    return CResultOf<Rows>::done(withBlankCells(std::move(rows)));
}

bool CSpreadsheetReader::isText(const QByteArray &bytes)
{
    for (const char ch : bytes) {
        const uchar b = uchar(ch);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r' && b != 0x1A) {
            return false;
        }
    }
    return true;
}

CSpreadsheetReader::Rows CSpreadsheetReader::parseDelimited(const QString &text, const QString &separator,
                                                            int *openQuoteLine)
{
    Rows rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false; // the field has a quote or a character
    int line = 1;              // of the text, as an editor counts them
    int quoteLine = 0;         // where the last quoted field began
    bool closed = false;       // the field's closing quote was the last character
    int brokenLine = 0;        // the first quoted field not ended by its quote
    const qsizetype n = text.size();
    const qsizetype sepSize = separator.size();
    const auto endField = [&] {
        row.append(field);
        field.clear();
        fieldStarted = false;
        closed = false;
    };
    const auto endRow = [&] {
        if (fieldStarted || !row.isEmpty()) {
            endField();
        }
        closed = false;
        rows.append(row);
        row.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\r' || (ch == u'\n' && (i == 0 || text.at(i - 1) != u'\r'))) {
            ++line; // CR LF counted at its CR, which may skip the LF below
        }
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                    closed = true;
                }
            } else {
                field.append(ch);
            }
            continue;
        }
        if (closed && brokenLine == 0 && ch != u'\r' && ch != u'\n' && ch != u' ' && ch != u'\t' &&
            QStringView(text).mid(i, sepSize) != separator) {
            brokenLine = quoteLine; // text after the closing quote: that quote closed another's
        }
        if (ch == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (QStringView(text).mid(i, sepSize) == separator) {
            endField(); // the row now holds a field, so the one after the separator counts too
            i += sepSize - 1;
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
                ++i;
            }
            endRow();
        } else {
            field.append(ch);
            fieldStarted = true;
        }
    }
    if (fieldStarted || !row.isEmpty()) {
        endRow();
    }
    if (openQuoteLine) {
        *openQuoteLine = brokenLine > 0 ? brokenLine : quoted ? quoteLine : 0;
    }
    return rows;
}

bool CSpreadsheetReader::isDateFormat(std::size_t id, const std::optional<QString> &custom)
{
    if (!custom) {
        return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
    }
    // quoted texts, [colours] and escaped characters say nothing about the kind
    QString code;
    bool quoted = false;
    bool bracket = false;
    const QString &raw = *custom;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar ch = raw.at(i);
        if (ch == u'"') {
            quoted = !quoted;
        } else if (!quoted && ch == u'[') {
            bracket = true;
        } else if (bracket && ch == u']') {
            bracket = false;
        } else if (!quoted && !bracket && ch == u'\\') {
            ++i;
        } else if (!quoted && !bracket) {
            code.append(ch.toLower());
        }
    }
    return code.contains(u'y') || code.contains(u'd') || code.contains(u'年') || code.contains(u'日');
}

QString CSpreadsheetReader::numberText(double value)
{
    if (!std::isfinite(value)) {
        return QString();
    }
    // fifteen significant digits, as a spreadsheet shows them, then the shortest fixed form
    const double shown = QString::number(value, 'g', 15).toDouble();
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed);
    if (ec != std::errc()) {
        return QString::number(shown, 'f');
    }
    QString text = QString::fromLatin1(buffer, end - buffer);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString CSpreadsheetReader::dateText(double serial, int originYear, int originMonth, int originDay)
{
    QDate origin(originYear, originMonth, originDay);
    // the 1900 system counts a 29 February 1900 that never was: day 60 and before sit one day later
    if (originYear == 1899 && serial < 61) {
        origin = origin.addDays(1);
    }
    return origin.addDays(qint64(std::floor(serial))).toString(QStringLiteral("yyyy.MM.dd"));
}

CSpreadsheetReader::Rows CSpreadsheetReader::tidy(Rows rows)
{
    const auto blank = [](const QStringList &row) {
        for (const QString &cell : row) {
            if (!cell.isEmpty()) {
                return false;
            }
        }
        return true;
    };
    while (!rows.isEmpty() && blank(rows.constLast())) {
        rows.removeLast();
    }
    qsizetype width = 0;
    for (const QStringList &row : std::as_const(rows)) {
        for (qsizetype c = row.size(); c > width; --c) {
            if (!row.at(c - 1).isEmpty()) {
                width = c;
                break;
            }
        }
    }
    for (QStringList &row : rows) {
        while (row.size() < width) {
            row.append(QString());
        }
        while (row.size() > width) {
            row.removeLast();
        }
    }
    return rows;
}
