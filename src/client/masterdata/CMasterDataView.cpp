#include "CMasterDataView.h"

#include "CBaseItemtype.h"
#include "CBaseSubTypeMod.h"
#include "CChildFrame.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMasterViewParts.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
const QString kConfirm = QStringLiteral("用户确认");
const QString kWarning = QStringLiteral("警告");
const QString kNotice = QStringLiteral("提示");

CDatabase &bookOf()
{
    return *CQVSoftApp::instance()->m_pConnection;
}
} // namespace

CMasterDataView::CMasterDataView(const CFormContext &context, std::unique_ptr<CMasterItemService> service,
                                 CCategoryService::Kind kind, Texts texts, QWidget *parent)
    : CMyFormView(context, parent)
    , m_service(std::move(service))
    , m_categories(bookOf())
    , m_kind(kind)
    , m_texts(std::move(texts))
{
    setWindowTitle(m_texts.title);
    buildToolBar();

    m_tree = CMasterViewParts::tree(QStringLiteral("categories"));
    // a click chooses the category; moving with the keys only moves
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { selectCategory(item); });

    m_grid = new CGridForm;
    m_grid->setObjectName(QStringLiteral("items"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_grid, &CVSFlexGrid::cellDoubleClicked, this, [this](int row, int) {
        if (row > 0) {
            runCommand(Edit);
        }
    });
    connect(m_grid, &CVSFlexGrid::mouseDown, this, [this](Qt::MouseButton button, int, int) {
        if (button == Qt::RightButton) {
            m_recordMenu->exec(QCursor::pos());
        }
    });
    connect(m_grid, &CVSFlexGrid::cellClicked, this, [this](int row, int) {
        if (row > 0) {
            rowShown(row);
        }
    });
    connect(m_grid, &CVSFlexGrid::afterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        updateActions();
        if (newRow > 0 && newRow != oldRow) {
            rowShown(newRow);
        }
    });

    m_searchEdit = CMasterViewParts::searchEdit();
    m_searchButton = new QPushButton(QStringLiteral("模糊查找 &S"));
    connect(m_searchButton, &QPushButton::clicked, this, &CMasterDataView::search);

    m_leftColumn = new QVBoxLayout;
    m_leftColumn->setSpacing(2);
    m_leftColumn->addWidget(m_tree, 1);

    CMasterViewParts::underToolBar(this, m_toolBar, QMargins(2, 0, 6, 5))
        ->addLayout(CMasterViewParts::treeAndList(m_leftColumn, m_searchEdit, m_searchButton, m_grid,
                                                  CMasterViewParts::Spacing::Tight),
                    1);

    reloadTree();
    prepareList();
    updateActions();
}

CMasterDataView::~CMasterDataView() = default;

void CMasterDataView::buildToolBar()
{
    m_toolBar = CMasterViewParts::toolBar(this);
    const struct
    {
        Command command;
        const char *text;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {New, "新增", QStyle::SP_FileIcon},
        {Edit, "编辑", QStyle::SP_FileDialogDetailedView},
        {Delete, "删除", QStyle::SP_TrashIcon},
        {Print, "打印", QStyle::SP_FileDialogInfoView},
        {Export, "导出", QStyle::SP_DialogSaveButton},
        {Enable, "启用", QStyle::SP_DialogYesButton},
        {Disable, "禁用", QStyle::SP_DialogNoButton},
        {Exit, "退出", QStyle::SP_DialogCloseButton},
    };
    const struct
    {
        Command command;
        const char *text;
    } categoryCommands[] = {{AddSubCategory, "新增下级"}, {RenameCategory, "修改"}, {DeleteCategory, "删除"}};

    m_categoryMenu = new QMenu(this);
    for (const auto &c : categoryCommands) {
        if (c.command == RenameCategory) {
            m_categoryMenu->addSeparator();
        }
        QAction *a = m_categoryMenu->addAction(QString::fromUtf8(c.text));
        const Command command = c.command;
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.insert(command, a);
    }
    // the button and its arrow both open the category commands
    QAction *menuAction = new QAction(style()->standardIcon(QStyle::SP_DirIcon), QStringLiteral("类别管理"), this);
    m_actions.insert(CategoryMenu, menuAction);
    m_categoryButton = CMasterViewParts::addMenuButton(m_toolBar, menuAction, m_categoryMenu);

    for (const auto &b : buttons) {
        if (b.command == Exit && !m_texts.withExit) {
            continue;
        }
        QAction *a = CMasterViewParts::addButton(m_toolBar, b.icon, QString::fromUtf8(b.text));
        const Command command = b.command;
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.insert(command, a);
    }

    m_recordMenu = new QMenu(QStringLiteral("记录操作"), this);
    m_recordMenu->addAction(QStringLiteral("增加"), this, [this] { runCommand(New); });
    for (Command c : {Edit, Delete}) {
        m_recordMenu->addAction(m_actions.value(c));
    }
    m_recordMenu->addSeparator();
    m_recordMenu->addAction(m_actions.value(Print));
    m_recordMenu->addAction(m_actions.value(Export));
    m_recordMenu->addSeparator();
    m_recordMenu->addAction(m_actions.value(Enable));
    m_recordMenu->addAction(m_actions.value(Disable));
}

