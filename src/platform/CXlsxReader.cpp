#include "CXlsxReader.h"

#include "COrcusSharedStrings.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

#include <orcus/parser_base.hpp>
#include <orcus/sax_parser.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

const QString kNotNumber = QStringLiteral("“%1”不是数值");
const QString kNoSharedString = QStringLiteral("共享文本表中没有编号为“%1”的文本");
const QString kNoResult = QStringLiteral("公式没有保存计算结果,请在电子表格程序中打开文件并保存一次");
const QString kNotBool = QStringLiteral("“%1”不是逻辑值");
const QString kNotDate = QStringLiteral("“%1”不是日期");
const QString kUnknownKind = QStringLiteral("不认识的单元格类型“%1”");

// A part that is missing, or XML that does not parse: the package is damaged.
struct Damaged
{
};

// A cell that holds something that cannot be read.
struct Unreadable
{
    int row;
    int col;
    QString what;
};

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// OOXML writes characters XML cannot carry as _xHHHH_ (and a literal "_x" as _x005F_x).
QString unescaped(const QString &text)
{
    if (!text.contains(QLatin1String("_x"))) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_') {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out.append(QChar(code));
                i += 6;
                continue;
            }
        }
        out.append(text.at(i));
    }
    return out;
}

// The parts of the package by name; part names match regardless of case, as the format says.
class CPackage
{
public:
    explicit CPackage(const QByteArray &content)
        : m_stream(reinterpret_cast<const uint8_t *>(content.constData()), std::size_t(content.size()))
        , m_archive(&m_stream)
    {
        m_archive.load();
        for (std::size_t i = 0; i < m_archive.get_file_entry_count(); ++i) {
            const std::string_view name = m_archive.get_file_entry_name(i);
            m_names.insert(QString::fromUtf8(name.data(), qsizetype(name.size())).toLower(), std::string(name));
        }
    }

    // An unpacked part, read where it was unpacked: a worksheet can be a hundred megabytes.
    class Part
    {
    public:
        explicit Part(std::vector<unsigned char> &&bytes)
            : m_bytes(std::move(bytes))
        {
            // liborcus ends what it unpacks with a NUL, which no XML parser takes
            m_size = m_bytes.size();
            while (m_size > 0 && m_bytes[m_size - 1] == 0) {
                --m_size;
            }
        }
        std::string_view view() const { return {reinterpret_cast<const char *>(m_bytes.data()), m_size}; }
        // the bytes without a copy, for as long as the part lives
        QByteArray bytes() const { return QByteArray::fromRawData(view().data(), qsizetype(m_size)); }

    private:
        std::vector<unsigned char> m_bytes;
        std::size_t m_size = 0;
    };

    std::optional<Part> part(const QString &name) const
    {
        const auto it = m_names.constFind(name.toLower());
        std::vector<unsigned char> bytes;
        if (it == m_names.cend() || !m_archive.read_file_entry(*it, bytes)) {
            return std::nullopt;
        }
        return Part(std::move(bytes));
    }

    Part required(const QString &name) const
    {
        std::optional<Part> unpacked = part(name);
        if (!unpacked) {
            throw Damaged();
        }
        return std::move(*unpacked);
    }

    struct Relationship
    {
        QString type;
        QString target; // a part name
    };

