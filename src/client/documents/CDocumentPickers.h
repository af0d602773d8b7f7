#pragma once

#include "CEntryPickers.h"

// The pickers of the documents layer behind the entry edits and the document grids: the partner
// lookups open CChooseSupply, every other lookup CBaseItemTree.
class CDocumentPickers : public CEntryPickers
{
public:
    std::optional<QString> openPartnerPicker(const QString &filter, QWidget *parent) override;
    std::optional<QString> openItemPicker(const QString &lookupCode, bool tree, QWidget *parent) override;
    std::optional<QString> openItemPickerWhere(const QString &lookupCode, bool tree, const QString &condition,
                                               QWidget *parent) override;

    // Installs the one instance of the program.
    static void install();
};
