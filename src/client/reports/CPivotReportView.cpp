#include "CPivotReportView.h"

#include "CColumnDictionary.h"
#include "CDbError.h"
#include "CGridForm.h"
#include "CPivotHeader.h"
#include "CQVSoftApp.h"

CReportView::Options CPivotReportView::optionsFor(const QString &title, const char *tableName, int templateId,
                                                  const QString &filterCaption, const CFormContext &context)
{
    Options o;
    o.title = title;
    o.tableName = QString::fromUtf8(tableName);
    o.templateId = context.templateId > 0 ? context.templateId : templateId;
    o.printButton = PrintButton::Plain;
    o.filterCaption = filterCaption;
    o.fill = Fill::TwoRowHeader;
    o.totals = Totals::ByCaption;
    o.useTemplate = false;
    return o;
}

CPivotReportView::CPivotReportView(const QString &title, const char *tableName, int templateId,
                                   const QString &filterCaption, const CFormContext &context, QWidget *parent)
    : CReportView(optionsFor(title, tableName, templateId, filterCaption, context), context, parent)
{
}

CResultOf<CSqlStatement> CPivotReportView::take(const CResultOf<CPivotReportService::Pivot> &built)
{
    if (!built.ok) {
        return CResultOf<CSqlStatement>::refused(built.message);
    }
    m_built = built.value.columns;
    return CResultOf<CSqlStatement>::done(built.value.statement);
}

void CPivotReportView::filled()
{
    m_columns = m_built;
    CGridColumns::Decimals decimals;
    if (const CQVSoftApp *app = CQVSoftApp::instance()) {
        decimals = {app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
    }
    CPivotHeader::apply(grid()->gridModel(), m_columns, decimals);
    try {
        CPivotHeader::applyDictionary(grid()->gridModel(),
                                      CColumnDictionary::shared().columns(db(), title(), CColumnDictionary::Part::Grid));
    } catch (const CDbError &) {
        // the columns stay shown
    }
}

QStringList CPivotReportView::printGroups() const
{
    QStringList groups;
    for (const CPivotReportService::Column &c : m_columns) {
        groups << (c.group == c.word ? QString() : c.group);
    }
    return groups;
}

QStringList CPivotReportView::printTitles() const
{
    QStringList titles;
    for (const CPivotReportService::Column &c : m_columns) {
        titles << (c.group == c.word ? c.group : c.group + c.word);
    }
    return titles;
}