    // The relationships of a part ("" for the package itself) by id. A target is relative to
    // the part's folder unless it starts with "/", which means the package root.
    QHash<QString, Relationship> relationships(const QString &partName) const
    {
        const qsizetype slash = partName.lastIndexOf(u'/');
        const QString folder = partName.left(slash + 1);
        QHash<QString, Relationship> out;
        const std::optional<Part> rels = part(folder + QStringLiteral("_rels/") + partName.mid(slash + 1) +
                                              QStringLiteral(".rels"));
        if (!rels) {
            return out;
        }
        QXmlStreamReader xml(rels->bytes());
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship")) {
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            if (a.value(QLatin1String("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0) {
                continue;
            }
            QString target = QUrl::fromPercentEncoding(a.value(QLatin1String("Target")).toUtf8());
            target.replace(u'\\', u'/');
            target = QDir::cleanPath(target.startsWith(u'/') ? target : folder + target);
            while (target.startsWith(u'/')) {
                target.remove(0, 1);
            }
            out.insert(a.value(QLatin1String("Id")).toString(),
                       Relationship{a.value(QLatin1String("Type")).toString(), target});
        }
        if (xml.hasError()) {
            throw Damaged();
        }
        return out;
    }

    // The target of the first relationship of that kind ("/styles"), or "".
    static QString targetOf(const QHash<QString, Relationship> &rels, QLatin1String kind)
    {
        for (const Relationship &r : rels) {
            if (r.type.endsWith(kind)) {
                return r.target;
            }
        }
        return QString();
    }

private:
    orcus::zip_archive_stream_blob m_stream;
    orcus::zip_archive m_archive;
    QHash<QString, std::string> m_names; // lower case -> as stored
};

void checked(const QXmlStreamReader &xml)
{
    if (xml.hasError()) {
        throw Damaged();
    }
}

// The shared string table, read by liborcus' SAX parser: a workbook saved by a spreadsheet program
// keeps every text of its cells there, a million items for a big sheet. An item's characters are
// those of its <t>, plain or in runs (<r><t>), without the phonetic guide (<rPh>). Elements are
// matched by their local name, whatever their prefix.
class CSharedStringsParser
{
public:
    explicit CSharedStringsParser(iface::import_shared_strings *strings)
        : m_strings(strings)
    {
    }

    std::size_t parse(std::string_view content)
    {
        if (content.substr(0, 3) == "\xEF\xBB\xBF") {
            content.remove_prefix(3);
        }
        try {
            orcus::sax_parser<CSharedStringsParser> parser(content.data(), content.size(), *this);
            parser.parse();
        } catch (const orcus::parse_error &) {
            throw Damaged();
        }
        if (!m_open.empty()) {
            throw Damaged();
        }
        return m_count;
    }

    // the SAX handler
    void doctype(const orcus::sax::doctype_declaration &) { }
    void start_declaration(std::string_view) { }
    void end_declaration(std::string_view) { }
    void attribute(const orcus::sax::parser_attribute &) { }

    void start_element(const orcus::sax::parser_element &elem)
    {
        const std::string_view name = elem.name;
        m_open.push_back(name);
        if (m_item == 0) {
            if (name == "si") {
                m_item = m_open.size();
                m_text.clear();
            }
        } else if (name == "t") {
            const std::size_t depth = m_open.size();
            m_taking = depth == m_item + 1 || (depth == m_item + 2 && m_open[depth - 2] == "r");
        }
    }

    void end_element(const orcus::sax::parser_element &elem)
    {
        if (m_open.empty() || m_open.back() != elem.name) {
            throw Damaged(); // a closing tag that is not the open element's
        }
        m_taking = false;
        if (m_item == m_open.size()) {
            if (m_strings) {
                // OOXML writes characters XML cannot carry as _xHHHH_
                if (m_text.find("_x") == std::string::npos) {
                    m_strings->append(m_text);
                } else {
                    m_strings->append(utf8(unescaped(fromUtf8(m_text))));
                }
            }
            ++m_count;
            m_item = 0;
        }
        m_open.pop_back();
    }

    void characters(std::string_view text, bool)
    {
        if (m_taking) {
            m_text.append(text);
        }
    }

private:
    iface::import_shared_strings *m_strings;
    std::vector<std::string_view> m_open; // the open elements' names, to match the closing tags
    std::size_t m_item = 0;               // the depth of the open <si>; 0 outside one
    bool m_taking = false;                // characters belong to the item's text
    std::string m_text;
    std::size_t m_count = 0;
};

// Only the number formats: what tells a date from a number.
void readStyles(const QByteArray &bytes, iface::import_styles *styles)
{
    if (!styles) {
        return;
    }
    QXmlStreamReader xml(bytes);
    QString section; // numFmts or cellXfs while inside one
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == section) {
            section.clear();
        }
        if (!xml.isStartElement()) {
            continue;
        }
        const QStringView name = xml.name();
        if (name == QLatin1String("numFmts") || name == QLatin1String("cellXfs")) {
            section = name.toString();
        } else if (section == QLatin1String("numFmts") && name == QLatin1String("numFmt")) {
            const QXmlStreamAttributes a = xml.attributes();
            styles->set_number_format_identifier(a.value(QLatin1String("numFmtId")).toULongLong());
            styles->set_number_format_code(utf8(a.value(QLatin1String("formatCode")).toString()));
            styles->commit_number_format();
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf")) {
            styles->set_xf_number_format(xml.attributes().value(QLatin1String("numFmtId")).toULongLong());
            styles->commit_cell_xf();
        }
    }
    checked(xml);
}

