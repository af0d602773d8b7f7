#include "CGridForm.h"

#include "CDatabase.h"
#include "CGridColumns.h"
#include "CGridFill.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

namespace {
const char *const kNoBook = "没有打开的账套数据库连接。";

// The fills of the core show the wait cursor and fit widths through these, where a screen exists.
void installFillHooks(const QWidget *grid)
{
    if (CGridFill::hasUiHooks()) {
        return;
    }
    CGridFill::UiHooks hooks;
    hooks.busy = [](bool on) {
        if (on) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    };
    hooks.charWidthPixels = CVSFlexGrid::unitWidth(QFontMetrics(grid->font()));
    hooks.dpi = grid->logicalDpiX() > 0 ? grid->logicalDpiX() : 96;
    CGridFill::setUiHooks(hooks);
}
} // namespace

CGridForm::CGridForm(QWidget *parent)
    : CVSFlexGrid(parent)
{
    installFillHooks(this);
}

CGridForm::~CGridForm() = default;

int CGridForm::FindColumn(const QString &caption) const
{
    return CGridFormulas::FindColumn(gridModel(), caption);
}

int CGridForm::FindFirstEmptyRow(const QString &caption)
{
    return CGridFormulas::FindFirstEmptyRow(gridModel(), caption);
}

void CGridForm::RenumberEntries()
{
    CGridFormulas::RenumberEntries(gridModel());
}

bool CGridForm::FillSerialColumn(const QString &serial)
{
    return CGridFormulas::FillSerialColumn(gridModel(), serial);
}

CResult CGridForm::ApplyFormulas(const QString &name, int row, int col)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
        const CResult r = CResult::failed(QString::fromUtf8(kNoBook));
        CPrompts::instance().error(r.message);
        return r;
    }
    return ApplyFormulas(*app->m_pConnection, name, row, col);
}

CResult CGridForm::ApplyFormulas(CDatabase &db, const QString &name, int row, int col)
{
    const CResult r = CGridFormulas(db).ApplyFormulas(name, gridModel(), m_pColumnSet, row, col);
    if (!r.ok) {
        CPrompts::instance().error(r.message);
    }
    return r;
}

void CGridForm::AddColumnTotals()
{
    CGridModel *grid = gridModel();
    const QString caption = QString::fromUtf8(CGridColumns::kTotalsCaption);
    for (const CColumnDef &row : std::as_const(m_pColumnSet)) {
        if (row.summed && row.order >= 0 && row.order < grid->cols()) {
            grid->addTotal(row.order, QColor(251, 233, 138), QColor(), caption);
        }
    }
    if (grid->totalsRow() >= 0 && grid->rows() > 1) {
        grid->setRowHeight(grid->totalsRow(), CGridModel::kTotalsRowHeight);
    }
}
