#pragma once

#include "CStockBalanceView.h"

#include <QDate>
#include <QPair>

// 库存余额月报: opening balance, receipts, issues and closing balance of one period of the
// accounting calendar, summed by the ticked summary items.
class CReportKcyeyb : public CStockBalanceView
{
    Q_OBJECT
public:
    static constexpr int kPeriodId = 1578;

    explicit CReportKcyeyb(const CFormContext &context, QWidget *parent = nullptr);
    static CMyFormView *create(const CFormContext &context) { return make<CReportKcyeyb>(context); }

    QComboBox *periodList() const { return m_period; }
    // The first and last day of the period as the last good refresh read them from the calendar.
    CStockBalanceReportService::LedgerKey keyAt(int row) const override;

protected:
    void addRangeControls(QHBoxLayout *band) override;
    CResultOf<CSqlStatement> build(CDatabase &db) override;
    void filled() override;
    QList<QPair<QString, QString>> printParameters() const override;

private:
    int selectedPeriod() const;

    QComboBox *m_period = nullptr;
    QPair<QDate, QDate> m_builtRange; // of the build in progress
    QPair<QDate, QDate> m_shownRange; // of the grid's lines
};