bool isSet(std::string_view flag)
{
    return flag == "1" || flag == "true" || flag == "TRUE" || flag == "True";
}

// "C12" -> row 11, column 2; false for anything else.
bool cellAddress(std::string_view ref, int *row, int *col)
{
    std::size_t i = 0;
    int c = 0;
    for (; i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')); ++i) {
        c = c * 26 + ((ref[i] & ~0x20) - 'A' + 1);
        if (c > kMaxCols) {
            return false;
        }
    }
    if (i == 0 || i >= ref.size()) {
        return false;
    }
    int r = 0;
    const auto [end, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
    if (ec != std::errc() || end != ref.data() + ref.size() || r < 1 || r > kMaxRows) {
        return false;
    }
    *row = r - 1;
    *col = c - 1;
    return true;
}

bool parseNumber(std::string_view text, double *value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const char *end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, *value);
    return !text.empty() && ec == std::errc() && at == end && std::isfinite(*value);
}

template <typename T>
bool parseInteger(std::string_view text, T *value)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    const char *end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, *value);
    return !text.empty() && ec == std::errc() && at == end;
}

// The cells of a worksheet part, read by liborcus' SAX parser: a sheet of a million cells is tens
// of megabytes of XML, which a streaming reader of QString tokens takes many times longer to go
// through. Elements are matched by their local name, whatever their prefix.
class CSheetParser
{
public:
    CSheetParser(iface::import_sheet &sheet, iface::import_shared_strings *strings, std::size_t sharedCount)
        : m_sheet(sheet)
        , m_properties(sheet.get_sheet_properties())
        , m_strings(strings)
        , m_sharedCount(sharedCount)
    {
    }

    void parse(std::string_view content)
    {
        if (content.substr(0, 3) == "\xEF\xBB\xBF") {
            content.remove_prefix(3);
        }
        try {
            orcus::sax_parser<CSheetParser> parser(content.data(), content.size(), *this);
            parser.parse();
        } catch (const orcus::parse_error &) {
            throw Damaged();
        }
        if (!m_open.empty()) {
            throw Damaged();
        }
    }

    // the SAX handler
    void doctype(const orcus::sax::doctype_declaration &) { }
    void start_declaration(std::string_view) { }
    void end_declaration(std::string_view) { }

    void attribute(const orcus::sax::parser_attribute &attr)
    {
        const std::string_view name = attr.name;
        if (name == "r") {
            m_attrs.r.assign(attr.value);
        } else if (name == "t") {
            m_attrs.t.assign(attr.value);
        } else if (name == "s") {
            m_attrs.s.assign(attr.value);
        } else if (name == "hidden") {
            m_attrs.hidden = isSet(attr.value);
        } else if (name == "min") {
            m_attrs.min.assign(attr.value);
        } else if (name == "max") {
            m_attrs.max.assign(attr.value);
        } else if (name == "width") {
            m_attrs.width.assign(attr.value);
        } else if (name == "ref") {
            m_attrs.ref.assign(attr.value);
        }
    }

    void start_element(const orcus::sax::parser_element &elem)
    {
        const std::string_view name = elem.name;
        m_open.push_back(name);
        if (m_skip > 0) {
            ++m_skip;
        } else if (m_inCell) {
            startInCell(name);
        } else if (m_inRow) {
            if (name == "c") {
                startCell();
            } else {
                m_skip = 1;
            }
        } else if (m_inSheetData) {
            if (name == "row") {
                startRow();
            } else {
                m_skip = 1;
            }
        } else if (name == "sheetData") {
            m_inSheetData = true;
        } else if (m_properties && name == "col" && m_open.size() >= 2 && m_open[m_open.size() - 2] == "cols") {
            column();
        } else if (m_properties && name == "mergeCell") {
            merge();
        }
        m_attrs.clear();
    }

