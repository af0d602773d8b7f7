#include "CReportFCKCB.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

CReportFCKCB::CReportFCKCB(const CFormContext &context, QWidget *parent)
    : CPivotReportView(QStringLiteral("分仓库存表"), CPivotReportService::kStockTable, 695,
                       QStringLiteral("其他过滤"), context, parent)
{
}

CMyFormView *CReportFCKCB::create(const CFormContext &context)
{
    return make<CReportFCKCB>(context);
}

void CReportFCKCB::setUpTopBand(QHBoxLayout *band)
{
    m_cutOff = addDate(band, QStringLiteral("截止日期"), kCutOffId);
    m_byFeature = addCheck(band, QStringLiteral("特征项分组"), kByFeatureId);
    m_byBatch = addCheck(band, QStringLiteral("批次分组"), kByBatchId);
}

CResultOf<CSqlStatement> CReportFCKCB::build(CDatabase &db)
{
    CPivotReportService::StockOptions o;
    o.cutOff = m_cutOff->date();
    o.byFeature = m_byFeature->isChecked();
    o.byBatch = m_byBatch->isChecked();
    return take(CPivotReportService(db).buildStock(o));
}

QString CReportFCKCB::orderBy() const
{
    return CPivotReportService::stockOrder();
}

QList<QPair<QString, QString>> CReportFCKCB::printParameters() const
{
    return QList<QPair<QString, QString>>{{QStringLiteral("截止日期"), shownDate(m_cutOff)}} +
        CReportView::printParameters();
}
