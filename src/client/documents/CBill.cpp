#include "CBill.h"

#include "CBillFind.h"
#include "CBillLineImport.h"
#include "CBillReferences.h"
#include "CChooseGoods.h"
#include "CControlBinding.h"
#include "CControlFieldTable.h"
#include "CControlValue.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CEntryPickers.h"
#include "CFormControls.h"
#include "CFormLayout.h"
#include "CFrameServices.h"
#include "CGridColumns.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CLineLookups.h"
#include "CLineMaterialFill.h"
#include "CMyBCGPToolBar.h"
#include "CPrintDesign.h"
#include "CPrintService.h"
#include "CPrintView.h"
#include "CPrompts.h"
#include "CQBill.h"
#include "CQVSoftApp.h"
#include "CSourceLineCheck.h"
#include "CSpreadsheetReader.h"
#include "CSysFieldShow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

namespace {
const QColor kBackColour(237, 241, 252);
const QColor kTitleColour(0, 0, 255);
const QString kTitlePrompt = QStringLiteral("提示");
const QString kTitleWarning = QStringLiteral("警告");
const QString kTitleConfirm = QStringLiteral("用户确认");
const QString kTitleRunError = QStringLiteral("运行错误");
const QString kTitleError = QStringLiteral("错误");

const QChar kCellSeparator(0x1f);
constexpr int kBarHeight = 26;
constexpr int kFieldsPerRow = 3;
constexpr int kCaptionRowTwips = 380;

// Refusals the user is warned of rather than told.
bool isWarning(const QString &message)
{
    // the stock guard's refusal is the user's to heed, not a fault of the system
    return message == QStringLiteral("分录不能为空!") || message == QStringLiteral("机制单不允许反审核!")
        || message.contains(QStringLiteral("负库存"));
}

// A plain coloured square for the commands that have no standard picture.
QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawRect(2, 2, 11, 11);
    return QIcon(pixmap);
}
} // namespace

const QList<QPair<int, QString>> &CBill::referenceCommands()
{
    static const QList<QPair<int, QString>> commands = {
        {33094, QStringLiteral("采购订单")}, {33095, QStringLiteral("采购入库单")},
        {33096, QStringLiteral("销售订单")}, {33097, QStringLiteral("销售出库单")},
        {33163, QStringLiteral("委外订单")}, {33164, QStringLiteral("委外回收单")},
    };
    return commands;
}

CBill::CBill(const CFormContext &context, QWidget *parent)
    : CBill(context, parent, DeferSetup::Yes)
{
    initialise();
}

CBill::CBill(const CFormContext &context, QWidget *parent, DeferSetup)
    : CMyFormView(context.templateId != 0 ? context.templateId : g_nFormTemplateID, context, parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackColour);
    setPalette(pal);
}

void CBill::initialise()
{
    m_bSetUp = SetupForm();
    if (m_bSetUp) {
        LoadBill(QString());
        setWindowTitle(m_strFormName);
    }
}

QStringList CBill::requiredHeaderFields() const
{
    return {QStringLiteral("LSBH"), QStringLiteral("SJDH"), QStringLiteral("PJLX"), QStringLiteral("ZDR"),
            QStringLiteral("YWRQ"), QStringLiteral("DJLY"), QStringLiteral("HZBZ"), QStringLiteral("SHBZ"),
            QStringLiteral("ZY"),   QStringLiteral("SHR")};
}

CBill::~CBill() = default;

CMyFormView *CBill::create(const CFormContext &context)
{
    auto *form = new CBill(context);
    if (!form->isSetUp()) {
        delete form;
        return nullptr;
    }
    return form;
}

const CBillService::Type &CBill::type() const
{
    static const CBillService::Type none;
    return m_service ? m_service->type() : none;
}

// ---------------------------------------------------------------- set-up

bool CBill::SetupForm()
{
    m_strFormName = context().formName.isEmpty() ? g_strFormName : context().formName;
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection || !app->m_pConnection->isOpen() || m_strFormName.isEmpty()) {
        return false;
    }
    CBillService::Context ctx;
    ctx.userName = app->m_strUserName;
    ctx.allowNegativeStock = app->m_bAllowNegativeStock;
    ctx.decimals = {app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
    ctx.bookDate = app->m_dtBookDate.date();
    m_service = std::make_unique<CBillService>(*app->m_pConnection, ctx);
    const CResult r = m_service->setup(m_strFormName);
    if (!r.ok) {
        if (r.failure) {
            CPrompts::instance().error(r.message, kTitleRunError);
        }
        return false;
    }
    buildToolBars();
    if (!buildHeader() || !buildGrid()) {
        return false;
    }
    CControlBinding::MapControlsToFields(this, m_fields);
    // a field the control table does not list is bound by its own name
    for (auto it = m_fieldWidgets.cbegin(); it != m_fieldWidgets.cend(); ++it) {
        if (!CControlBinding::controlOf(m_fields, it.key())) {
            m_fields.insert(it.key(), it.value());
        }
    }
    m_edits = CFormControls::InitFormControls(this, m_strFormName, type().headRows);
    m_bFindable = CBillFind::available(m_strFormName);
    layoutForm();
    return true;
}

