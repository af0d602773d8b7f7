#pragma once

#include "COrcusReferences.h"
#include "COrcusSharedStrings.h"
#include "COrcusStyles.h"

#include <orcus/spreadsheet/import_interface.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a liborcus import needs besides the sheets: the shared strings, the styles and the reference
// resolver, and the list of sheets by index and name. A reader derives from it and says in
// makeSheet() what takes the cells of each worksheet.
class COrcusFactory : public orcus::spreadsheet::iface::import_factory
{
public:
    const COrcusSharedStrings &strings() const { return *m_strings; }
    // The table, for cells read that outlive the factory.
    std::shared_ptr<const COrcusSharedStrings> sharedStrings() const { return m_strings; }
    const COrcusStyles &styles() const { return m_styles; }

    orcus::spreadsheet::iface::import_shared_strings *get_shared_strings() override { return m_strings.get(); }
    orcus::spreadsheet::iface::import_styles *get_styles() override { return &m_styles; }
    orcus::spreadsheet::iface::import_reference_resolver *get_reference_resolver(
        orcus::spreadsheet::formula_ref_context_t) override
    {
        return &m_references;
    }
    orcus::spreadsheet::iface::import_sheet *append_sheet(orcus::spreadsheet::sheet_t index,
                                                          std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet *get_sheet(std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet *get_sheet(orcus::spreadsheet::sheet_t index) override;
    void finalize() override { }

protected:
    // The sheet that takes the cells of worksheet index, or null to pass the worksheet by.
    virtual std::unique_ptr<orcus::spreadsheet::iface::import_sheet> makeSheet(orcus::spreadsheet::sheet_t index,
                                                                               std::string_view name) = 0;

private:
    std::shared_ptr<COrcusSharedStrings> m_strings = std::make_shared<COrcusSharedStrings>();
    COrcusStyles m_styles;
    COrcusReferences m_references;
    std::vector<std::unique_ptr<orcus::spreadsheet::iface::import_sheet>> m_sheets;
    std::vector<std::string> m_names;
};
