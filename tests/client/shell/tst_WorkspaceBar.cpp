#include "CChildFrame.h"
#include "CClassTreeWnd.h"
#include "CCommandTable.h"
#include "CFormFactory.h"
#include "CMainFrame.h"
#include "CMdiArea.h"
#include "CMyFormView.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "ShellTestBook.h"
#include "WorkspaceBar.h"
#include "WorkspaceBar2.h"
#include "WorkspaceBar3.h"

#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QtTest>

namespace {
const QString kRefused = QStringLiteral("抱歉,您需要通过管理员授权。");

// A user report's window as the report screens will register it.
class TestReport : public CMyFormView
{
public:
    explicit TestReport(const CFormContext &context)
        : CMyFormView(context.templateId, context)
    {
    }
};
} // namespace

class tst_WorkspaceBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void treesShowTheHeldRows();
    void clickRunsTheCommandThroughTheGate();
    void leafWithoutItsScreenIsGreyedAndSaysSo();
    void leafRefusedByTheBooksStateSaysWhy();
    void reportClickOpensTheReport();
    void newAndDeleteFolder();
    void rightPressKeepsTheSelection();
    void searchNarrowsAndSurvivesRefresh();

private:
    std::unique_ptr<CMainFrame> makeFrame();
    template <typename Bar>
    Bar *bar(CMainFrame &frame, int id)
    {
        return qobject_cast<Bar *>(frame.workspaceBar(id)->widget());
    }
    static QStringList texts(QTreeWidgetItem *item); // the item's subtree, depth first, indented
    static void click(CClassTreeWnd *tree, QTreeWidgetItem *item, Qt::MouseButton button = Qt::LeftButton);
    void addReport(const QString &code, const QString &name, int serial);

    ShellTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    std::unique_ptr<CScriptedPrompts> m_prompts;
};

void tst_WorkspaceBar::init()
{
    QV_REQUIRE_DB();
    m_prompts = std::make_unique<CScriptedPrompts>();
    m_book.create(QStringLiteral("navbars"));
    m_app = std::make_unique<CQVSoftApp>();
    m_book.logOn(*m_app);
}

void tst_WorkspaceBar::cleanup()
{
    CFormFactory::instance().unregisterView(QStringLiteral("CReportUDR"));
    m_app.reset();
    m_prompts.reset();
    m_book.book.drop();
}

std::unique_ptr<CMainFrame> tst_WorkspaceBar::makeFrame()
{
    auto frame = std::make_unique<CMainFrame>(*m_app);
    frame->statusTimer().stop();
    frame->probeTimer().stop();
    frame->linkTimer().stop();
    frame->resize(900, 700);
    frame->show();
    return frame;
}

QStringList tst_WorkspaceBar::texts(QTreeWidgetItem *item)
{
    QStringList out{item->text(0)};
    for (int i = 0; i < item->childCount(); ++i) {
        for (const QString &t : texts(item->child(i))) {
            out << QStringLiteral("  ") + t;
        }
    }
    return out;
}

void tst_WorkspaceBar::click(CClassTreeWnd *tree, QTreeWidgetItem *item, Qt::MouseButton button)
{
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), button, {}, at);
}

void tst_WorkspaceBar::addReport(const QString &code, const QString &name, int serial)
{
    m_book.book.db().execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, "
                                            "syswspace_mx, syswspace_loc, u1) values (?, ?, ?, 1, 3, 1)"),
                             {code, name, int(code.size() / 2)});
    m_book.book.db().execute(QStringLiteral("insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc) values (?, ?)"),
                             {serial, name});
}

void tst_WorkspaceBar::treesShowTheHeldRows()
{
    m_book.setRight(QStringLiteral("采购管理"), false);
    m_book.setRight(QStringLiteral("仓库报表"), false);
    auto frame = makeFrame();
    auto *work = bar<WorkspaceBar>(*frame, CMainFrame::WorkspaceBar);
    auto *base = bar<WorkspaceBar2>(*frame, CMainFrame::BaseInfoBar);
    auto *reports = bar<WorkspaceBar3>(*frame, CMainFrame::UserReportBar);
    QVERIFY(work && base && reports);
    QCOMPARE(work->treeNumber(), 1);

    QTreeWidgetItem *root = work->tree()->root();
    QCOMPARE(root->text(0), QStringLiteral("日常业务"));
    QVERIFY(root->font(0).bold());
    QVERIFY(root->isExpanded());
    QVERIFY(!root->icon(0).isNull());
    const QStringList shown = texts(root);
    QVERIFY(!shown.contains(QStringLiteral("  采购管理")));
    QVERIFY(!shown.contains(QStringLiteral("    采购订单"))); // held, but under a group that is not
    QVERIFY(!shown.contains(QStringLiteral("      库存余额月报")));
    QVERIFY(shown.contains(QStringLiteral("    销售订单")));
    QVERIFY(!shown.join(QLatin1Char(',')).contains(QStringLiteral("新增"))); // rights-only rows never
    QVERIFY(texts(base->tree()->root()).contains(QStringLiteral("    用户及权限管理")));
    QCOMPARE(texts(reports->tree()->root()), QStringList{QStringLiteral("自定义报表")});
    QVERIFY(m_prompts->entries().isEmpty());
}