void CBill::buildToolBars()
{
    QStyle *s = style();
    m_wndToolBar1 = new CMyBCGPToolBar(this);
    m_wndToolBar2 = new CMyBCGPToolBar(this);

    QAction *print = addCommand(m_wndToolBar1, Print, QStringLiteral("打印"), s->standardIcon(QStyle::SP_FileIcon));
    auto *printMenu = new QMenu(this);
    addMenuCommand(printMenu, PrintPreview, QStringLiteral("打印预览"));
    addMenuCommand(printMenu, DirectPrint, QStringLiteral("直接打印"));
    printMenu->addSeparator();
    addMenuCommand(printMenu, DesignTemplate1, QStringLiteral("打印模板1"))->setCheckable(true);
    addMenuCommand(printMenu, DesignTemplate2, QStringLiteral("打印模板2"))->setCheckable(true);
    printMenu->addSeparator();
    addMenuCommand(printMenu, ToggleDefaultTemplate, QStringLiteral("切换默认模板"));
    m_wndToolBar1->SetDropDown(print, printMenu, QToolButton::MenuButtonPopup);

    addCommand(m_wndToolBar1, Save, QStringLiteral("保存"), s->standardIcon(QStyle::SP_DialogSaveButton));
    addCommand(m_wndToolBar1, Cancel, QStringLiteral("取消"), s->standardIcon(QStyle::SP_DialogCancelButton));
    addCommand(m_wndToolBar1, New, QStringLiteral("新增"), s->standardIcon(QStyle::SP_FileDialogNewFolder));
    addCommand(m_wndToolBar1, Copy, QStringLiteral("复制"), s->standardIcon(QStyle::SP_FileLinkIcon));
    addCommand(m_wndToolBar1, Edit, QStringLiteral("编辑"), s->standardIcon(QStyle::SP_FileDialogDetailedView));
    addCommand(m_wndToolBar1, DeleteEntry, QStringLiteral("删除分录"), s->standardIcon(QStyle::SP_TrashIcon));
    addCommand(m_wndToolBar1, Refresh, QStringLiteral("刷新"), s->standardIcon(QStyle::SP_BrowserReload));
    addCommand(m_wndToolBar1, Previous, QStringLiteral("前单"), s->standardIcon(QStyle::SP_ArrowBack));
    addCommand(m_wndToolBar1, Next, QStringLiteral("后单"), s->standardIcon(QStyle::SP_ArrowForward));
    if (type().redAllowed != 0) {
        m_inkGroup = new QActionGroup(this);
        m_inkGroup->setExclusive(true);
        for (QAction *ink : {addCommand(m_wndToolBar1, Blue, QStringLiteral("蓝字"), swatch(Qt::blue)),
                             addCommand(m_wndToolBar1, Red, QStringLiteral("红字"), swatch(Qt::red))}) {
            ink->setCheckable(true);
            m_inkGroup->addAction(ink);
        }
        action(Blue)->setChecked(true);
    }

    addCommand(m_wndToolBar2, Audit, QStringLiteral("审核"), s->standardIcon(QStyle::SP_DialogApplyButton));
    addCommand(m_wndToolBar2, Unaudit, QStringLiteral("取消审核"), s->standardIcon(QStyle::SP_DialogResetButton));
    if (offersReferences()) {
        QAction *reference = addCommand(m_wndToolBar2, Reference, QStringLiteral("参照"),
                                        s->standardIcon(QStyle::SP_FileDialogContentsView));
        m_referenceMenu = new QMenu(this);
        QStringList sources;
        try {
            sources = CBillReferences::sources(*CQVSoftApp::instance()->m_pConnection, m_strFormName);
        } catch (const CDbError &e) {
            CPrompts::instance().error(e.userText(), kTitleRunError);
        }
        for (const QString &source : std::as_const(sources)) {
            for (const auto &[id, text] : referenceCommands()) {
                if (text == source) {
                    addMenuCommand(m_referenceMenu, static_cast<Command>(id), text);
                }
            }
        }
        m_wndToolBar2->SetDropDown(reference, m_referenceMenu, QToolButton::InstantPopup);
        if (offersReversal()) {
            addCommand(m_wndToolBar2, RedReference, QStringLiteral("冲销"),
                       s->standardIcon(QStyle::SP_MediaSeekBackward));
        }
        QAction *other =
            addCommand(m_wndToolBar2, Other, QStringLiteral("其他"), s->standardIcon(QStyle::SP_FileDialogListView));
        auto *otherMenu = new QMenu(this);
        addMenuCommand(otherMenu, SaveColumnWidths, QStringLiteral("保存列宽"));
        addMenuCommand(otherMenu, ColumnConfig, QStringLiteral("列配置"));
        otherMenu->addSeparator();
        addMenuCommand(otherMenu, ImportExcel, QStringLiteral("从EXCEL导入"));
        m_wndToolBar2->SetDropDown(other, otherMenu, QToolButton::InstantPopup);
    }
    addCommand(m_wndToolBar2, Export, QStringLiteral("导出"), s->standardIcon(QStyle::SP_DialogSaveButton));
    addCommand(m_wndToolBar2, FindBill, QStringLiteral("查找单据"), s->standardIcon(QStyle::SP_FileDialogStart));

    const QList<QPair<Command, void (CBill::*)()>> handlers = {
        {Save, &CBill::OnSaveBill},
        {Cancel, &CBill::OnCancelBill},
        {New, &CBill::OnNewBill},
        {Edit, &CBill::OnEditBill},
        {DeleteEntry, &CBill::OnDeleteEntry},
        {Refresh, &CBill::OnRefreshBill},
        {Previous, &CBill::OnPrevBill},
        {Next, &CBill::OnNextBill},
        {Audit, &CBill::OnAuditBill},
        {Unaudit, &CBill::OnUnauditBill},
        {SaveColumnWidths, &CBill::OnSaveColumnWidths},
        {ColumnConfig, &CBill::OnColumnConfig},
        {Export, &CBill::OnExportExcel},
        {FindBill, &CBill::OnFindBill},
        {RedReference, &CBill::OnRedReference},
        {Print, &CBill::OnPrint},
        {PrintPreview, &CBill::OnPrintPreview},
        {DirectPrint, &CBill::OnDirectPrint},
        {DesignTemplate1, &CBill::OnDesignTemplate1},
        {DesignTemplate2, &CBill::OnDesignTemplate2},
        {Copy, &CBill::OnCopyBill},
        {Blue, &CBill::OnBlue},
        {Red, &CBill::OnRed},
        {ToggleDefaultTemplate, &CBill::OnToggleDefaultTemplate},
        {ImportExcel, &CBill::OnImportExcel},
    };
    for (const auto &[command, handler] : handlers) {
        m_handlers.insert(command, [this, handler = handler] { (this->*handler)(); });
    }
    for (const auto &[id, text] : referenceCommands()) {
        if (m_actions.contains(id)) {
            const QString source = text;
            m_handlers.insert(id, [this, source] { OnReference(source); });
        }
    }
    // every command the user can reach goes through the gate, those without a handler too
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const int id = it.key();
        connect(it.value(), &QAction::triggered, this, [this, id] { issueCommand(id); });
    }
}

const QList<CBill::CommandRight> &CBill::commandRights()
{
    static const QList<CommandRight> table = [] {
        QList<CommandRight> t = {
            {New, QStringLiteral("新增"), QStringLiteral("新增")},
            {Save, QStringLiteral("保存单据"), QStringLiteral("保存")},
            {Cancel, QStringLiteral("取消"), QStringLiteral("取消")},
            {Copy, QStringLiteral("复制"), QStringLiteral("复制")},
            {Edit, QStringLiteral("编辑"), QStringLiteral("编辑")},
            {DeleteEntry, QStringLiteral("删除分录"), QStringLiteral("删除分录")},
            {Refresh, QStringLiteral("刷新"), QStringLiteral("刷新")},
            {Previous, QStringLiteral("前单"), QStringLiteral("前单")},
            {Next, QStringLiteral("后单"), QStringLiteral("后单")},
            {Blue, QStringLiteral("蓝字"), QStringLiteral("蓝字")},
            {Red, QStringLiteral("红字"), QStringLiteral("红字")},
            {Print, QStringLiteral("打印"), QStringLiteral("打印")},
            {PrintPreview, QString(), QStringLiteral("打印预览")},
            {DirectPrint, QString(), QStringLiteral("直接打印")},
            {DesignTemplate1, QString(), QStringLiteral("打印模板1")},
            {DesignTemplate2, QString(), QStringLiteral("打印模板2")},
            {ToggleDefaultTemplate, QString(), QStringLiteral("切换默认模板")},
            {Audit, QStringLiteral("审核"), QStringLiteral("审核")},
            {Unaudit, QStringLiteral("取消审核"), QStringLiteral("取消审核")},
            {Reference, QStringLiteral("参照"), QStringLiteral("参照")},
            // its prompt has no blank: the whole of it, line feed included, is the word
            {RedReference, QStringLiteral("红字参照\n冲销"), QStringLiteral("冲销")},
            {Other, QStringLiteral("其他"), QStringLiteral("其他")},
            {SaveColumnWidths, QString(), QStringLiteral("保存列宽"), Other},
            {ColumnConfig, QString(), QStringLiteral("列配置"), Other},
            {ImportExcel, QString(), QStringLiteral("从EXCEL导入"), Other},
            {Export, QStringLiteral("导出"), QStringLiteral("导出")},
            {FindBill, QStringLiteral("查找单据"), QStringLiteral("查找单据")},
        };
        for (const auto &[id, text] : referenceCommands()) {
            t.append({id, text, text, Reference});
        }
        return t;
    }();
    return table;
}

