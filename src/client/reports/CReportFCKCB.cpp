#include "CReportFCKCB.h"

#include "CColumnDictionary.h"
#include "CDbError.h"
#include "CGridForm.h"
#include "CPivotHeader.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

CReportView::Options CReportFCKCB::optionsFor(const CFormContext &context)
{
    Options o;
    o.title = QStringLiteral("分仓库存表");
    o.tableName = QString::fromUtf8(CPivotReportService::kStockTable);
    o.templateId = context.templateId > 0 ? context.templateId : 695;
    o.printButton = PrintButton::Plain;
    o.filterCaption = QStringLiteral("其他过滤");
    o.fill = Fill::TwoRowHeader;
    o.totals = Totals::ByCaption;
    o.useTemplate = false;
    return o;
}

CReportFCKCB::CReportFCKCB(const CFormContext &context, QWidget *parent)
    : CReportView(optionsFor(context), context, parent)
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
    const CResultOf<CPivotReportService::Pivot> built = CPivotReportService(db).buildStock(o);
    if (!built.ok) {
        return CResultOf<CSqlStatement>::refused(built.message);
    }
    m_built = built.value.columns;
    return CResultOf<CSqlStatement>::done(built.value.statement);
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

void CReportFCKCB::filled()
{
    m_columns = m_built;
    CPivotHeader::apply(grid()->gridModel(), m_columns);
    try {
        CPivotHeader::applyDictionary(grid()->gridModel(),
                                 CColumnDictionary::shared().columns(db(), title(), CColumnDictionary::Part::Grid));
    } catch (const CDbError &) {
        // the columns stay shown
    }
}
