#include "CPivotHeader.h"

#include "CColumnDef.h"
#include "CGridColumns.h"
#include "CGridModel.h"

void CPivotHeader::apply(CGridModel *grid, const QList<CPivotReportService::Column> &columns,
                         const CGridColumns::Decimals &decimals)
{
    if (!grid || grid->fixedRows() < 2) {
        return;
    }
    for (int i = 0; i < columns.size() && i + 1 < grid->cols(); ++i) {
        const int c = i + 1;
        const CPivotReportService::Column &column = columns.at(i);
        const bool leading = column.group == column.word;
        grid->setText(0, c, column.group);
        grid->setText(1, c, column.word);
        grid->setMergeCol(c, leading);
        if (!leading) {
            grid->setColDataType(c, CGridModel::TypeDecimal);
            grid->setColFormat(c, CGridColumns::reportFormatOf(CGridColumns::typeOfCaption(column.word), decimals));
        }
    }
    // the sums follow the words now in the caption row
    grid->removeTotalsRow();
    CGridColumns::AddCaptionTotalsRow(grid);
}

void CPivotHeader::applyDictionary(CGridModel *grid, const QList<CColumnDef> &rows)
{
    for (const CColumnDef &row : rows) {
        if (!row.header && row.order > 0 && row.order < grid->cols()) {
            grid->setColHidden(row.order, !row.shown);
            grid->setColAlignment(row.order, static_cast<int>(row.alignment));
        }
    }
}
