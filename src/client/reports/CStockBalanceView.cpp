#include "CStockBalanceView.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CRecordset.h"
#include "CReportRefresh.h"
#include "CReportSFMX.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CReportView::Options CStockBalanceView::optionsFor(const QString &title, const QString &tableName, int templateId)
{
    Options o;
    o.title = title;
    o.tableName = tableName;
    o.templateId = templateId;
    o.printButton = PrintButton::Menu;
    o.fill = Fill::Rows;
    o.totals = Totals::ByDictionary;
    return o;
}

CStockBalanceView::CStockBalanceView(const QString &title, const QString &tableName, int templateId,
                                     const CFormContext &context, QWidget *parent)
    : CReportView(optionsFor(title, tableName, templateId), context, parent)
{
}

void CStockBalanceView::setUpTopBand(QHBoxLayout *outer)
{
    // the range on one line, the summary items below it: side by side they do not fit a window of
    // 1000 pixels beside the workspace
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    auto *band = new QHBoxLayout;
    band->setSpacing(6);
    lines->addLayout(band);
    outer->addLayout(lines, 100); // the frame's closing stretch gets next to nothing
    band->addWidget(new QLabel(QStringLiteral("仓库"), topBand()));
    m_warehouse = new QLineEdit(topBand());
    m_warehouse->setObjectName(QStringLiteral("warehouse"));
    m_warehouse->setMinimumWidth(120);
    band->addWidget(m_warehouse);

    addRangeControls(band);

    QStringList levels;
    try {
        CRecordset rs = db().query(QStringLiteral("select distinct lswllb_js from lswllb order by 1"));
        while (rs.next()) {
            levels << QString::number(rs.value(0).toInt());
        }
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
    }
    m_level = addCombo(band, options().title == QStringLiteral("物料收发存汇总表") ? QStringLiteral("汇总级")
                                                                                 : QStringLiteral("类别级数"),
                       kLevelId, levels);
    // the top level: a report by category is ready to run without a choice
    m_level->setCurrentIndex(levels.isEmpty() ? -1 : 0);

    auto *group = new QGroupBox(QStringLiteral("汇总依据"), topBand());
    auto *items = new QHBoxLayout(group);
    items->setContentsMargins(6, 2, 6, 2);
    const struct {
        const char *text;
        int id;
    } boxes[] = {{"仓库", 1673}, {"物料类别", 1675}, {"物料编号", 1674}, {"特征项", 1671}, {"批号", 1672}};
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i] = addCheck(items, QString::fromUtf8(boxes[i].text), boxes[i].id);
    }
    band->addStretch(1);
    auto *second = new QHBoxLayout;
    second->addWidget(group);
    second->addStretch(1);
    lines->addLayout(second);
}

void CStockBalanceView::setUpGrid()
{
    if (!layOutFromDictionary()) {
        CReportView::setUpGrid();
    }
}

QString CStockBalanceView::orderBy() const
{
    try {
        return CStockBalanceReportService::orderBy(db(), title());
    } catch (const CDbError &) {
        return QString();
    }
}

CStockBalanceReportService::Request CStockBalanceView::request() const
{
    CStockBalanceReportService::Request r;
    r.warehouseName = m_warehouse->text().trimmed();
    r.level = m_level->currentIndex() < 0 ? 0 : m_level->currentText().toInt();
    r.byWarehouse = m_items[Warehouse]->isChecked();
    r.byCategory = m_items[Category]->isChecked();
    r.byMaterial = m_items[Material]->isChecked();
    r.byFeature = m_items[Feature]->isChecked();
    r.byBatch = m_items[Batch]->isChecked();
    return r;
}

CStatementBuilder::Decimals CStockBalanceView::decimals() const
{
    const CQVSoftApp *app = CQVSoftApp::instance();
    return {app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
}

CResultOf<CSqlStatement> CStockBalanceView::withLines(CDatabase &db, const CResultOf<CSqlStatement> &built) const
{
    // the grid shows one line per row of the working table: none, and there is nothing to fill
    if (built.ok && !CReportRefresh::hasRows(db, workingTable())) {
        return CResultOf<CSqlStatement>::done(CSqlStatement());
    }
    return built;
}

QString CStockBalanceView::cell(int row, const QString &caption) const
{
    const CGridModel *g = grid()->gridModel();
    for (int c = 0; c < g->cols(); ++c) {
        if (g->text(g->captionRow(), c).trimmed() == caption) {
            return g->text(row, c).trimmed();
        }
    }
    return QString();
}

CStockBalanceReportService::LedgerKey CStockBalanceView::rowKey(int row) const
{
    CStockBalanceReportService::LedgerKey key;
    const CGridModel *g = grid()->gridModel();
    if (row < g->fixedRows() || row >= g->rows() || row == g->totalsRow()) {
        return key;
    }
    key.materialCode = cell(row, QStringLiteral("物料编号"));
    key.featureName = cell(row, QStringLiteral("特征项"));
    key.batch = cell(row, QStringLiteral("批号"));
    // a line split by warehouse is that warehouse's; else the report's warehouse box
    const QString lineWarehouse = cell(row, QStringLiteral("仓库"));
    key.warehouseName = lineWarehouse.isEmpty() ? m_warehouse->text().trimmed() : lineWarehouse;
    return key;
}

CStockBalanceReportService::LedgerKey CStockBalanceView::ledgerKeyAt(int row) const
{
    const CBandState::Scope shown(topBand(), shownBand());
    return keyAt(row);
}

void CStockBalanceView::drillDown(int row)
{
    const CStockBalanceReportService::LedgerKey key = ledgerKeyAt(row);
    if (!key.isValid() || !frame()) {
        return;
    }
    showLedger(frame()->ReopenForm(kLedgerCommand), key);
}

void CStockBalanceView::showLedger(CMyFormView *ledger, const CStockBalanceReportService::LedgerKey &key)
{
    if (auto *sfmx = qobject_cast<CReportSFMX *>(ledger)) {
        sfmx->showLedger({key.from, key.to, key.warehouseName, key.materialCode, key.featureName, key.batch});
    }
}
