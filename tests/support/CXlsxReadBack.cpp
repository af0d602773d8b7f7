#include "CXlsxReadBack.h"

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <exception>
#include <map>
#include <string>
#include <vector>

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

class Strings : public iface::import_shared_strings
{
public:
    std::vector<std::string> m_strings;
    std::string m_segments;

    size_t append(std::string_view s) override
    {
        m_strings.emplace_back(s);
        return m_strings.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override { }
    void set_segment_bold(bool) override { }
    void set_segment_italic(bool) override { }
    void set_segment_font_name(std::string_view) override { }
    void set_segment_font_size(double) override { }
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    void append_segment(std::string_view s) override { m_segments.append(s); }
    size_t commit_segments() override
    {
        const size_t id = append(m_segments);
        m_segments.clear();
        return id;
    }
};

// Keeps only what the tests look at: number format codes by id and the number format of each xf.
class Styles : public iface::import_styles
{
public:
    std::map<size_t, std::string> m_formatCodes;
    std::vector<size_t> m_xfFormats;
    size_t m_formatId = 0;
    std::string m_formatCode;
    size_t m_xfFormat = 0;

    void set_font_count(size_t) override { }
    void set_font_bold(bool) override { }
    void set_font_italic(bool) override { }
    void set_font_name(std::string_view) override { }
    void set_font_size(double) override { }
    void set_font_underline(ss::underline_t) override { }
    void set_font_underline_width(ss::underline_width_t) override { }
    void set_font_underline_mode(ss::underline_mode_t) override { }
    void set_font_underline_type(ss::underline_type_t) override { }
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    void set_strikethrough_style(ss::strikethrough_style_t) override { }
    void set_strikethrough_type(ss::strikethrough_type_t) override { }
    void set_strikethrough_width(ss::strikethrough_width_t) override { }
    void set_strikethrough_text(ss::strikethrough_text_t) override { }
    size_t commit_font() override { return 0; }
    void set_fill_count(size_t) override { }
    void set_fill_pattern_type(ss::fill_pattern_t) override { }
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    size_t commit_fill() override { return 0; }
    void set_border_count(size_t) override { }
    void set_border_style(ss::border_direction_t, ss::border_style_t) override { }
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                          ss::color_elem_t) override
    {
    }
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override { }
    size_t commit_border() override { return 0; }
    void set_cell_hidden(bool) override { }
    void set_cell_locked(bool) override { }
    void set_cell_print_content(bool) override { }
    void set_cell_formula_hidden(bool) override { }
    size_t commit_cell_protection() override { return 0; }
    void set_number_format_count(size_t) override { }
    void set_number_format_identifier(size_t id) override { m_formatId = id; }
    void set_number_format_code(std::string_view s) override { m_formatCode = s; }
    size_t commit_number_format() override
    {
        m_formatCodes[m_formatId] = m_formatCode;
        return m_formatId;
    }
    void set_cell_xf_count(size_t) override { }
    void set_cell_style_xf_count(size_t) override { }
    void set_dxf_count(size_t) override { }
    void set_xf_font(size_t) override { }
    void set_xf_fill(size_t) override { }
    void set_xf_border(size_t) override { }
    void set_xf_protection(size_t) override { }
    void set_xf_number_format(size_t index) override { m_xfFormat = index; }
    void set_xf_style_xf(size_t) override { }
    void set_xf_apply_alignment(bool) override { }
    void set_xf_horizontal_alignment(ss::hor_alignment_t) override { }
    void set_xf_vertical_alignment(ss::ver_alignment_t) override { }
    size_t commit_cell_xf() override
    {
        m_xfFormats.push_back(m_xfFormat);
        m_xfFormat = 0;
        return m_xfFormats.size() - 1;
    }
    size_t commit_cell_style_xf() override
    {
        m_xfFormat = 0;
        return 0;
    }
    size_t commit_dxf() override
    {
        m_xfFormat = 0;
        return 0;
    }
    void set_cell_style_count(size_t) override { }
    void set_cell_style_name(std::string_view) override { }
    void set_cell_style_xf(size_t) override { }
    void set_cell_style_builtin(size_t) override { }
    void set_cell_style_parent_name(std::string_view) override { }
    size_t commit_cell_style() override { return 0; }

    QString codeOfXf(size_t xf) const
    {
        const size_t id = xf < m_xfFormats.size() ? m_xfFormats[xf] : 0;
        const auto it = m_formatCodes.find(id);
        if (it != m_formatCodes.end()) {
            return qs(it->second);
        }
        switch (id) { // the built-in formats a writer may name without defining
        case 0:
            return QStringLiteral("General");
        case 1:
            return QStringLiteral("0");
        case 2:
            return QStringLiteral("0.00");
        case 10:
            return QStringLiteral("0.00%");
        default:
            return QStringLiteral("builtin:%1").arg(id);
        }
    }
};

class Sheet : public iface::import_sheet, public iface::import_sheet_properties
{
public:
    Sheet(CXlsxReadBack::Content &content, Strings &strings)
        : m_content(content)
        , m_strings(strings)
    {
    }
    std::map<qint64, size_t> m_xf;

