#include "CReportSFMX.h"

#include "CChooseGoods.h"
#include "CColumnDictionary.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CFrameServices.h"
#include "CGridColumns.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CStatementBuilder.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kTemplateId = 384;
constexpr int kNumberWidth = 200; // twips: the row numbers

CReportView::Options ledgerOptions()
{
    CReportView::Options o;
    o.title = CStockLedgerService::kTitle;
    o.tableName = CStockLedgerService::kTableWord;
    o.templateId = kTemplateId;
    o.printButton = CReportView::PrintButton::Menu;
    o.filterLine = false;
    o.fill = CReportView::Fill::Rows;
    o.totals = CReportView::Totals::ByDictionary;
    o.colouredHeader = false; // the ledgers keep the system colours
    return o;
}
} // namespace

CReportSFMX::CReportSFMX(const CFormContext &context)
    : CReportView(ledgerOptions(), context)
{
}

CMyFormView *CReportSFMX::create(const CFormContext &context)
{
    auto *view = make<CReportSFMX>(context);
    if (view) {
        view->arrangeToolBar();
    }
    return view;
}

QLineEdit *CReportSFMX::addBox(QHBoxLayout *band, const QString &caption, int controlId, bool readOnly, int width)
{
    band->addWidget(new QLabel(caption, topBand()));
    auto *edit = new QLineEdit(topBand());
    edit->setReadOnly(readOnly);
    edit->setMinimumWidth(width);
    edit->setProperty(CControlValue::kControlIdProperty, controlId);
    m_boxes.insert(controlId, edit);
    band->addWidget(edit);
    return edit;
}

QLineEdit *CReportSFMX::box(int controlId) const
{
    return m_boxes.value(controlId);
}

void CReportSFMX::setUpTopBand(QHBoxLayout *band)
{
    // two lines, so that every box keeps a readable width in a window of 1000 pixels beside the
    // workspace; the boxes share what is left over
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    auto *first = new QHBoxLayout;
    auto *second = new QHBoxLayout;
    for (QHBoxLayout *line : {first, second}) {
        line->setSpacing(6);
        lines->addLayout(line);
    }
    band->addLayout(lines, 100); // the frame's closing stretch gets next to nothing
    m_from = addDate(first, QStringLiteral("日期从："), kFromId);
    m_to = addDate(first, QStringLiteral("至："), kToId);
    addBox(first, QStringLiteral("仓库："), kWarehouseId, false, 110);
    addBox(first, QStringLiteral("特征项："), kFeatureId, false, 80);
    addBox(second, QStringLiteral("物料编号："), kMaterialCodeId, true, 90);
    addBox(second, QStringLiteral("名称："), kMaterialNameId, true, 120);
    addBox(second, QStringLiteral("规格型号："), kSpecId, true, 100);
    addBox(second, QStringLiteral("批次号："), kBatchId, false, 80);
}

void CReportSFMX::setUpGrid()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    CGridModel *g = grid()->gridModel();
    QString blank;
    try {
        const CStatementBuilder::Decimals decimals{app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
        blank = CStatementBuilder(db(), decimals).blankRowSelect(title());
        grid()->m_pColumnSet = CColumnDictionary::shared().columns(db(), title(), CColumnDictionary::Part::Grid);
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), kRunError);
        CReportView::setUpGrid();
        return;
    }
    if (!app->FillGridTwoRowHeader(QStringLiteral("select ") + blank, g, 1, false, true, kNumberWidth) ||
        !app->SetupGridColumns(title(), g, CGridColumns::GridRows)) {
        CReportView::setUpGrid();
        return;
    }
    CGridColumns::UseReportFormats(g);
    g->setRows(g->fixedRows());
}

