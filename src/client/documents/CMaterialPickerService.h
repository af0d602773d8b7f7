#pragma once

#include "CSqlStatement.h"
#include "CStatementBuilder.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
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
    // The book's default tax rate (LSZTXX_MRSL) that every added line carries; "" when unset.
    QString defaultRate();

    // Whether a document line takes a value under the caption: never its own keys, and never an
    // amount, which the formulas derive from what was carried.
    static bool isCarried(const QString &caption);
    // Puts values in the order the document's after-edit needs: the material first, then the aux
    // quantity and the quantity (a quantity written last recomputes nothing the user gave), then
    // rate and prices.
    static void sortForCarrying(Values &values);
    // What a material code typed into a line carries, as the picker's pick of the material does,
    // in carrying order and without the code itself. It replaces everything that belonged to the
    // material typed over: a value the material lacks (a rate where the book has no default one)
    // comes as "", and so do the line's own captions, which the user gives anew. Empty when the
    // book has no such material.
    Values typedMaterialValues(const QString &material);
    // The same for every code at once (an import's sheet), by code: one read of the rate and one
    // of the materials, whatever the number of lines. A code the book lacks has no entry.
    QHash<QString, Values> typedMaterialValues(const QStringList &materials);
    // The captions of a line that belong to its material and that no material carries: feature
    // item, batch, auxiliary quantity (the form fills it again from the quantity) and units.
    static QStringList lineOwnCaptions();

private:
    // A material's 物料信息 values as a typed code carries them (see typedMaterialValues).
    static Values carriedValues(Values values);

private:
    CDatabase &m_db;
    CStatementBuilder::Decimals m_decimals;
    CStatementBuilder m_builder;
};
