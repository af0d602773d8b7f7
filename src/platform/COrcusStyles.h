#pragma once

#include <QString>

#include <orcus/spreadsheet/import_interface.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

// A workbook's styles as liborcus hands them over. Only the number formats are kept (what tells a
// date from a number, or "0.00" from "General"): the number format of each cell format and the codes
// of the formats the file defines. Fonts, fills, borders and the rest pass by.
class COrcusStyles : public orcus::spreadsheet::iface::import_styles
{
public:
    // The number format id of cell format xf; nullopt when the file has no such cell format.
    std::optional<std::size_t> numberFormatOf(std::size_t xf) const;
    // The code the file gives number format id; nullopt for a built-in format it does not define.
    std::optional<QString> formatCode(std::size_t id) const;

    void set_number_format_identifier(std::size_t id) override { m_formatId = id; }
    void set_number_format_code(std::string_view s) override;
    std::size_t commit_number_format() override;
    void set_xf_number_format(std::size_t index) override { m_xfFormat = index; }
    std::size_t commit_cell_xf() override;
    std::size_t commit_cell_style_xf() override { return resetXf(); }
    std::size_t commit_dxf() override { return resetXf(); }

    using border_direction_t = orcus::spreadsheet::border_direction_t;
    using border_style_t = orcus::spreadsheet::border_style_t;
    using color_elem_t = orcus::spreadsheet::color_elem_t;
    using fill_pattern_t = orcus::spreadsheet::fill_pattern_t;
    using hor_alignment_t = orcus::spreadsheet::hor_alignment_t;
    using strikethrough_style_t = orcus::spreadsheet::strikethrough_style_t;
    using strikethrough_text_t = orcus::spreadsheet::strikethrough_text_t;
    using strikethrough_type_t = orcus::spreadsheet::strikethrough_type_t;
    using strikethrough_width_t = orcus::spreadsheet::strikethrough_width_t;
    using underline_mode_t = orcus::spreadsheet::underline_mode_t;
    using underline_t = orcus::spreadsheet::underline_t;
    using underline_type_t = orcus::spreadsheet::underline_type_t;
    using underline_width_t = orcus::spreadsheet::underline_width_t;
    using ver_alignment_t = orcus::spreadsheet::ver_alignment_t;
    void set_font_count(std::size_t) override { }
    void set_font_bold(bool) override { }
    void set_font_italic(bool) override { }
    void set_font_name(std::string_view) override { }
    void set_font_size(double) override { }
    void set_font_underline(underline_t) override { }
    void set_font_underline_width(underline_width_t) override { }
    void set_font_underline_mode(underline_mode_t) override { }
    void set_font_underline_type(underline_type_t) override { }
    void set_font_underline_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override { }
    void set_font_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override { }
    void set_strikethrough_style(strikethrough_style_t) override { }
    void set_strikethrough_type(strikethrough_type_t) override { }
    void set_strikethrough_width(strikethrough_width_t) override { }
    void set_strikethrough_text(strikethrough_text_t) override { }
    std::size_t commit_font() override { return 0; }
    void set_fill_count(std::size_t) override { }
    void set_fill_pattern_type(fill_pattern_t) override { }
    void set_fill_fg_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override { }
    void set_fill_bg_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override { }
    std::size_t commit_fill() override { return 0; }
    void set_border_count(std::size_t) override { }
    void set_border_style(border_direction_t, border_style_t) override { }
    void set_border_color(border_direction_t, color_elem_t, color_elem_t, color_elem_t, color_elem_t) override { }
    void set_border_width(border_direction_t, double, orcus::length_unit_t) override { }
    std::size_t commit_border() override { return 0; }
    void set_cell_hidden(bool) override { }
    void set_cell_locked(bool) override { }
    void set_cell_print_content(bool) override { }
    void set_cell_formula_hidden(bool) override { }
    std::size_t commit_cell_protection() override { return 0; }
    void set_number_format_count(std::size_t) override { }
    void set_cell_xf_count(std::size_t) override { }
    void set_cell_style_xf_count(std::size_t) override { }
    void set_dxf_count(std::size_t) override { }
    void set_xf_font(std::size_t) override { }
    void set_xf_fill(std::size_t) override { }
    void set_xf_border(std::size_t) override { }
    void set_xf_protection(std::size_t) override { }
    void set_xf_style_xf(std::size_t) override { }
    void set_xf_apply_alignment(bool) override { }
    void set_xf_horizontal_alignment(hor_alignment_t) override { }
    void set_xf_vertical_alignment(ver_alignment_t) override { }
    void set_cell_style_count(std::size_t) override { }
    void set_cell_style_name(std::string_view) override { }
    void set_cell_style_xf(std::size_t) override { }
    void set_cell_style_builtin(std::size_t) override { }
    void set_cell_style_parent_name(std::string_view) override { }
    std::size_t commit_cell_style() override { return 0; }

private:
    std::size_t resetXf();

    std::map<std::size_t, QString> m_formatCodes; // number format id -> code
    std::vector<std::size_t> m_xfFormats;         // cell format index -> number format id
    std::optional<std::size_t> m_formatId;
    QString m_formatCode;
    std::size_t m_xfFormat = 0;
};
