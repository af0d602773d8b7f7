#pragma once

#include "CGridColumns.h"
#include "CPivotReportService.h"

#include <QList>

struct CColumnDef;
class CGridModel;

// The two caption rows of a pivot grid set from the service's (group, word) pairs, never from
// splitting a caption: a warehouse named 数量仓 stays whole over its columns. The grid was filled
// with two fixed rows and 序号 in column 0; the leading columns span both rows.
class CPivotHeader
{
public:
    // The figures take the report format of their word's kind at the book's decimals.
    static void apply(CGridModel *grid, const QList<CPivotReportService::Column> &columns,
                      const CGridColumns::Decimals &decimals = {});
    // The 显示 flags and 对齐 of the report's dictionary rows on the columns their 顺序 names.
    static void applyDictionary(CGridModel *grid, const QList<CColumnDef> &rows);
};
