#include "CSyssetClmonth.h"

#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QDate>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const kAskRestore = "确定要恢复成默认状态吗?";
const char *const kConfirm = "用户确认";
const char *const kWarning = "警告";
const char *const kFailed = "运行错误";
// the grid's header row, then one row per period
constexpr int kFirstRow = 1;
} // namespace

CSyssetClmonth::CSyssetClmonth(QWidget *parent)
    : QWidget(parent)
    , m_grid(new CGridForm(this))
    , m_restore(new QPushButton(QStringLiteral("恢复默认"), this))
{
    // 1519 names a field elsewhere: the button stays unbound
    m_grid->setObjectName(QStringLiteral("calendarGrid"));
    m_restore->setObjectName(QStringLiteral("restoreDefault"));
    CGridModel *model = m_grid->gridModel();
    model->setCols(3);
    model->setFixedRows(1);
    model->setFixedCols(0);
    model->setRows(13);
    model->setText(0, ColPeriod, QStringLiteral("会计期"));
    model->setText(0, ColBegin, QStringLiteral("开始日期"));
    model->setText(0, ColEnd, QStringLiteral("结束日期"));
    model->setColWidth(ColPeriod, 1000);
    model->setColWidth(ColBegin, 1600);
    model->setColWidth(ColEnd, 1600);
    for (int c = ColPeriod; c <= ColEnd; ++c) {
        model->setColAlignment(c, 3);
    }
    model->setEditable(true);
    model->setColReadOnly(ColPeriod, true);

    connect(m_grid, &CVSFlexGrid::beforeEdit, this, &CSyssetClmonth::onBeforeEdit);
    // no date is typed
    connect(m_grid, &CVSFlexGrid::keyInEditor, this, [](int, int, int &key) { key = 0; });
    connect(m_grid, &CVSFlexGrid::keyDown, this, [](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            key = 0;
        }
    });
    connect(m_grid, &CVSFlexGrid::cellButtonClicked, this, &CSyssetClmonth::onCellButton);
    // a click on a date that may change shows its "..." at once
    connect(m_grid, &CVSFlexGrid::cellClicked, this, [this](int row, int col) {
        if (isPickable(row, col)) {
            m_grid->editCell();
        }
    });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft) { onDataChanged(topLeft.row(), topLeft.column()); });
    connect(m_restore, &QPushButton::clicked, this, &CSyssetClmonth::OnRestoreDefault);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(m_restore);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
}

void CSyssetClmonth::setCalendar(const QList<CBookOptionsService::Period> &calendar, int period, bool opened)
{
    m_period = period;
    m_opened = opened;
    m_filling = true;
    CGridModel *model = m_grid->gridModel();
    model->setRows(kFirstRow + int(calendar.size()));
    for (int i = 0; i < calendar.size(); ++i) {
        const CBookOptionsService::Period &p = calendar.at(i);
        model->setText(kFirstRow + i, ColPeriod, QString::asprintf("%02d", p.period));
        model->setText(kFirstRow + i, ColBegin, CBookOptionsService::shownDate(p.begin));
        model->setText(kFirstRow + i, ColEnd, CBookOptionsService::shownDate(p.end));
    }
    m_filling = false;
}

QList<CBookOptionsService::Period> CSyssetClmonth::calendar() const
{
    QList<CBookOptionsService::Period> out;
    const CGridModel *model = m_grid->gridModel();
    for (int r = kFirstRow; r < model->rows(); ++r) {
        const QString period = model->text(r, ColPeriod).trimmed();
        if (period.isEmpty()) {
            continue;
        }
        const QString begin = model->text(r, ColBegin);
        const QString end = model->text(r, ColEnd);
        const QString storedBegin = CBookOptionsService::storedDate(begin);
        const QString storedEnd = CBookOptionsService::storedDate(end);
        out << CBookOptionsService::Period{period.toInt(), storedBegin.isEmpty() ? begin.trimmed() : storedBegin,
                                           storedEnd.isEmpty() ? end.trimmed() : storedEnd};
    }
    return out;
}

