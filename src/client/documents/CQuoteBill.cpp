#include "CQuoteBill.h"

#include "CBillReferences.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridFormulas.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QApplication>
#include <QColor>

namespace {
constexpr int kTickWidth = 400; // twips
constexpr int kMaxLines = 200;
const char *const kOrigin = "单据来源";

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

CQuoteBill::CQuoteBill(QWidget *parent)
    : CBillFindDialog(parent)
{
}

int CQuoteBill::quote(const QString &operation, const QString &sourceType, const QString &condition,
                      const Target &target)
{
    CQuoteBill dialog(target.view ? target.view : QApplication::activeWindow());
    dialog.m_strOperation = operation;
    dialog.m_strSourceType = sourceType;
    dialog.m_strTargetType = target.type;
    dialog.m_strCondition = condition;
    dialog.m_pColumnDefs = target.headerDefs;
    dialog.m_pTargetGrid = target.grid;
    dialog.m_pTargetView = target.view;
    dialog.m_pFieldMap = target.fields;
    dialog.m_strTargetMode = target.mode;
    dialog.m_strKeyCaption = target.keyCaption;
    dialog.OnInitDialog();
    return CPrompts::instance().exec(&dialog);
}

void CQuoteBill::OnInitDialog()
{
    setWindowTitle(isReversal() ? QStringLiteral("冲销单据") : QStringLiteral("参照单据"));
    CQVSoftApp *app = CQVSoftApp::instance();
    if (app && app->m_pConnection) {
        try {
            m_captions = CBillReferences::captions(*app->m_pConnection, queryName());
        } catch (const CDbError &e) {
            CPrompts::instance().error(e.userText(), QStringLiteral("运行错误"));
        }
    }
    LoadCandidates();
}

bool CQuoteBill::LoadCandidates()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app) {
        return false;
    }
    // A type's FROM text begins with its header table and joins its lines, so the query source's
    // own FROM text (the source's tables and the query's lookups) serves both operations.
    const auto [list, from] = app->BuildListParts(queryName());
    if (list.isEmpty()) {
        return false;
    }
    const QString base = QStringLiteral("select %1 from %2 where 1=1%3").arg(list, from, m_strCondition);
    CGridModel *model = m_grid->gridModel();
    const CSqlStatement sql = CBillReferences::candidateSql({base, {}}, m_filter, m_captions, kMaxLines);
    if (!app->FillGrid(sql.sql, model, 1, CGridFill::Replace, true, true, sql.values)) {
        return false;
    }
    app->SetupGridColumns(queryName(), model, 2, isReversal() ? QStringLiteral("冲销") : QString());
    finishList(kTickWidth);
    model->setRowColors(0, QColor(0x3B, 0x69, 0xA7), QColor(Qt::white));
    return true;
}

bool CQuoteBill::canTick() const
{
    return m_strOperation == QLatin1String("CZ") || isReversal();
}

