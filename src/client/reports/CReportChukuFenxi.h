#pragma once

#include "CPivotReportView.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

// 物料发出汇总表: the issues of a date range, audited or not, per material category at the chosen
// level and per document type, on request per warehouse, a 数量, 金额 pair per receiving
// department. Printed without a template; no drill-down.
class CReportChukuFenxi : public CPivotReportView
{
    Q_OBJECT
public:
    static constexpr int kFromId = 1544;
    static constexpr int kToId = 1545;
    static constexpr int kLevelId = 1688;
    static constexpr int kByWarehouseId = 1673;

    explicit CReportChukuFenxi(const CFormContext &context, QWidget *parent = nullptr);
    static CMyFormView *create(const CFormContext &context);

    QDateEdit *from() const { return m_from; }
    QDateEdit *to() const { return m_to; }
    QComboBox *level() const { return m_level; }
    QCheckBox *byWarehouse() const { return m_byWarehouse; }

protected:
    void setUpTopBand(QHBoxLayout *band) override;
    CResultOf<CSqlStatement> build(CDatabase &db) override;
    QString orderBy() const override;
    // the printout states its range
    QList<QPair<QString, QString>> printParameters() const override;

private:
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_level = nullptr;
    QCheckBox *m_byWarehouse = nullptr;
};
