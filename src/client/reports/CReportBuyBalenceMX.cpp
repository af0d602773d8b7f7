#include "CReportBuyBalenceMX.h"

#include "CControlValue.h"
#include "CDataEdit.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kHeaderHeight = 450; // twips
}

CReportBuyBalenceMX::CReportBuyBalenceMX(const CFormContext &context, QWidget *parent)
    : CReportBuyBalenceMX(CBalanceReportService::Side::Supplier, 542, context, parent)
{
}

CReportBuyBalenceMX::CReportBuyBalenceMX(CBalanceReportService::Side side, int templateId,
                                         const CFormContext &context, QWidget *parent)
    : CReportView(optionsFor(side, templateId), context, parent)
    , m_side(side)
{
}

CReportView::Options CReportBuyBalenceMX::optionsFor(CBalanceReportService::Side side, int templateId)
{
    Options o;
    o.title = CBalanceReportService::ledgerTitle(side);
    o.tableName = side == CBalanceReportService::Side::Supplier ? QStringLiteral("buybalencemx")
                                                                : QStringLiteral("salebalencemx");
    o.templateId = templateId;
    o.printButton = PrintButton::Menu;
    o.filterLine = false;
    o.fill = Fill::Rows;
    // the 本期合计 line holds the totals
    o.totals = Totals::None;
    o.colouredHeader = false;
    return o;
}

void CReportBuyBalenceMX::setUpTopBand(QHBoxLayout *band)
{
    m_start = addDate(band, QStringLiteral("起止日期从："), kStartId);
    m_end = addDate(band, QStringLiteral("至："), kEndId);
    band->addWidget(new QLabel(CBalanceReportService::partnerCaption(m_side) + QStringLiteral("："), topBand()));
    m_partner = new CDataEdit(topBand());
    m_partner->setObjectName(QStringLiteral("partner"));
    m_partner->setProperty(CControlValue::kControlIdProperty, kPartnerId);
    m_partner->SetEditMode(CDataEdit::ModeLookup);
    m_partner->SetLookupCode(QStringLiteral("DWBZ"));
    // grows with the room; its least width leaves the check box beside it in a window of 1000 pixels
    m_partner->setMinimumWidth(180);
    band->addWidget(m_partner, 1);
    m_inTransit = addCheck(band, QStringLiteral("包含在途金额"), kInTransitId);
}

void CReportBuyBalenceMX::setUpGrid()
{
    if (layOutFromDictionary()) {
        CGridModel *g = grid()->gridModel();
        if (g->fixedRows() > 0) {
            g->setRowHeight(0, kHeaderHeight);
        }
    }
}

bool CReportBuyBalenceMX::handles(Command command) const
{
    return command != Columns && CReportView::handles(command);
}

void CReportBuyBalenceMX::showPartner(const QString &name, const QDate &start, const QDate &end)
{
    m_start->setDate(start);
    m_end->setDate(end);
    m_partner->setText(name);
}

CResultOf<CSqlStatement> CReportBuyBalenceMX::build(CDatabase &db)
{
    const CQVSoftApp *app = CQVSoftApp::instance();
    const CStatementBuilder::Decimals decimals{app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
    return CBalanceReportService::buildLedger(db, decimals, m_side, m_partner->text(), m_start->date(), m_end->date(),
                                              m_inTransit->isChecked(), workingTable());
}

QList<QPair<QString, QString>> CReportBuyBalenceMX::printParameters() const
{
    return {{QStringLiteral("起始日期"), shownDate(m_start)},
            {QStringLiteral("截止日期"), shownDate(m_end)},
            {CBalanceReportService::partnerCaption(m_side), m_partner->text()}};
}

void CReportBuyBalenceMX::drillDown(int row)
{
    const int serialColumn = grid()->FindColumn(QStringLiteral("流水号"));
    const int typeColumn = grid()->FindColumn(QStringLiteral("业务类型"));
    if (serialColumn < 0 || typeColumn < 0) {
        return;
    }
    const CGridModel *g = grid()->gridModel();
    const QString serial = g->text(row, serialColumn).trimmed();
    const QString type = g->text(row, typeColumn).trimmed();
    if (serial.isEmpty() || type.isEmpty()) {
        return;
    }
    if (CFrameServices *services = frame() ? frame() : CFrameServices::instance()) {
        services->OpenBillByType(type, serial);
    }
}

void CReportBuyBalenceMX::filled()
{
    CGridModel *g = grid()->gridModel();
    const int summary = grid()->FindColumn(QStringLiteral("摘要"));
    int counter = 0;
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        const QString text = summary < 0 ? QString() : g->text(r, summary).trimmed();
        const bool apart = text == QStringLiteral("期初余额") || text == QStringLiteral("本期合计");
        g->setText(r, 0, apart ? QString() : QString::number(++counter));
    }
}
