#pragma once

#include "CBillService.h"
#include "CResult.h"

#include <QList>
#include <QString>

class CDatabase;
class CGridModel;

// A line taken by 参照 or 冲销 carries its source line's serial and entry (参照流水号, 参照分录号)
// and keeps that line's material, feature item and batch: another one means deleting the line.
// The header's 单据来源 names the source type; without one, the only source type the relations of
// the document type offer. Throws CDbError.
class CSourceLineCheck
{
public:
    // The line a referenced line came from.
    struct Source
    {
        bool found = false;
        QString typeName;    // 采购订单
        QString number;      // its 单据号
        int entry = 0;       // its 分录号
        QString material;    // 物料编号
        QString feature;     // the feature item's code, as stored
        QString featureName; // as lines show it
        QString batch;
    };

    CSourceLineCheck(CDatabase &db, const CBillService::Type &type);

    // The source line of a line showing serial and entry, under the header's sourceName; not found
    // when the texts name no line of the source type.
    Source source(const QString &sourceName, const QString &serial, const QString &entry);
    // The refusal of a change of the column captioned caption on a line from source.
    static QString keptMessage(const Source &source, const QString &caption);

    // Inside a save's transaction, after the grid's lines (rows, the first line at firstLine) are
    // written: the first line of the stored document whose material, feature item or batch differs
    // from its source line's, or whose source line is not there, refused naming its number on the
    // form and the source. Asks nothing when no line shows a 参照流水号.
    CResult check(int serial, const QString &sourceName, const CGridModel &grid, const QList<int> &rows,
                  int firstLine);

private:
    struct Tables
    {
        bool found = false;
        QString typeName;
        QString typeCode;
        QString head;
        QString line;
    };
    Tables sourceTables(const QString &sourceName);
    int lineColumn(const char *suffix) const; // the grid column of a line field, -1 for none

    CDatabase &m_db;
    const CBillService::Type &m_type;
};
