#include "CBillFind.h"

#include "CBillReferences.h"
#include "CDatabase.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CSqlQuote.h"

#include <QApplication>
#include <QColor>
#include <QPushButton>

namespace {
constexpr int kRowHeaderWidth = 300; // twips
const char *const kSerialCaption = "流水号";
const char *const kEntryCaption = "分录号";
} // namespace

CBillFind::CBillFind(const QString &formName, const QString &typeColumn, const QString &typeCode, QWidget *parent)
    : CBillFindDialog(parent ? parent : QApplication::activeWindow())
    , m_strFormName(formName)
    , m_strTypeColumn(typeColumn)
    , m_strTypeCode(typeCode)
{
    setWindowTitle(QStringLiteral("查找单据 - %1").arg(formName));
    m_confirmButton->setText(QStringLiteral("确定(&O)"));
    connect(m_grid, &CVSFlexGrid::cellDoubleClicked, this, [this](int row, int) { pick(row); });
    LoadCandidates();
}

bool CBillFind::available(const QString &formName)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
        return false;
    }
    return !app->GetFieldValue(QStringLiteral("IOBDZD"), QStringLiteral("IOBDZD_MC"), formName + QStringLiteral("查询"),
                               QStringLiteral("IOBDZD_HTABLE"))
                .trimmed()
                .isEmpty();
}

bool CBillFind::LoadCandidates()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !CSqlQuote::isIdentifier(m_strTypeColumn)) {
        return false;
    }
    const auto [list, from] = app->BuildListParts(queryName());
    if (list.isEmpty()) {
        return false;
    }
    const CSqlStatement sql = CBillReferences::candidateSql(
        {QStringLiteral("select %1 from %2 where %3 = ?").arg(list, from, CSqlQuote::identifier(m_strTypeColumn)),
         {m_strTypeCode}},
        m_filter, {QString::fromUtf8(kSerialCaption), QString::fromUtf8(kEntryCaption)}, kMaxLines,
        CBillReferences::Order::NewestFirst);
    CGridModel *model = m_grid->gridModel();
    if (!app->FillGrid(sql.sql, model, 1, CGridFill::Replace, true, true, sql.values)) {
        return false;
    }
    app->SetupGridColumns(queryName(), model, 2);
    finishList(kRowHeaderWidth);
    model->setText(0, 0, QString());
    model->setRowColors(0, QColor(0x3B, 0x69, 0xA7), QColor(Qt::white));
    if (model->rows() > model->fixedRows()) {
        model->setRow(model->fixedRows());
    }
    return true;
}

void CBillFind::OnConfirm()
{
    pick(m_grid->gridModel()->row());
}

void CBillFind::pick(int row)
{
    const CGridModel *model = m_grid->gridModel();
    const int col = model->findCol(QString::fromUtf8(kSerialCaption));
    if (col < 0 || row < model->fixedRows() || row >= model->rows()) {
        return;
    }
    bool ok = false;
    const int serial = model->text(row, col).trimmed().toInt(&ok);
    if (!ok || serial <= 0) {
        return;
    }
    m_serial = serial;
    accept();
}
