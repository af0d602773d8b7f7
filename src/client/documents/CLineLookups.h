#pragma once

#include "CColumnDef.h"
#include "CResultOf.h"

#include <QList>
#include <QString>

class CDatabase;
class CGridModel;

// The lookup columns of document lines (特征项, a money line's 账户 or item, 分录状态, ...) show
// their item's display value, which the save turns into the stored key. A user may type the
// item's code instead, as the material column takes a code: the code becomes the display value.
// A feature item is looked up in the code table of the line's material only.
class CLineLookups
{
public:
    // Whether the column takes its value through a lookup whose display value is not its key.
    static bool resolves(const CColumnDef &row);
    // The column's lookup as a line of the material sees it: the feature item column limited to
    // the material's code table (none for a material without one). Throws CDbError.
    static CColumnDef forMaterial(CDatabase &db, const CColumnDef &row, const QString &material);
    // The condition on LSMB that keeps the items of the material's code table (" and ..."; none
    // pass for a material without one). Throws CDbError.
    static QString featureCondition(CDatabase &db, const QString &material);
    // The display value for the text typed into a line of the material ("" for an empty text);
    // refused, naming the column and the text, when no item has that name or code.
    static CResultOf<QString> resolve(CDatabase &db, const CColumnDef &row, const QString &typed,
                                      const QString &material);
    // Before a save: every lookup cell of the lines that holds an item's code, and no display
    // value, gets the display value; a text no item knows is left for the save's checks to refuse.
    // Throws CDbError.
    static void resolveLines(CDatabase &db, const QList<CColumnDef> &rows, CGridModel &grid, const QList<int> &lines);
};