void CReportSFMX::arrangeToolBar()
{
    CMyBCGPToolBar *bar = toolBar();
    if (QAction *filter = action(Filter)) {
        bar->removeAction(filter);
    }
    auto add = [&](LedgerCommand command, const QString &text, QStyle::StandardPixmap icon, QAction *before) {
        auto *a = new QAction(style()->standardIcon(icon), text, bar);
        a->setData(static_cast<int>(command));
        bar->insertAction(before, a);
        m_ledgerActions.insert(command, a);
        return a;
    };
    connect(add(Jump, QStringLiteral("跳转"), QStyle::SP_ArrowForward, action(Columns)), &QAction::triggered, this,
            &CReportSFMX::OnJump);
    connect(add(ShowBill, QStringLiteral("显示单据"), QStyle::SP_FileDialogInfoView, action(Export)),
            &QAction::triggered, this, &CReportSFMX::OnShowBill);
}

QAction *CReportSFMX::ledgerAction(LedgerCommand command) const
{
    return m_ledgerActions.value(command);
}

CStockLedgerService::Key CReportSFMX::key() const
{
    return {m_from->date(),
            m_to->date(),
            box(kWarehouseId)->text(),
            box(kMaterialCodeId)->text(),
            box(kFeatureId)->text(),
            box(kBatchId)->text()};
}

CResultOf<CSqlStatement> CReportSFMX::build(CDatabase &db)
{
    return CStockLedgerService(db).build(key());
}

void CReportSFMX::setMaterial(const QString &code)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    const QString table = QStringLiteral("LSWLZD");
    const QString keyColumn = QStringLiteral("LSWLZD_WLBH");
    box(kMaterialCodeId)->setText(code);
    box(kMaterialNameId)->setText(code.isEmpty() ? QString()
                                                 : app->GetFieldValue(table, keyColumn, code, QStringLiteral("LSWLZD_WLMC")));
    box(kSpecId)->setText(code.isEmpty() ? QString()
                                         : app->GetFieldValue(table, keyColumn, code, QStringLiteral("LSWLZD_GGXH")));
    // a long name or specification shows from its start, not from its end
    for (const int id : {kMaterialCodeId, kMaterialNameId, kSpecId}) {
        box(id)->setCursorPosition(0);
    }
}

void CReportSFMX::showLedger(const Key &key)
{
    m_from->setDate(key.from);
    m_to->setDate(key.to);
    box(kWarehouseId)->setText(key.warehouseName);
    setMaterial(key.materialCode);
    box(kFeatureId)->setText(key.featureName);
    box(kBatchId)->setText(key.batch);
    OnRefresh();
}

void CReportSFMX::OnJump()
{
    CChooseGoods picker(this);
    picker.m_nMode = 0;
    if (picker.Open() && CPrompts::instance().exec(&picker) == QDialog::Accepted &&
        !picker.m_strGoodsCode.isEmpty()) {
        setMaterial(picker.m_strGoodsCode);
    }
}

void CReportSFMX::OnShowBill()
{
    const CGridModel *g = grid()->gridModel();
    const int row = g->row();
    if (row < g->fixedRows() || row >= g->rows()) {
        return;
    }
    drillDown(row);
}

void CReportSFMX::drillDown(int row)
{
    const CGridModel *g = grid()->gridModel();
    const int typeCol = grid()->FindColumn(QStringLiteral("业务类型"));
    const int serialCol = grid()->FindColumn(QStringLiteral("流水号"));
    if (typeCol < 0 || serialCol < 0 || row < g->fixedRows() || row >= g->rows() || row == g->totalsRow()) {
        return;
    }
    const QString type = g->text(row, typeCol).trimmed();
    const QString serial = g->text(row, serialCol).trimmed();
    if (type.isEmpty() || serial.isEmpty() || !frame()) {
        return;
    }
    frame()->OpenBillByType(type, serial);
}

QList<QPair<QString, QString>> CReportSFMX::printParameters() const
{
    return {{QStringLiteral("起始日期"), shownDate(m_from)},
            {QStringLiteral("截止日期"), shownDate(m_to)},
            {QStringLiteral("仓库名称"), box(kWarehouseId)->text()},
            {QStringLiteral("物料编号"), box(kMaterialCodeId)->text()},
            {QStringLiteral("物料名称"), box(kMaterialNameId)->text()},
            {QStringLiteral("规格型号"), box(kSpecId)->text()},
            {QStringLiteral("特征项"), box(kFeatureId)->text()},
            {QStringLiteral("批次号"), box(kBatchId)->text()}};
}
