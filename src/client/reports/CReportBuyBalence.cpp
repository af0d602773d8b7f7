#include "CReportBuyBalence.h"

#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CReportBuyBalenceMX.h"
#include "CSqlQuote.h"

#include <QDateEdit>
#include <QHBoxLayout>

namespace {
CStatementBuilder::Decimals bookDecimals()
{
    const CQVSoftApp *app = CQVSoftApp::instance();
    return {app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
}
} // namespace

CReportBuyBalence::CReportBuyBalence(const CFormContext &context, QWidget *parent)
    : CReportBuyBalence(CBalanceReportService::Side::Supplier, 541, context, parent)
{
}

CReportBuyBalence::CReportBuyBalence(CBalanceReportService::Side side, int templateId, const CFormContext &context,
                                     QWidget *parent)
    : CReportView(optionsFor(side, templateId), context, parent)
    , m_side(side)
{
}

CReportView::Options CReportBuyBalence::optionsFor(CBalanceReportService::Side side, int templateId)
{
    Options o;
    o.title = CBalanceReportService::summaryTitle(side);
    o.tableName = side == CBalanceReportService::Side::Supplier ? QStringLiteral("buybalence")
                                                                : QStringLiteral("salebalence");
    o.templateId = templateId;
    o.printButton = PrintButton::Menu;
    o.fill = Fill::Rows;
    o.totals = Totals::ByDictionary;
    return o;
}

void CReportBuyBalence::setUpTopBand(QHBoxLayout *band)
{
    m_start = addDate(band, QStringLiteral("起止日期"), kStartId);
    m_end = addDate(band, QStringLiteral("至"), kEndId);
}

void CReportBuyBalence::setUpGrid()
{
    layOutFromDictionary();
}

CResultOf<CSqlStatement> CReportBuyBalence::build(CDatabase &db)
{
    return CBalanceReportService::buildSummary(db, bookDecimals(), m_side, m_start->date(), m_end->date(),
                                               workingTable());
}

QString CReportBuyBalence::orderBy() const
{
    const QString code = m_side == CBalanceReportService::Side::Supplier ? QStringLiteral("供应商编号")
                                                                         : QStringLiteral("客户编号");
    return QStringLiteral("q.") + CSqlQuote::quoted(code);
}

QList<QPair<QString, QString>> CReportBuyBalence::printParameters() const
{
    return QList<QPair<QString, QString>>{{QStringLiteral("起始日期"), shownDate(m_start)},
                                          {QStringLiteral("截止日期"), shownDate(m_end)}} +
        CReportView::printParameters();
}

void CReportBuyBalence::drillDown(int row)
{
    const int column = grid()->FindColumn(CBalanceReportService::partnerCaption(m_side));
    if (column < 0) {
        return;
    }
    const QString name = grid()->gridModel()->text(row, column).trimmed();
    if (name.isEmpty() && m_side == CBalanceReportService::Side::Supplier) {
        return;
    }
    CFrameServices *services = frame() ? frame() : CFrameServices::instance();
    if (!services) {
        return;
    }
    const int command = m_side == CBalanceReportService::Side::Supplier ? 33011 : 33028;
    if (auto *ledger = qobject_cast<CReportBuyBalenceMX *>(services->ReopenForm(command))) {
        ledger->showPartner(name, m_start->date(), m_end->date());
        ledger->OnRefresh();
    }
}