void tst_WorkspaceBar::clickRunsTheCommandThroughTheGate()
{
    auto frame = makeFrame();
    const int id = CCommandTable::instance().commandForName(QStringLiteral("物料"));
    int ran = 0;
    frame->dispatcher().setHandler(id, [&ran] { ++ran; });
    auto *base = bar<WorkspaceBar2>(*frame, CMainFrame::BaseInfoBar);
    frame->workspaceBar(CMainFrame::BaseInfoBar)->raise();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));

    QTreeWidgetItem *item = base->tree()->findNode(QStringLiteral("物料"));
    QVERIFY(item);
    click(base->tree(), item);
    QCOMPARE(ran, 1);
    QCOMPARE(base->lastClickedText(), QStringLiteral("物料"));

    // a group names no command
    click(base->tree(), base->tree()->findNode(QStringLiteral("基础资料维护")));
    QCOMPARE(ran, 1);
    QVERIFY(m_prompts->entries().isEmpty());

    // revoked after the trees were filled: the gate refuses
    m_book.setRight(QStringLiteral("物料"), false);
    click(base->tree(), item);
    QCOMPARE(ran, 1);
    QCOMPARE(m_prompts->texts(), QStringList{kRefused});

    // the same in the daily-business tree
    m_prompts->clear();
    const int order = CCommandTable::instance().commandForName(QStringLiteral("销售订单"));
    int orders = 0;
    frame->dispatcher().setHandler(order, [&orders] { ++orders; });
    auto *work = bar<WorkspaceBar>(*frame, CMainFrame::WorkspaceBar);
    frame->workspaceBar(CMainFrame::WorkspaceBar)->raise();
    QTRY_VERIFY(work->tree()->isVisible());
    work->tree()->expandAll();
    QTreeWidgetItem *node = work->tree()->findNode(QStringLiteral("销售订单"));
    QVERIFY(node);
    click(work->tree(), node);
    QCOMPARE(orders, 1);
    m_book.setRight(QStringLiteral("销售订单"), false);
    click(work->tree(), node);
    QCOMPARE(orders, 1);
    QCOMPARE(m_prompts->texts(), QStringList{kRefused});
}

// A function whose screen is not registered yet (the fixed reports have no view) shows grey,
// and a click on it says so; once its view is registered the next fill shows it as usual.
void tst_WorkspaceBar::leafWithoutItsScreenIsGreyedAndSaysSo()
{
    auto frame = makeFrame();
    auto *work = bar<WorkspaceBar>(*frame, CMainFrame::WorkspaceBar);
    frame->workspaceBar(CMainFrame::WorkspaceBar)->raise();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    // the report's screen taken away, as a build without it would be
    CFormFactory::instance().unregisterView(QStringLiteral("CReportKcyeyb"));
    work->FillTree();
    frame->updateCommandStates();
    QTreeWidgetItem *query = work->tree()->findNode(QStringLiteral("库存余额月报"));
    QTreeWidgetItem *form = work->tree()->findNode(QStringLiteral("采购入库单"));
    QTreeWidgetItem *group = work->tree()->findNode(QStringLiteral("采购管理"));
    QVERIFY(query && form && group);
    QVERIFY(CClassTreeWnd::isUnavailable(query));
    QVERIFY(!CClassTreeWnd::isUnavailable(form));
    QVERIFY(!CClassTreeWnd::isUnavailable(group));
    QCOMPARE(query->foreground(0).color(), work->tree()->palette().color(QPalette::Disabled, QPalette::Text));
    const int queryCommand = CCommandTable::instance().commandForName(QStringLiteral("库存余额月报"));
    QVERIFY(!frame->commandAction(queryCommand)->isEnabled());

    work->tree()->expandAll();
    click(work->tree(), query);
    QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("该功能尚未提供!")});
    QCOMPARE(m_prompts->entries().first().title, QStringLiteral("提示"));
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());

    CFormFactory::instance().registerView<TestReport>(QStringLiteral("CReportKcyeyb"));
    const auto unregister =
        qScopeGuard([] { CFormFactory::instance().unregisterView(QStringLiteral("CReportKcyeyb")); });
    work->FillTree();
    query = work->tree()->findNode(QStringLiteral("库存余额月报"));
    QVERIFY(!CClassTreeWnd::isUnavailable(query));
    m_prompts->clear();
    work->tree()->expandAll();
    click(work->tree(), query);
    QVERIFY(m_prompts->entries().isEmpty());
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
}

