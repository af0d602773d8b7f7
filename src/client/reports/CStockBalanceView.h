#pragma once

#include "CReportView.h"
#include "CStockBalanceReportService.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

// What the two stock balance summaries share on screen: the warehouse box, the category level,
// the five summary items of 汇总依据, the grid laid out from the dictionary and the drill-down
// to the stock ledger of a line's material.
class CStockBalanceView : public CReportView
{
    Q_OBJECT
public:
    enum Item {
        Warehouse,
        Category,
        Material,
        Feature,
        Batch
    };
    static constexpr int kLedgerCommand = 32947;
    static constexpr int kWarehouseId = 1549;
    static constexpr int kLevelId = 1688;

    QLineEdit *warehouseEdit() const { return m_warehouse; }
    QComboBox *levelList() const { return m_level; }
    QCheckBox *summaryItem(Item item) const { return m_items.at(item); }

    // The ledger a double click on the row opens, over the band of the last good refresh;
    // invalid without a material code in the row.
    CStockBalanceReportService::LedgerKey ledgerKeyAt(int row) const;

protected:
    // Both reports fill the columns their dictionary rows lay out and sum the flagged ones.
    CStockBalanceView(const QString &title, const QString &tableName, int templateId, const CFormContext &context,
                      QWidget *parent = nullptr);

    // The warehouse box and the level list, then the report's own controls, then 汇总依据.
    void setUpTopBand(QHBoxLayout *outer) override;
    virtual void addRangeControls(QHBoxLayout *band) = 0;
    void setUpGrid() override;
    QString orderBy() const override;
    void drillDown(int row) override;
    // The key from the row and the band's controls.
    virtual CStockBalanceReportService::LedgerKey keyAt(int row) const = 0;

    // The request from the controls, the range left to the caller.
    CStockBalanceReportService::Request request() const;
    CStatementBuilder::Decimals decimals() const;
    // The build as it came, or, when it made no line, the empty statement of a report that found
    // nothing (the grid is emptied: it must not show another refresh's lines under these controls).
    CResultOf<CSqlStatement> withLines(CDatabase &db, const CResultOf<CSqlStatement> &built) const;
    // The row's cell under a caption; "" when the grid has no such column.
    QString cell(int row, const QString &caption) const;
    // The key with the row's material, feature item and batch, and the row's warehouse or else
    // the warehouse box.
    CStockBalanceReportService::LedgerKey rowKey(int row) const;
    // Hands the key to the ledger the frame opened anew and runs it.
    static void showLedger(CMyFormView *ledger, const CStockBalanceReportService::LedgerKey &key);

private:
    static Options optionsFor(const QString &title, const QString &tableName, int templateId);

    QLineEdit *m_warehouse = nullptr;
    QComboBox *m_level = nullptr;
    std::array<QCheckBox *, 5> m_items{};
};
