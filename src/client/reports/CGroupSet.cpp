#include "CGroupSet.h"

#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CGroupFields.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>

#include <utility>

const QString CGroupSet::kTick = QStringLiteral("√");
const QString CGroupSet::kNothingChosen = QStringLiteral("分组项和汇总项不能空选!");

CGroupSet::CGroupSet(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("快速分组汇总"));
    m_groupGrid = makeGrid(QStringLiteral("groupGrid"));
    m_sumGrid = makeGrid(QStringLiteral("sumGrid"));

    auto *grids = new QHBoxLayout;
    for (const auto &[title, grid] : {std::pair{QStringLiteral("分组项目设定"), m_groupGrid},
                                      std::pair{QStringLiteral("汇总项目设定"), m_sumGrid}}) {
        auto *box = new QGroupBox(title, this);
        auto *inner = new QVBoxLayout(box);
        inner->addWidget(grid);
        grids->addWidget(box, 1);
    }

    m_clear = new QPushButton(QStringLiteral("清空选择"), this);
    m_confirm = new QPushButton(QStringLiteral("确定返回"), this);
    m_quit = new QPushButton(QStringLiteral("退出"), this);
    // Enter confirms what is ticked: it never runs a summary the lists do not show
    m_confirm->setDefault(true);
    m_clear->setAutoDefault(false);
    m_quit->setAutoDefault(false);
    connect(m_clear, &QPushButton::clicked, this, &CGroupSet::OnClear);
    connect(m_confirm, &QPushButton::clicked, this, &CGroupSet::accept);
    connect(m_quit, &QPushButton::clicked, this, &CGroupSet::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_quit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
    resize(440, 380);
}

CGridForm *CGroupSet::makeGrid(const QString &objectName)
{
    auto *grid = new CGridForm(this);
    grid->setObjectName(objectName);
    CGridModel *model = grid->gridModel();
    model->setCols(2);
    model->setFixedRows(1);
    model->setRows(1);
    model->setEditable(false);
    // the captions cannot be typed over, and the ticks change by click only
    connect(grid, &CVSFlexGrid::keyDown, this, [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            accept();
        } else if (key != Qt::Key_Escape && key != Qt::Key_Tab && key != Qt::Key_Backtab) {
            key = 0;
        }
    });
    connect(grid, &CVSFlexGrid::cellClicked, this, [this, grid](int row, int col) {
        if (col == ColTick) {
            toggle(grid, row);
        }
    });
    return grid;
}

void CGroupSet::showEvent(QShowEvent *event)
{
    if (!m_initialised) {
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CGroupSet::fill(CGridForm *grid, bool sums, int tickWidth)
{
    CGridModel *model = grid->gridModel();
    model->setRows(1);
    model->setText(0, ColCaption, sums ? QStringLiteral("汇总字段") : QStringLiteral("分组字段"));
    model->setText(0, ColTick, QStringLiteral("选中"));
    CQVSoftApp *app = CQVSoftApp::instance();
    if (app && app->m_pConnection && app->m_pConnection->isOpen()) {
        const CSqlStatement s =
            sums ? CGroupFields::sumCandidates(m_strTable) : CGroupFields::groupCandidates(m_strTable);
        // a failure is shown by the fill; the list keeps what was read
        app->FillGrid(s.sql, model, 0, 0, true, false, s.values);
    }
    model->setColWidth(ColCaption, 1200);
    model->setColWidth(ColTick, tickWidth);
    model->setColAlignment(ColTick, 4); // centre
    // the lists open at their first caption
    model->setRow(model->rows() > 1 ? 1 : 0);
    grid->scrollToTop();
    const QStringList *chosen = sums ? m_pSumFields : m_pGroupFields;
    if (!chosen) {
        return;
    }
    for (const QString &caption : *chosen) {
        const int row = model->findRow(caption, 1, ColCaption, false, true);
        if (row >= 1) {
            model->setText(row, ColTick, kTick);
        }
    }
}

void CGroupSet::OnInitDialog()
{
    m_initialised = true;
    fill(m_groupGrid, false, 600);
    fill(m_sumGrid, true, 700);
}

void CGroupSet::toggle(CGridForm *grid, int row)
{
    CGridModel *model = grid->gridModel();
    if (row < model->fixedRows() || row >= model->rows()) {
        return;
    }
    model->setText(row, ColTick, model->text(row, ColTick).trimmed().isEmpty() ? kTick : QString());
}

void CGroupSet::OnClear()
{
    for (CGridForm *grid : {m_groupGrid, m_sumGrid}) {
        CGridModel *model = grid->gridModel();
        for (int r = model->fixedRows(); r < model->rows(); ++r) {
            model->setText(r, ColTick, QString());
        }
    }
}

QStringList CGroupSet::ticked(const CGridForm *grid)
{
    QStringList captions;
    const CGridModel *model = grid->gridModel();
    for (int r = model->fixedRows(); r < model->rows(); ++r) {
        if (model->text(r, ColTick) == kTick) {
            captions << model->text(r, ColCaption);
        }
    }
    return captions;
}

void CGroupSet::accept()
{
    const QStringList groups = ticked(m_groupGrid);
    const QStringList sums = ticked(m_sumGrid);
    if (m_pGroupFields) {
        *m_pGroupFields = groups;
    }
    if (m_pSumFields) {
        *m_pSumFields = sums;
    }
    if (groups.isEmpty() || sums.isEmpty()) {
        CPrompts::instance().information(kNothingChosen, QStringLiteral("提示"));
        return;
    }
    QDialog::accept();
}
