#pragma once

#include <orcus/spreadsheet/import_interface.hpp>

#include <string_view>

// A1 references ("B3", "$B$3", "Sheet1.B3", "[.B3]", ranges "A1:C4") as liborcus asks for them when
// it meets merged ranges and formulas. The sheet part is dropped: the readers keep one sheet.
class COrcusReferences : public orcus::spreadsheet::iface::import_reference_resolver
{
public:
    orcus::spreadsheet::src_address_t resolve_address(std::string_view address) override;
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override;
};
