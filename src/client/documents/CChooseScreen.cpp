#include "CChooseScreen.h"

#include "CAddPlan.h"
#include "CBaseItemTree.h"
#include "CChooseGoods.h"
#include "CChooseSupply.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CFrameServices.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char *const kErrorTitle = "运行错误";
const char *const kConfirmTitle = "用户确认";
const char *const kChooseTitle = "过滤设置";
const char *const kChooseStaleIgnored = "方案中的栏目「%1」已不存在,已忽略";
const char *const kDeleteSchemeQuestion = "确定要删除方案 '%1' 吗?";
const char *const kLogicList = "同时|或者";
const char *const kRelations = "等于|不等于|大于或等于|小于或等于|包含|不包含|为空|不为空";
constexpr int kHeaderHeight = 360; // twips
constexpr int kColWidths[] = {500, 800, 1400, 1400, 2600}; // 序号 readable
const QSize kToolButton(43, 42);
const QSize kToolImage(20, 20);

CDatabase *book()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    return app && app->m_pConnection && app->m_pConnection->isOpen() ? app->m_pConnection.get() : nullptr;
}
} // namespace

bool CChooseScreen::ask(const QString &table, QStringList *store, QString *display, CSqlStatement *condition,
                        const QStringList &captions)
{
    CChooseScreen dialog;
    dialog.m_pConditions = store;
    dialog.m_strTable = table;
    dialog.m_offeredCaptions = captions;
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted) {
        return false;
    }
    if (display) {
        *display = dialog.m_strDisplay;
    }
    if (condition) {
        *condition = dialog.m_condition;
    }
    return true;
}

CChooseScreen::CChooseScreen(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("过滤设置"));

    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(kToolImage);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto addTool = [this](QStyle::StandardPixmap icon, const QString &text) {
        QAction *a = m_toolBar->addAction(style()->standardIcon(icon), text);
        a->setToolTip(text);
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a))) {
            button->setFixedSize(kToolButton);
        }
        return a;
    };
    m_saveSchemeAction = addTool(QStyle::SP_DialogSaveButton, QStringLiteral("保存方案"));
    m_deleteSchemeAction = addTool(QStyle::SP_DialogCancelButton, QStringLiteral("删除方案"));
    m_clearAction = addTool(QStyle::SP_DialogResetButton, QStringLiteral("清除条件"));
    connect(m_saveSchemeAction, &QAction::triggered, this, &CChooseScreen::OnSaveScheme);
    connect(m_deleteSchemeAction, &QAction::triggered, this, &CChooseScreen::OnDeleteScheme);
    connect(m_clearAction, &QAction::triggered, this, &CChooseScreen::OnClearConditions);

    m_schemes = new QListWidget(this);
    m_schemes->setViewMode(QListView::ListMode);
    m_schemes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_schemes->setToolTip(QStringLiteral("双击方案载入条件"));
    connect(m_schemes, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item) {
            m_strScheme = item->text();
        }
    });
    connect(m_schemes, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_strScheme = item->text();
        OnLoadScheme();
    });

    m_grid = new CGridForm(this);
    setUpGrid();

    m_deleteButton = new QPushButton(QStringLiteral("删除条件"), this);
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    // Enter belongs to the grid's entry: no button takes it
    for (QPushButton *b : {m_deleteButton, m_okButton, m_cancelButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(m_deleteButton, &QPushButton::clicked, this, &CChooseScreen::OnDeleteCondition);
    connect(m_okButton, &QPushButton::clicked, this, &CChooseScreen::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &CChooseScreen::reject);

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_schemes, 1);
    middle->addWidget(m_grid, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolBar);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(600, 330);
}