    void end_element(const orcus::sax::parser_element &elem)
    {
        if (m_open.empty() || m_open.back() != elem.name) {
            throw Damaged(); // a closing tag that is not the open element's
        }
        m_open.pop_back();
        const std::string_view name = elem.name;
        if (m_skip > 0) {
            --m_skip;
        } else if (m_inCell) {
            if (m_cellDepth == 0) {
                endCell();
            } else {
                endInCell(name);
            }
        } else if (m_inRow) {
            m_inRow = false;
        } else if (m_inSheetData) {
            m_inSheetData = false;
        }
    }

    void characters(std::string_view text, bool)
    {
        if (m_skip == 0 && m_taking) {
            m_text.append(text);
        }
    }

private:
    struct Attributes
    {
        std::string r;
        std::string t;
        std::string s;
        std::string min;
        std::string max;
        std::string width;
        std::string ref;
        bool hidden = false;
        // keeps the strings' room: a sheet opens a million elements
        void clear()
        {
            for (std::string *text : {&r, &t, &s, &min, &max, &width, &ref}) {
                text->clear();
            }
            hidden = false;
        }
    };
    // where a cell's child elements are: <v>, <f>, <is> and within it <t> and runs <r><t>
    enum class Place {
        Value,
        Formula,
        Item,
        Run,
        Text,
        Other
    };

    void column()
    {
        int first = 0;
        int last = 0;
        if (!parseInteger(m_attrs.min, &first) || !parseInteger(m_attrs.max, &last) || first < 1 || last < first ||
            last > kMaxCols) {
            throw Damaged();
        }
        double width = 0;
        const bool hasWidth = parseNumber(m_attrs.width, &width);
        for (int col = first - 1; col < last; ++col) {
            if (hasWidth) {
                m_properties->set_column_width(col, width, orcus::length_unit_t::xlsx_column_digit);
            }
            m_properties->set_column_hidden(col, m_attrs.hidden);
        }
    }

    void merge()
    {
        const std::string_view ref = m_attrs.ref;
        const std::size_t colon = ref.find(':');
        ss::range_t range{};
        int row = 0;
        int col = 0;
        if (colon == std::string_view::npos || !cellAddress(ref.substr(0, colon), &row, &col)) {
            throw Damaged();
        }
        range.first = {row, col};
        if (!cellAddress(ref.substr(colon + 1), &row, &col)) {
            throw Damaged();
        }
        range.last = {row, col};
        m_properties->set_merge_cell_range(range);
    }

    void startRow()
    {
        m_inRow = true;
        if (m_attrs.r.empty()) {
            ++m_row;
        } else {
            int n = 0;
            if (!parseInteger(m_attrs.r, &n) || n < 1 || n > kMaxRows) {
                throw Damaged();
            }
            m_row = n - 1;
        }
        if (m_properties && m_attrs.hidden) {
            m_properties->set_row_hidden(m_row, true);
        }
        m_col = -1;
    }

    void startCell()
    {
        int row = m_row;
        int col = m_col + 1;
        if (!m_attrs.r.empty() && !cellAddress(m_attrs.r, &row, &col)) {
            throw Damaged();
        }
        if (row < 0 || col >= kMaxCols) {
            throw Damaged();
        }
        m_row = row;
        m_col = col;
        m_inCell = true;
        m_cellDepth = 0;
        m_kind = m_attrs.t.empty() ? std::string("n") : m_attrs.t;
        m_style = m_attrs.s;
        m_text.clear();
        m_value.clear();
        m_hasValue = false;
        m_hasFormula = false;
        m_fromItem = false;
        m_taking = false;
        m_places.clear();
    }