QObject *CQuoteBill::fieldControl(const QString &field) const
{
    if (!m_pFieldMap || field.isEmpty()) {
        return nullptr;
    }
    for (auto it = m_pFieldMap->cbegin(); it != m_pFieldMap->cend(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return nullptr;
}

void CQuoteBill::clearTargetLines()
{
    CGridModel *grid = m_pTargetGrid;
    const int first = grid ? grid->findCol(QStringLiteral("分录号")) : -1;
    if (first < 0) {
        return;
    }
    // the totals row is the grid's own: it sums what stays
    const int end = grid->totalsRow() >= 0 ? grid->totalsRow() : grid->rows();
    for (int r = grid->fixedRows(); r < end; ++r) {
        for (int c = first; c < grid->cols(); ++c) {
            grid->setText(r, c, QString());
        }
    }
    if (grid->totalsRow() >= 0) {
        grid->recomputeTotals();
    }
}

void CQuoteBill::OnConfirm()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (app && !m_strTargetType.isEmpty()) {
        const QString header = app->GetFieldValue(QStringLiteral("IOBDZD"), QStringLiteral("IOBDZD_MC"),
                                                  m_strTargetType, QStringLiteral("IOBDZD_HTABLE"))
                                   .trimmed();
        const QString key = header + (isReversal() ? QStringLiteral("_CXDH") : QStringLiteral("_DJLY"));
        QObject *origin = header.isEmpty() ? nullptr : fieldControl(key);
        // another source on a new document: the lines taken so far go
        if (origin && m_strTargetMode == QLatin1String("1") &&
            CControlValue::text(origin) != (isReversal() ? m_strTargetType : m_strSourceType)) {
            clearTargetLines();
        }
    }
    const CGridModel *model = m_grid->gridModel();
    int row = 0;
    for (int r = model->fixedRows(); r < model->rows() && row >= 0; ++r) {
        if (!model->text(r, 0).isEmpty()) {
            row = AddSourceLine(r, row);
        }
    }
    accept();
}

std::optional<CQVSoftApp::ReferenceLine> CQuoteBill::sourceLine(int row)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection) {
        return std::nullopt;
    }
    const CGridModel *model = m_grid->gridModel();
    const auto cell = [&](const QString &caption) {
        const int col = model->findCol(caption);
        return col > 0 ? model->text(row, col) : QString();
    };
    CQVSoftApp::ReferenceLine line;
    try {
        if (isReversal()) {
            const QString lines = app->GetFieldValue(QStringLiteral("IOBDZD"), QStringLiteral("IOBDZD_MC"),
                                                     m_strSourceType, QStringLiteral("IOBDZD_FTABLE"))
                                      .trimmed();
            if (lines.isEmpty()) {
                return std::nullopt;
            }
            // the reversal turns the signs of the quantities: audited, it reverses the stock
            const QString list = app->BuildSelectList(queryName(), QStringLiteral(" and 冲销=1"), true, true);
            const QString from = app->BuildJoinSelect(queryName());
            if (list.isEmpty() || from.isEmpty()) {
                return std::nullopt;
            }
            CRecordset rs = app->m_pConnection->query(QStringLiteral("select %1 from %2 where 1=1%3 and %4=? and %5=?")
                                                          .arg(list, from, m_strCondition,
                                                               CSqlQuote::identifier(lines + QStringLiteral("_LSBH")),
                                                               CSqlQuote::identifier(lines + QStringLiteral("_FLH"))),
                                                      {cell(QStringLiteral("流水号")), cell(QStringLiteral("分录号"))});
            if (!rs.next()) {
                return line;
            }
            line.append({utf8(kOrigin), m_strSourceType});
            for (int i = 0; i < rs.fieldCount(); ++i) {
                line.append({rs.fieldName(i), rs.isNull(i) ? QString() : rs.text(i)});
            }
        } else {
            const bool order =
                m_strSourceType == QStringLiteral("采购订单") || m_strSourceType == QStringLiteral("销售订单");
            const bool stock = m_strSourceType == QStringLiteral("采购入库单") ||
                m_strSourceType == QStringLiteral("销售出库单") || m_strSourceType == QStringLiteral("委外回收单");
            if (!order && !stock) {
                CPrompts::instance().error(QStringLiteral("不能从%1参照取数").arg(m_strSourceType),
                                           QStringLiteral("运行错误"));
                return std::nullopt;
            }
            QString source = m_strSourceType;
            line.append({utf8(kOrigin), source.remove(QStringLiteral("参照"))});
            CRecordset rs = app->m_pConnection->query(
                QStringLiteral("select 显示名, 顺序 from sys_tbcolumn where 表名 = ? and 表头 = 0 and 参照 = 1 "
                               "order by 顺序"),
                {queryName()});
            while (rs.next()) {
                // an order's list names its columns; a stock document's numbers them
                const int col = order ? model->findCol(rs.text(0)) : rs.value(1).toInt();
                if (col > 0 && col < model->cols()) {
                    line.append({model->text(0, col), model->text(row, col)});
                }
            }
        }
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), QStringLiteral("运行错误"));
        return std::nullopt;
    }
    for (auto &[caption, value] : line) {
        // an order's open quantity is the new line's quantity; the source's keys are the
        // target's references
        if (caption == QStringLiteral("在途数") || caption == QStringLiteral("未完数")) {
            caption = QStringLiteral("数量");
        } else if (caption == QStringLiteral("流水号")) {
            caption = QStringLiteral("参照流水号");
        } else if (caption == QStringLiteral("分录号")) {
            caption = QStringLiteral("参照分录号");
        }
    }
    return line;
}

int CQuoteBill::AddSourceLine(int row, int afterRow)
{
    if (row <= 0 || !m_pTargetGrid) {
        return afterRow;
    }
    // without the key column no line is free: the search says so
    if (CGridFormulas::FindFirstEmptyRow(m_pTargetGrid, m_strKeyCaption) < 0) {
        return -1;
    }
    const std::optional<CQVSoftApp::ReferenceLine> line = sourceLine(row);
    if (!line) {
        return -1;
    }
    if (line->size() <= 1) {
        return afterRow;
    }
    const int written = CQVSoftApp::FillRowFromStatement(*line, m_pTargetGrid, m_strKeyCaption, afterRow);
    for (const auto &[caption, value] : *line) {
        if (m_pTargetGrid->findCol(caption) >= 0 || value.trimmed().isEmpty()) {
            continue;
        }
        for (const CColumnDef &def : std::as_const(m_pColumnDefs)) {
            if (def.caption == caption) {
                if (QObject *control = fieldControl(def.field)) {
                    CControlValue::setText(control, value);
                }
                break;
            }
        }
    }
    return written;
}
