#pragma once

#include "CSqlStatement.h"

#include <QString>

// The columns the quick summary offers for a list: its text-like columns to group by and its
// numeric ones to sum, by caption, each with an empty tick column; columns marked 不控 are never
// offered. The header rows come first, then the lines, each in 顺序 order.
class CGroupFields
{
public:
    static CSqlStatement groupCandidates(const QString &table);
    static CSqlStatement sumCandidates(const QString &table);
};
