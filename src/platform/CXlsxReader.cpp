#include "CXlsxReader.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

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

    std::optional<QByteArray> part(const QString &name) const
    {
        const auto it = m_names.constFind(name.toLower());
        std::vector<unsigned char> bytes;
        if (it == m_names.cend() || !m_archive.read_file_entry(*it, bytes)) {
            return std::nullopt;
        }
        QByteArray out(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
        // liborcus ends what it unpacks with a NUL, which no XML parser takes
        while (out.endsWith('\0')) {
            out.chop(1);
        }
        return out;
    }

    QByteArray required(const QString &name) const
    {
        std::optional<QByteArray> bytes = part(name);
        if (!bytes) {
            throw Damaged();
        }
        return *bytes;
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
        const std::optional<QByteArray> bytes = part(folder + QStringLiteral("_rels/") + partName.mid(slash + 1) +
                                                     QStringLiteral(".rels"));
        if (!bytes) {
            return out;
        }
        QXmlStreamReader xml(*bytes);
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

// The characters of a string item (<si> or <is>): plain or in runs, without the phonetic guide.
QString itemText(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("t")) {
            text += xml.readElementText();
        } else if (xml.name() == QLatin1String("r")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("t")) {
                    text += xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement(); // rPh, phoneticPr
        }
    }
    return unescaped(text);
}

std::size_t readSharedStrings(const QByteArray &bytes, iface::import_shared_strings *strings)
{
    std::size_t count = 0;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            const QString text = itemText(xml);
            if (strings) {
                strings->append(utf8(text));
            }
            ++count;
        }
    }
    checked(xml);
    return count;
}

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

// "C12" -> row 11, column 2; false for anything else.
bool cellAddress(QStringView ref, int *row, int *col)
{
    qsizetype i = 0;
    int c = 0;
    for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128; ++i) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > kMaxCols) {
            return false;
        }
    }
    if (i == 0 || i >= ref.size() || !ref[i].isDigit()) {
        return false;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > kMaxRows) {
        return false;
    }
    *row = r - 1;
    *col = c - 1;
    return true;
}

bool parseNumber(const QString &text, double *value)
{
    QByteArray ascii = text.trimmed().toLatin1();
    if (ascii.startsWith('+')) {
        ascii.remove(0, 1);
    }
    const char *end = ascii.constData() + ascii.size();
    const auto [at, ec] = std::from_chars(ascii.constData(), end, *value);
    return !ascii.isEmpty() && ec == std::errc() && at == end && std::isfinite(*value);
}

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

    void parse(const QByteArray &bytes)
    {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) {
                continue;
            }
            const QStringView name = xml.name();
            if (name == QLatin1String("sheetData")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("row")) {
                        readRow(xml);
                    } else {
                        xml.skipCurrentElement();
                    }
                }
            } else if (m_properties && name == QLatin1String("cols")) {
                readColumns(xml);
            } else if (m_properties && name == QLatin1String("mergeCells")) {
                readMerges(xml);
            }
        }
        checked(xml);
    }

