#include "CQBill.h"

#include "CBillReferences.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"

#include <QApplication>

namespace {
constexpr int kTickWidth = 600; // twips
} // namespace

CQBill::CQBill(const QString &columnTable, const QString &baseSql, QWidget *parent)
    : CBillFindDialog(parent)
    , m_strColumnTable(columnTable)
    , m_strBaseSql(baseSql)
{
    setWindowTitle(QStringLiteral("参照单据"));
    CQVSoftApp *app = CQVSoftApp::instance();
    if (app && app->m_pConnection) {
        try {
            m_captions = CBillReferences::captions(*app->m_pConnection, m_strColumnTable);
        } catch (const CDbError &e) {
            CPrompts::instance().error(e.userText(), QStringLiteral("运行错误"));
        }
    }
    LoadCandidates();
}

std::optional<QList<CQVSoftApp::ReferenceLine>> CQBill::pick(const QString &candidateSql, const QString &columnTable,
                                                             QWidget *parent)
{
    CQBill dialog(columnTable, candidateSql, parent ? parent : QApplication::activeWindow());
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenLines();
}

bool CQBill::LoadCandidates()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app) {
        return false;
    }
    CGridModel *model = m_grid->gridModel();
    const CSqlStatement sql = CBillReferences::candidateSql({m_strBaseSql, {}}, m_filter, m_captions);
    if (!app->FillGrid(sql.sql, model, 1, CGridFill::Replace, true, true, sql.values)) {
        return false;
    }
    app->SetupGridColumns(m_strColumnTable, model, 2);
    finishList(kTickWidth);
    return true;
}

void CQBill::OnConfirm()
{
    m_result.clear();
    const CGridModel *model = m_grid->gridModel();
    for (int row = model->fixedRows(); row < model->rows(); ++row) {
        if (!isTicked(row)) {
            continue;
        }
        CQVSoftApp::ReferenceLine line;
        for (int col = 1; col < model->cols(); ++col) {
            // the stored value at full scale, not the text the column's format shows
            line.append({model->text(0, col), model->text(row, col)});
        }
        m_result << line;
    }
    accept();
}
