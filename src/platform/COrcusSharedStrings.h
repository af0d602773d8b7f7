#pragma once

#include <QString>

#include <orcus/spreadsheet/import_interface.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A workbook's shared string table as liborcus hands it over, kept as one buffer of UTF-8 with the
// strings' ends: a sheet whose every cell holds a text of its own makes no string per cell until the
// cell is shown. Rich text keeps only its characters: the readers want what a cell says, not how it
// looks.
class COrcusSharedStrings : public orcus::spreadsheet::iface::import_shared_strings
{
public:
    // The string at index; empty past the end of the table.
    QString text(std::size_t index) const;
    // Its length in UTF-8 bytes; 0 past the end.
    std::size_t size(std::size_t index) const;

    // Room for strings of that many bytes in all, of at most that many strings: what a sheet of
    // that many bytes of XML could add, known before it is read. Room reserved and not used costs
    // address space only, while growing as it goes copies every string again and again.
    void reserve(std::size_t bytes, std::size_t count);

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
    std::size_t push(std::string_view text);

    std::string m_bytes;             // every string, one after another
    std::vector<std::size_t> m_ends; // where each string ends in m_bytes
    std::unordered_map<std::string, std::size_t> m_index; // of the strings added (not appended)
    std::string m_segments;
};
