#pragma once

#include "CSqlStatement.h"

#include <QString>

class CDatabase;

// The columns the quick summary offers for a list: its text-like columns to group by and its
// numeric ones to sum, by caption, each with an empty tick column; columns marked 不控 are never
// offered. The header rows come first, then the lines, each in 顺序 order.
class CGroupFields
{
public:
    static CSqlStatement groupCandidates(const QString &table);
    static CSqlStatement sumCandidates(const QString &table);
    // Plans the summary without reading a row; throws CDbError with the server's message when the
    // chosen captions do not make a valid summary (a text column summed, a caption the list lacks).
    static void check(CDatabase &db, const CSqlStatement &summary);
};
