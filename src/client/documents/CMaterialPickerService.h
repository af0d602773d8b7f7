#pragma once

#include "CSqlStatement.h"
#include "CStatementBuilder.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class CDatabase;

// The statements of the material picker, without widgets: the category tree, the material list
// of a category or a search text, the stock lines of one material and the values a picked
// material carries into a document line. Every value from a user is bound. Database errors
// reach the caller as CDbError.
class CMaterialPickerService
{
public:
    static inline const QString ListName = QStringLiteral("选择物料");      // the material list
    static inline const QString MaterialName = QStringLiteral("物料信息");  // the values carried
    static inline const QString StockName = QStringLiteral("选择物料库存"); // the stock lines

    struct Category
    {
        QString code;
        QString name;
        QString parentCode; // "" at the top
    };
    using Values = QList<QPair<QString, QVariant>>; // caption -> value, in select order

    CMaterialPickerService(CDatabase &db, const CStatementBuilder::Decimals &decimals);

    // Every category in code order; a category nests under the one whose code is its own less
    // the last two characters, and stands at the top when there is none.
    QList<Category> categories();
    // The enabled materials of the category and of every category below it, by code.
    CSqlStatement categoryMaterials(const QString &categoryCode);
    // Every material whose code, name or model holds the text, whatever its case; disabled ones too.
    CSqlStatement searchMaterials(const QString &text);
    // The audited stock of the material per warehouse, feature item and batch, where the aux
    // quantity or the quantity is not zero at the book's decimals.
    CSqlStatement stockLines(const QString &material);
    // The material's 物料信息 values, with rate first as 税率; empty when there is no such material.
    Values materialValues(const QString &material, const QVariant &rate);

private:
    CDatabase &m_db;
    CStatementBuilder::Decimals m_decimals;
    CStatementBuilder m_builder;
};
