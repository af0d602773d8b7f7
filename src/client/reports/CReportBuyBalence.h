#pragma once

#include "CBalanceReportService.h"
#include "CReportView.h"

class QDateEdit;

// 供应商往来余额汇总表: one line per supplier with its opening balance, the amounts in transit,
// the period's movements and the closing balance, in the columns its dictionary rows name. A
// double click on a line opens the supplier's detail ledger for the same period.
class CReportBuyBalence : public CReportView
{
    Q_OBJECT
public:
    static constexpr int kStartId = 1544;
    static constexpr int kEndId = 1773;

    explicit CReportBuyBalence(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context) { return make<CReportBuyBalence>(context); }

    CBalanceReportService::Side side() const { return m_side; }
    QDateEdit *startEdit() const { return m_start; }
    QDateEdit *endEdit() const { return m_end; }

protected:
    CReportBuyBalence(CBalanceReportService::Side side, int templateId, const CFormContext &context,
                      QWidget *parent);

    void setUpTopBand(QHBoxLayout *band) override;
    void setUpGrid() override;
    CResultOf<CSqlStatement> build(CDatabase &db) override;
    QString orderBy() const override;
    QList<QPair<QString, QString>> printParameters() const override;
    void drillDown(int row) override;

private:
    static Options optionsFor(CBalanceReportService::Side side, int templateId);

    CBalanceReportService::Side m_side;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
};
