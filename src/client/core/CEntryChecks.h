#pragma once

#include "CColumnDef.h"
#include "CResult.h"

#include <QHash>
#include <QList>
#include <QString>

class CDatabase;
class QAbstractItemModel;
class QModelIndex;
class QObject;

// The checks of a form's input before it is saved, without a window: required header fields, and
// the feature items and batches of document lines. Each answers a CResult (refused with the
// message and the field at fault; failed on a database error); the application object forwards
// to them and shows the message.
class CEntryChecks
{
public:
    // rows: dictionary rows of the header fields; controls: field name -> bound control (names
    // matched regardless of case). A required date must be a date, a required lookup field must
    // name a row of its lookup, any other required field must not be blank. The field at fault is
    // its field name.
    static CResult requiredFields(CDatabase &db, const QList<CColumnDef> &rows,
                                  const QHash<QString, QObject *> &controls);

    // The grid lines given by row (each with a 物料编号; grid captions in its horizontal header):
    // a material with a code table (LSWLZD_MBLB) needs its 特征项, a batch-managed one (or one
    // missing from the master data) its 批号; the batch of any other material is cleared. culprit
    // receives the cell at fault; the field at fault is the column's caption.
    static CResult batchAndFeature(CDatabase &db, QAbstractItemModel *grid, const QList<int> &rows,
                                   QModelIndex *culprit = nullptr);

    static const char *const kBadDate;      // "日期格式不正确!"
    static const char *const kNoKeyColumns; // the grid lacks 物料编号, 特征项 or 批号
};
