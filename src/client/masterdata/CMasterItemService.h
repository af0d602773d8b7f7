#pragma once

#include "CMasterItem.h"
#include "CMasterItemSave.h"
#include "CResultOf.h"
#include "CSqlStatement.h"
#include "CStatementBuilder.h"

#include <QStringList>

#include <optional>

class CDatabase;
class QAbstractItemModel;

// The rules the materials and partners share: their lists by category and by search, next codes,
// delete, enable and disable, and load and save of one item, all on the dictionary form of the
// item. The two subclasses give the names and their own usage rules.
class CMasterItemService
{
public:
    // The names of an item table and its dictionary form.
    struct Names
    {
        QString form;           // dictionary form: 物料信息, 往来户信息
        QString table;          // lswlzd, zwdwzd
        QString idColumn;       // lswlzd_id
        QString codeColumn;     // lswlzd_wlbh
        QString nameColumn;     // lswlzd_wlmc
        QString categoryColumn; // lswlzd_lbbh
        QString enableColumn;   // lswlzd_yxbz
        QString categoryTable;  // lswllb
        QString codeCaption;    // 物料编号
        QString idCaption;      // 物料ID
        QStringList searchCaptions;
        QString alreadyEnabled;  // 该物料已启用
        QString alreadyDisabled; // 该物料已禁用
        bool uniqueName = false; // names are unique too
    };

    CMasterItemService(CDatabase &db, Names names, const CStatementBuilder::Decimals &decimals = {});
    virtual ~CMasterItemService() = default;

    const Names &names() const { return m_names; }

    // The statement whose fields set the list's columns (it returns no rows).
    QString headerStatement();
    // The items of a category and its descendants; the root ("") lists the uncategorised ones.
    CSqlStatement listStatement(const QString &categoryCode);
    // Items whose searched captions contain the text, regardless of case, over all categories.
    CSqlStatement searchStatement(const QString &text);
    // One item by its key, in the list's columns, to rewrite or append a grid row.
    CSqlStatement rowStatement(qint64 id);

    // The code after the highest of the category (named as the sheet shows it); the category's code
    // and "001" when it has no item yet; empty when the category is unknown or its highest code
    // does not end in two digits.
    CResultOf<QString> nextCode(const QString &categoryName);
    static QString codeAfter(const QString &highest);

    // Whether business documents name the item; a failed probe throws CDbError.
    virtual bool isUsed(const QString &code) = 0;
    // The refusal a delete meets for a used item, or an empty text.
    virtual QString usageRefusal(const QString &code) = 0;

    // Whether remove() would go ahead: the item's refusal (gone, in use) or done. Nothing is
    // locked, so remove() checks again; the view asks its question only when this is done.
    CResult mayRemove(const QString &code);
    CResult remove(const QString &code);
    CResult setEnabled(const QString &code, bool enabled);

    CResultOf<CMasterItem> load(qint64 id);
    CResultOf<qint64> save(const CMasterItemSave &request);

    // The row 前单 (step -1) or 后单 (step 1) moves to in a list whose row 0 is the header;
    // skipDisabled passes over rows whose 启用 reads 0. current when there is nowhere to go.
    static int walk(const QAbstractItemModel *grid, int current, int step, bool skipDisabled);

    static const char *const kDuplicateCode;
    static const char *const kDuplicateName;
    static const char *const kGone;
    static const char *const kBadChars;
    static const char *const kPictureTooBig;
    static const char *const kCodeLocked;
    static constexpr qsizetype kPictureLimit = 1048576;

protected:
    // Inside the save's transaction after the row is written (materials: the factor rule, the
    // usage lock and the picture). before holds the locked row's values as they were (empty for
    // a new item). A refusal returns its text and rolls the save back.
    virtual QString afterWrite(qint64 id, const QHash<QString, QVariant> &before, const CMasterItemSave &request);
    // The columns whose stored values afterWrite compares; read with the row lock.
    virtual QStringList lockedColumns() const { return {}; }

    QString fromText();
    QString selectList();
    QString captionRef(const QString &caption) const;

    CDatabase &m_db;
    Names m_names;
    CStatementBuilder m_builder;

private:
    QString checkInput(const CMasterItemSave &request) const;
    bool exists(const QString &sql, const QVariantList &values);
    QString duplicateRefusal(const QString &code, const QString &name, qint64 id);

    QString m_selectList;
    QString m_from;
    std::optional<bool> m_formSpansTables; // read once: the dictionary does not change while a sheet is open
};
