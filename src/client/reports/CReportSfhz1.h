#pragma once

#include "CStockBalanceView.h"

#include <QDate>

class QDateEdit;

// 物料收发存汇总表: the stock balance summary of any date range, with receipts and issues per
// document type besides their totals.
class CReportSfhz1 : public CStockBalanceView
{
    Q_OBJECT
public:
    explicit CReportSfhz1(const CFormContext &context, QWidget *parent = nullptr);
    static CMyFormView *create(const CFormContext &context) { return make<CReportSfhz1>(context); }

    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    // The range of the last refresh, whatever the pickers show now.
    CStockBalanceReportService::LedgerKey keyAt(int row) const override;

protected:
    void addRangeControls(QHBoxLayout *band) override;
    CResultOf<CSqlStatement> build(CDatabase &db) override;
    QList<QPair<QString, QString>> printParameters() const override;
    bool handles(Command command) const override;

private:
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
};