// An opening document once the initialisation ended: the click tells why, after the old lead.
void tst_WorkspaceBar::leafRefusedByTheBooksStateSaysWhy()
{
    auto frame = makeFrame();
    auto *work = bar<WorkspaceBar2>(*frame, CMainFrame::BaseInfoBar);
    frame->workspaceBar(CMainFrame::BaseInfoBar)->raise();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    m_app->m_bBookOpened = true;
    work->tree()->expandAll();
    QTreeWidgetItem *opening = work->tree()->findNode(QStringLiteral("期初暂估单"));
    QVERIFY(opening);
    QVERIFY(!CClassTreeWnd::isUnavailable(opening));
    click(work->tree(), opening);
    QCOMPARE(m_prompts->texts(),
             QStringList{QStringLiteral("该功能在账套当前状态下不能使用!\n账套已结束初始化:「期初暂估单」属于期初录入,"
                                        "只能在结束初始化之前使用;如需补录期初数据,请先反初始化。")});
    QCOMPARE(m_prompts->entries().first().title, QStringLiteral("提示"));
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
}

void tst_WorkspaceBar::reportClickOpensTheReport()
{
    CFormFactory::instance().registerView<TestReport>(QStringLiteral("CReportUDR"));
    m_book.book.db().execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, "
                                            "syswspace_mx, syswspace_loc, syswspace_jdbz, u1) "
                                            "values ('3010', '库存报表', 2, 0, 3, 1, 1)"));
    addReport(QStringLiteral("301001"), QStringLiteral("库存日报"), 4);
    addReport(QStringLiteral("301002"), QStringLiteral("库存周报"), 5);
    auto frame = makeFrame();
    auto *reports = bar<WorkspaceBar3>(*frame, CMainFrame::UserReportBar);
    frame->workspaceBar(CMainFrame::UserReportBar)->raise();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));

    click(reports->tree(), reports->tree()->findNode(QStringLiteral("库存报表")));
    QVERIFY(!frame->userReportWindow(4));
    click(reports->tree(), reports->tree()->findNode(QStringLiteral("库存日报")));
    QVERIFY(frame->userReportWindow(4));
    QVERIFY(m_prompts->entries().isEmpty());

    // withdrawn after the tree was filled: the leaf still shows, the click is refused
    m_book.setRight(QStringLiteral("库存周报"), false);
    QTreeWidgetItem *weekly = reports->tree()->findNode(QStringLiteral("库存周报"));
    QVERIFY(weekly);
    click(reports->tree(), weekly);
    QVERIFY(!frame->userReportWindow(5));
    QCOMPARE(m_prompts->texts(), QStringList{kRefused});
    m_book.setRight(QStringLiteral("库存周报"), true);
    click(reports->tree(), weekly);
    QVERIFY(frame->userReportWindow(5));

    // withdrawn after the tree was filled: the leaf says so, and the tree no longer shows it
    m_prompts->clear();
    addReport(QStringLiteral("301003"), QStringLiteral("库存月报"), 6);
    reports->RefreshTree();
    QTreeWidgetItem *monthly = reports->tree()->findNode(QStringLiteral("库存月报"));
    QVERIFY(monthly);
    m_book.book.db().execute(QStringLiteral("delete from syswspace where syswspace_bh = '301003'"));
    click(reports->tree(), monthly);
    QVERIFY(!frame->userReportWindow(6));
    QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("报表［库存月报］已取消发布或已被删除,用户报表已刷新。")});
    QTRY_VERIFY(!reports->tree()->findNode(QStringLiteral("库存月报")));
}

