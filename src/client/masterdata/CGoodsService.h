#pragma once

#include "CMasterItemService.h"

// The materials (LSWLZD): a used material keeps its unit, auxiliary unit, factor, feature items,
// costing method and batch flag; the factor is 1 where unit and auxiliary unit agree; the picture
// is saved with the row.
class CGoodsService : public CMasterItemService
{
public:
    explicit CGoodsService(CDatabase &db, const CStatementBuilder::Decimals &decimals = {});

    bool isUsed(const QString &code) override;
    QString usageRefusal(const QString &code) override;

    // The stored picture; empty for none.
    CResultOf<QByteArray> picture(qint64 id);
    // Stores (or, with an empty one, removes) the picture of a saved material.
    CResult storePicture(qint64 id, const QByteArray &picture);

    static const char *const kUsedInStock;
    static const char *const kUsedInDocuments;
    static const char *const kUsageLocked;

protected:
    QString afterWrite(qint64 id, const QHash<QString, QVariant> &before, const CMasterItemSave &request) override;
    QStringList lockedColumns() const override;

private:
    void writePicture(qint64 id, const QByteArray &picture);
};