const CBill::CommandRight *CBill::commandRight(int id)
{
    for (const CommandRight &c : commandRights()) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

bool CBill::CheckCommandRight(int id) const
{
    CQVSoftApp *app = CQVSoftApp::instance();
    const CommandRight *right = commandRight(id);
    if (!app || !right) {
        return false;
    }
    // the items of a drop-down menu answer to its button first, as the button's click did
    if (const CommandRight *menu = commandRight(right->menu);
        menu && !app->CheckRight(app->m_strUserCode, m_strFormName, menu->word)) {
        return false;
    }
    return app->CheckRight(app->m_strUserCode, m_strFormName, right->word);
}

void CBill::issueCommand(int id)
{
    const QPointer<CBill> alive(this);
    if (CheckCommandRight(id)) {
        emit commandPassed(id);
        if (const std::function<void()> handler = m_handlers.value(id)) {
            handler();
        }
    }
    // a checkable command toggled itself on the click: the state rules put it right again
    if (alive) {
        updateActions();
    }
}

QAction *CBill::addCommand(CMyBCGPToolBar *bar, Command command, const QString &text, const QIcon &icon)
{
    QAction *a = bar->addAction(icon, text);
    a->setData(static_cast<int>(command));
    m_actions.insert(command, a);
    return a;
}

QAction *CBill::addMenuCommand(QMenu *menu, Command command, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setData(static_cast<int>(command));
    m_actions.insert(command, a);
    return a;
}

bool CBill::buildHeader()
{
    const CBillService::Type &t = type();
    const QString head = t.headTable.toUpper() + QLatin1Char('_');
    static const QStringList bottom = {QStringLiteral("ZDR"), QStringLiteral("ZY"), QStringLiteral("SHR")};

    m_headerPanel = new QWidget(this);
    m_headerPanel->setProperty(CControlValue::kControlIdProperty, kHeaderPanelId);
    auto *grid = new QGridLayout(m_headerPanel);
    grid->setContentsMargins(10, 0, 10, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int slot = 0;

    auto makeLabel = [this](const QString &caption, QWidget *parent, int id = 0) {
        auto *label = new QLabel(caption, parent);
        if (id != 0) {
            label->setProperty(CControlValue::kControlIdProperty, id);
        }
        return label;
    };

    for (const CColumnDef &row : t.headRows) {
        const QString field = row.field.trimmed().toUpper();
        if (!field.startsWith(head) || m_fieldWidgets.contains(field)) {
            continue;
        }
        const QString suffix = field.mid(head.size());
        const int id = CControlFieldTable::controlId(field);
        QWidget *control = nullptr;
        if (suffix == QLatin1String("PJLX")) {
            m_title = new QLabel(m_strFormName, this);
            QFont font(QStringLiteral("WenQuanYi Micro Hei"));
            font.setPixelSize(22);
            font.setBold(true);
            m_title->setFont(font);
            QPalette pal = m_title->palette();
            pal.setColor(QPalette::WindowText, kTitleColour);
            m_title->setPalette(pal);
            m_title->setAlignment(Qt::AlignCenter);
            control = m_title;
        } else if (bottom.contains(suffix)) {
            const int labelId = suffix == QLatin1String("ZDR") ? kMakerLabelId
                : suffix == QLatin1String("ZY")                ? kMemoLabelId
                                                               : kAuditorLabelId;
            auto *edit = new CDataEdit(this);
            edit->setFixedWidth(suffix == QLatin1String("ZY") ? 420 : 120);
            edit->resize(edit->width(), edit->sizeHint().height());
            // as tall as its field, so that the rows of the bottom placed by the labels do not overlap
            QLabel *label = makeLabel(row.caption, this, labelId);
            label->adjustSize();
            label->setFixedHeight(edit->height());
            control = edit;
        } else if (row.type == CColumnDef::Type::Check) {
            auto *box = new QCheckBox(row.caption, m_headerPanel);
            m_checks << box;
            grid->addWidget(box, slot / kFieldsPerRow, (slot % kFieldsPerRow) * 2 + 1);
            ++slot;
            control = box;
        } else {
            grid->addWidget(makeLabel(row.caption, m_headerPanel), slot / kFieldsPerRow, (slot % kFieldsPerRow) * 2,
                            Qt::AlignRight | Qt::AlignVCenter);
            auto *edit = new CDataEdit(m_headerPanel);
            grid->addWidget(edit, slot / kFieldsPerRow, (slot % kFieldsPerRow) * 2 + 1);
            ++slot;
            control = edit;
        }
        if (id != 0) {
            control->setProperty(CControlValue::kControlIdProperty, id);
        }
        control->setObjectName(field);
        m_fieldWidgets.insert(field, control);
    }
    for (int c = 0; c < kFieldsPerRow; ++c) {
        grid->setColumnStretch(c * 2 + 1, 1);
    }
    for (const QString &suffix : requiredHeaderFields()) {
        if (!m_fieldWidgets.contains(head + suffix)) {
            return false;
        }
    }
    m_auditStamp = new QLabel(QStringLiteral("已审核"), this);
    m_auditStamp->setProperty(CControlValue::kControlIdProperty, kAuditStampId);
    m_auditStamp->setStyleSheet(
        QStringLiteral("color: red; border: 2px solid red; padding: 2px 6px; font-weight: bold;"));
    m_auditStamp->adjustSize();
    m_auditStamp->hide();
    return true;
}

bool CBill::buildGrid()
{
    CQVSoftApp &app = *CQVSoftApp::instance();
    m_gridBill = new CGridForm(this);
    m_gridBill->setProperty(CControlValue::kControlIdProperty, kGridId);
    CGridModel *g = m_gridBill->gridModel();
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setRows(1 + qMax(1, app.m_nDefaultRows));
    if (!app.FillGridHeader(m_service->columnsQuery(), g, 1, false, true, 0) ||
        !app.SetupGridColumns(m_strFormName, g, CGridColumns::GridRows)) {
        return false;
    }
    m_gridBill->m_pColumnSet = type().lineRows;
    m_gridBill->m_pFormulaSet = type().formulas;
    for (const CColumnDef &c : std::as_const(m_gridBill->m_pColumnSet)) {
        if (c.order > 0 && c.order < g->cols()) {
            g->setColReadOnly(c.order, c.readOnly);
        }
    }
    CGridColumns::NumberGridRows(g);
    m_gridBill->AddColumnTotals();
    g->setRow(1);
    g->setRowHeight(0, kCaptionRowTwips);

    connect(m_gridBill, &CVSFlexGrid::keyInEditor, this, &CBill::onKeyInEditor);
    connect(m_gridBill, &CVSFlexGrid::keyDown, this, &CBill::onGridKeyDown);
    connect(m_gridBill, &CVSFlexGrid::mouseDown, this, &CBill::onGridMouseDown);
    connect(m_gridBill, &CVSFlexGrid::afterEdit, this, &CBill::onGridAfterEdit);
    // what was typed where follows the lines when lines come and go
    connect(g, &QAbstractItemModel::modelReset, this, [this] { m_typedColumns.clear(); });
    connect(g, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        QHash<int, int> kept;
        for (auto it = m_typedColumns.cbegin(); it != m_typedColumns.cend(); ++it) {
            if (it.key() < first || it.key() > last) {
                kept.insert(it.key() > last ? it.key() - (last - first + 1) : it.key(), it.value());
            }
        }
        m_typedColumns = kept;
    });
    connect(g, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        QHash<int, int> moved;
        for (auto it = m_typedColumns.cbegin(); it != m_typedColumns.cend(); ++it) {
            moved.insert(it.key() >= first ? it.key() + (last - first + 1) : it.key(), it.value());
        }
        m_typedColumns = moved;
    });
    connect(m_gridBill, &CVSFlexGrid::beforeRowColChange, this, &CBill::onBeforeRowColChange);
    connect(m_gridBill, &CVSFlexGrid::beforeEdit, this, [this](int row, int col, bool &) {
        m_editStart = {row, col, m_gridBill->gridModel()->text(row, col)};
        m_gridBill->setComboList(comboListFor(col));
    });
    m_gridBill->viewport()->installEventFilter(this);
    return true;
}

// ---------------------------------------------------------------- appearance and layout

void CBill::paintEvent(QPaintEvent *event)
{
    CMyFormView::paintEvent(event);
    if (!m_title || !m_title->isVisible()) {
        return;
    }
    QPainter p(this);
    QPen pen(kTitleColour, 1, Qt::CustomDashLine);
    pen.setDashPattern({3, 3});
    p.setPen(pen);
    const QRect r = m_title->geometry();
    const int y = r.bottom() + 10;
    p.drawLine(r.left(), y, r.right(), y);
}

void CBill::resizeEvent(QResizeEvent *event)
{
    CMyFormView::resizeEvent(event);
    layoutForm();
}