void CChooseScreen::setUpGrid()
{
    CGridModel *model = m_grid->gridModel();
    model->setCols(ColCount);
    model->setRows(kConditionRows + 1);
    model->setFixedRows(1);
    model->setFixedCols(1);
    model->setEditable(true);
    model->setColReadOnly(ColNumber, true);
    const QStringList heads = {QStringLiteral("序号"), QStringLiteral("逻辑"), QStringLiteral("字段"),
                               QStringLiteral("比较关系"), QStringLiteral("值")};
    for (int c = 0; c < ColCount; ++c) {
        model->setText(0, c, heads.at(c));
        model->setColWidth(c, kColWidths[c]);
    }
    model->setRowHeight(0, kHeaderHeight);
    renumber();
    connect(m_grid, &CVSFlexGrid::beforeRowColChange, this, &CChooseScreen::beforeMove);
    connect(m_grid, &CVSFlexGrid::beforeEdit, this, &CChooseScreen::beforeEdit);
    connect(m_grid, &CVSFlexGrid::cellClicked, this, [this](int row, int col) {
        const CGridModel *g = m_grid->gridModel();
        // the drop-downs open with the click; 值 takes typing
        if (m_bReady && col != ColValue && row == g->row() && col == g->col()) {
            m_grid->editCell();
        }
    });
    connect(m_grid, &CVSFlexGrid::mouseDown, this, [this](Qt::MouseButton button, int x, int y) {
        if (!m_bReady || button != Qt::RightButton) {
            return;
        }
        // a right click on a value takes the cursor there first, under the cursor rule, so the
        // picker opens for the cell the user points at
        CGridModel *g = m_grid->gridModel();
        const QModelIndex at = m_grid->indexAt(QPoint(x, y));
        if (at.isValid() && at.column() == ColValue && at.row() >= g->fixedRows() &&
            (at.row() != g->row() || g->col() != ColValue)) {
            bool cancel = false;
            beforeMove(g->row(), g->col(), at.row(), ColValue, cancel);
            if (cancel) {
                return;
            }
            g->setRow(at.row());
            g->setCol(ColValue);
        }
        if (g->col() == ColValue) {
            OnValuePicker();
        }
    });
    connect(m_grid, &CVSFlexGrid::afterEdit, this, [this](int row, int) {
        // a filled last row brings an empty one below it
        const CGridModel *g = m_grid->gridModel();
        if (row == g->rows() - 1 && !g->text(row, ColField).isEmpty()) {
            growTo(row + 1);
        }
    });
}

