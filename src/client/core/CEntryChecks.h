#pragma once

#include "CColumnDef.h"
#include "CResult.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class CDatabase;
class CStatementBuilder;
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
    // its field name. known: a save's statement builder whose header keys were looked up already
    // (CStatementBuilder::prefetchHeaderKeys); the lookups it holds are not run again.
    static CResult requiredFields(CDatabase &db, const QList<CColumnDef> &rows,
                                  const QHash<QString, QObject *> &controls, const CStatementBuilder *known = nullptr);

    // The grid lines given by row (each with a 物料编号; grid captions in its horizontal header):
    // a material with a code table (LSWLZD_MBLB) needs its 特征项, a batch-managed one (or one
    // missing from the master data) its 批号. A line may carry no feature item but one of its
    // material's code table (by name or code), and no batch unless its material is batch-managed:
    // such a line is refused with its number (counted from firstLine), its material and the value.
    // culprit receives the cell at fault; the field at fault is the column's caption.
    static CResult batchAndFeature(CDatabase &db, QAbstractItemModel *grid, const QList<int> &rows,
                                   QModelIndex *culprit = nullptr, int firstLine = 1);
    // The feature and batch rules of a material (LSWLZD_MBLB, LSWLZD_PCGL).
    struct MaterialRules
    {
        bool needsFeature = false;
        bool batchManaged = false;
    };
    // The rules of the materials of codes, in one round trip; a code missing from the master data
    // has none. Throws CDbError.
    static QHash<QString, MaterialRules> materialRules(CDatabase &db, const QStringList &codes);
    // Which of the (material, feature item) pairs are carried: the item, by its name or its code,
    // is one of the material's code table. One round trip; carries() reads the result. Throws
    // CDbError.
    static QSet<QString> carriedFeatures(CDatabase &db, const QList<QPair<QString, QString>> &pairs);
    static bool carries(const QSet<QString> &carried, const QString &material, const QString &feature);
    // What of a line the material does not carry: a feature item not of its code table (carried
    // tells), else a batch without batch management, else nothing.
    enum class Foreign {
        None,
        Feature,
        Batch
    };
    static Foreign foreignValue(const MaterialRules &rules, const QString &feature, bool featureCarried,
                                const QString &batch);
    // The same check with the rules of the lines' materials read already.
    static CResult batchAndFeature(CDatabase &db, const QHash<QString, MaterialRules> &rules,
                                   QAbstractItemModel *grid, const QList<int> &rows, QModelIndex *culprit = nullptr,
                                   int firstLine = 1);

    // The texts a save writes to table from the header controls (rows marked 新增 or 更新, as the
    // statement builders read them): none holds a NUL character and none is longer than its
    // column. The message names the caption; the field at fault is its field name. Lookup fields
    // only meet the NUL rule: what they store is a key of their lookup.
    static CResult texts(CDatabase &db, const QString &table, const QList<CColumnDef> &rows,
                         const QHash<QString, QObject *> &controls);
    // The same for the cells of the grid lines given by row; the message also names the line,
    // counted from firstLine, and culprit receives the cell. The field at fault is the caption.
    static CResult lineTexts(CDatabase &db, const QString &table, const QList<CColumnDef> &rows,
                             const QAbstractItemModel *grid, const QList<int> &lines, int firstLine,
                             QModelIndex *culprit = nullptr);
    // The refusal of the first text of one grid row that breaks those rules, led by its caption;
    // empty when all fit. culprit receives the row of the dictionary. Throws CDbError.
    static QString rowTextFault(CDatabase &db, const QString &table, const QList<CColumnDef> &rows,
                                const QAbstractItemModel *grid, int row, const CColumnDef **culprit = nullptr);

    static const char *const kBadDate;      // "日期格式不正确!"
    static const char *const kNoKeyColumns; // the grid lacks 物料编号, 特征项 or 批号
    static const char *const kLineText;     // "第%1行分录的%2": the line and the text's refusal
    static const char *const kForeignFeature; // line, material, feature item
    static const char *const kForeignBatch;   // line, material, batch
};
