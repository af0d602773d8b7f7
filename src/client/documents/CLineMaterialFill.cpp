#include "CLineMaterialFill.h"

#include "CGridModel.h"
#include "CMaterialPickerService.h"

void CLineMaterialFill::fill(CDatabase &db, const CStatementBuilder::Decimals &decimals, CGridModel &grid, int row)
{
    const int codeCol = grid.findCol(QStringLiteral("物料编号"));
    if (codeCol < 0) {
        return;
    }
    fill(grid, row, CMaterialPickerService(db, decimals).typedMaterialValues(grid.text(row, codeCol)));
}

void CLineMaterialFill::fill(CGridModel &grid, int row, const CMaterialPickerService::Values &values)
{
    // the picker's order, each value committed as if typed
    const QString aux = QStringLiteral("辅数");
    for (const auto &[caption, value] : values) {
        const int col = grid.findCol(caption);
        if (col > 0) {
            grid.setText(row, col, value.toString());
            if (caption != aux) { // an emptied aux quantity would convert into a zero quantity
                grid.commitCell(row, col);
            }
        }
    }
    const int quantityCol = grid.findCol(QStringLiteral("数量"));
    if (quantityCol > 0 && !grid.text(row, quantityCol).trimmed().isEmpty()) {
        grid.setRow(row);
        grid.commitCell(row, quantityCol);
    }
}
