#include "CStockInfo.h"

#include "CDrawTools.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCaptionHeight = 330; // twips
constexpr int kMarkWidth = 300;     // twips

// The movements of one material summed per warehouse, feature item and batch: 账面 counts the
// audited documents only, 实际 every document. Opening documents serve matching and current
// accounts alone (their stock is in the carried-forward balance) and count in neither.
const char kStockRows[] = R"(with kcxx as (
    select b.ff_ckbh, coalesce(nullif(c.lsckzd_mc, ''), b.ff_ckbh) as ff_ckmc, b.ff_wlbh, b.ff_mbbh, b.ff_pch,
           b.ff_zmfsl, b.ff_zmsl, b.ff_sjfsl, b.ff_sjsl
      from (select ff_ckbh, ff_wlbh, ff_mbbh, ff_pch,
                   sum(case when ff_shbz = 1 then ff_fsl * ff_flag else 0 end) as ff_zmfsl,
                   sum(case when ff_shbz = 1 then ff_sl * ff_flag else 0 end) as ff_zmsl,
                   sum(ff_fsl * ff_flag) as ff_sjfsl,
                   sum(ff_sl * ff_flag) as ff_sjsl
              from v_ball
             where ff_wlbh = ? and ff_qcbz = 0
             group by ff_ckbh, ff_wlbh, ff_mbbh, ff_pch) b
      left join lsckzd c on c.lsckzd_bh = b.ff_ckbh
)
select %1
  from kcxx
 order by ff_ckbh, ff_mbbh, ff_pch)";
} // namespace

CStockInfo::CStockInfo(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FormName);
    m_grid = new CGridForm(this);
    CGridModel *model = m_grid->gridModel();
    model->setRows(1);
    model->setFixedRows(1);
    model->setFixedCols(1);
    model->setRowHeight(0, kCaptionHeight);
    model->setEditable(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_grid, &CVSFlexGrid::cellClicked, this, [this](int row, int) { ToggleMark(row); });

    m_addContinue = new QPushButton(QStringLiteral("添加后继续"), this);
    m_addReturn = new QPushButton(QStringLiteral("添加后返回"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_addContinue);
    buttons->addWidget(m_addReturn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(CDrawTools::DialogUnitsToPixels(font(), QSize(422, 199)));
}

CStockInfo::~CStockInfo() = default;

bool CStockInfo::LoadStockInfo(const QString &material)
{
    m_strMaterial = material;
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app) {
        return false;
    }
    const QString list = app->BuildSelectList(FormName);
    if (list.isEmpty()) {
        return false;
    }
    CGridModel *model = m_grid->gridModel();
    const bool filled =
        app->FillGrid(QString::fromUtf8(kStockRows).arg(list), model, 1, CGridFill::Replace, true, true, {material});
    model->setFixedCols(1);
    model->setColWidth(0, kMarkWidth);
    return filled;
}

bool CStockInfo::IsMarked(int row) const
{
    return !m_grid->gridModel()->text(row, 0).trimmed().isEmpty();
}

void CStockInfo::ToggleMark(int row)
{
    CGridModel *model = m_grid->gridModel();
    if (row < model->fixedRows() || row >= model->rows()) {
        return;
    }
    const bool marking = !IsMarked(row);
    model->setText(row, 0, marking ? Mark : QString());
    const QColor back = marking ? MarkedBack : QColor(Qt::white);
    for (int col = 0; col < model->cols(); ++col) {
        model->setCellBackColor(row, col, back);
    }
}

// Both ways out show the opener again: a close of the visible dialog passes through done(), a
// close of a hidden one does not.
void CStockInfo::done(int result)
{
    if (m_pShowWindow) {
        m_pShowWindow->showNormal();
    }
    QDialog::done(result);
}

void CStockInfo::closeEvent(QCloseEvent *event)
{
    if (m_pShowWindow) {
        m_pShowWindow->showNormal();
    }
    QDialog::closeEvent(event);
}