bool CSyssetClmonth::isPickable(int row, int col) const
{
    if (row < kFirstRow || row >= m_grid->gridModel()->rows() || (col != ColBegin && col != ColEnd)) {
        return false;
    }
    if (!m_opened) {
        return true;
    }
    const int p = m_grid->gridModel()->text(row, ColPeriod).trimmed().toInt();
    if (p < m_period) {
        return false;
    }
    return !(p == m_period && col == ColBegin);
}

void CSyssetClmonth::selectPeriod(int period)
{
    const CGridModel *model = m_grid->gridModel();
    for (int r = kFirstRow; r < model->rows(); ++r) {
        if (model->text(r, ColPeriod).trimmed().toInt() == period) {
            m_grid->setCurrentIndex(model->index(r, ColBegin));
            return;
        }
    }
}

void CSyssetClmonth::onBeforeEdit(int row, int col, bool &cancel)
{
    if (!isPickable(row, col)) {
        m_grid->setComboList(QString());
        cancel = true;
        return;
    }
    m_grid->setComboList(QStringLiteral("..."));
}

void CSyssetClmonth::onCellButton(int row, int col)
{
    if (!isPickable(row, col)) {
        return;
    }
    CFrameServices *frame = CFrameServices::instance();
    if (!frame) {
        return;
    }
    m_grid->finishEditing(true);
    const QModelIndex index = m_grid->gridModel()->index(row, col);
    m_grid->setCurrentIndex(index);
    const QRect cell = m_grid->visualRect(index);
    frame->PopupCalendar(m_grid->gridModel()->text(row, col), m_grid->viewport()->mapToGlobal(cell.bottomLeft()),
                         QStringLiteral("2"), m_grid);
}

void CSyssetClmonth::onDataChanged(int row, int col)
{
    if (m_filling || row < kFirstRow || (col != ColBegin && col != ColEnd)) {
        return;
    }
    const QDate picked = QDate::fromString(CBookOptionsService::storedDate(m_grid->gridModel()->text(row, col)),
                                           QStringLiteral("yyyyMMdd"));
    if (!picked.isValid()) {
        return;
    }
    // the neighbour follows, so the periods stay contiguous
    if (col == ColEnd && row + 1 < m_grid->gridModel()->rows()) {
        setDate(row + 1, ColBegin, picked.addDays(1).toString(QStringLiteral("yyyyMMdd")));
    } else if (col == ColBegin && row > kFirstRow) {
        setDate(row - 1, ColEnd, picked.addDays(-1).toString(QStringLiteral("yyyyMMdd")));
    }
}

void CSyssetClmonth::setDate(int row, int col, const QString &stored)
{
    m_filling = true;
    m_grid->gridModel()->setText(row, col, CBookOptionsService::shownDate(stored));
    m_filling = false;
}

void CSyssetClmonth::OnRestoreDefault()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection) {
        return;
    }
    CBookOptionsService service(*app->m_pConnection);
    QList<CBookOptionsService::Period> defaults;
    const CResult allowed = service.defaultCalendar(&defaults);
    if (!allowed.ok) {
        if (allowed.failure) {
            CPrompts::instance().error(allowed.message, QString::fromUtf8(kFailed));
        } else {
            CPrompts::instance().warning(allowed.message, QString::fromUtf8(kWarning));
        }
        return;
    }
    if (!CPrompts::instance().question(QString::fromUtf8(kAskRestore), QString::fromUtf8(kConfirm))) {
        return;
    }
    // asked without holding anything: the state is read again
    const CResult again = service.defaultCalendar(&defaults);
    if (!again.ok) {
        CPrompts::instance().warning(again.message, QString::fromUtf8(kWarning));
        return;
    }
    setCalendar(defaults, m_period, m_opened);
}