void CBill::layoutForm()
{
    if (!m_gridBill || !m_headerPanel) {
        return; // still being set up
    }
    const int w = width();
    int top = 0;
    if (m_wndToolBar1 && m_wndToolBar2) {
        m_wndToolBar1->setGeometry(0, 0, w, kBarHeight);
        m_wndToolBar2->setGeometry(0, kBarHeight + 2, w, kBarHeight);
        top = 2 * kBarHeight + 2;
    }
    if (m_title) {
        m_title->adjustSize();
        const QSize s = m_title->sizeHint();
        m_title->setGeometry((w - s.width()) / 2, top + 6, s.width(), s.height());
        top = m_title->geometry().bottom() + 16;
    }
    if (m_headerPanel) {
        m_headerPanel->setGeometry(0, top, w, m_headerPanel->sizeHint().height());
    }
    if (m_auditStamp) {
        m_auditStamp->move(w - m_auditStamp->width() - 20, m_title ? m_title->y() : top);
    }
    const int maker = CControlFieldTable::controlId(type().headField(QStringLiteral("ZDR")));
    const int memo = CControlFieldTable::controlId(type().headField(QStringLiteral("ZY")));
    const int auditor = CControlFieldTable::controlId(type().headField(QStringLiteral("SHR")));
    CFormLayout::AnchorControl(kMakerLabelId, 1, 10, 10, this);
    CFormLayout::PlaceControlBeside(kMakerLabelId, maker, 2, 6, this);
    CFormLayout::PlaceControlBeside(kMakerLabelId, kMemoLabelId, 3, 5, this);
    CFormLayout::PlaceControlBeside(kMemoLabelId, memo, 2, 6, this);
    CFormLayout::PlaceControlBeside(maker, kAuditorLabelId, 2, 20, this);
    CFormLayout::PlaceControlBeside(kAuditorLabelId, auditor, 2, 6, this);
    CFormLayout::FitControlBetween(kHeaderPanelId, memo, kGridId, this);
    update();
}

// ---------------------------------------------------------------- fields and modes

QWidget *CBill::fieldControl(const QString &suffix) const
{
    return m_fieldWidgets.value(type().headField(suffix).toUpper());
}

QString CBill::fieldText(const QString &suffix) const
{
    QWidget *w = fieldControl(suffix);
    return w ? CControlValue::text(w) : QString();
}

void CBill::setFieldText(const QString &suffix, const QString &text)
{
    if (QWidget *w = fieldControl(suffix)) {
        CControlValue::setText(w, text);
    }
}

QString CBill::serialFieldText() const
{
    return fieldText(QStringLiteral("LSBH")).trimmed();
}

int CBill::serialOf(const QString &text) const
{
    bool ok = false;
    const int serial = text.trimmed().toInt(&ok);
    return ok ? serial : 0;
}

bool CBill::auditChecked() const
{
    QWidget *box = fieldControl(QStringLiteral("SHBZ"));
    return box && CControlValue::isChecked(box);
}

void CBill::setModeText(const QString &mode)
{
    m_strMode = mode;
    // every mode starts from what is stored: lines taken off before are on the form again or saved
    m_removedLines.clear();
    setMode(modeFromText(mode));
    applyReadOnly();
    updateActions();
    if (mode == QLatin1String("1") || mode == QLatin1String("2")) {
        m_inputAtStart = inputSnapshot();
    }
}

QStringList CBill::inputSnapshot() const
{
    QStringList texts;
    QStringList fields = m_fieldWidgets.keys();
    fields.sort();
    // the serial is the program's: the money form's copy shows the one it would take
    const QString serialField = type().headField(QStringLiteral("LSBH")).toUpper();
    for (const QString &field : std::as_const(fields)) {
        if (field == serialField) {
            continue;
        }
        QWidget *w = m_fieldWidgets.value(field);
        const auto *box = qobject_cast<QCheckBox *>(w);
        texts << (box ? QString::number(box->isChecked()) : CControlValue::text(w));
    }
    QStringList snapshot{texts.join(kCellSeparator)};
    const CGridModel *g = m_gridBill->gridModel();
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        QStringList cells;
        bool empty = true;
        for (int c = 1; r != g->totalsRow() && c < g->cols(); ++c) {
            cells << g->text(r, c);
            empty = empty && cells.last().isEmpty();
        }
        if (!empty) {
            snapshot << cells.join(kCellSeparator);
        }
    }
    return snapshot;
}

bool CBill::requireDocument(int serial)
{
    if (serial > 0) {
        return true;
    }
    CPrompts::instance().information(m_strMode == QLatin1String("1") ? QStringLiteral("请先保存单据!")
                                                                      : QStringLiteral("当前没有单据!"),
                                     kTitlePrompt);
    return false;
}

void CBill::applyReadOnly()
{
    const bool browsing = m_strMode.isEmpty() || m_strMode == QLatin1String("0");
    static const QStringList alwaysLocked = {QStringLiteral("LSBH"), QStringLiteral("ZDR"), QStringLiteral("SHR"),
                                             QStringLiteral("SHBZ"), QStringLiteral("DJLY")};
    auto locked = [this](QWidget *w) {
        for (const QString &suffix : alwaysLocked) {
            if (fieldControl(suffix) == w) {
                return true;
            }
        }
        return false;
    };
    for (CDataEdit *edit : std::as_const(m_edits)) {
        edit->setReadOnly(browsing || locked(edit));
    }
    for (QCheckBox *box : std::as_const(m_checks)) {
        box->setEnabled(!browsing && !locked(box));
    }
    if (m_gridBill) {
        m_gridBill->finishEditing(false);
        m_gridBill->gridModel()->setEditable(!browsing);
        m_gridBill->setEditTriggers(browsing ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    }
}

void CBill::updateActions()
{
    if (m_actions.isEmpty()) {
        return;
    }
    const bool view = m_strMode == QLatin1String("0");
    const bool inputting = m_strMode == QLatin1String("1") || m_strMode == QLatin1String("2");
    const bool hasNumber = !fieldText(QStringLiteral("SJDH")).trimmed().isEmpty();
    const QHash<Command, bool> enabled = {
        {Print, view && hasNumber},
        {PrintPreview, true},
        {DirectPrint, true},
        {DesignTemplate1, true},
        {DesignTemplate2, true},
        {ToggleDefaultTemplate, true},
        {New, view},
        {Edit, view && hasNumber},
        {Save, !view},
        {Cancel, !view},
        {DeleteEntry, inputting},
        {Refresh, view},
        {Previous, true},
        {Next, true},
        {Audit, !auditChecked()},
        {Unaudit, true},
        {Reference, !view},
        {RedReference, !view},
        {Other, !view},
        {SaveColumnWidths, true},
        {ColumnConfig, true},
        {Export, true},
        {FindBill, view && m_bFindable},
        {Copy, true},
        {Blue, true},
        {Red, true},
        {ImportExcel, !view},
    };
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        it.value()->setEnabled(enabled.value(static_cast<Command>(it.key()), false));
    }
    // the two order items answer always; the receipt and issue items, which have no rule of their own, go with 参照
    // (the outsourcing ones have no handler in this form)
    for (const auto &[id, on] : {std::pair{33094, true}, {33096, true}, {33095, !view}, {33097, !view}}) {
        if (QAction *a = m_actions.value(id)) {
            a->setEnabled(on);
        }
    }
    if (QAction *t1 = action(DesignTemplate1)) {
        t1->setChecked(m_bTemplate1);
        action(DesignTemplate2)->setChecked(!m_bTemplate1);
    }
    if (m_inkGroup) {
        QWidget *red = fieldControl(QStringLiteral("HZBZ"));
        (red && CControlValue::isChecked(red) ? action(Red) : action(Blue))->setChecked(true);
    }
    updateOwnActions();
    if (m_auditStamp) {
        m_auditStamp->setVisible(auditChecked());
    }
}

void CBill::setCheck(int controlId, bool on)
{
    for (QCheckBox *box : std::as_const(m_checks)) {
        if (CControlValue::controlId(box) == controlId) {
            box->setChecked(on);
        }
    }
}

