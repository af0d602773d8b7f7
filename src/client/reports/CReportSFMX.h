#pragma once

#include "CReportView.h"
#include "CStockLedgerService.h"

class QDateEdit;
class QLineEdit;

// 库存明细账: the movements of one material with running balances (CStockLedgerService). Its band
// holds the date range, the warehouse, the material (chosen through 跳转), the feature item and the
// batch; a row's document opens through 显示单据 or a double click. The summaries open it for a
// material through showLedger().
class CReportSFMX : public CReportView
{
    Q_OBJECT
public:
    enum LedgerCommand {
        Jump = 32992,
        ShowBill = 33064
    };
    static constexpr int kFromId = 1544;
    static constexpr int kToId = 1545;
    static constexpr int kWarehouseId = 1549;
    static constexpr int kMaterialCodeId = 1579;
    static constexpr int kMaterialNameId = 1581;
    static constexpr int kSpecId = 1580;
    static constexpr int kFeatureId = 1669;
    static constexpr int kBatchId = 1670;

    struct Key
    {
        QDate from;
        QDate to;
        QString warehouseName;
        QString materialCode;
        QString featureName;
        QString batch;
    };

    explicit CReportSFMX(const CFormContext &context);
    static CMyFormView *create(const CFormContext &context);

    // Fills the band from the key (the material's name and specification looked up) and refreshes.
    void showLedger(const Key &key);
    // The band as a key of the ledger service.
    CStockLedgerService::Key key() const;

    QAction *ledgerAction(LedgerCommand command) const;
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    QLineEdit *box(int controlId) const;

    void OnJump();
    void OnShowBill();

protected:
    void setUpTopBand(QHBoxLayout *band) override;
    void setUpGrid() override;
    CResultOf<CSqlStatement> build(CDatabase &db) override;
    QList<QPair<QString, QString>> printParameters() const override;
    void drillDown(int row) override;

private:
    // 过滤 goes; 跳转 follows 刷新 and 显示单据 follows 栏目设置.
    void arrangeToolBar();
    QLineEdit *addBox(QHBoxLayout *band, const QString &caption, int controlId, bool readOnly, int width);
    void setMaterial(const QString &code);

    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QHash<int, QLineEdit *> m_boxes;
    QHash<int, QAction *> m_ledgerActions;
};
