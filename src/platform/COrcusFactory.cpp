#include "COrcusFactory.h"

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

iface::import_sheet *COrcusFactory::append_sheet(ss::sheet_t index, std::string_view name)
{
    m_sheets.push_back(makeSheet(index, name));
    m_names.emplace_back(name);
    return m_sheets.back().get();
}

iface::import_sheet *COrcusFactory::get_sheet(std::string_view name)
{
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name) {
            return m_sheets[i].get();
        }
    }
    return nullptr;
}

iface::import_sheet *COrcusFactory::get_sheet(ss::sheet_t index)
{
    return index >= 0 && std::size_t(index) < m_sheets.size() ? m_sheets[std::size_t(index)].get() : nullptr;
}