void CChooseScreen::showEvent(QShowEvent *event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CChooseScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CChooseScreen::OnInitDialog()
{
    if (m_bSetUp) {
        return;
    }
    m_bSetUp = true;
    m_bReady = false;
    m_strRelations = QString::fromUtf8(kRelations);
    m_known.clear();
    if (!m_offeredCaptions.isEmpty()) {
        m_strFields = m_offeredCaptions.join(QLatin1Char('|'));
        for (const QString &caption : std::as_const(m_offeredCaptions)) {
            m_known.insert(caption, QString());
        }
    } else if (CDatabase *db = book()) {
        try {
            CFilterConditions conditions(*db);
            m_strFields = conditions.captions(m_strTable).join(QLatin1Char('|'));
            m_known = conditions.columnTypes(m_strTable);
        } catch (const CDbError &e) {
            failed(e.userText());
        }
    }
    fillSchemes();
    CGridModel *model = m_grid->gridModel();
    model->setRow(1);
    model->setCol(ColField);
    if (m_pConditions) {
        showRows(CFilterConditions::rowsOf(*m_pConditions));
    }
    m_bReady = true;
}

void CChooseScreen::failed(const QString &message)
{
    CPrompts::instance().warning(message, QString::fromUtf8(kErrorTitle));
}

void CChooseScreen::fillSchemes()
{
    m_schemes->clear();
    CDatabase *db = book();
    if (!db) {
        return;
    }
    try {
        m_schemes->addItems(CFilterConditions(*db).schemes(m_strTable));
    } catch (const CDbError &e) {
        failed(e.userText());
    }
}

void CChooseScreen::renumber()
{
    CGridModel *model = m_grid->gridModel();
    for (int r = 1; r < model->rows(); ++r) {
        model->setText(r, ColNumber, QString::number(r));
    }
}

void CChooseScreen::growTo(int conditionRows)
{
    CGridModel *model = m_grid->gridModel();
    if (model->rows() < conditionRows + 1) {
        model->setRows(conditionRows + 1);
        renumber();
    }
}

void CChooseScreen::showRows(const QList<CFilterConditions::Row> &rows)
{
    growTo(int(rows.size()));
    CGridModel *model = m_grid->gridModel();
    for (int i = 0; i < rows.size(); ++i) {
        const CFilterConditions::Row &row = rows.at(i);
        model->setText(i + 1, ColLogic, row.logic);
        model->setText(i + 1, ColField, row.caption);
        model->setText(i + 1, ColRelation, row.relation);
        model->setText(i + 1, ColValue, row.value);
    }
}

void CChooseScreen::setLine(int line, const QString &logic, const QString &caption, const QString &relation,
                            const QString &value)
{
    OnInitDialog();
    if (line < 0) {
        return;
    }
    growTo(line + 1);
    CGridModel *model = m_grid->gridModel();
    model->setText(line + 1, ColLogic, line == 0 ? QString() : logic);
    model->setText(line + 1, ColField, caption);
    model->setText(line + 1, ColRelation, relation);
    model->setText(line + 1, ColValue, value);
}

QList<CFilterConditions::Row> CChooseScreen::gridRows() const
{
    QList<CFilterConditions::Row> rows;
    const CGridModel *model = m_grid->gridModel();
    for (int r = 1; r < model->rows(); ++r) {
        rows << CFilterConditions::Row{model->text(r, ColLogic), model->text(r, ColField), model->text(r, ColRelation),
                                       model->text(r, ColValue)};
    }
    return rows;
}

QList<CFilterConditions::Row> CChooseScreen::conditionRows() const
{
    QList<CFilterConditions::Row> rows;
    const CGridModel *model = m_grid->gridModel();
    for (int r = 1; r < model->rows(); ++r) {
        const CFilterConditions::Row row{model->text(r, ColLogic), model->text(r, ColField),
                                         model->text(r, ColRelation), model->text(r, ColValue)};
        if (row.caption.isEmpty()) {
            break;
        }
        rows << row;
    }
    return rows;
}

void CChooseScreen::beforeMove(int oldRow, int, int newRow, int newCol, bool &cancel)
{
    if (!m_bReady) {
        return;
    }
    // the first condition joins nothing; below it, no row is reached past an empty one
    if (newRow == 1 && newCol == ColLogic) {
        cancel = true;
    } else if (oldRow >= 1 && newRow > oldRow && m_grid->gridModel()->text(newRow - 1, ColField).isEmpty()) {
        cancel = true;
    }
}

void CChooseScreen::beforeEdit(int row, int col, bool &cancel)
{
    // a row under an empty one is not filled, however the cursor got there
    if (m_bReady && row > 1 && m_grid->gridModel()->text(row - 1, ColField).isEmpty()) {
        cancel = true;
        return;
    }
    switch (col) {
    case ColLogic:
        m_grid->setComboList(QString::fromUtf8(kLogicList));
        break;
    case ColField:
        m_grid->setComboList(m_strFields);
        break;
    case ColRelation:
        m_grid->setComboList(m_strRelations);
        break;
    default:
        m_grid->setComboList(QString());
        break;
    }
}

void CChooseScreen::OnDeleteCondition()
{
    OnInitDialog();
    m_grid->finishEditing(true);
    CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    if (row < 1 || row >= model->rows()) {
        return;
    }
    for (int r = row; r < model->rows(); ++r) {
        for (int c = ColLogic; c < ColCount; ++c) {
            model->setText(r, c, r + 1 < model->rows() ? model->text(r + 1, c) : QString());
        }
    }
    renumber();
    model->setText(1, ColLogic, QString());
}

void CChooseScreen::OnClearConditions()
{
    OnInitDialog();
    m_grid->finishEditing(true);
    CGridModel *model = m_grid->gridModel();
    for (int r = 1; r < model->rows(); ++r) {
        for (int c = ColLogic; c < model->cols(); ++c) {
            model->setText(r, c, QString());
        }
    }
}

void CChooseScreen::OnLoadScheme()
{
    OnInitDialog();
    OnClearConditions();
    CDatabase *db = book();
    if (!db || m_strScheme.isEmpty()) {
        return;
    }
    QStringList dropped;
    try {
        showRows(CFilterConditions::withoutStale(CFilterConditions(*db).loadScheme(m_strTable, m_strScheme), m_known,
                                                 &dropped));
    } catch (const CDbError &e) {
        failed(e.userText());
        return;
    }
    if (!dropped.isEmpty()) {
        CPrompts::instance().information(QString::fromUtf8(kChooseStaleIgnored).arg(dropped.join(QStringLiteral("」「"))),
                                         QString::fromUtf8(kChooseTitle));
    }
}

void CChooseScreen::OnSaveScheme()
{
    OnInitDialog();
    m_grid->finishEditing(false);
    CAddPlan plan;
    if (CPrompts::instance().exec(&plan) != QDialog::Accepted) {
        return;
    }
    CDatabase *db = book();
    if (!db) {
        return;
    }
    const QString name = plan.m_strName.trimmed();
    const CResult r = CFilterConditions(*db).saveScheme(m_strTable, name, conditionRows());
    if (!r.ok) {
        if (r.failure) {
            failed(r.message);
        } else {
            CPrompts::instance().warning(r.message, QStringLiteral("保存查询方案"));
        }
        return;
    }
    m_strScheme = name;
    fillSchemes();
    const QList<QListWidgetItem *> found = m_schemes->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        m_schemes->setCurrentItem(found.first());
    }
}