bool CMasterDataView::reloadTree()
{
    try {
        buildTree(m_categories.tree(m_kind));
        return true;
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
        return false;
    }
}

void CMasterDataView::refresh()
{
    // the list would only fail the same way and say so a second time
    if (!reloadTree()) {
        return;
    }
    if (!m_searched.isEmpty()) {
        listSearch(m_searched);
    } else if (m_clicked) {
        selectCategory(m_tree->currentItem() ? m_tree->currentItem() : m_root);
    }
}

void CMasterDataView::buildTree(const QList<CCategoryService::Node> &nodes)
{
    const QHash<QString, QTreeWidgetItem *> byCode =
        CMasterViewParts::fillCategoryTree(m_tree, m_texts.root, m_texts.root, nodes, CodeRole, NameRole);
    m_root = byCode.value(QString());
    // the category clicked before stays selected (the root when it was the root)
    QTreeWidgetItem *reselect = m_clicked ? byCode.value(m_selectedCode) : nullptr;
    if (reselect) {
        m_tree->setCurrentItem(reselect);
    }
}

void CMasterDataView::prepareList()
{
    CGridModel *model = m_grid->gridModel();
    CMasterViewParts::clearList(model);
    QString header;
    try {
        header = m_service->headerStatement();
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
        return;
    }
    CMasterViewParts::readHeader(model, header, m_service->names().form);
    model->setEditable(false);
}

void CMasterDataView::selectCategory(QTreeWidgetItem *item)
{
    if (!item) {
        return;
    }
    m_clicked = true;
    m_searched.clear();
    m_clickedText = item->text(0).trimmed();
    m_selectedCode = item->data(0, CodeRole).toString();
    m_selectedName = item->data(0, NameRole).toString();
    try {
        const CSqlStatement list = m_service->listStatement(m_selectedCode);
        CQVSoftApp::instance()->FillGrid(list.sql, m_grid->gridModel(), 1, 0, false, true, list.values);
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
    }
    updateActions();
}

void CMasterDataView::search()
{
    const QString text = m_searchEdit->text();
    if (!text.isEmpty()) {
        listSearch(text);
    }
}

void CMasterDataView::listSearch(const QString &text)
{
    m_searched = text;
    try {
        const CSqlStatement found = m_service->searchStatement(text);
        CQVSoftApp::instance()->FillGrid(found.sql, m_grid->gridModel(), 1, 0, false, false, found.values);
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
    }
    updateActions();
}

int CMasterDataView::currentDataRow() const
{
    const CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    return row > 0 && row >= model->fixedRows() && row < model->rows() ? row : -1;
}

QString CMasterDataView::cellOf(int row, const QString &caption) const
{
    const CGridModel *model = m_grid->gridModel();
    const int col = model->findCol(caption);
    return col < 0 ? QString() : model->text(row, col).trimmed();
}

void CMasterDataView::updateActions()
{
    const bool onRow = currentDataRow() > 0;
    m_actions.value(Edit)->setEnabled(onRow);
    m_actions.value(Delete)->setEnabled(onRow);
    m_actions.value(Print)->setEnabled(false); // nothing to print in these views
}

void CMasterDataView::runCommand(Command command)
{
    switch (command) {
    case CategoryMenu:
    case Print:
        break;
    case AddSubCategory:
        onAddSubCategory();
        break;
    case RenameCategory:
        onRenameCategory();
        break;
    case DeleteCategory:
        onDeleteCategory();
        break;
    case New:
        onNew();
        break;
    case Edit:
        onEdit();
        break;
    case Delete:
        onDelete();
        break;
    case Export:
        onExport();
        break;
    case Enable:
        onEnable(true);
        break;
    case Disable:
        onEnable(false);
        break;
    case Exit:
        if (auto *frame = qobject_cast<CChildFrame *>(parentWidget())) {
            frame->close();
        } else {
            close();
        }
        break;
    }
}

