#include "CSysFieldShow.h"

#include "CDatabase.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "CSysFieldShowService.h"
#include "CVSFlexGrid.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum Col {
    ColNumber = 0,
    ColCaption = 1,
    ColShown = 2,
    ColOrder = 3,
    ColCount = 4
};

} // namespace

CSysFieldShow::CSysFieldShow(QWidget *parent)
    : QDialog(parent)
    , m_grid(new CVSFlexGrid(this))
{
    setUp();
}

CSysFieldShow::CSysFieldShow(CDatabase &db, QWidget *parent)
    : QDialog(parent)
    , m_grid(new CVSFlexGrid(this))
    , m_db(&db)
{
    setUp();
}

void CSysFieldShow::setUp()
{
    setWindowTitle(QStringLiteral("列配置"));
    m_grid->setObjectName(QStringLiteral("columnGrid"));
    CGridModel *model = m_grid->gridModel();
    model->setCols(ColCount);
    model->setFixedRows(1);
    model->setFixedCols(1);
    model->setText(0, ColNumber, QStringLiteral("序号"));
    model->setText(0, ColCaption, QStringLiteral("显示名"));
    model->setText(0, ColShown, QStringLiteral("显示"));
    model->setText(0, ColOrder, QStringLiteral("顺序"));
    model->setColWidth(ColNumber, 400);
    model->setColWidth(ColCaption, 2200);
    model->setColDataType(ColShown, CGridModel::TypeBoolean);
    model->setColHidden(ColOrder, true);
    model->setEditable(true); // for the check clicks: every other column is read-only
    model->setColReadOnly(ColNumber, true);
    model->setColReadOnly(ColCaption, true);
    model->setColReadOnly(ColOrder, true);

    // Nothing is typed into this grid: the boxes change by mouse only. Esc and Tab still leave it.
    connect(m_grid, &CVSFlexGrid::keyInEditor, this, [](int, int, int &key) { key = 0; });
    connect(m_grid, &CVSFlexGrid::keyDown, this, [](int &key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Escape && key != Qt::Key_Tab && key != Qt::Key_Backtab) {
            key = 0;
        }
    });

    auto *buttons = new QDialogButtonBox(this);
    m_save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    m_quit = buttons->addButton(QStringLiteral("退出"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSysFieldShow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSysFieldShow::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    resize(300, 360);
}

CDatabase *CSysFieldShow::database() const
{
    if (m_db) {
        return m_db;
    }
    CQVSoftApp *app = CQVSoftApp::instance();
    return app && app->m_pConnection && app->m_pConnection->isOpen() ? app->m_pConnection.get() : nullptr;
}

void CSysFieldShow::showEvent(QShowEvent *event)
{
    if (!m_initialised) {
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CSysFieldShow::OnInitDialog()
{
    m_initialised = true;
    CGridModel *model = m_grid->gridModel();
    model->setRows(1);
    if (m_strTable.isEmpty()) {
        return;
    }
    CDatabase *db = database();
    if (!db) {
        CPrompts::instance().warning(QStringLiteral("没有打开的账套数据库连接。"), QStringLiteral("运行错误"));
        return;
    }
    const auto loaded = CSysFieldShowService(*db).load(m_strTable);
    if (!loaded.ok) {
        CPrompts::instance().warning(loaded.message, QStringLiteral("运行错误"));
        return;
    }
    model->setRedraw(false);
    int n = 0;
    for (const CSysFieldShowService::Column &c : loaded.value) {
        model->appendRow({QString::number(++n), c.caption, c.shown ? QStringLiteral("1") : QStringLiteral("0"),
                          QString::number(c.order)});
    }
    model->setRedraw(true);
}

void CSysFieldShow::accept()
{
    CGridModel *model = m_grid->gridModel();
    QList<CSysFieldShowService::Column> columns;
    for (int r = model->fixedRows(); r < model->rows(); ++r) {
        CSysFieldShowService::Column c;
        c.caption = model->text(r, ColCaption);
        c.shown = !model->value(r, ColShown).isZero();
        c.order = model->text(r, ColOrder).toInt();
        columns << c;
    }
    CDatabase *db = database();
    if (!db) {
        CPrompts::instance().warning(QStringLiteral("没有打开的账套数据库连接。"), QStringLiteral("运行错误"));
        return;
    }
    const CResult saved = CSysFieldShowService(*db).save(m_strTable, columns, m_pOwnerGrid);
    if (!saved.ok) {
        CPrompts::instance().warning(saved.message, QStringLiteral("运行错误"));
        return;
    }
    QDialog::accept();
}
