#pragma once

#include "CMaterialPickerService.h"
#include "CStatementBuilder.h"

class CDatabase;
class CGridModel;

// Fills a document line from the material whose code it holds, as typing the code does: the
// material's values each as if typed, so that the grid's after-edit converts and computes from
// them, and nothing of a material typed over stays. Every road that puts a code into a line
// takes its values here.
class CLineMaterialFill
{
public:
    // Fills the row of the grid (物料编号 finds the code); a code the book does not know fills
    // nothing. A quantity already in the line stays: the aux quantity follows it at the new
    // material's factor. Throws CDbError.
    static void fill(CDatabase &db, const CStatementBuilder::Decimals &decimals, CGridModel &grid, int row);
    // The same with the values read already (CMaterialPickerService::typedMaterialValues); none
    // fills nothing.
    static void fill(CGridModel &grid, int row, const CMaterialPickerService::Values &values);
};