void tst_WorkspaceBar::newAndDeleteFolder()
{
    auto frame = makeFrame();
    auto *reports = bar<WorkspaceBar3>(*frame, CMainFrame::UserReportBar);
    QString typed;
    m_prompts->setDialogHandler([&typed](QDialog *dialog) {
        if (dialog->windowTitle() != QStringLiteral("命名文件夹")) {
            return 0;
        }
        dialog->findChild<QLineEdit *>(QStringLiteral("folderName"))->setText(typed);
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        return dialog->result();
    });

    QList<QAction *> items = reports->contextMenu()->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->text(), QStringLiteral("新增文件夹"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("删除文件夹"));

    typed = QStringLiteral("月报(新)");
    items.at(0)->trigger();
    QCOMPARE(m_prompts->lastText(), QStringLiteral("文件夹名称不能包含单引号或括号!"));
    QCOMPARE(m_prompts->entries().last().title, QStringLiteral("警告"));
    QCOMPARE(reports->tree()->root()->childCount(), 0);

    typed = QStringLiteral("月报");
    items.at(0)->trigger();
    QCOMPARE(texts(reports->tree()->root()), (QStringList{QStringLiteral("自定义报表"), QStringLiteral("  月报")}));
    m_prompts->clear();

    // the selected node goes, after the question
    reports->tree()->setCurrentItem(reports->tree()->findNode(QStringLiteral("月报")));
    m_prompts->answerNo();
    items.at(1)->trigger();
    QCOMPARE(reports->tree()->root()->childCount(), 1);
    m_prompts->answerYes();
    items.at(1)->trigger();
    QCOMPARE(m_prompts->texts(),
             (QStringList{QStringLiteral("确定要删除节点 ［月报］ ?"), QStringLiteral("确定要删除节点 ［月报］ ?"),
                          QStringLiteral("节点删除成功。")}));
    QCOMPARE(reports->tree()->root()->childCount(), 0);

    // a folder holding a report stays, and says why
    typed = QStringLiteral("库存");
    items.at(0)->trigger();
    addReport(QStringLiteral("301001"), QStringLiteral("库存日报"), 1);
    reports->RefreshTree();
    reports->tree()->setCurrentItem(reports->tree()->findNode(QStringLiteral("库存")));
    m_prompts->clear();
    m_prompts->answerYes();
    items.at(1)->trigger();
    QCOMPARE(m_prompts->lastText(), QStringLiteral("节点库存存在子目录，不能删除!"));
    QVERIFY(reports->tree()->findNode(QStringLiteral("库存日报")));

    // the root is no folder: nothing is asked
    m_prompts->clear();
    reports->tree()->setCurrentItem(reports->tree()->root());
    items.at(1)->trigger();
    QVERIFY(m_prompts->entries().isEmpty());
}

void tst_WorkspaceBar::rightPressKeepsTheSelection()
{
    auto frame = makeFrame();
    auto *work = bar<WorkspaceBar>(*frame, CMainFrame::WorkspaceBar);
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    CClassTreeWnd *tree = work->tree();
    QTreeWidgetItem *selected = tree->findNode(QStringLiteral("采购管理"));
    tree->setCurrentItem(selected);
    click(tree, tree->findNode(QStringLiteral("销售管理")), Qt::RightButton);
    QCOMPARE(tree->currentItem(), selected);
    click(tree, tree->findNode(QStringLiteral("业务单据总览")));
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("业务单据总览"));
}

void tst_WorkspaceBar::searchNarrowsAndSurvivesRefresh()
{
    m_book.book.db().execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, "
                                            "syswspace_mx, syswspace_loc, syswspace_jdbz, u1) values "
                                            "('3010', '仓储', 2, 0, 3, 1, 1), ('3011', '销售', 2, 0, 3, 1, 1)"));
    addReport(QStringLiteral("301001"), QStringLiteral("库存日报"), 1);
    addReport(QStringLiteral("301101"), QStringLiteral("销售月报"), 2);
    auto frame = makeFrame();
    auto *reports = bar<WorkspaceBar3>(*frame, CMainFrame::UserReportBar);
    QCOMPARE(reports->searchBox()->width(), 128);
    QCOMPARE(reports->searchBox()->placeholderText(), QStringLiteral("输入报表名，按回车"));
    QCOMPARE(reports->toolBar()->actions().first()->text(), QStringLiteral("搜索:"));

    reports->searchBox()->setText(QStringLiteral("月报"));
    QTest::keyClick(reports->searchBox(), Qt::Key_Return);
    const QStringList narrowed = {QStringLiteral("自定义报表"), QStringLiteral("  销售"),
                                  QStringLiteral("    销售月报")};
    QCOMPARE(texts(reports->tree()->root()), narrowed);

    // publishing refills the tree with the same search
    addReport(QStringLiteral("301002"), QStringLiteral("库存月报"), 3);
    frame->RefreshUserReportTree();
    QCOMPARE(texts(reports->tree()->root()),
             (QStringList{QStringLiteral("自定义报表"), QStringLiteral("  仓储"), QStringLiteral("    库存月报"),
                          QStringLiteral("  销售"), QStringLiteral("    销售月报")}));

    reports->searchBox()->clear();
    reports->toolBar()->actions().first()->trigger();
    QCOMPARE(reports->tree()->root()->childCount(), 2);
    QCOMPARE(reports->tree()->findNode(QStringLiteral("仓储"))->childCount(), 2);
    QVERIFY(m_prompts->entries().isEmpty());
}

QTEST_MAIN(tst_WorkspaceBar)
#include "tst_WorkspaceBar.moc"
