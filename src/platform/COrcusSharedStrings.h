#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <orcus/spreadsheet/import_interface.hpp>

#include <cstddef>
#include <string_view>
#include <vector>

// A workbook's shared string table as liborcus hands it over. Rich text keeps only its
// characters: the readers want what a cell says, not how it looks.
class COrcusSharedStrings : public orcus::spreadsheet::iface::import_shared_strings
{
public:
    // The string at index; empty past the end of the table.
    QString text(std::size_t index) const;

    std::size_t append(std::string_view s) override;
    std::size_t add(std::string_view s) override;
    void set_segment_font(std::size_t) override { }
    void set_segment_bold(bool) override { }
    void set_segment_italic(bool) override { }
    void set_segment_font_name(std::string_view) override { }
    void set_segment_font_size(double) override { }
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override
    {
    }
    void append_segment(std::string_view s) override;
    std::size_t commit_segments() override;

private:
    std::size_t push(const QString &text);

    QList<QString> m_strings; // grows by moving its texts' bytes, a million of them
    QHash<QString, std::size_t> m_index;
    QString m_segments;
};