void CMasterDataView::onNew()
{
    runSheet(QStringLiteral("1"), QString());
    updateActions();
}

void CMasterDataView::onEdit()
{
    const int row = currentDataRow();
    if (row < 0 || m_grid->gridModel()->findCol(m_service->names().idCaption) < 0) {
        return;
    }
    runSheet(QStringLiteral("2"), cellOf(row, m_service->names().idCaption));
    updateActions();
}

void CMasterDataView::showRefusal(const CResult &result, const QString &title)
{
    if (result.failure) {
        CPrompts::instance().warning(result.message, CMasterViewParts::runErrorTitle());
    } else if (result.message == QString::fromUtf8(CMasterItemService::kGone)) {
        CPrompts::instance().information(result.message, kNotice);
    } else {
        CPrompts::instance().warning(result.message, title);
    }
}

void CMasterDataView::onDelete()
{
    const int row = currentDataRow();
    const QString &caption = m_service->names().codeCaption;
    if (row < 0 || m_grid->gridModel()->findCol(caption) < 0) {
        return;
    }
    const QString code = cellOf(row, caption);
    // an item in use is refused at once: the question is only for one that can go
    if (const CResult may = m_service->mayRemove(code); !may.ok) {
        showRefusal(may, kWarning);
        return;
    }
    if (!CPrompts::instance().question(QStringLiteral("删除后不能恢复,继续吗?"), kConfirm)) {
        return;
    }
    const CResult r = m_service->remove(code);
    if (!r.ok) {
        showRefusal(r, kWarning);
        return;
    }
    m_grid->gridModel()->removeItem(row);
    updateActions();
}

void CMasterDataView::onEnable(bool enabled)
{
    const int row = currentDataRow();
    if (row < 0) {
        return;
    }
    const CResult r = m_service->setEnabled(cellOf(row, m_service->names().codeCaption), enabled);
    if (!r.ok) {
        if (r.failure) {
            CPrompts::instance().warning(r.message, CMasterViewParts::runErrorTitle());
        } else {
            CPrompts::instance().information(r.message, kNotice);
        }
        return;
    }
    refreshRow(row);
}

void CMasterDataView::refreshRow(int row)
{
    bool ok = false;
    const qint64 id = cellOf(row, m_service->names().idCaption).toLongLong(&ok);
    if (!ok) {
        return;
    }
    try {
        const CSqlStatement one = m_service->rowStatement(id);
        CGridModel *model = m_grid->gridModel();
        model->setRow(row);
        CQVSoftApp::instance()->FillGrid(one.sql, model, 1, 2, false, false, one.values);
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
    }
}

void CMasterDataView::onExport()
{
    CQVSoftApp::instance()->ExportGridToExcel(m_grid->gridModel(), QString(), windowTitle());
}

void CMasterDataView::onAddSubCategory()
{
    try {
        if (!m_selectedCode.isEmpty() && m_categories.hasItems(m_kind, m_selectedCode)) {
            CPrompts::instance().warning(m_texts.hasItems, kNotice);
            return;
        }
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), CMasterViewParts::runErrorTitle());
        return;
    }
    CBaseSubTypeMod dialog(this);
    dialog.m_strKind = m_texts.subKind;
    dialog.m_strParent = m_selectedCode;
    if (dialog.Run() == QDialog::Accepted) {
        reloadTree();
    }
}

void CMasterDataView::onRenameCategory()
{
    // the root is no category: there is nothing to rename
    if (!m_clicked || m_clickedText == m_texts.root || m_selectedCode.isEmpty()) {
        return;
    }
    CBaseItemtype dialog(this);
    dialog.m_strTable = m_texts.renameTable;
    dialog.m_strKind = m_texts.renameKind;
    dialog.m_strMode = QStringLiteral("2");
    dialog.m_strCode = m_selectedCode;
    if (dialog.Run() == QDialog::Accepted) {
        reloadTree();
    }
}

void CMasterDataView::onDeleteCategory()
{
    if (!m_clicked || m_selectedCode.isEmpty()) {
        return;
    }
    if (const CResult may = m_categories.mayRemove(m_kind, m_selectedCode); !may.ok) {
        showRefusal(may, kWarning);
        return;
    }
    if (!CPrompts::instance().question(QStringLiteral("确定要删除 %1吗?").arg(m_selectedCode), kConfirm)) {
        return;
    }
    const CResult r = m_categories.remove(m_kind, m_selectedCode);
    if (!r.ok) {
        showRefusal(r, kWarning);
        return;
    }
    reloadTree();
}
