#pragma once

#include "CBalanceReportService.h"
#include "CReportView.h"

class CDataEdit;
class QCheckBox;
class QDateEdit;

// 供应商往来余额明细账: every audited current-account movement of one supplier in a period in
// date order, an opening line, the running balance after each line and the period's total. The
// partner is typed or picked by its name; 包含在途金额 adds the stock documents not yet invoiced.
// A double click on a movement opens its document.
class CReportBuyBalenceMX : public CReportView
{
    Q_OBJECT
public:
    static constexpr int kStartId = 1544;
    static constexpr int kEndId = 1773;
    static constexpr int kPartnerId = 1564;
    static constexpr int kInTransitId = 1157;

    explicit CReportBuyBalenceMX(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context) { return make<CReportBuyBalenceMX>(context); }

    CBalanceReportService::Side side() const { return m_side; }
    QDateEdit *startEdit() const { return m_start; }
    QDateEdit *endEdit() const { return m_end; }
    CDataEdit *partnerEdit() const { return m_partner; }
    QCheckBox *inTransitBox() const { return m_inTransit; }

    // What a summary's drill-down hands over before it refreshes the ledger.
    void showPartner(const QString &name, const QDate &start, const QDate &end);

protected:
    CReportBuyBalenceMX(CBalanceReportService::Side side, int templateId, const CFormContext &context,
                        QWidget *parent);

    void setUpTopBand(QHBoxLayout *band) override;
    void setUpGrid() override;
    CResultOf<CSqlStatement> build(CDatabase &db) override;
    QList<QPair<QString, QString>> printParameters() const override;
    void drillDown(int row) override;
    // Only the movements are numbered: the opening and totals lines stand apart.
    void filled() override;
    bool handles(Command command) const override;

private:
    static Options optionsFor(CBalanceReportService::Side side, int templateId);

    CBalanceReportService::Side m_side;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    CDataEdit *m_partner = nullptr;
    QCheckBox *m_inTransit = nullptr;
};
