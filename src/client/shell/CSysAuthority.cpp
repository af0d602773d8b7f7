#include "CSysAuthority.h"

#include "CChildFrame.h"
#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
const QString kTitle = QStringLiteral("用户及权限设置");
const QString kNotice = QStringLiteral("提示");
const QString kRunError = QStringLiteral("运行错误");
const QString kNoUser = QStringLiteral("没有选中的用户");
constexpr int kCodeWidthTwips = 1400;
constexpr int kNameWidthTwips = 1800;

CDatabase &bookOf()
{
    return *CQVSoftApp::instance()->m_pConnection;
}
} // namespace

CMyFormView *CSysAuthority::create(const CFormContext &context)
{
    return bookIsOpen() ? new CSysAuthority(context) : nullptr;
}

CSysAuthority::CSysAuthority(const CFormContext &context, QWidget *parent)
    : CMyFormView(context, parent)
    , m_service(bookOf())
{
    setWindowTitle(kTitle);

    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const struct
    {
        Command command;
        const char *text;
        const char *icon;
    } buttons[] = {
        {Save, "保存", ":/shell/rights_save.png"},
        {Cancel, "取消", ":/shell/rights_cancel.png"},
        {AddUser, "新增用户", ":/shell/rights_adduser.png"},
        {DeleteUser, "删除用户", ":/shell/rights_deleteuser.png"},
        {ClearPassword, "强制清空密码", ":/shell/rights_clearpassword.png"},
        {Exit, "退出", ":/shell/rights_exit.png"},
    };
    for (const auto &b : buttons) {
        QAction *a = m_toolBar->addAction(QIcon(QString::fromLatin1(b.icon)), QString::fromUtf8(b.text));
        const Command command = b.command;
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.insert(command, a);
    }
    // 22-pixel buttons around 16-pixel images
    for (QAction *a : std::as_const(m_actions)) {
        if (QWidget *button = m_toolBar->widgetForAction(a)) {
            button->setMinimumSize(22, 22);
        }
    }

    m_grid = new CGridForm;
    m_grid->setObjectName(QStringLiteral("users"));
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("functions"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(m_tree);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_splitter, 1);

    // while a user is being added the new row cannot be left
    connect(m_grid, &CVSFlexGrid::beforeRowColChange, this, [this](int oldRow, int, int newRow, int, bool &cancel) {
        if (mode() != Mode::Browsing && oldRow > 0 && oldRow != newRow) {
            cancel = true;
        }
    });
    connect(m_grid, &CVSFlexGrid::afterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (mode() == Mode::Browsing && oldRow != newRow) {
            refreshMarks();
        }
    });
    connect(m_grid, &CVSFlexGrid::cellClicked, this, [this](int row, int) {
        if (mode() != Mode::Browsing) {
            m_grid->editCell();
        } else if (row > 0) {
            refreshMarks();
        }
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, &CSysAuthority::onItemChanged);

    setModeAndActions(Mode::Browsing);
    reloadUsers();
    CGridModel *model = m_grid->gridModel();
    model->setColWidth(0, kCodeWidthTwips);
    model->setColWidth(1, kNameWidthTwips);
    const int gridWidth = CGridModel::twipsToPixels(kCodeWidthTwips + kNameWidthTwips, logicalDpiX()) + 30;
    m_grid->setMinimumWidth(gridWidth / 2);
    m_splitter->setSizes({gridWidth, 4 * gridWidth});
    reloadTree();
}

QString CSysAuthority::currentUser() const
{
    const int row = currentDataRow();
    return row < 0 ? QString() : m_grid->gridModel()->text(row, 0).trimmed();
}

int CSysAuthority::currentDataRow() const
{
    const CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    return row >= model->fixedRows() && row < model->rows() && row > 0 ? row : -1;
}

