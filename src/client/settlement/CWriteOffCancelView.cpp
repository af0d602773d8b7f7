#include "CWriteOffCancelView.h"

#include "CDataEdit.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolBar>

namespace {
const QString kNoColumn = QStringLiteral("无法定位关键字段!");
const QString kConfirmTitle = QStringLiteral("用户确认");
constexpr int kHeaderHeight = 450; // twips
} // namespace

CWriteOffCancelView::CWriteOffCancelView(const CFormContext &context, const QString &title, const QString &list,
                                         const QString &question, QWidget *parent)
    : CWriteOffView(context.templateId > 0 ? context.templateId : 675, context, title, parent)
    , m_list(list)
    , m_question(question)
{
    addCommand(Refresh, QStringLiteral("刷新已核销记录"), false);
    addCommand(Cancel, QStringLiteral("取消核销"), false);
    makePartnerEdit(1729);
    m_grid = makeGrid(QStringLiteral("list"));

    auto *fields = new QHBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(new QLabel(QStringLiteral("往来户名称"), this));
    fields->addWidget(partnerEdit(), 1);
    fields->addStretch(2);

    layOut(fields, m_grid);
}

void CWriteOffCancelView::buildList()
{
    guarded([this] {
        if (buildColumns(m_grid, m_list, recordedOf(QString()), 1, false)) {
            m_grid->gridModel()->setRowHeight(0, kHeaderHeight);
        }
    });
}

void CWriteOffCancelView::refresh()
{
    QString partner;
    if (!partnerCode([this](const QString &name, QString *code) { return partnerCodeOf(name, code); }, &partner)) {
        return;
    }
    const CSqlStatement recorded = recordedOf(partner);
    if (buildColumns(m_grid, m_list, recorded, 1, false) && fillRows(m_grid, recorded, 1, false)) {
        m_grid->gridModel()->setRowHeight(0, kHeaderHeight);
    }
}

void CWriteOffCancelView::cancel()
{
    const CGridModel *g = m_grid->gridModel();
    const int row = g->row();
    if (row < firstDataRow() || row > lastDataRow(m_grid)) {
        return;
    }
    const int column = m_grid->FindColumn(QStringLiteral("流水号"));
    if (column < 0) {
        CPrompts::instance().warning(kNoColumn, kError);
        return;
    }
    const int serial = g->text(row, column).trimmed().toInt();
    if (!m_question.isEmpty() && !CPrompts::instance().question(m_question, kConfirmTitle)) {
        return;
    }
    const CResult result = CResult::guarded([&] { return cancelOf(serial); });
    showResult(result);
    if (result.ok) {
        refresh();
    }
}
