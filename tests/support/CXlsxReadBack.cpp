#include "CXlsxReadBack.h"

#include "COrcusFactory.h"
#include "CXlsxReader.h"

#include <orcus/spreadsheet/import_interface.hpp>

#include <QDir>
#include <QFile>

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The code of a cell format's number format, built-in ones by the name a writer means by them.
QString codeOfXf(const COrcusStyles &styles, size_t xf)
{
    const size_t id = styles.numberFormatOf(xf).value_or(0);
    if (const std::optional<QString> code = styles.formatCode(id)) {
        return *code;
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

class Sheet : public iface::import_sheet, public iface::import_sheet_properties
{
public:
    Sheet(CXlsxReadBack::Content &content, const COrcusSharedStrings &strings)
        : m_content(content)
        , m_strings(strings)
    {
    }
    std::map<qint64, size_t> m_xf;

    iface::import_sheet_properties *get_sheet_properties() override { return this; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { put(row, col).text = qs(s); }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override
    {
        put(row, col).text = m_strings.text(id);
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
    const COrcusSharedStrings &m_strings;
};

class Factory : public COrcusFactory
{
public:
    explicit Factory(CXlsxReadBack::Content &content)
        : m_content(content)
    {
    }
    void resolveFormats()
    {
        if (!m_sheet) {
            return;
        }
        for (auto it = m_content.cells.begin(); it != m_content.cells.end(); ++it) {
            const auto xf = m_sheet->m_xf.find(it.key());
            it->numberFormat = codeOfXf(styles(), xf == m_sheet->m_xf.end() ? 0 : xf->second);
        }
    }

protected:
    std::unique_ptr<iface::import_sheet> makeSheet(ss::sheet_t index, std::string_view name) override
    {
        if (index != 0 || m_sheet) {
            return nullptr; // only the first sheet counts
        }
        m_content.sheetName = qs(name);
        auto sheet = std::make_unique<Sheet>(m_content, strings());
        m_sheet = sheet.get();
        return sheet;
    }

private:
    CXlsxReadBack::Content &m_content;
    Sheet *m_sheet = nullptr;
};

} // namespace

bool CXlsxReadBack::read(const QString &path, QString *error, const QString &sheet)
{
    m_c = Content();
    QString fault;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fault = file.errorString();
    } else {
        try {
            Factory factory(m_c);
            bool taken = false;
            const CXlsxReader::Wanted wanted = [&](int index, const QString &name) {
                const bool want = !taken && (sheet.isEmpty() ? index == 0 : name == sheet);
                taken = taken || want;
                return want;
            };
            if (const std::optional<CXlsxReader::Fault> f = CXlsxReader::read(file.readAll(), factory, wanted)) {
                fault = f->row < 0 ? QStringLiteral("damaged package")
                                   : QStringLiteral("%1!%2%3: %4")
                                         .arg(f->sheet, CXlsxReader::columnName(f->col))
                                         .arg(f->row + 1)
                                         .arg(f->what);
            } else {
                factory.resolveFormats();
                if (taken) {
                    return true;
                }
                fault = QStringLiteral("no sheet %1").arg(sheet);
            }
        } catch (const std::exception &e) {
            fault = QString::fromUtf8(e.what());
        }
    }
    if (error) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), fault);
    }
    m_c = Content();
    return false;
}