void CChooseScreen::OnDeleteScheme()
{
    OnInitDialog();
    if (m_strScheme.isEmpty()) {
        return;
    }
    if (!CPrompts::instance().question(QString::fromUtf8(kDeleteSchemeQuestion).arg(m_strScheme),
                                       QString::fromUtf8(kConfirmTitle))) {
        return;
    }
    CDatabase *db = book();
    if (!db) {
        return;
    }
    const CResult r = CFilterConditions(*db).deleteScheme(m_strTable, m_strScheme);
    if (!r.ok) {
        failed(r.message);
        return;
    }
    fillSchemes();
}

void CChooseScreen::OnValuePicker()
{
    OnInitDialog();
    CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    CDatabase *db = book();
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!db || !app || row < 1 || row >= model->rows()) {
        return;
    }
    const QString caption = model->text(row, ColField);
    QString type;
    QString lookup;
    try {
        CFilterConditions conditions(*db);
        type = conditions.typeOf(m_strTable, caption);
        lookup = type == QLatin1String("D") ? QString() : conditions.lookupOf(m_strTable, caption);
    } catch (const CDbError &e) {
        failed(e.userText());
        return;
    }
    if (type == QLatin1String("D")) {
        if (CFrameServices *frame = CFrameServices::instance()) {
            const QRect cell = m_grid->visualRect(model->index(row, ColValue));
            frame->PopupCalendar(model->text(row, ColValue), m_grid->viewport()->mapToGlobal(cell.bottomLeft()),
                                 QStringLiteral("1"), m_grid);
        }
        return;
    }
    QString name;
    bool picked = false;
    if (lookup.isEmpty()) {
        return;
    }
    if (lookup == QLatin1String("WLBZ")) {
        CChooseGoods picker(this);
        picker.m_nMode = 0;
        if (picker.Open() && CPrompts::instance().exec(&picker) == QDialog::Accepted &&
            !picker.m_strGoodsCode.isEmpty()) {
            name = app->GetFieldValue(QStringLiteral("LSWLZD"), QStringLiteral("LSWLZD_WLBH"), picker.m_strGoodsCode,
                                      QStringLiteral("LSWLZD_WLMC"));
            picked = true;
        }
    } else if (lookup == QLatin1String("DWBZ")) {
        CChooseSupply picker(this);
        if (picker.Run() == QDialog::Accepted) {
            name = picker.m_strPartnerName;
            picked = true;
        }
    } else {
        CBaseItemTree picker(this);
        picker.m_strLookupCode = lookup;
        if (picker.Run() == QDialog::Accepted) {
            name = picker.m_strResultName;
            picked = true;
        }
    }
    if (picked) {
        model->setText(row, ColValue, name);
    }
}

void CChooseScreen::accept()
{
    OnInitDialog();
    m_grid->finishEditing(false);
    // a row that cannot run is named before anything runs, and the dialog stays
    const QString fault = CFilterConditions::fault(gridRows(), m_known);
    if (!fault.isEmpty()) {
        CPrompts::instance().warning(fault, QString::fromUtf8(kChooseTitle));
        return;
    }
    const QList<CFilterConditions::Row> rows = conditionRows();
    if (m_pConditions) {
        *m_pConditions = CFilterConditions::storeOf(rows);
    }
    m_strDisplay = CFilterConditions::display(rows);
    m_condition = CFilterConditions::condition(rows);
    QDialog::accept();
}