void CBill::focusField(const QString &field)
{
    if (field.isEmpty()) {
        return;
    }
    QObject *control = CControlBinding::controlOf(m_fields, field);
    if (!control) {
        control = fieldControl(field);
    }
    if (auto *w = qobject_cast<QWidget *>(control)) {
        w->setFocus();
    }
}

bool CBill::report(const CResult &result, const QString &failureTitle)
{
    if (result.ok) {
        return true;
    }
    CPrompts &prompts = CPrompts::instance();
    if (result.failure) {
        prompts.error(result.message, failureTitle);
    } else if (isWarning(result.message)) {
        prompts.warning(result.message, kTitleWarning);
    } else if (!result.message.isEmpty()) {
        prompts.information(result.message, kTitlePrompt);
    }
    focusField(result.field);
    return false;
}

void CBill::clearForm()
{
    m_typedColumns.clear();
    CQVSoftApp &app = *CQVSoftApp::instance();
    if (m_widthsFitted) {
        // the fitting served the imported lines; every other document shows the saved widths
        m_widthsFitted = !app.SetupGridColumns(m_strFormName, m_gridBill->gridModel(), CGridColumns::GridRows);
    }
    app.ResetControlsByMetadata(m_gridBill->gridModel(), m_fields, type().headRows);
    // the dictionary never clears the serial; a form without a document shows none
    setFieldText(QStringLiteral("LSBH"), QString());
    if (m_title) {
        m_title->setText(m_strFormName);
    }
}

void CBill::UpdateLineColour()
{
    QWidget *red = fieldControl(QStringLiteral("HZBZ"));
    const bool isRed = red && CControlValue::isChecked(red);
    QPalette pal = m_gridBill->palette();
    pal.setColor(QPalette::Text, isRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m_gridBill->setPalette(pal);
}

// ---------------------------------------------------------------- loading and browsing

bool CBill::LoadBill(const QString &serial)
{
    if (!m_bSetUp && !m_service) {
        return false;
    }
    bool loaded = true;
    const QString s = serial.trimmed();
    if (!s.isEmpty()) {
        CQVSoftApp &app = *CQVSoftApp::instance();
        m_gridBill->finishEditing(true);
        clearForm();
        const QVariantList key = {serialOf(s)};
        loaded = app.LoadRecordToControls(m_service->headerQuery(), m_fields, type().headRows, key);
        m_strSerial = s;
        CGridModel *g = m_gridBill->gridModel();
        g->setRow(1);
        if (loaded) {
            loaded = app.FillGrid(m_service->linesQuery(), g, 1, CGridFill::InsertAboveTotals, false, false, key);
        }
        CGridColumns::NumberGridRows(g);
        g->recomputeTotals();
        g->setRow(1);
        UpdateLineColour();
    }
    setModeText(QStringLiteral("0"));
    return loaded;
}

void CBill::OnPrevBill()
{
    const CResultOf<int> r = m_service->previousSerial(serialOf(serialFieldText()));
    if (report(r, kTitleRunError) && r.value > 0) {
        LoadBill(QString::number(r.value));
    }
}

void CBill::OnNextBill()
{
    const int shown = serialOf(serialFieldText());
    if (shown <= 0) {
        return;
    }
    const CResultOf<int> r = m_service->nextSerial(shown);
    if (report(r, kTitleRunError) && r.value > 0) {
        LoadBill(QString::number(r.value));
    }
}

void CBill::OnRefreshBill()
{
    const CResultOf<bool> r = m_service->exists(serialOf(m_strSerial));
    if (!report(r, kTitleRunError)) {
        return;
    }
    if (r.value) {
        LoadBill(serialFieldText());
        return;
    }
    CPrompts::instance().warning(QStringLiteral("当前指向的单据已不存在!"), kTitlePrompt);
    clearForm();
    m_strSerial.clear();
    updateActions();
}

void CBill::OnCancelBill()
{
    const bool inputting = m_strMode == QLatin1String("1") || m_strMode == QLatin1String("2");
    if (inputting && (m_gridBill->isEditing() || inputSnapshot() != m_inputAtStart) &&
        !CPrompts::instance().question(QStringLiteral("当前单据尚未保存,放弃修改吗?"), kTitleConfirm)) {
        return;
    }
    m_gridBill->finishEditing(true);
    setFocus();
    LoadBill(m_strSerial);
}

// ---------------------------------------------------------------- new, edit, save, lines

void CBill::OnNewBill()
{
    m_gridBill->finishEditing(true);
    clearForm();
    setFieldText(QStringLiteral("ZDR"), CQVSoftApp::instance()->m_strUserName);
    const CResultOf<QString> number = m_service->proposeNumber();
    if (report(number, kTitleRunError)) {
        setFieldText(QStringLiteral("SJDH"), number.value);
    }
    UpdateLineColour();
    m_gridBill->gridModel()->setRow(1);
    setModeText(QStringLiteral("1"));
}

void CBill::OnEditBill()
{
    if (!requireDocument(serialOf(m_strSerial))) {
        return;
    }
    const CResult r = m_service->canEdit(serialOf(m_strSerial));
    if (r.ok) {
        setModeText(QStringLiteral("2"));
        return;
    }
    if (r.failure) {
        CPrompts::instance().error(r.message, kTitleRunError);
    } else {
        CPrompts::instance().information(r.message, kTitlePrompt);
    }
}

void CBill::OnSaveBill()
{
    const bool isNew = m_strMode == QLatin1String("1");
    if (!isNew && m_strMode != QLatin1String("2")) {
        return;
    }
    // a code typed into a lookup field and not yet left counts as its item's name
    for (CDataEdit *edit : std::as_const(m_edits)) {
        if (!edit->ResolveTypedLookup()) {
            edit->setFocus();
            return;
        }
    }
    m_gridBill->finishEditing(false);
    setFocus();
    const int serial = isNew ? 0 : serialOf(m_strSerial);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CResultOf<CBillService::Saved> r =
        m_service->save(isNew, serial, m_fields, *m_gridBill->gridModel(), m_typedColumns, m_removedLines);
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        if (isNew) {
            setFieldText(QStringLiteral("LSBH"), QString());
        }
        report(r, kTitleRunError);
        return;
    }
    if (!r.value.notice.isEmpty()) {
        CPrompts::instance().information(r.value.notice, kTitlePrompt);
    }
    LoadBill(QString::number(r.value.serial));
}

void CBill::OnDeleteEntry()
{
    CGridModel *g = m_gridBill->gridModel();
    const int fidCol = g->findCol(QStringLiteral("fid"));
    const int codeCol = g->findCol(type().lineKeyCaption);
    if (fidCol < 0 || codeCol < 0) {
        return;
    }
    const int row = g->row();
    if (row < g->fixedRows() || row == g->totalsRow() || g->rows() < 4) {
        return;
    }
    if (m_strMode != QLatin1String("1") && !requireDocument(serialOf(m_strSerial))) {
        return;
    }
    m_gridBill->finishEditing(true);
    const QString fid = g->text(row, fidCol).trimmed();
    if (!fid.isEmpty()) {
        const QString question = QStringLiteral("确定要删除编号 '%1' 所在的分录吗?").arg(g->text(row, codeCol));
        if (!CPrompts::instance().question(question, kTitleConfirm)) {
            return;
        }
        // the stored line goes with the save; 取消 shows it again
        m_removedLines << fid.toInt();
    }
    g->removeItem(row);
    CGridColumns::NumberGridRows(g);
    g->recomputeTotals();
}

// ---------------------------------------------------------------- copy, red and blue