void CSysAuthority::reloadUsers()
{
    CGridModel *model = m_grid->gridModel();
    CQVSoftApp::instance()->FillGrid(CRightsService::userListSql(), model, 0, 0, true, false);
    model->setEditable(false);
    if (model->rows() > model->fixedRows()) {
        const QSignalBlocker quiet(m_grid); // the marks follow once, from the caller
        model->setRow(model->rows() - 1);
        model->setCol(0);
    }
}

void CSysAuthority::reloadTree()
{
    const CResultOf<QList<CRightsService::Function>> rows = m_service.functions();
    {
        const QSignalBlocker quiet(m_tree);
        m_tree->clear();
        m_items.clear();
        if (!rows.ok) {
            CPrompts::instance().warning(rows.message, kRunError);
            return;
        }
        QHash<QString, QTreeWidgetItem *> byCode;
        byCode.reserve(rows.value.size());
        m_items.reserve(rows.value.size());
        for (const CRightsService::Function &f : rows.value) {
            QTreeWidgetItem *parent = nullptr;
            if (f.level > 1) {
                parent = byCode.value(f.code.left(f.code.size() - 2));
                if (!parent) {
                    continue; // a row without its parent is not reached from the top
                }
            }
            // a rights key may hold a line feed; the label shows it as a blank
            QString name = f.name;
            name.replace(QLatin1Char('\n'), QLatin1Char(' '));
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            item->setText(0, QStringLiteral("%1(%2)").arg(name).arg(f.id));
            item->setData(0, Qt::UserRole, f.id);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            byCode.insert(f.code, item);
            m_items.insert(f.id, item);
        }
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            m_tree->topLevelItem(i)->setExpanded(true);
        }
    }
    refreshMarks();
}

void CSysAuthority::refreshMarks()
{
    const QString user = currentUser();
    if (user.isEmpty()) {
        return;
    }
    const CResultOf<QHash<int, bool>> marks = m_service.marks(user);
    if (!marks.ok) {
        CPrompts::instance().warning(marks.message, kRunError);
        return;
    }
    const QSignalBlocker quiet(m_tree);
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        it.value()->setCheckState(0, marks.value.value(it.key()) ? Qt::Checked : Qt::Unchecked);
    }
}

void CSysAuthority::setMark(QTreeWidgetItem *item, bool on)
{
    const QSignalBlocker quiet(m_tree);
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void CSysAuthority::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (column != 0) {
        return;
    }
    const bool granted = item->checkState(0) == Qt::Checked;
    const QString user = currentUser();
    // while adding, the current row is no user yet: its code may be another user's
    if (mode() != Mode::Browsing || user.isEmpty()) {
        setMark(item, !granted);
        return;
    }
    const CResult r = m_service.grant(user, item->data(0, Qt::UserRole).toInt(), granted);
    if (!r.ok) {
        setMark(item, !granted);
        CPrompts::instance().warning(r.message, kRunError);
        if (r.message == CRightsService::nodeGoneText()) {
            // the item is still in use by the tree that reports its change: rebuild after
            QMetaObject::invokeMethod(this, &CSysAuthority::reloadTree, Qt::QueuedConnection);
        }
        return;
    }
    refreshMarks();
}

void CSysAuthority::setModeAndActions(Mode mode)
{
    setMode(mode);
    const bool browsing = mode == Mode::Browsing;
    m_actions.value(Save)->setEnabled(!browsing);
    m_actions.value(Cancel)->setEnabled(!browsing);
    m_actions.value(AddUser)->setEnabled(browsing);
    m_actions.value(DeleteUser)->setEnabled(browsing);
    m_actions.value(ClearPassword)->setEnabled(browsing);
    m_actions.value(Exit)->setEnabled(true);
}