    void startInCell(std::string_view name)
    {
        const Place parent = m_places.empty() ? Place::Other : m_places.back();
        Place place = Place::Other;
        if (m_places.empty()) {
            place = name == "v" ? Place::Value : name == "f" ? Place::Formula : name == "is" ? Place::Item : Place::Other;
        } else if (parent == Place::Item) {
            place = name == "t" ? Place::Text : name == "r" ? Place::Run : Place::Other; // rPh, phoneticPr pass by
        } else if (parent == Place::Run) {
            place = name == "t" ? Place::Text : Place::Other;
        }
        if (place == Place::Other && !m_places.empty()) {
            // whatever else a cell's parts hold passes by whole
            m_skip = 1;
            return;
        }
        if (place == Place::Value || place == Place::Item) {
            m_text.clear();
        }
        m_taking = place == Place::Value || place == Place::Text;
        m_places.push_back(place);
        ++m_cellDepth;
    }

    void endInCell(std::string_view)
    {
        const Place place = m_places.back();
        m_places.pop_back();
        --m_cellDepth;
        m_taking = !m_places.empty() && m_places.back() == Place::Text;
        switch (place) {
        case Place::Value:
            m_value = m_text;
            m_hasValue = true;
            m_fromItem = false;
            break;
        case Place::Formula:
            m_hasFormula = true;
            break;
        case Place::Item:
            m_value = m_text;
            m_hasValue = true;
            m_fromItem = true;
            break;
        default:
            break;
        }
    }

    void endCell()
    {
        m_inCell = false;
        m_taking = false;
        const int row = m_row;
        const int col = m_col;
        const std::string &kind = m_kind;
        if (!m_hasValue || m_value.empty()) {
            // a formula whose result was never stored says nothing we could show
            if (m_hasFormula && kind != "str" && kind != "inlineStr") {
                throw Unreadable{row, col, kNoResult};
            }
            return; // an empty cell, perhaps formatted
        }
        const std::string_view value = m_value;
        if (kind == "n") {
            double number = 0;
            if (!parseNumber(value, &number)) {
                throw Unreadable{row, col, kNotNumber.arg(fromUtf8(value))};
            }
            m_sheet.set_value(row, col, number);
        } else if (kind == "s") {
            std::size_t index = 0;
            if (!parseInteger(value, &index) || index >= m_sharedCount) {
                throw Unreadable{row, col, kNoSharedString.arg(fromUtf8(value))};
            }
            m_sheet.set_string(row, col, index);
        } else if (kind == "inlineStr" || kind == "str" || kind == "e") {
            putText(row, col, value);
        } else if (kind == "b") {
            const QString flag = fromUtf8(value).trimmed().toLower();
            if (flag == QLatin1String("1") || flag == QLatin1String("true")) {
                m_sheet.set_bool(row, col, true);
            } else if (flag == QLatin1String("0") || flag == QLatin1String("false")) {
                m_sheet.set_bool(row, col, false);
            } else {
                throw Unreadable{row, col, kNotBool.arg(fromUtf8(value))};
            }
        } else if (kind == "d") {
            const QString text = fromUtf8(value).trimmed();
            QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!at.isValid()) {
                at = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
            }
            if (!at.isValid()) {
                throw Unreadable{row, col, kNotDate.arg(fromUtf8(value))};
            }
            const QDate d = at.date();
            const QTime t = at.time();
            m_sheet.set_date_time(row, col, d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                  t.second() + t.msec() / 1000.0);
        } else {
            throw Unreadable{row, col, kUnknownKind.arg(fromUtf8(kind))};
        }
        std::size_t style = 0;
        if (!m_style.empty() && parseInteger(m_style, &style)) {
            m_sheet.set_format(row, col, style);
        }
    }

    void putText(int row, int col, std::string_view text)
    {
        if (!m_strings) {
            return;
        }
        // inline texts repeat seldom: no look-up
        if (text.find("_x") == std::string_view::npos) {
            m_sheet.set_string(row, col, m_strings->append(text));
        } else {
            m_sheet.set_string(row, col, m_strings->append(utf8(unescaped(fromUtf8(text)))));
        }
    }

    iface::import_sheet &m_sheet;
    iface::import_sheet_properties *m_properties; // null: the sheet takes no layout
    iface::import_shared_strings *m_strings;
    std::size_t m_sharedCount;
    std::vector<std::string_view> m_open; // the open elements' names, to match the closing tags
    Attributes m_attrs;                   // of the element being opened
    int m_skip = 0;                       // depth within an element passed by
    bool m_inSheetData = false;
    bool m_inRow = false;
    bool m_inCell = false;
    int m_cellDepth = 0;
    std::vector<Place> m_places;
    bool m_taking = false; // characters belong to the cell's value or text
    std::string m_text;
    std::string m_value;
    std::string m_kind;
    std::string m_style;
    bool m_hasValue = false;
    bool m_hasFormula = false;
    bool m_fromItem = false;
    int m_row = -1;
    int m_col = -1;
};

} // namespace