private:
    static bool isSet(QStringView flag)
    {
        return flag == QLatin1String("1") || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }

    void readColumns(QXmlStreamReader &xml)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("col")) {
                const QXmlStreamAttributes a = xml.attributes();
                bool minOk = false;
                bool maxOk = false;
                const int first = a.value(QLatin1String("min")).toInt(&minOk);
                const int last = a.value(QLatin1String("max")).toInt(&maxOk);
                if (!minOk || !maxOk || first < 1 || last < first || last > kMaxCols) {
                    throw Damaged();
                }
                bool hasWidth = false;
                const double width = a.value(QLatin1String("width")).toDouble(&hasWidth);
                const bool hidden = isSet(a.value(QLatin1String("hidden")));
                for (int col = first - 1; col < last; ++col) {
                    if (hasWidth) {
                        m_properties->set_column_width(col, width, orcus::length_unit_t::xlsx_column_digit);
                    }
                    m_properties->set_column_hidden(col, hidden);
                }
            }
            xml.skipCurrentElement();
        }
    }

    void readMerges(QXmlStreamReader &xml)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("mergeCell")) {
                const QStringList ends = xml.attributes().value(QLatin1String("ref")).toString().split(u':');
                ss::range_t range{};
                int row = 0;
                int col = 0;
                if (ends.size() != 2 || !cellAddress(ends.at(0), &row, &col)) {
                    throw Damaged();
                }
                range.first = {row, col};
                if (!cellAddress(ends.at(1), &row, &col)) {
                    throw Damaged();
                }
                range.last = {row, col};
                m_properties->set_merge_cell_range(range);
            }
            xml.skipCurrentElement();
        }
    }

    void readRow(QXmlStreamReader &xml)
    {
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView r = a.value(QLatin1String("r"));
        if (r.isEmpty()) {
            ++m_row;
        } else {
            bool ok = false;
            const int n = r.toInt(&ok);
            if (!ok || n < 1 || n > kMaxRows) {
                throw Damaged();
            }
            m_row = n - 1;
        }
        if (m_properties && isSet(a.value(QLatin1String("hidden")))) {
            m_properties->set_row_hidden(m_row, true);
        }
        m_col = -1;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("c")) {
                readCell(xml);
            } else {
                xml.skipCurrentElement();
            }
        }
    }

    void readCell(QXmlStreamReader &xml)
    {
        const QXmlStreamAttributes a = xml.attributes();
        int row = m_row;
        int col = m_col + 1;
        const QStringView ref = a.value(QLatin1String("r"));
        if (!ref.isEmpty() && !cellAddress(ref, &row, &col)) {
            throw Damaged();
        }
        if (row < 0 || col >= kMaxCols) {
            throw Damaged();
        }
        m_row = row;
        m_col = col;
        QString kind = a.value(QLatin1String("t")).toString();
        if (kind.isEmpty()) {
            kind = QStringLiteral("n");
        }
        const QStringView style = a.value(QLatin1String("s"));

        QString value;
        bool hasValue = false;
        bool hasFormula = false;
        bool fromItem = false; // <is> texts are unescaped already
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                value = itemText(xml);
                hasValue = true;
                fromItem = true;
            } else if (xml.name() == QLatin1String("f")) {
                xml.readElementText();
                hasFormula = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        checked(xml);

        if (!hasValue || value.isEmpty()) {
            // a formula whose result was never stored says nothing we could show
            if (hasFormula && kind != QLatin1String("str") && kind != QLatin1String("inlineStr")) {
                throw Unreadable{row, col, kNoResult};
            }
            return; // an empty cell, perhaps formatted
        }

        if (kind == QLatin1String("n")) {
            double number = 0;
            if (!parseNumber(value, &number)) {
                throw Unreadable{row, col, kNotNumber.arg(value)};
            }
            m_sheet.set_value(row, col, number);
        } else if (kind == QLatin1String("s")) {
            bool ok = false;
            const qulonglong index = value.trimmed().toULongLong(&ok);
            if (!ok || index >= m_sharedCount) {
                throw Unreadable{row, col, kNoSharedString.arg(value)};
            }
            m_sheet.set_string(row, col, std::size_t(index));
        } else if (kind == QLatin1String("inlineStr") || kind == QLatin1String("str") || kind == QLatin1String("e")) {
            putText(row, col, fromItem ? value : unescaped(value));
        } else if (kind == QLatin1String("b")) {
            const QString flag = value.trimmed().toLower();
            if (flag == QLatin1String("1") || flag == QLatin1String("true")) {
                m_sheet.set_bool(row, col, true);
            } else if (flag == QLatin1String("0") || flag == QLatin1String("false")) {
                m_sheet.set_bool(row, col, false);
            } else {
                throw Unreadable{row, col, kNotBool.arg(value)};
            }
        } else if (kind == QLatin1String("d")) {
            QDateTime at = QDateTime::fromString(value.trimmed(), Qt::ISODateWithMs);
            if (!at.isValid()) {
                at = QDateTime(QDate::fromString(value.trimmed(), Qt::ISODate), QTime(0, 0));
            }
            if (!at.isValid()) {
                throw Unreadable{row, col, kNotDate.arg(value)};
            }
            const QDate d = at.date();
            const QTime t = at.time();
            m_sheet.set_date_time(row, col, d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                  t.second() + t.msec() / 1000.0);
        } else {
            throw Unreadable{row, col, kUnknownKind.arg(kind)};
        }
        if (!style.isEmpty()) {
            m_sheet.set_format(row, col, style.toULongLong());
        }
    }

    void putText(int row, int col, const QString &text)
    {
        if (!m_strings) {
            return;
        }
        m_sheet.set_string(row, col, m_strings->append(utf8(text))); // inline texts repeat seldom: no look-up
    }

    iface::import_sheet &m_sheet;
    iface::import_sheet_properties *m_properties; // null: the sheet takes no layout
    iface::import_shared_strings *m_strings;
    std::size_t m_sharedCount;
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
        QXmlStreamReader xml(package.required(workbookPart));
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
            sharedCount = readSharedStrings(package.required(sharedPart), strings);
        }
        const QString stylesPart = CPackage::targetOf(rels, QLatin1String("/styles"));
        if (!stylesPart.isEmpty()) {
            readStyles(package.required(stylesPart), factory.get_styles());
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
            CSheetParser(*sheet, strings, sharedCount).parse(package.required(w.part));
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
