#include "CTabBook.h"

#include "CBookAttributes.h"
#include "CBookService.h"
#include "CGridRowPlacer.h"
#include "CNewBook.h"
#include "CPrompts.h"
#include "CRestoreBook.h"
#include "CVSFlexGrid.h"
#include "CVostrelApp.h"
#include "WaitDialog.h"

#include <QAction>
#include <QEventLoop>
#include <QIcon>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kConfirm = QStringLiteral("用户确认");

QIcon bookIcon(const QString &name)
{
    QIcon icon;
    const QString base = QStringLiteral(":/appserver/%1%2.png").arg(name);
    icon.addFile(base.arg(QString()), QSize(22, 22), QIcon::Normal);
    icon.addFile(base.arg(QStringLiteral("_active")), QSize(22, 22), QIcon::Active);
    icon.addFile(base.arg(QStringLiteral("_disabled")), QSize(22, 22), QIcon::Disabled);
    return icon;
}
} // namespace

CTabBook::CTabBook(const CDbParams &login, const QString &folder, const QString &registerName, QWidget *parent)
    : QDialog(parent)
    , m_login(login)
    , m_folder(folder)
    , m_registerName(registerName)
{
    setWindowTitle(QStringLiteral("账套管理"));
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("bookToolBar"));
    m_bar->setIconSize(QSize(22, 22));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_new = m_bar->addAction(bookIcon(QStringLiteral("newbook")), QStringLiteral("新建"), this, &CTabBook::OnNewBook);
    m_backup = m_bar->addAction(bookIcon(QStringLiteral("backup")), QStringLiteral("备份"), this, &CTabBook::OnBackup);
    m_restore =
        m_bar->addAction(bookIcon(QStringLiteral("restore")), QStringLiteral("还原"), this, &CTabBook::OnRestore);
    m_delete = m_bar->addAction(bookIcon(QStringLiteral("delete")), QStringLiteral("删除"), this, &CTabBook::OnDelete);
    // the attributes and close commands are wired, but no button carries them
    m_attributes = new QAction(QStringLiteral("账套属性"), this);
    m_close = new QAction(QStringLiteral("关闭"), this);
    connect(m_attributes, &QAction::triggered, this, &CTabBook::OnAttributes);
    connect(m_close, &QAction::triggered, this, &QDialog::reject);
    addAction(m_attributes);
    addAction(m_close);

    QSize largest;
    for (QAction *action : m_bar->actions()) {
        if (QWidget *button = m_bar->widgetForAction(action)) {
            largest = largest.expandedTo(button->sizeHint());
        }
    }
    for (QAction *action : m_bar->actions()) {
        if (QWidget *button = m_bar->widgetForAction(action)) {
            button->setFixedSize(largest.width() + 3, largest.height() - 1);
        }
    }

    m_grid = new CVSFlexGrid(this);
    m_grid->setObjectName(QStringLiteral("1027"));
    CGridModel *g = m_grid->gridModel();
    g->setCols(3);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setText(0, NumberCol, QStringLiteral("账套编号"));
    g->setText(0, NameCol, QStringLiteral("账套名称"));
    g->setText(0, DatabaseCol, QStringLiteral("数据库名称"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    layout->addWidget(m_grid);
    resize(520, 320);
}

std::unique_ptr<CBookService> CTabBook::service() const
{
    auto out = std::make_unique<CBookService>(m_login, m_registerName, m_folder);
    out->setToolFolder(m_toolFolder);
    return out;
}

void CTabBook::runBusy(QWidget *parent, const std::function<void()> &job)
{
    QThread *worker = QThread::create(job);
    WaitDialog wait(parent);
    QTimer tick;
    connect(&tick, &QTimer::timeout, &wait, &WaitDialog::OnTimer);
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    wait.show();
    tick.start(400);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    tick.stop();
    wait.hide();
    worker->wait();
    delete worker;
}

void CTabBook::OnInitDialog()
{
    CResultOf<bool> opened;
    runBusy(this, [&] { opened = service()->openRegister(); });
    if (!opened.ok) {
        CPrompts::instance().error(opened.message);
        return;
    }
    if (opened.value &&
        CPrompts::instance().question(QStringLiteral("当前没有任何账套,自动添加演示账套吗?"), QStringLiteral("提示"))) {
        CResult demo;
        runBusy(this, [&] { demo = service()->addDemoBook(); });
        if (!demo.ok) {
            CPrompts::instance().error(demo.message);
        }
    }
    FillGrid();
}

void CTabBook::FillGrid()
{
    CResultOf<CRecordset> rows;
    runBusy(this, [&] { rows = service()->select(QString::fromLatin1(CBookService::ListSql)); });
    if (!rows.ok) {
        CPrompts::instance().error(rows.message);
        return;
    }
    CVostrelApp::WriteRecordset(rows.value, m_grid, 0, CGridRowPlacer::Replace, false, true);
    if (m_grid->gridModel()->rows() > 1) {
        m_grid->gridModel()->setRow(1);
    }
}

QString CTabBook::selectedText(const QString &caption) const
{
    const CGridModel *g = m_grid->gridModel();
    const int col = g->findCol(caption);
    const int row = g->row();
    if (col < 0 || row < g->fixedRows() || row >= g->rows()) {
        return {};
    }
    return g->text(row, col);
}

bool CTabBook::askRemoveStale(const QString &database)
{
    CResultOf<bool> exists;
    runBusy(this, [&] { exists = service()->databaseExists(database); });
    if (!exists.ok) {
        CPrompts::instance().error(exists.message);
        return true;
    }
    if (exists.value) {
        return false;
    }
    if (CPrompts::instance().question(
            QStringLiteral("该数据库 %1 的注册信息已失效，因为数据库已不存在,需要清除该条注册信息吗? ").arg(database),
            kConfirm)) {
        CResult removed;
        runBusy(this, [&] { removed = service()->removeRegistration(database); });
        if (!removed.ok) {
            CPrompts::instance().error(removed.message);
        } else {
            m_grid->gridModel()->removeItem(m_grid->gridModel()->row());
        }
    }
    return true;
}

void CTabBook::OnNewBook()
{
    CNewBook dialog(m_login, m_registerName, m_login.serverName(), this);
    if (CPrompts::instance().exec(&dialog) == QDialog::Accepted) {
        FillGrid();
    }
}

void CTabBook::OnBackup()
{
    if (m_folder.isEmpty()) {
        CPrompts::instance().warning(QStringLiteral("未指定备份文件存放路径!"));
        return;
    }
    const QDateTime at = QDateTime::currentDateTime();
    const CGridModel *g = m_grid->gridModel();
    const int col = g->findCol(QStringLiteral("数据库名称"));
    if (col < 0) {
        return;
    }
    QStringList databases;
    for (int row = g->fixedRows(); row < g->rows(); ++row) {
        databases << g->text(row, col);
    }
    CResultOf<QString> done;
    runBusy(this, [&] { done = service()->backup(databases, at); });
    if (!done.ok) {
        CPrompts::instance().error(done.message);
        return;
    }
    CPrompts::instance().information(done.value, QStringLiteral("提示"));
}

void CTabBook::OnRestore()
{
    const QString database = selectedText(QStringLiteral("数据库名称"));
    if (database.isEmpty()) {
        return;
    }
    CRestoreBook dialog(m_login, m_registerName, m_folder, database, this);
    dialog.setToolFolder(m_toolFolder);
    CPrompts::instance().exec(&dialog);
}

void CTabBook::OnDelete()
{
    const CGridModel *g = m_grid->gridModel();
    if (g->row() < g->fixedRows() || g->row() >= g->rows()) {
        CPrompts::instance().warning(QStringLiteral("请选择一个账套!"));
        return;
    }
    if (!CPrompts::instance().question(QStringLiteral("确定要删除该数据库吗?建议您在删除前先备份!继续吗?"), kConfirm)) {
        return;
    }
    if (g->findCol(QStringLiteral("数据库名称")) < 0 || g->findCol(QStringLiteral("账套名称")) < 0) {
        CPrompts::instance().warning(QStringLiteral("找不到对应列,操作被取消!"));
        return;
    }
    const QString database = selectedText(QStringLiteral("数据库名称"));
    if (askRemoveStale(database)) {
        return;
    }
    CResult done;
    runBusy(this, [&] { done = service()->deleteBook(database); });
    if (!done.ok) {
        CPrompts::instance().error(done.message);
        return;
    }
    m_grid->gridModel()->removeItem(m_grid->gridModel()->row());
    CPrompts::instance().information(done.message);
}

void CTabBook::OnAttributes()
{
    const CGridModel *g = m_grid->gridModel();
    if (g->row() < g->fixedRows() || g->row() >= g->rows()) {
        CPrompts::instance().warning(QStringLiteral("请选择一个账套!"));
        return;
    }
    if (g->findCol(QStringLiteral("数据库名称")) < 0 || g->findCol(QStringLiteral("账套名称")) < 0) {
        CPrompts::instance().warning(QStringLiteral("找不到对应列,操作被取消!"));
        return;
    }
    const QString database = selectedText(QStringLiteral("数据库名称"));
    if (askRemoveStale(database)) {
        return;
    }
    CBookAttributes dialog(m_login, m_registerName, database, selectedText(QStringLiteral("账套名称")), this);
    if (!dialog.load()) {
        return;
    }
    if (CPrompts::instance().exec(&dialog) == QDialog::Accepted) {
        FillGrid();
    }
}