void CSysAuthority::runCommand(Command command)
{
    switch (command) {
    case Save:
        onSave();
        break;
    case Cancel:
        onCancel();
        break;
    case AddUser:
        onAddUser();
        break;
    case DeleteUser:
        onDeleteUser();
        break;
    case ClearPassword:
        onClearPassword();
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

void CSysAuthority::onAddUser()
{
    if (mode() != Mode::Browsing) {
        return;
    }
    CGridModel *model = m_grid->gridModel();
    setModeAndActions(Mode::Adding);
    model->setRows(model->rows() + 1);
    model->setEditable(true);
    model->setRow(model->rows() - 1);
    model->setCol(0);
    m_grid->setCurrentIndex(model->index(model->rows() - 1, 0));
    m_grid->setFocus();
    m_grid->editCell();
}

void CSysAuthority::onSave()
{
    if (mode() != Mode::Adding) {
        return;
    }
    m_grid->finishEditing(false);
    const int row = currentDataRow();
    const CGridModel *model = m_grid->gridModel();
    const QString code = row < 0 ? QString() : model->text(row, 0).trimmed();
    const QString name = row < 0 ? QString() : model->text(row, 1).trimmed();
    CPrompts &prompts = CPrompts::instance();
    if (code.isEmpty() || name.isEmpty()) {
        prompts.information(CRightsService::emptyText(), kNotice);
        return;
    }
    if (code.size() > CRightsService::MaxCodeLength) {
        prompts.information(CRightsService::tooLongText(), kNotice);
        return;
    }
    if (!CQVSoftApp::instance()->CheckCodeChars(code)) {
        return;
    }
    const CResult r = m_service.addUser(code, name);
    if (!r.ok) {
        // the typed row stays, to be mended or cancelled
        if (r.failure) {
            prompts.error(r.message, kRunError);
        } else {
            prompts.information(r.message, kNotice);
        }
        return;
    }
    setModeAndActions(Mode::Browsing);
    reloadUsers();
    const int saved = m_grid->gridModel()->findRow(code, 1, 0, true, true);
    if (saved > 0) {
        const QSignalBlocker quiet(m_grid);
        m_grid->gridModel()->setRow(saved);
    }
    refreshMarks();
    prompts.information(r.message, kNotice);
}

void CSysAuthority::onCancel()
{
    if (mode() == Mode::Browsing) {
        return;
    }
    m_grid->finishEditing(true);
    setModeAndActions(Mode::Browsing);
    reloadUsers();
    refreshMarks();
}

void CSysAuthority::onDeleteUser()
{
    CPrompts &prompts = CPrompts::instance();
    const int row = currentDataRow();
    if (row < 0 || currentUser().isEmpty()) {
        prompts.warning(kNoUser, QStringLiteral("错误"));
        return;
    }
    const QString code = currentUser();
    if (code == QLatin1String(CRightsService::SuperUser)) {
        prompts.warning(CRightsService::superUserText(), QStringLiteral("警告"));
        return;
    }
    const QString name = m_grid->gridModel()->text(row, 1).trimmed();
    if (!prompts.question(QStringLiteral("确定要删除用户 '%1'吗").arg(name), QStringLiteral("用户确认"))) {
        return;
    }
    const CResult r = m_service.deleteUser(code);
    if (!r.ok) {
        prompts.error(r.message, kRunError);
        return;
    }
    setModeAndActions(Mode::Browsing);
    CGridModel *model = m_grid->gridModel();
    {
        const QSignalBlocker quiet(m_grid);
        model->removeItem(row);
        model->setRow(qMin(row, model->rows() - 1));
    }
    refreshMarks();
}

void CSysAuthority::onClearPassword()
{
    CPrompts &prompts = CPrompts::instance();
    const QString code = currentUser();
    if (code.isEmpty()) {
        prompts.warning(kNoUser, QStringLiteral("错误"));
        return;
    }
    if (!prompts.question(QStringLiteral("确定清空用户 '%1'的密码吗?").arg(code), QStringLiteral("再次确认"))) {
        return;
    }
    if (CQVSoftApp::instance()->SetUserPassword(code, QString())) {
        prompts.information(QStringLiteral("用户密码已清空!下次登录时生效。"), kNotice);
    }
}