// The shown document becomes the content of a new one: same header and lines, unaudited, a new
// number and maker; the lines lose their keys so that the save writes them under the new serial.
void CBill::OnCopyBill()
{
    const CResultOf<bool> found = m_service->exists(serialOf(serialFieldText()));
    if (!report(found, kTitleRunError)) {
        return;
    }
    if (!found.value) {
        CPrompts::instance().information(QStringLiteral("找不到当前单据!"), kTitlePrompt);
        return;
    }
    m_gridBill->finishEditing(true);
    if (QWidget *box = fieldControl(QStringLiteral("SHBZ"))) {
        CControlValue::setChecked(box, false);
    }
    // an unaudited copy names no auditor
    setFieldText(QStringLiteral("SHR"), QString());
    UpdateLineColour();
    setFieldText(QStringLiteral("ZDR"), CQVSoftApp::instance()->m_strUserName);
    const CResultOf<QString> number = m_service->proposeNumber();
    if (!report(number, kTitleRunError)) {
        return;
    }
    setFieldText(QStringLiteral("SJDH"), number.value);
    setFieldText(QStringLiteral("LSBH"), QString()); // the save takes a serial of its own
    CGridModel *g = m_gridBill->gridModel();
    const int fidCol = g->findCol(QStringLiteral("fid"));
    const int endOfLines = g->totalsRow() >= 0 ? g->totalsRow() : g->rows();
    for (int r = g->fixedRows(); fidCol >= 0 && r < endOfLines; ++r) {
        g->setText(r, fidCol, QString());
    }
    setModeText(QStringLiteral("1"));
}

void CBill::OnBlue()
{
    setRed(false);
}

void CBill::OnRed()
{
    setRed(true);
}

// Only a new document changes its colour; in every other mode the buttons just show the box.
void CBill::setRed(bool red)
{
    if (m_strMode == QLatin1String("1")) {
        if (QWidget *box = fieldControl(QStringLiteral("HZBZ"))) {
            if (CControlValue::isChecked(box) != red) {
                // the lines show what the ink makes of them: a red line takes stock back
                CGridModel *g = m_gridBill->gridModel();
                QList<int> lines;
                for (int r = g->fixedRows(); r < (g->totalsRow() >= 0 ? g->totalsRow() : g->rows()); ++r) {
                    lines << r;
                }
                m_service->inkLines(*g, lines, red);
                g->recomputeTotals();
            }
            CControlValue::setChecked(box, red);
        }
        UpdateLineColour();
    }
    updateActions();
}

// ---------------------------------------------------------------- audit

void CBill::OnAuditBill()
{
    m_strSerial = serialFieldText();
    const int serial = serialOf(m_strSerial);
    if (!requireDocument(serial)) {
        return;
    }
    const CResultOf<bool> found = m_service->exists(serial);
    if (!report(found, kTitleRunError)) {
        return;
    }
    if (!found.value) {
        CPrompts::instance().warning(QStringLiteral("当前指向的单据已不存在!"), kTitlePrompt);
        return;
    }
    if (m_strMode != QLatin1String("0")) {
        CPrompts::instance().information(QStringLiteral("请先保存单据!"), kTitlePrompt);
        return;
    }
    if (!report(m_service->audit(serial), kTitleRunError)) {
        return;
    }
    LoadBill(QString());
    LoadBill(m_strSerial);
}

void CBill::OnUnauditBill()
{
    const int serial = serialOf(m_strSerial);
    if (!requireDocument(serial)) {
        return;
    }
    const CResultOf<bool> found = m_service->exists(serial);
    if (!report(found, kTitleError)) {
        return;
    }
    if (!found.value) {
        CPrompts::instance().warning(QStringLiteral("当前指向的单据已不存在!"), kTitlePrompt);
        return;
    }
    if (m_strMode != QLatin1String("0")) {
        CPrompts::instance().warning(QStringLiteral("请先保存单据!"), kTitlePrompt);
        return;
    }
    if (!report(m_service->checkUnaudit(serial), kTitleError)) {
        return;
    }
    if (!CPrompts::instance().question(QStringLiteral("确定要反审核吗?"), kTitleConfirm)) {
        return;
    }
    if (!report(m_service->unaudit(serial), kTitleError)) {
        return;
    }
    LoadBill(m_strSerial);
}

// ---------------------------------------------------------------- other commands

void CBill::OnSaveColumnWidths()
{
    CQVSoftApp::instance()->SaveColumnWidth(m_strFormName, m_gridBill->gridModel());
}

void CBill::OnColumnConfig()
{
    CSysFieldShow dialog(this);
    dialog.m_strTable = m_strFormName;
    dialog.m_pOwnerGrid = m_gridBill->gridModel();
    CPrompts::instance().exec(&dialog);
}

void CBill::OnExportExcel()
{
    CQVSoftApp::instance()->ExportGridToExcel(m_gridBill->gridModel(), QString(),
                                              windowTitle().isEmpty() ? m_strFormName : windowTitle());
}

// The query list that the menu offers is no form yet: the type's documents are found in a list
// of their own and the one picked is shown here.
void CBill::OnFindBill()
{
    if (!m_bFindable || m_strMode != QLatin1String("0")) {
        return;
    }
    CBillFind dialog(m_strFormName, type().headField(QStringLiteral("PJLX")), type().typeCode, this);
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted || dialog.chosenSerial() <= 0) {
        return;
    }
    LoadBill(QString::number(dialog.chosenSerial()));
}

// ---------------------------------------------------------------- printing

void CBill::OnPrint()
{
    printDocument(false);
}

void CBill::OnPrintPreview()
{
    printDocument(false);
}

void CBill::OnDirectPrint()
{
    printDocument(true);
}

void CBill::OnDesignTemplate1()
{
    designTemplate(1);
}

void CBill::OnDesignTemplate2()
{
    designTemplate(2);
}

void CBill::OnToggleDefaultTemplate()
{
    m_bTemplate1 = !m_bTemplate1;
    updateActions();
}

void CBill::printDocument(bool printNow)
{
    if (m_strMode != QLatin1String("0")) {
        return;
    }
    const int serial = serialOf(m_strSerial);
    if (!requireDocument(serial)) {
        return;
    }
    const CResultOf<QString> number = m_service->documentNumber(serial);
    if (!report(number, kTitleRunError)) {
        return;
    }
    if (number.value.isEmpty()) {
        CPrompts::instance().information(QStringLiteral("未找到单据号,操作被取消!"), kTitlePrompt);
        return;
    }
    CPrintService printing(*CQVSoftApp::instance()->m_pConnection);
    const CResultOf<CSqlStatement> statement = printing.documentStatement(m_strFormName, serial);
    if (!report(statement, kTitleRunError)) {
        return;
    }
    CPrintView view(this);
    view.m_dataStatement = statement.value;
    view.m_strReportName = m_strFormName;
    view.m_bUseTemplate = true;
    view.m_bPrintNow = printNow;
    view.m_strTemplateField =
        CPrintService::columnOf(m_bTemplate1 ? CPrintService::Slot::One : CPrintService::Slot::Two);
    view.m_strLineKey = QStringLiteral("fid");
    view.run();
}

void CBill::designTemplate(int slot)
{
    CDatabase &db = *CQVSoftApp::instance()->m_pConnection;
    // over the shown document when there is one, else over the columns alone
    std::optional<int> serial;
    if (const int shown = serialOf(m_strSerial); shown > 0) {
        serial = shown;
    }
    const CResultOf<CSqlStatement> statement = CPrintService(db).documentStatement(m_strFormName, serial);
    if (!report(statement, kTitleRunError)) {
        return;
    }
    CPrintDesign design(db, this);
    design.setReportName(m_strFormName);
    design.setTemplateSlot(slot == 1 ? CPrintService::Slot::One : CPrintService::Slot::Two);
    design.setDataStatement(statement.value);
    if (design.start()) {
        CPrompts::instance().exec(&design);
    }
}

// ---------------------------------------------------------------- import

CBill::ImportFileChooser CBill::s_importFileChooser;

void CBill::setImportFileChooser(ImportFileChooser chooser)
{
    s_importFileChooser = std::move(chooser);
}

