#include "CReportChukuFenxi.h"

#include "CDbError.h"
#include "CPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

CReportChukuFenxi::CReportChukuFenxi(const CFormContext &context, QWidget *parent)
    : CPivotReportView(QStringLiteral("物料发出汇总表"), CPivotReportService::kIssueTable, 682,
                       QStringLiteral("过滤条件"), context, parent)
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
    return take(CPivotReportService(db).buildIssue(o));
}

QList<QPair<QString, QString>> CReportChukuFenxi::printParameters() const
{
    return QList<QPair<QString, QString>>{{QStringLiteral("起始日期"), shownDate(m_from)},
                                          {QStringLiteral("截止日期"), shownDate(m_to)}} +
        CReportView::printParameters();
}

QString CReportChukuFenxi::orderBy() const
{
    return CPivotReportService::issueOrder();
}
