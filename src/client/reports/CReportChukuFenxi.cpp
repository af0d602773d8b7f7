#include "CReportChukuFenxi.h"

#include "CColumnDictionary.h"
#include "CDbError.h"
#include "CGridForm.h"
#include "CPivotHeader.h"
#include "CPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

CReportView::Options CReportChukuFenxi::optionsFor(const CFormContext &context)
{
    Options o;
    o.title = QStringLiteral("物料发出汇总表");
    o.tableName = QString::fromUtf8(CPivotReportService::kIssueTable);
    o.templateId = context.templateId > 0 ? context.templateId : 682;
    o.printButton = PrintButton::Plain;
    o.filterCaption = QStringLiteral("过滤条件");
    o.fill = Fill::TwoRowHeader;
    o.totals = Totals::ByCaption;
    o.useTemplate = false;
    return o;
}

CReportChukuFenxi::CReportChukuFenxi(const CFormContext &context, QWidget *parent)
    : CReportView(optionsFor(context), context, parent)
{
}

CMyFormView *CReportChukuFenxi::create(const CFormContext &context)
{
    return make<CReportChukuFenxi>(context);
}

void CReportChukuFenxi::setUpTopBand(QHBoxLayout *band)
{
    m_from = addDate(band, QStringLiteral("起止日期"), kFromId);
    band->addWidget(new QLabel(QStringLiteral("至"), topBand()));
    m_to = addDate(band, QString(), kToId);
    QStringList levels;
    try {
        levels = CPivotReportService(db()).levels();
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
    m_level = addCombo(band, QStringLiteral("类别级数"), kLevelId, levels);
    // no level until the user picks one
    m_level->setCurrentIndex(-1);
    m_byWarehouse = addCheck(band, QStringLiteral("按仓库分组"), kByWarehouseId);
}

CResultOf<CSqlStatement> CReportChukuFenxi::build(CDatabase &db)
{
    CPivotReportService::IssueOptions o;
    o.from = m_from->date();
    o.to = m_to->date();
    o.level = m_level->currentIndex() < 0 ? 0 : m_level->currentText().toInt();
    o.byWarehouse = m_byWarehouse->isChecked();
    const CResultOf<CPivotReportService::Pivot> built = CPivotReportService(db).buildIssue(o);
    if (!built.ok) {
        return CResultOf<CSqlStatement>::refused(built.message);
    }
    m_built = built.value.columns;
    return CResultOf<CSqlStatement>::done(built.value.statement);
}

QString CReportChukuFenxi::orderBy() const
{
    return CPivotReportService::issueOrder();
}

void CReportChukuFenxi::filled()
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