void CBill::OnImportExcel()
{
    const QString path = s_importFileChooser
        ? s_importFileChooser(this)
        : QFileDialog::getOpenFileName(this, QStringLiteral("从EXCEL导入"), QString(),
                                       QStringLiteral("电子表格 (*.xls *.xlsx *.ods *.csv)"));
    if (path.isEmpty()) {
        return;
    }
    const CResultOf<CSpreadsheetReader::Rows> sheet = CSpreadsheetReader::read(path);
    if (!report(sheet, kTitleRunError)) {
        return;
    }
    m_gridBill->finishEditing(false);
    const CResultOf<QList<CBillLineImport::Line>> lines =
        CBillLineImport::prepare(*CQVSoftApp::instance()->m_pConnection, sheet.value, m_gridBill->m_pColumnSet,
                                 type().lineTable);
    if (!report(lines, kTitleRunError)) {
        return;
    }
    CGridModel *g = m_gridBill->gridModel();
    const int codeCol = g->findCol(CBillLineImport::kKeyCaption);
    const QScopedValueRollback carrying(m_carryingLines, true); // the file's values stand as they are
    // what each code brings, read once for the whole sheet
    QStringList codes;
    for (const CBillLineImport::Line &line : lines.value) {
        for (const auto &[col, text] : line.cells) {
            if (col == codeCol) {
                codes << text;
            }
        }
    }
    QHash<QString, CMaterialPickerService::Values> materials;
    try {
        CQVSoftApp &app = *CQVSoftApp::instance();
        materials = CMaterialPickerService(*app.m_pConnection,
                                           {app.m_nAuxQtyDecimals, app.m_nQtyDecimals, app.m_nPriceDecimals})
                        .typedMaterialValues(codes);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), kTitleRunError);
        return;
    }
    for (const CBillLineImport::Line &line : lines.value) {
        int row = m_gridBill->FindFirstEmptyRow(CBillLineImport::kKeyCaption);
        if (row <= 0) {
            row = CGridColumns::InsertRowBeforeLast(g);
        }
        // the line is the sheet's and its material's: nothing of what stood there stays
        CBillLineImport::clearLine(*g, row);
        m_typedColumns.remove(row);
        for (const auto &[col, text] : line.cells) {
            if (col == codeCol) {
                g->setText(row, col, text);
            }
        }
        CLineMaterialFill::fill(*g, row, materials.value(g->text(row, codeCol).trimmed()));
        const auto isNumber = [this](int col) {
            for (const CColumnDef &c : type().lineRows) {
                if (c.order == col) {
                    return c.isNumeric();
                }
            }
            return false;
        };
        for (const auto &[col, text] : line.cells) {
            if (!isNumber(col)) {
                g->setText(row, col, text);
            }
        }
        for (const auto &[col, text] : line.cells) {
            if (!isNumber(col)) {
                onGridAfterEdit(row, col);
            }
        }
        // the numbers as if typed one after the other, with their conversions, formulas and totals;
        // a number the earlier ones already gave, as the file shows it, is not typed again: an
        // exported line's rounded amounts would otherwise give its prices again from the rounding
        for (const auto &[col, text] : line.cells) {
            if (!isNumber(col)) {
                continue;
            }
            const QString format = g->colFormat(col);
            const QString now = g->text(row, col);
            if (!now.isEmpty() && CGridModel::formatText(now, format) == CGridModel::formatText(text, format)) {
                continue;
            }
            g->setText(row, col, text);
            onGridAfterEdit(row, col);
        }
    }
    CGridColumns::AutoSizeGridColumns(g);
    m_widthsFitted = true;
}

// ---------------------------------------------------------------- grid events

QString CBill::comboListFor(int col) const
{
    const bool inputting = m_strMode == QLatin1String("1") || m_strMode == QLatin1String("2");
    const CGridModel *g = m_gridBill->gridModel();
    if (inputting && col >= 0 && g->text(g->captionRow(), col) == QStringLiteral("分录状态")) {
        return QStringLiteral("转换前|转换后");
    }
    return QString();
}

void CBill::onBeforeRowColChange(int, int, int, int newCol, bool &)
{
    m_gridBill->setComboList(comboListFor(newCol));
}

void CBill::onKeyInEditor(int, int col, int &key)
{
    if (m_strMode.isEmpty() || m_strMode == QLatin1String("0")) {
        key = 0;
        return;
    }
    for (const CColumnDef &c : std::as_const(m_gridBill->m_pColumnSet)) {
        if (c.order != col) {
            continue;
        }
        if (c.readOnly) {
            key = 0;
        } else if (c.isNumeric() && key != 8 && !QStringLiteral("0123456789.-").contains(QChar(key))) {
            key = 0;
        }
        return;
    }
}

// Enter walks along the line: the next visible column to the right becomes current and opens its
// editor; in the last column the entry is only committed.
void CBill::walkRight()
{
    CGridModel *g = m_gridBill->gridModel();
    m_gridBill->finishEditing(false);
    int col = g->col() + 1;
    while (col < g->cols() && g->colHidden(col)) {
        ++col;
    }
    if (col < g->cols()) {
        g->setCol(col);
        m_gridBill->editCell();
    }
}

void CBill::onGridKeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier &&
        m_gridBill->gridModel()->editable()) {
        key = 0;
        walkRight();
    }
}

bool CBill::eventFilter(QObject *watched, QEvent *event)
{
    if (m_gridBill && watched == m_gridBill->viewport()) {
        // the cell editor is polished after the grid's delegate took its keys: filtering it now
        // sees Enter first
        if (event->type() == QEvent::ChildPolished) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType()) {
                child->removeEventFilter(this);
                child->installEventFilter(this);
            }
        }
        return CMyFormView::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && m_gridBill && m_gridBill->isEditing()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            walkRight();
            return true;
        }
    }
    return CMyFormView::eventFilter(watched, event);
}

void CBill::onGridMouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::RightButton || m_strMode.isEmpty() || m_strMode == QLatin1String("0")) {
        return;
    }
    CGridModel *g = m_gridBill->gridModel();
    const int col = m_gridBill->colAtPoint(QPoint(x, y));
    const int row = m_gridBill->rowAtPoint(QPoint(x, y));
    if (col < g->fixedCols() || row < g->fixedRows() || row == g->totalsRow()) {
        return;
    }
    g->setCol(col);
    g->setRow(row);
    if (!fieldText(QStringLiteral("DJLY")).trimmed().isEmpty()) {
        return; // lines taken over by reference keep their values
    }
    QString lookup;
    for (const CColumnDef &c : std::as_const(m_gridBill->m_pColumnSet)) {
        if (c.order == col) {
            lookup = c.lookupCode.trimmed();
        }
    }
    if (lookup.compare(QLatin1String("WLBZ"), Qt::CaseInsensitive) == 0) {
        openMaterialPicker(row);
        return;
    }
    if (lookup.isEmpty() || !offersLookupPicker(lookup)) {
        return;
    }
    CEntryPickers *pickers = CEntryPickers::instance();
    if (!pickers) {
        return;
    }
    QString condition;
    if (lookup.compare(QLatin1String("MBBZ"), Qt::CaseInsensitive) == 0) {
        // a feature item is one of the feature class of the line's material
        const int codeCol = g->findCol(QStringLiteral("物料编号"));
        const QString material = codeCol >= 0 ? g->text(row, codeCol).trimmed() : QString();
        try {
            condition = CLineLookups::featureCondition(*CQVSoftApp::instance()->m_pConnection, material);
        } catch (const CDbError &e) {
            CPrompts::instance().error(e.userText(), kTitleRunError);
            return;
        }
    }
    if (const std::optional<QString> picked = pickers->openItemPickerWhere(lookup, false, condition, this)) {
        g->commitEdit(row, col, *picked);
    }
}

