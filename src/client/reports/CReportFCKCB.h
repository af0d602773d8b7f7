#pragma once

#include "CPivotReportView.h"

class QCheckBox;
class QDateEdit;

// 分仓库存表: the audited stock at a cut-off date per material (and on request per feature item
// and batch), a group of 辅数, 数量, 金额 per warehouse and the 合计 group. Printed without a
// template; no drill-down.
class CReportFCKCB : public CPivotReportView
{
    Q_OBJECT
public:
    static constexpr int kCutOffId = 1773;
    static constexpr int kByFeatureId = 1772;
    static constexpr int kByBatchId = 1670;

    explicit CReportFCKCB(const CFormContext &context, QWidget *parent = nullptr);
    static CMyFormView *create(const CFormContext &context);

    QDateEdit *cutOff() const { return m_cutOff; }
    QCheckBox *byFeature() const { return m_byFeature; }
    QCheckBox *byBatch() const { return m_byBatch; }

protected:
    void setUpTopBand(QHBoxLayout *band) override;
    CResultOf<CSqlStatement> build(CDatabase &db) override;
    QString orderBy() const override;
    QList<QPair<QString, QString>> printParameters() const override;

private:
    QDateEdit *m_cutOff = nullptr;
    QCheckBox *m_byFeature = nullptr;
    QCheckBox *m_byBatch = nullptr;
};