std::optional<CXlsxReader::Fault> CXlsxReader::read(const QByteArray &content, iface::import_factory &factory,
                                                    const Wanted &wanted)
{
    const CPackage package(content);
    QString sheetName;
    try {
        QString workbookPart =
            CPackage::targetOf(package.relationships(QString()), QLatin1String("/officeDocument"));
        if (workbookPart.isEmpty()) {
            workbookPart = QStringLiteral("xl/workbook.xml");
        }
        const QHash<QString, CPackage::Relationship> rels = package.relationships(workbookPart);

        // the worksheets in the workbook's order (chart sheets are no worksheets); the 1904 date system
        struct Worksheet
        {
            QString name;
            QString part;
        };
        QList<Worksheet> worksheets;
        bool date1904 = false;
        const CPackage::Part workbook = package.required(workbookPart);
        QXmlStreamReader xml(workbook.bytes());
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) {
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("workbookPr")) {
                const QStringView flag = a.value(QLatin1String("date1904"));
                date1904 = flag == QLatin1String("1") || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (xml.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute &attr : a) {
                    if (attr.name() != QLatin1String("id") || attr.namespaceUri().isEmpty()) {
                        continue;
                    }
                    const auto rel = rels.constFind(attr.value().toString());
                    if (rel != rels.cend() && rel->type.endsWith(QLatin1String("/worksheet"))) {
                        worksheets.append(Worksheet{a.value(QLatin1String("name")).toString(), rel->target});
                    }
                }
            }
        }
        checked(xml);
        if (worksheets.isEmpty()) {
            throw Damaged();
        }

        if (iface::import_global_settings *settings = factory.get_global_settings()) {
            if (date1904) {
                settings->set_origin_date(1904, 1, 1);
            } else {
                settings->set_origin_date(1899, 12, 30);
            }
        }
        iface::import_shared_strings *strings = factory.get_shared_strings();
        std::size_t sharedCount = 0;
        const QString sharedPart = CPackage::targetOf(rels, QLatin1String("/sharedStrings"));
        if (!sharedPart.isEmpty()) {
            sharedCount = CSharedStringsParser(strings).parse(package.required(sharedPart).view());
        }
        const QString stylesPart = CPackage::targetOf(rels, QLatin1String("/styles"));
        if (!stylesPart.isEmpty()) {
            readStyles(package.required(stylesPart).bytes(), factory.get_styles());
        }
        int appended = 0;
        for (int index = 0; index < worksheets.size(); ++index) {
            const Worksheet &w = worksheets.at(index);
            if (wanted ? !wanted(index, w.name) : index > 0) {
                continue;
            }
            sheetName = w.name;
            iface::import_sheet *sheet = factory.append_sheet(appended++, utf8(w.name));
            if (!sheet) {
                throw Damaged();
            }
            const CPackage::Part part = package.required(w.part);
            if (auto *own = dynamic_cast<COrcusSharedStrings *>(strings)) {
                // texts in the cells ("inlineStr") join the table: at most the part's text, and a
                // cell takes some twenty bytes of XML at the least
                own->reserve(part.view().size(), part.view().size() / 20);
            }
            CSheetParser(*sheet, strings, sharedCount).parse(part.view());
        }
    } catch (const Damaged &) {
        return Fault{sheetName, -1, -1, QString()};
    } catch (const Unreadable &u) {
        return Fault{sheetName, u.row, u.col, u.what};
    }
    factory.finalize();
    return std::nullopt;
}

QString CXlsxReader::columnName(int col)
{
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) {
        name.prepend(QChar(u'A' + (c - 1) % 26));
    }
    return name;
}