    iface::import_sheet_properties *get_sheet_properties() override { return this; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { put(row, col).text = qs(s); }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override
    {
        put(row, col).text = id < m_strings.m_strings.size() ? qs(m_strings.m_strings[id]) : QString();
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        CXlsxReadBack::Cell &c = put(row, col);
        c.isNumber = true;
        c.number = value;
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { set_value(row, col, value ? 1 : 0); }
    void set_date_time(ss::row_t row, ss::col_t col, int, int, int, int, int, double) override { put(row, col); }
    void set_format(ss::row_t row, ss::col_t col, size_t xf) override { m_xf[CXlsxReadBack::key(row, col)] = xf; }
    void set_format(ss::row_t r0, ss::col_t c0, ss::row_t r1, ss::col_t c1, size_t xf) override
    {
        for (ss::row_t r = r0; r <= r1; ++r) {
            for (ss::col_t c = c0; c <= c1; ++c) {
                set_format(r, c, xf);
            }
        }
    }
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override { }
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

    void set_column_width(ss::col_t col, double width, orcus::length_unit_t) override
    {
        m_content.colWidths[col] = width;
    }
    void set_column_hidden(ss::col_t col, bool hidden) override
    {
        if (hidden) {
            m_content.hiddenCols.insert(col);
        }
    }
    void set_row_height(ss::row_t, double, orcus::length_unit_t) override { }
    void set_row_hidden(ss::row_t row, bool hidden) override
    {
        if (hidden) {
            m_content.hiddenRows.insert(row);
        }
    }
    void set_merge_cell_range(const ss::range_t &r) override
    {
        m_content.merges << CXlsxReadBack::Range{r.first.row, r.first.column, r.last.row, r.last.column};
    }

private:
    CXlsxReadBack::Cell &put(ss::row_t row, ss::col_t col)
    {
        m_content.lastRow = std::max(m_content.lastRow, int(row));
        return m_content.cells[CXlsxReadBack::key(row, col)];
    }
    CXlsxReadBack::Content &m_content;
    Strings &m_strings;
};

// A1 references, as the loader resolves the ranges it meets (merges among them).
class Resolver : public iface::import_reference_resolver
{
public:
    ss::src_address_t resolve_address(std::string_view address) override
    {
        ss::src_address_t a{0, 0, 0};
        int col = 0;
        int row = 0;
        for (const char ch : address) {
            if (ch >= 'A' && ch <= 'Z') {
                col = col * 26 + (ch - 'A' + 1);
            } else if (ch >= '0' && ch <= '9') {
                row = row * 10 + (ch - '0');
            }
        }
        a.row = row - 1;
        a.column = col - 1;
        return a;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const auto a = resolve_address(range);
            return {a, a};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

class Factory : public iface::import_factory
{
public:
    explicit Factory(CXlsxReadBack::Content &content)
        : m_content(content)
    {
    }
    iface::import_shared_strings *get_shared_strings() override { return &m_strings; }
    iface::import_styles *get_styles() override { return &m_styles; }
    iface::import_reference_resolver *get_reference_resolver(ss::formula_ref_context_t) override { return &m_resolver; }
    iface::import_sheet *append_sheet(ss::sheet_t index, std::string_view name) override
    {
        if (index != 0 || m_sheet) {
            return nullptr; // only the first sheet counts
        }
        m_content.sheetName = qs(name);
        m_sheet = std::make_unique<Sheet>(m_content, m_strings);
        return m_sheet.get();
    }
    iface::import_sheet *get_sheet(std::string_view name) override
    {
        return qs(name) == m_content.sheetName ? m_sheet.get() : nullptr;
    }
    iface::import_sheet *get_sheet(ss::sheet_t index) override { return index == 0 ? m_sheet.get() : nullptr; }
    void finalize() override { }

    // Inline strings, which orcus passes over: a streamed sheet keeps its texts in the cells
    // instead of the shared table.
    void readInlineStrings(const std::string &path)
    {
        orcus::zip_archive_stream_fd stream(path.c_str());
        orcus::zip_archive archive(&stream);
        archive.load();
        std::vector<unsigned char> bytes;
        if (!m_sheet || !archive.read_file_entry("xl/worksheets/sheet1.xml", bytes)) {
            return;
        }
        QXmlStreamReader xml(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
        Resolver a1;
        QString ref;
        bool inlineCell = false;
        QString text;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
                ref = xml.attributes().value(QLatin1String("r")).toString();
                inlineCell = xml.attributes().value(QLatin1String("t")) == QLatin1String("inlineStr");
                text.clear();
            } else if (inlineCell && xml.isStartElement() && xml.name() == QLatin1String("t")) {
                text += xml.readElementText();
            } else if (inlineCell && xml.isEndElement() && xml.name() == QLatin1String("c")) {
                const auto a = a1.resolve_address(ref.toStdString());
                m_sheet->set_auto(a.row, a.column, text.toStdString());
                inlineCell = false;
            }
        }
    }

    void resolveFormats()
    {
        if (!m_sheet) {
            return;
        }
        for (auto it = m_content.cells.begin(); it != m_content.cells.end(); ++it) {
            const auto xf = m_sheet->m_xf.find(it.key());
            it->numberFormat = m_styles.codeOfXf(xf == m_sheet->m_xf.end() ? 0 : xf->second);
        }
    }

private:
    CXlsxReadBack::Content &m_content;
    Strings m_strings;
    Styles m_styles;
    Resolver m_resolver;
    std::unique_ptr<Sheet> m_sheet;
};

} // namespace

bool CXlsxReadBack::read(const QString &path, QString *error)
{
    m_c = Content();
    try {
        Factory factory(m_c);
        orcus::orcus_xlsx loader(&factory);
        const std::string file = QFile::encodeName(path).toStdString();
        loader.read_file(file);
        factory.readInlineStrings(file);
        factory.resolveFormats();
        return true;
    } catch (const std::exception &e) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what()));
        }
        m_c = Content();
        return false;
    }
}