// The material picker writes whole lines into the grid. Receipts and issues the book binds to
// their orders take lines only by reference.
void CBill::openMaterialPicker(int row)
{
    const CBillService::Type &t = type();
    const QString bar = t.typeCode == QLatin1String("A2") ? QStringLiteral("LSZTXX_CGRKDGK")
        : t.typeCode == QLatin1String("B2")               ? QStringLiteral("LSZTXX_XSCKDGK")
                                                          : QString();
    CQVSoftApp &app = *CQVSoftApp::instance();
    if (!bar.isEmpty()) {
        const QString flag = app.GetFieldValue(QStringLiteral("LSZTXX"), QStringLiteral("1"), QStringLiteral("1"), bar);
        if (flag.trimmed().isEmpty() || flag.trimmed() != QLatin1String("0")) {
            return;
        }
    }
    CGridModel *g = m_gridBill->gridModel();
    int mode = t.ioFlag == -1 ? 2 : 1;
    const int stateCol = g->findCol(QStringLiteral("分录状态"));
    if (t.ioFlag != -1 && stateCol >= 0) {
        mode = g->text(row, stateCol).trimmed() == QLatin1String("转换前") ? 2 : 1;
    }
    CChooseGoods picker(this);
    picker.m_nMode = mode;
    picker.m_pTargetGrid = m_gridBill;
    const QScopedValueRollback carrying(m_carryingLines, true);
    if (picker.Open()) {
        CPrompts::instance().exec(&picker);
    }
}

bool CBill::fillTypedMaterial(int row)
{
    CQVSoftApp &app = *CQVSoftApp::instance();
    const QScopedValueRollback carrying(m_carryingLines, true);
    try {
        CLineMaterialFill::fill(*app.m_pConnection, {app.m_nAuxQtyDecimals, app.m_nQtyDecimals, app.m_nPriceDecimals},
                                *m_gridBill->gridModel(), row);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), kTitleRunError);
        return false;
    }
    return true;
}

bool CBill::takeTypedLookup(int row, int col)
{
    if (m_carryingLines) {
        return true;
    }
    const CColumnDef *def = nullptr;
    for (const CColumnDef &c : type().lineRows) {
        if (c.order == col) {
            def = &c;
        }
    }
    CGridModel *g = m_gridBill->gridModel();
    const QString typed = g->text(row, col).trimmed();
    if (!def || !CLineLookups::resolves(*def) || typed.isEmpty()) {
        return true;
    }
    const int codeCol = g->findCol(QStringLiteral("物料编号"));
    CQVSoftApp &app = *CQVSoftApp::instance();
    const CResultOf<QString> r = CLineLookups::resolve(*app.m_pConnection, *def, typed,
                                                       codeCol >= 0 ? g->text(row, codeCol).trimmed() : QString());
    if (!r.ok) {
        CPrompts::instance().information(r.message, kTitlePrompt);
        return false;
    }
    if (r.value != g->text(row, col)) {
        g->setText(row, col, r.value);
    }
    return true;
}

const QString CBill::kUnknownMaterial = QStringLiteral("物料编号「%1」不存在");

QString CBill::materialGoneTitle() const
{
    return kTitlePrompt;
}

CBill::SourceEdit CBill::checkSourceEdit(int row, int col)
{
    CGridModel *g = m_gridBill->gridModel();
    const int materialCol = g->findCol(QStringLiteral("物料编号"));
    const int featureCol = g->findCol(QStringLiteral("特征项"));
    const int batchCol = g->findCol(QStringLiteral("批号"));
    const int serialCol = g->findCol(QStringLiteral("参照流水号"));
    const int entryCol = g->findCol(QStringLiteral("参照分录号"));
    if (m_carryingLines || col < 0 || (col != materialCol && col != featureCol && col != batchCol) ||
        serialCol < 0 || entryCol < 0 || g->text(row, serialCol).trimmed().isEmpty()) {
        return SourceEdit::Free;
    }
    CSourceLineCheck::Source source;
    try {
        source = CSourceLineCheck(*CQVSoftApp::instance()->m_pConnection, type())
                     .source(fieldText(QStringLiteral("DJLY")), g->text(row, serialCol), g->text(row, entryCol));
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), kTitleRunError);
        return SourceEdit::Refused;
    }
    if (!source.found) {
        return SourceEdit::Free; // the save names a line whose source line is gone
    }
    const QString typed = g->text(row, col).trimmed();
    QString kept = source.material;
    bool same = typed == source.material;
    if (col == featureCol) {
        kept = source.featureName;
        same = typed == source.featureName || typed == source.feature;
    } else if (col == batchCol) {
        kept = source.batch;
        same = typed == source.batch;
    }
    if (same) {
        return SourceEdit::Same;
    }
    g->setText(row, col, kept);
    CPrompts::instance().information(CSourceLineCheck::keptMessage(source, g->text(g->captionRow(), col).trimmed()),
                                     kTitlePrompt);
    return SourceEdit::Refused;
}

void CBill::onGridAfterEdit(int row, int col)
{
    CGridModel *g = m_gridBill->gridModel();
    if (row < g->fixedRows() || row == g->totalsRow() || col <= 0) {
        return;
    }
    const SourceEdit source = checkSourceEdit(row, col);
    if (source == SourceEdit::Refused) {
        return;
    }
    const int codeCol = g->findCol(QStringLiteral("物料编号"));
    const QString code = codeCol >= 0 ? g->text(row, codeCol).trimmed() : QString();
    if (code.isEmpty()) {
        return;
    }
    CQVSoftApp &app = *CQVSoftApp::instance();
    if (app.GetFieldValue(QStringLiteral("LSWLZD"), QStringLiteral("LSWLZD_WLBH"), code, QStringLiteral("LSWLZD_WLBH"))
            .isEmpty()) {
        CPrompts::instance().information(kUnknownMaterial.arg(code), materialGoneTitle());
        return;
    }
    if (col != codeCol && !takeTypedLookup(row, col)) {
        return;
    }
    if (col == codeCol && !m_carryingLines && source != SourceEdit::Same) {
        const bool unchanged =
            m_editStart.row == row && m_editStart.col == col && m_editStart.text.trimmed() == code;
        m_editStart = {};
        if (!unchanged) {
            fillTypedMaterial(row);
        }
    }
    if (g->findCol(QStringLiteral("数量")) >= 0 && g->findCol(QStringLiteral("辅数")) >= 0) {
        g->setRow(row);
        app.ConvertAuxQuantity(QStringLiteral("数量"), QStringLiteral("辅数"), col, g);
    }
    for (const CColumnDef &c : type().lineRows) {
        if (c.order == col && c.isNumeric()) {
            m_typedColumns.insert(row, col);
        }
    }
    m_gridBill->ApplyFormulas(m_strFormName, row, col);
    g->recomputeTotals();
}

namespace {
const QString kChoosePartnerFirst = QStringLiteral("请先选择%1!");
} // namespace

void CBill::OnReference(const QString &source)
{
    // the relations offer the partner's documents only: without one the list would be empty
    if (QWidget *partner = fieldControl(QStringLiteral("DWBH"));
        partner && CControlValue::text(partner).trimmed().isEmpty()) {
        const QString field = type().headField(QStringLiteral("DWBH"));
        QString caption = QStringLiteral("往来户");
        for (const CColumnDef &row : type().headRows) {
            if (row.field.trimmed().compare(field, Qt::CaseInsensitive) == 0) {
                caption = row.caption.trimmed();
            }
        }
        CPrompts::instance().information(kChoosePartnerFirst.arg(caption), kTitlePrompt);
        partner->setFocus();
        return;
    }
    QWidget *red = fieldControl(QStringLiteral("HZBZ"));
    const QScopedValueRollback carrying(m_carryingLines, true);
    CQVSoftApp::instance()->ApplyBillReference(
        m_fields, m_gridBill->gridModel(), m_strFormName, red && CControlValue::isChecked(red), source,
        QStringLiteral("物料编号"),
        [this](const QString &sql, const QString &columnTable) { return CQBill::pick(sql, columnTable, this); });
}

void CBill::OnRedReference()
{
    if (!fieldControl(QStringLiteral("HZBZ"))) {
        return; // a form without a red flag has nothing to reverse into
    }
    OnReference(m_strFormName);
}
