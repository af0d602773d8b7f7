#include "CChildFrame.h"
#include "CCommandTable.h"
#include "CFormCommands.h"
#include "CFormFactory.h"
#include "CLinkTick.h"
#include "CMainFrame.h"
#include "CMdDoc.h"
#include "CMdiArea.h"
#include "CMenuEx.h"
#include "CModPass.h"
#include "CMonth.h"
#include "CMyFormView.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CStatusPane.h"
#include "CXMDIClient.h"
#include "ShellTestBook.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

namespace {
const QString kRefused = QStringLiteral("抱歉,您需要通过管理员授权。");
const QString kReconnect = QStringLiteral("数据库连接被断开!是否重新连接?");
const QString kUnsaved = QStringLiteral("当前单据尚未保存,放弃修改吗?");
const QString kExit = QStringLiteral("确定退出系统吗?");
} // namespace

// A form as later screens will register it: records what the window asks of it.
class TestForm : public CMyFormView
{
    Q_OBJECT
public:
    explicit TestForm(const CFormContext &context)
        : CMyFormView(context.templateId, context)
        , m_globalTemplate(g_nFormTemplateID)
        , m_globalName(g_strFormName)
    {
        ++s_created;
    }
    bool LoadBill(const QString &serial) override
    {
        m_loaded << serial;
        return true;
    }
    void setCheck(int controlId, bool on) override
    {
        if (on) {
            m_ticked << controlId;
        }
    }

    static int s_created;
    int m_globalTemplate = 0; // the form globals as the form was built
    QString m_globalName;
    QStringList m_loaded;
    QList<int> m_ticked;
};
int TestForm::s_created = 0;

// Only forms can be registered: a widget that is no CMyFormView, or a form that cannot be built
// from its context, is refused when the code that registers it is compiled.
class NoContextForm : public CMyFormView
{
public:
    NoContextForm() = default;
};
static_assert(CFormFactory::IsForm<TestForm>);
static_assert(!CFormFactory::IsForm<QLabel>);
static_assert(!CFormFactory::IsForm<NoContextForm>);
static_assert(!std::is_constructible_v<CFormFactory::Creator, QWidget *(*)(const CFormContext &)>);

// Runs a piece of code while the next box is on screen, as a timer would in the box's own loop.
class ReentrantPrompts : public CScriptedPrompts
{
public:
    std::function<void()> m_during;

protected:
    Answer show(Kind kind, const QString &title, const QString &text, bool withCancel) override
    {
        if (m_during) {
            const auto during = std::move(m_during);
            m_during = nullptr;
            during();
        }
        return CScriptedPrompts::show(kind, title, text, withCancel);
    }
};

class tst_CMainFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frameLayout();
    void statusBarShowsBookAndReadsVersionSilently();
    void statusPanesFitTheirLongestTexts_data();
    void statusPanesFitTheirLongestTexts();
    void rightsRowsNameMenuFunctions();
    void rightsGateOnEverySource();
    void rightsBeforeEnabledCheck();
    void adminNeedsNoRightsTable();
    void formOpenedOnceAndReopenedAfterClose();
    void reopenReplacesTheFormBehindTheGate();
    void sharedAndSeparateSlots();
    void failedFormLeavesNoSlot();
    void drillDownBypassesGateAndGuardsInput();
    void userReportsOneWindowEach_data();
    void userReportsOneWindowEach();
    void reconnectQuestionOncePerFailure();
    void watchdogReloginLatchedPerEpisode();
    void watchdogWaitsForOpenBox();
    void watchdogRelogin_data();
    void watchdogRelogin();
    void exitAsksFirst();
    void tabDoubleClickClosesThatForm();
    void windowMenuListsAndActivatesTheForms();
    void tileAndCascadeKeepTitlesAndSizes_data();
    void tileAndCascadeKeepTitlesAndSizes();
    void workspaceBarToggles();
    void helpFailureIsReported();
    void exitKeyWorksWhereNoEditorTakesIt();
    void passwordChangeThroughCommand();
    void formsReachTheFrameThroughItsServices();
    void bookReloadRefreshesPanesAndItems();
    void drillDownTypesAreTheBookTypes();
    void formGlobalsSetBeforeCreation();

private:
    std::unique_ptr<CMainFrame> makeFrame();
    TestForm *formOf(CMainFrame &frame, int commandId);
    void registerTestViews();

    ShellTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    std::unique_ptr<ReentrantPrompts> m_prompts;
    int m_launches = 0;
    bool m_launchOk = true;
};

void tst_CMainFrame::init()
{
    QV_REQUIRE_DB();
    m_prompts = std::make_unique<ReentrantPrompts>();
    m_book.create(QStringLiteral("frame"));
    m_app = std::make_unique<CQVSoftApp>();
    m_book.logOn(*m_app);
    TestForm::s_created = 0;
    m_launches = 0;
    m_launchOk = true;
}

void tst_CMainFrame::cleanup()
{
    for (const char *view : {"CBill", "CBillSkFk", "CReportChAccountBill", "CReportUDR", "CReportChAccountBillAll"}) {
        CFormFactory::instance().unregisterView(QString::fromLatin1(view));
    }
    m_app.reset();
    m_prompts.reset();
    m_book.book.drop();
}

std::unique_ptr<CMainFrame> tst_CMainFrame::makeFrame()
{
    auto frame = std::make_unique<CMainFrame>(*m_app);
    // the tests drive the timers' slots themselves
    frame->statusTimer().stop();
    frame->probeTimer().stop();
    frame->linkTimer().stop();
    frame->setLauncher([this](QString *error) {
        ++m_launches;
        if (!m_launchOk) {
            *error = QStringLiteral("boom");
        }
        return m_launchOk;
    });
    return frame;
}

void tst_CMainFrame::registerTestViews()
{
    for (const char *view : {"CBill", "CBillSkFk", "CReportChAccountBill", "CReportUDR", "CReportChAccountBillAll"}) {
        CFormFactory::instance().registerView<TestForm>(QString::fromLatin1(view));
    }
}

TestForm *tst_CMainFrame::formOf(CMainFrame &frame, int commandId)
{
    CChildFrame *sub = frame.formWindow(commandId);
    return sub ? qobject_cast<TestForm *>(sub->view()) : nullptr;
}

void tst_CMainFrame::frameLayout()
{
    auto frame = std::make_unique<CMainFrame>(*m_app);
    QCOMPARE(frame->windowTitle(), QStringLiteral("岚沃企业管理软件"));
    QCOMPARE(frame->statusTimer().interval(), 2000);
    QCOMPARE(frame->probeTimer().interval(), 2000);
    QCOMPARE(frame->linkTimer().interval(), 3000);
    QVERIFY(frame->statusTimer().isActive() && frame->probeTimer().isActive() && frame->linkTimer().isActive());
    QCOMPARE(frame->document()->title(), QStringLiteral("系统"));
    QCOMPARE(m_app->m_pSystemDoc, frame->document());

    int items = 0;
    const QList<QAction *> all = frame->menuBar()->findChildren<QAction *>();
    for (QAction *a : all) {
        items += a->data().isValid() && !a->isSeparator() && !a->menu() ? 1 : 0;
    }
    QCOMPARE(items, 95);
    QCOMPARE(frame->menuBar()->actions().size(), 8);
    QCOMPARE(frame->commandAction(1089)->text(), QStringLiteral("退出\tCtrl+X"));
    QVERIFY(frame->commandAction(1089)->shortcut().isEmpty());
    // built screens and frame commands are enabled; the designer opens once, a second command brings it back
    QVERIFY(frame->commandAction(33043)->isEnabled());
    QCOMPARE(frame->OnCommand(33043), CCommandDispatcher::Result::Done);
    CChildFrame *designer = frame->formWindow(33043);
    QVERIFY(designer && designer->view() && designer->view()->inherits("CReportURTDesign"));
    QCOMPARE(frame->OnCommand(33043), CCommandDispatcher::Result::Done);
    QCOMPARE(frame->formWindow(33043), designer);
    QVERIFY(frame->commandAction(1135)->isEnabled());
    QVERIFY(frame->commandAction(1089)->isEnabled());
    QVERIFY(frame->commandAction(32964)->isEnabled());

    auto *toolbar = frame->findChild<QToolBar *>();
    QVERIFY(toolbar);
    QCOMPARE(toolbar->actions().first()->text(), QStringLiteral("业务单据总览"));
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(!toolbar->actions().first()->icon().pixmap(16, 16).isNull());
    QVERIFY(!frame->windowIcon().pixmap(32, 32).isNull());

    for (int i = 0; i < 7; ++i) {
        QVERIFY(frame->statusBar()->findChild<CStatusPane *>(QStringLiteral("pane%1").arg(i)));
    }

    QDockWidget *work = frame->workspaceBar(CMainFrame::WorkspaceBar);
    QCOMPARE(work->windowTitle(), QStringLiteral("工作区"));
    QCOMPARE(frame->tabifiedDockWidgets(work).size(), 2);
    QCOMPARE(frame->mdiArea()->viewMode(), QMdiArea::TabbedView);
    QVERIFY(!frame->mdiArea()->tabsClosable());
    QVERIFY(qobject_cast<CXMDIClient *>(frame->mdiArea()));
    // the owner-drawn menu lives with the window and is never loaded
    QVERIFY(frame->menuEx());
    QCOMPARE(frame->menuEx()->GetItemCount(), 0);
    QCOMPARE(frame->menuEx()->parent(), frame.get());
}

void tst_CMainFrame::statusBarShowsBookAndReadsVersionSilently()
{
    auto frame = makeFrame();
    frame->UpdateStatusBar();
    const QStringList expected = {QStringLiteral("所在账套: 测试账套 "),   QStringLiteral("数据库版本: 2.3.1 "),
                                  QStringLiteral("会计期：2024 年 03 期"), QStringLiteral("操作员: 张三"),
                                  QStringLiteral("记账日期: 2024-3-5"),    QString(),
                                  QStringLiteral("连接状态: 正常")};
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(frame->paneText(i), expected.at(i));
    }
    auto *period = frame->statusBar()->findChild<QLabel *>(QStringLiteral("pane2"));
    QVERIFY(period->alignment() & Qt::AlignHCenter);

    // the version is the book's at log-on: the status tick does not query the book again
    m_book.book.db().execute(QStringLiteral("update lsztxx set lsztxx_ver = '2.4.0'"));
    frame->UpdateStatusBar();
    QCOMPARE(frame->paneText(1), QStringLiteral("数据库版本: 2.3.1 "));
    QVERIFY(m_app->LoadBookInfo()); // a book reload reads it again
    QCOMPARE(frame->paneText(1), QStringLiteral("数据库版本: 2.4.0 "));

    m_book.dropAppConnections();
    for (int i = 0; i < 3; ++i) {
        frame->UpdateStatusBar();
    }
    QVERIFY(m_prompts->entries().isEmpty()); // only the probe speaks about a lost database
}

void tst_CMainFrame::statusPanesFitTheirLongestTexts_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("wide window") << 1400;
    QTest::newRow("853 px") << 853;
}

void tst_CMainFrame::statusPanesFitTheirLongestTexts()
{
    QFETCH(int, windowWidth);
    auto frame = makeFrame();
    m_app->m_strCurPeriod = QStringLiteral("12");
    m_app->m_dtBookDate = QDateTime(QDate(2026, 12, 28), QTime(9, 0));
    m_app->m_strLinkStatus = QStringLiteral("已断线 15 秒");
    m_app->m_strBookName = QStringLiteral("岚沃进销存演示账套第二分公司华东区");
    frame->UpdateStatusBar();
    frame->resize(windowWidth, 500);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QList<CStatusPane *> panes;
    for (int i = 0; i < 7; ++i) {
        panes << frame->statusBar()->findChild<CStatusPane *>(QStringLiteral("pane%1").arg(i));
    }
    QCOMPARE(frame->paneText(6), QStringLiteral("连接状态: 已断线 15 秒"));
    int wanted = 0;
    for (CStatusPane *pane : panes) {
        QVERIFY(pane);
        // each pane is sized for its text in its own font, whatever the font is
        QVERIFY2(pane->sizeHint().width() > pane->fontMetrics().horizontalAdvance(pane->text()),
                 qPrintable(pane->objectName() + QLatin1Char(' ') + pane->text()));
        wanted += pane->sizeHint().width();
    }
    // no pane writes over the next one, however narrow the window
    for (int i = 0; i + 1 < panes.size(); ++i) {
        QVERIFY2(panes.at(i)->geometry().right() < panes.at(i + 1)->geometry().left(), qPrintable(QString::number(i)));
    }
    QVERIFY(panes.last()->geometry().right() <= frame->statusBar()->width());
    // period, user, date and link are shown whole; the book's name gives way where room is short
    for (int i : {1, 2, 3, 4, 6}) {
        QCOMPARE(panes.at(i)->shownText(), panes.at(i)->text());
    }
    if (wanted + 60 < frame->statusBar()->width()) {
        QCOMPARE(panes.at(0)->shownText(), panes.at(0)->text());
    } else {
        QVERIFY(panes.at(0)->shownText().endsWith(QStringLiteral("…")));
        QVERIFY(panes.at(0)->shownText().startsWith(QStringLiteral("所在账套")));
    }
}

void tst_CMainFrame::rightsRowsNameMenuFunctions()
{
    // a row whose name the gate never asks for would restrict nothing
    CRecordset rs = m_book.book.db().query(QStringLiteral(
        "select syswspace_mc from syswspace where syswspace_btn = 0 and syswspace_mx = 1 and syswspace_loc in (1, 2)"));
    int rows = 0;
    while (rs.next()) {
        const QString name = rs.text(0);
        const int id = CCommandTable::instance().commandForName(name);
        QVERIFY2(id != 0, qPrintable(name));
        QCOMPARE(CCommandTable::instance().rightsKey(id), name);
        ++rows;
    }
    QVERIFY(rows > 0);
}

void tst_CMainFrame::rightsGateOnEverySource()
{
    registerTestViews();
    m_book.setRight(QStringLiteral("采购入库单"), false);
    m_book.setRight(QStringLiteral("往来户"), false);
    auto frame = makeFrame();

    frame->updateCommandStates();
    QVERIFY(frame->commandAction(1135)->isEnabled());
    frame->commandAction(1135)->trigger(); // menu
    QCOMPARE(m_prompts->lastText(), kRefused);
    QCOMPARE(frame->executeByName(QStringLiteral("采购入库单")), CCommandDispatcher::Result::Refused); // tree
    frame->dispatcher().post(1135);                                                                    // posted
    QCoreApplication::processEvents();
    QCOMPARE(m_prompts->count(CPrompts::Kind::Error), 3);
    // the toolbar button asks under its menu item's name, as the menu does
    m_book.setRight(QStringLiteral("业务单据总览"), false);
    frame->findChild<QAction *>(QStringLiteral("toolbar32983"))->trigger();
    QCOMPARE(m_prompts->count(CPrompts::Kind::Error), 4);
    m_book.setRight(QStringLiteral("业务单据总览"), true);
    QCOMPARE(TestForm::s_created, 0);
    QVERIFY(!frame->formWindow(1135));

    // a function without a row is open to everyone
    m_book.removeFunction(QStringLiteral("采购入库单查询"));
    QCOMPARE(frame->OnCommand(33004), CCommandDispatcher::Result::Done);
    QVERIFY(frame->formWindow(33004));

    // rights are read afresh at every command
    m_book.book.db().execute(QStringLiteral("update syswspace set u1 = 1 where syswspace_mc = '采购入库单'"));
    frame->commandAction(1135)->trigger();
    QVERIFY(frame->formWindow(1135));
    QCOMPARE(m_prompts->count(CPrompts::Kind::Error), 4);

    // a user whose rights column does not exist (deleted while logged on) is told so, never with the
    // server's text about a missing column
    m_app->m_strUserCode = QStringLiteral("u2");
    QCOMPARE(frame->OnCommand(1135), CCommandDispatcher::Result::Refused);
    QCOMPARE(m_prompts->lastText(), QStringLiteral("抱歉,当前用户已被删除,不能再进行任何操作。请重新登录。"));
    QCOMPARE(m_prompts->count(CPrompts::Kind::Error), 5);
}

void tst_CMainFrame::rightsBeforeEnabledCheck()
{
    registerTestViews();
    m_book.setRight(QStringLiteral("期初暂估单"), false);
    m_app->m_bBookOpened = true;
    auto frame = makeFrame();
    QCOMPARE(frame->OnCommand(32922), CCommandDispatcher::Result::Refused);
    QCOMPARE(m_prompts->texts(), QStringList{kRefused});

    m_book.book.db().execute(QStringLiteral("update syswspace set u1 = 1"));
    QCOMPARE(frame->OnCommand(32922), CCommandDispatcher::Result::Disabled); // silently, after the check
    QCOMPARE(m_prompts->entries().size(), 1);
    QCOMPARE(TestForm::s_created, 0);
    frame->updateCommandStates();
    QVERIFY(!frame->commandAction(32922)->isEnabled());
    // the opened book offers 反初始化, not 结束初始化
    QVERIFY(frame->commandAction(32925)->isEnabled());
    QVERIFY(!frame->commandAction(32924)->isEnabled());
}

void tst_CMainFrame::adminNeedsNoRightsTable()
{
    registerTestViews();
    m_app->m_strUserCode = QStringLiteral("admin");
    m_book.book.db().execute(QStringLiteral("alter table syswspace rename to syswspace_gone"));
    auto frame = makeFrame();
    // the navigation trees cannot fill without the table and say so, once each
    QCOMPARE(m_prompts->count(CPrompts::Kind::Error), 3);
    m_prompts->clear();
    QCOMPARE(frame->OnCommand(1135), CCommandDispatcher::Result::Done);
    QCOMPARE(frame->OnCommand(57650), CCommandDispatcher::Result::Done);
    QVERIFY(m_prompts->entries().isEmpty());
}

void tst_CMainFrame::formOpenedOnceAndReopenedAfterClose()
{
    registerTestViews();
    auto frame = makeFrame();
    frame->OnCommand(1135);
    CChildFrame *first = frame->formWindow(1135);
    QVERIFY(first);
    TestForm *form = formOf(*frame, 1135);
    QCOMPARE(form->context().templateId, 629);
    QCOMPARE(form->context().formName, QStringLiteral("采购入库单"));
    QCOMPARE(form->templateId(), 629);
    QCOMPARE(first->windowTitle(), QStringLiteral("采购入库单"));
    QVERIFY(first->isMaximized());

    frame->OnCommand(1427);
    QCOMPARE(frame->mdiArea()->currentSubWindow(), frame->formWindow(1427));
    form->setMode(CMyFormView::Mode::Adding); // input in progress survives a second run
    // a second run brings the first frame forward: no second view, and the globals stay as the
    // last opening left them
    frame->OnCommand(1135);
    QCOMPARE(TestForm::s_created, 2);
    QCOMPARE(frame->formWindow(1135), first);
    QCOMPARE(frame->mdiArea()->currentSubWindow(), first);
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 2);
    QCOMPARE(formOf(*frame, 1135)->mode(), CMyFormView::Mode::Adding);
    QCOMPARE(g_nFormTemplateID, 610);
    QCOMPARE(g_strFormName, QStringLiteral("销售出库单"));

    form->setMode(CMyFormView::Mode::Browsing);
    QPointer<TestForm> closed = form;
    first->close();
    QVERIFY(!frame->formWindow(1135)); // empty as soon as the frame closes
    frame->OnCommand(1135);
    QCOMPARE(TestForm::s_created, 3);
    QVERIFY(frame->formWindow(1135));
    QVERIFY(formOf(*frame, 1135) != closed.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closed);
    QVERIFY(frame->formWindow(1135)); // the old frame going away leaves the new one
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 2);
}

void tst_CMainFrame::reopenReplacesTheFormBehindTheGate()
{
    registerTestViews();
    const QString ledger = QStringLiteral("CReportSFMX");
    CFormFactory::instance().registerView<TestForm>(ledger);
    const auto unregister = qScopeGuard([&] { CFormFactory::instance().unregisterView(ledger); });
    auto frame = makeFrame();
    // no form behind the command: nothing opens
    QVERIFY(!frame->ReopenForm(1089));
    QCOMPARE(TestForm::s_created, 0);

    QPointer<CMyFormView> first = frame->ReopenForm(32947);
    QVERIFY(first);
    QCOMPARE(qobject_cast<TestForm *>(first.data()), formOf(*frame, 32947));
    CChildFrame *firstWindow = frame->formWindow(32947);
    QVERIFY(firstWindow->isMaximized());

    // a second drill-down closes the open window and builds a fresh form
    CMyFormView *second = frame->ReopenForm(32947);
    QVERIFY(second && second != first.data());
    QCOMPARE(TestForm::s_created, 2);
    QCOMPARE(formOf(*frame, 32947), second);
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(frame->formWindow(32947));

    // the menu command only brings it forward
    frame->OnCommand(32947);
    QCOMPARE(TestForm::s_created, 2);

    // without the right the user is told and the open form stays
    m_book.setRight(QStringLiteral("库存明细账"), false);
    QVERIFY(!frame->ReopenForm(32947));
    QCOMPARE(m_prompts->lastText(), kRefused);
    QCOMPARE(formOf(*frame, 32947), second);
    QCOMPARE(TestForm::s_created, 2);
}

void tst_CMainFrame::sharedAndSeparateSlots()
{
    registerTestViews();
    auto frame = makeFrame();
    // 期初暂估单 ticks its box on the receipt form, opened or only activated
    frame->OnCommand(1135);
    frame->OnCommand(32922);
    QCOMPARE(TestForm::s_created, 1);
    QCOMPARE(formOf(*frame, 1135)->m_ticked, QList<int>{1700});
    frame->OnCommand(32923);
    QCOMPARE(formOf(*frame, 1427)->m_ticked, QList<int>{1701});
    QCOMPARE(formOf(*frame, 1427)->context().formName, QStringLiteral("销售出库单"));

    // 期初应收款单 and 应收款单 share one window
    frame->OnCommand(33154);
    frame->OnCommand(33124);
    QCOMPARE(frame->formWindow(33154), frame->formWindow(33124));
    QCOMPARE(formOf(*frame, 33124)->context().templateId, 677);

    // 期初暂估单查询 is a window of its own beside 采购入库单查询
    frame->OnCommand(33004);
    frame->OnCommand(33103);
    QVERIFY(frame->formWindow(33004) != frame->formWindow(33103));
    const TestForm *provisional = formOf(*frame, 33103);
    QCOMPARE(provisional->context().formName, QStringLiteral("采购入库单查询"));
    QCOMPARE(provisional->context().condition, QStringLiteral(" and KCRKD1_QCBZ=1"));
    QCOMPARE(frame->formWindow(33103)->windowTitle(), QStringLiteral("期初暂估单查询"));
    QVERIFY(formOf(*frame, 33004)->context().condition.isEmpty());
    frame->OnCommand(33104);
    QCOMPARE(formOf(*frame, 33104)->context().condition, QStringLiteral(" and KCCKD1_QCBZ=1"));
    QCOMPARE(frame->formWindow(33104)->windowTitle(), QStringLiteral("在途销售单查询"));
    frame->OnCommand(33099);
    QCOMPARE(formOf(*frame, 33099)->context().formName, QStringLiteral("盘盈入库单查询"));
    QCOMPARE(TestForm::s_created, 7);
}

void tst_CMainFrame::failedFormLeavesNoSlot()
{
    const QString message = QStringLiteral("单据定义不存在");
    int attempts = 0;
    CFormFactory::instance().registerView(QStringLiteral("CBill"), [&](const CFormContext &) -> CMyFormView * {
        ++attempts;
        CPrompts::instance().error(message); // a form that cannot set up says why
        return nullptr;
    });
    auto frame = makeFrame();
    QCOMPARE(frame->OnCommand(32922), CCommandDispatcher::Result::Done);
    QVERIFY(!frame->formWindow(1135));
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
    frame->OpenBillByType(QStringLiteral("采购入库单"), QStringLiteral("7"));
    QCOMPARE(attempts, 2); // each command tries again
    QCOMPARE(m_prompts->texts(), (QStringList{message, message}));
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
}

void tst_CMainFrame::drillDownBypassesGateAndGuardsInput()
{
    registerTestViews();
    m_book.setRight(QStringLiteral("采购入库单"), false);
    m_book.setRight(QStringLiteral("应收款单"), false);
    auto frame = makeFrame();

    frame->OpenBillByType(QStringLiteral("采购入库单"), QStringLiteral("12"));
    TestForm *form = formOf(*frame, 1135);
    QVERIFY(form);
    QCOMPARE(form->m_loaded, QStringList{QStringLiteral("12")});
    QVERIFY(m_prompts->entries().isEmpty());

    // unsaved input: asked first; No keeps it and only brings the form to the front
    frame->OnCommand(1427);
    form->setMode(CMyFormView::Mode::Editing);
    m_prompts->answerNo();
    frame->OpenBillByType(QStringLiteral("采购入库单"), QStringLiteral("13"));
    QCOMPARE(m_prompts->texts(), QStringList{kUnsaved});
    QCOMPARE(form->m_loaded, QStringList{QStringLiteral("12")});
    QCOMPARE(frame->mdiArea()->currentSubWindow(), frame->formWindow(1135));
    m_prompts->answerYes();
    frame->OpenBillByType(QStringLiteral("采购入库单"), QStringLiteral("13"));
    QCOMPARE(form->m_loaded, (QStringList{QStringLiteral("12"), QStringLiteral("13")}));

    frame->OpenBillByType(QStringLiteral("应收款单"), QStringLiteral("5"));
    QVERIFY(frame->formWindow(33154));
    QCOMPARE(frame->formWindow(33154), frame->formWindow(33124));
    const int windows = frame->mdiArea()->subWindowList().size();
    frame->OpenBillByType(QStringLiteral("采购入库单查询"), QStringLiteral("5"));
    frame->OpenBillByType(QStringLiteral("采购入库"), QStringLiteral("5"));
    QCOMPARE(frame->mdiArea()->subWindowList().size(), windows);
    QCOMPARE(m_prompts->entries().size(), 2);
}

void tst_CMainFrame::userReportsOneWindowEach_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("granted"); // the user holds the report's leaf
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    QTest::newRow("serial 5") << "库存日报" << true << true << "";
    QTest::newRow("serial 99, name with percent, underscore and blank") << "月报 100%_汇总" << true << true << "";
    QTest::newRow("serial 0") << "首张报表" << true << true << "";
    QTest::newRow("serial 100") << "超限报表" << true << false << "不能增加更多的报表,请与软件供应商联系!";
    QTest::newRow("negative serial") << "负数报表" << true << false << "不能增加更多的报表,请与软件供应商联系!";
    QTest::newRow("no such report") << "不存在" << true << false << "报表不存在!";
    QTest::newRow("not granted") << "库存日报" << false << false << "抱歉,您需要通过管理员授权。";
}

void tst_CMainFrame::userReportsOneWindowEach()
{
    QFETCH(QString, name);
    QFETCH(bool, granted);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    registerTestViews();
    m_book.book.db().execute(QStringLiteral("insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc) values "
                                            "(0, '首张报表'), (5, '库存日报'), (99, '月报 100%_汇总'), "
                                            "(100, '超限报表'), (-1, '负数报表')"));
    m_book.setRight(name, granted);
    auto frame = makeFrame();
    frame->OpenUserReport(name);
    frame->OpenUserReport(name);
    QCOMPARE(frame->mdiArea()->subWindowList().size(), opens ? 1 : 0);
    QCOMPARE(TestForm::s_created, opens ? 1 : 0);
    if (opens) {
        auto *sub = qobject_cast<CChildFrame *>(frame->mdiArea()->subWindowList().first());
        QVERIFY(sub);
        QCOMPARE(sub->windowTitle(), name);
        QCOMPARE(qobject_cast<TestForm *>(sub->widget())->context().formName, name);
        QVERIFY(m_prompts->entries().isEmpty());
    } else {
        QCOMPARE(m_prompts->texts(), (QStringList{message, message}));
    }
}

void tst_CMainFrame::reconnectQuestionOncePerFailure()
{
    auto frame = makeFrame();
    frame->probeDatabase();
    QVERIFY(m_prompts->entries().isEmpty());

    m_book.dropAppConnections();
    // while the question is on screen the timers keep firing: no second box
    m_prompts->m_during = [&frame] {
        frame->probeDatabase();
        frame->UpdateStatusBar();
        frame->probeDatabase();
    };
    m_prompts->answerNo();
    frame->probeDatabase();
    QCOMPARE(m_prompts->texts(), QStringList{kReconnect});
    QCOMPARE(m_prompts->entries().first().title, QStringLiteral("用户确认"));

    m_prompts->answerNo();
    frame->probeDatabase(); // No: the next failing probe asks again
    QCOMPARE(m_prompts->count(CPrompts::Kind::Question), 2);

    m_prompts->answerYes();
    frame->probeDatabase();
    QCOMPARE(m_prompts->count(CPrompts::Kind::Question), 3);
    QCOMPARE(m_app->m_pConnection->scalar(QStringLiteral("select lsztxx_ver from lsztxx")).toString(),
             QStringLiteral("2.3.1"));
    frame->probeDatabase();
    QCOMPARE(m_prompts->entries().size(), 3);
}

void tst_CMainFrame::watchdogReloginLatchedPerEpisode()
{
    m_book.setRight(QStringLiteral("重新登录"), false);
    auto frame = makeFrame();
    m_app->m_linkState.setMissedSeconds(57);
    frame->linkTimeout(); // 60: not yet
    QCoreApplication::processEvents();
    QVERIFY(m_prompts->entries().isEmpty());
    QCOMPARE(frame->paneText(6), QStringLiteral("连接状态: 已断线 60 秒"));

    m_prompts->m_during = [&frame] {
        frame->linkTimeout(); // a tick inside the refusal box
        QCoreApplication::processEvents();
    };
    frame->linkTimeout(); // 63: asks for a new log-on
    QCoreApplication::processEvents();
    QCOMPARE(m_prompts->texts(), QStringList{kRefused});
    for (int i = 0; i < 5; ++i) {
        frame->linkTimeout();
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_prompts->entries().size(), 1);
    QVERIFY(frame->reloginLatched());

    // an echo ends the episode; the next silence may ask again
    m_app->TakeHeartbeatEcho();
    frame->linkTimeout();
    QVERIFY(!frame->reloginLatched());
    QCOMPARE(frame->paneText(6), QStringLiteral("连接状态: 正常"));
    m_app->m_linkState.setMissedSeconds(60);
    frame->linkTimeout();
    QCoreApplication::processEvents();
    QCOMPARE(m_prompts->texts(), (QStringList{kRefused, kRefused}));
    QCOMPARE(m_launches, 0);
}

void tst_CMainFrame::watchdogWaitsForOpenBox()
{
    m_book.setRight(QStringLiteral("重新登录"), false);
    auto frame = makeFrame();
    frame->show();
    m_prompts->m_during = [this, &frame] {
        m_app->m_linkState.setMissedSeconds(60);
        frame->linkTimeout(); // the server is lost while the exit question is open
        QCoreApplication::processEvents();
    };
    m_prompts->answerNo();
    frame->close();
    QCOMPARE(m_prompts->texts(), QStringList{kExit});
    QTRY_COMPARE(m_prompts->texts(), (QStringList{kExit, kRefused}));
    QVERIFY(frame->isVisible());
}

void tst_CMainFrame::watchdogRelogin_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("discard");
    QTest::addColumn<bool>("launchOk");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("closed");
    QTest::newRow("nothing to lose") << false << false << true << QStringList() << true;
    QTest::newRow("unsaved, keep it") << true << false << true << QStringList{kUnsaved} << false;
    QTest::newRow("unsaved, discard it") << true << true << true << QStringList{kUnsaved} << true;
    QTest::newRow("new instance fails") << false << false << false
                                        << QStringList{QStringLiteral("无法启动新的程序实例: boom")} << false;
}

void tst_CMainFrame::watchdogRelogin()
{
    QFETCH(bool, unsaved);
    QFETCH(bool, discard);
    QFETCH(bool, launchOk);
    QFETCH(QStringList, texts);
    QFETCH(bool, closed);
    registerTestViews();
    m_launchOk = launchOk;
    auto frame = makeFrame();
    frame->show();
    frame->OnCommand(1135);
    formOf(*frame, 1135)->setMode(unsaved ? CMyFormView::Mode::Adding : CMyFormView::Mode::Browsing);
    if (unsaved) {
        m_prompts->answer(discard ? CPrompts::Answer::Yes : CPrompts::Answer::No);
    }

    m_app->m_linkState.setMissedSeconds(60);
    frame->linkTimeout();
    QCoreApplication::processEvents();
    QCOMPARE(m_prompts->texts(), texts); // never the exit question
    QCOMPARE(m_launches, (unsaved && !discard) ? 0 : 1);
    QCOMPARE(frame->isVisible(), !closed);
    QVERIFY(frame->formWindow(1135)); // nothing closed behind the user's back
}

void tst_CMainFrame::exitAsksFirst()
{
    registerTestViews();
    auto frame = std::make_unique<CMainFrame>(*m_app);
    frame->show();
    frame->OnCommand(1135);
    m_prompts->answerNo();
    QVERIFY(!frame->close());
    QCOMPARE(m_prompts->texts(), QStringList{kExit});
    QVERIFY(frame->isVisible());
    QVERIFY(frame->statusTimer().isActive() && frame->linkTimer().isActive());
    QVERIFY(frame->formWindow(1135));

    m_prompts->answerYes();
    frame->OnCommand(1089);
    QVERIFY(!frame->isVisible());
    QVERIFY(!frame->statusTimer().isActive() && !frame->probeTimer().isActive() && !frame->linkTimer().isActive());
}

void tst_CMainFrame::tabDoubleClickClosesThatForm()
{
    registerTestViews();
    auto frame = makeFrame();
    frame->resize(900, 600);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    frame->OnCommand(1135);
    frame->OnCommand(1427);
    frame->OnCommand(33004);
    QTabBar *tabs = frame->mdiArea()->tabBar();
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    tabs->moveTab(0, 2); // moved tabs no longer follow the window order
    const int receipt = tabs->tabText(2) == QStringLiteral("采购入库单") ? 2 : -1;
    QCOMPARE(receipt, 2);

    QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(receipt).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frame->formWindow(1135));
    QVERIFY(frame->formWindow(1427));
    QVERIFY(frame->formWindow(33004));

    const QRect last = tabs->tabRect(tabs->count() - 1);
    QTest::mouseDClick(tabs, Qt::LeftButton, {}, QPoint(last.right() + 40, last.center().y()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 2);
}

// The 窗口 menu lists the open forms under its commands, the active one checked; choosing one
// brings it to the front, and a closed form leaves the list.
void tst_CMainFrame::windowMenuListsAndActivatesTheForms()
{
    registerTestViews();
    auto frame = makeFrame();
    frame->resize(900, 600);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    auto *menu = frame->findChild<QMenu *>(QStringLiteral("windowMenu"));
    QVERIFY(menu);
    auto listed = [menu]() {
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QStringList texts;
        for (const QAction *a : menu->actions()) {
            if (a->isCheckable() && !a->isSeparator()) {
                texts << (a->isChecked() ? QStringLiteral("*") : QString()) + a->text();
            }
        }
        return texts;
    };
    QCOMPARE(listed(), QStringList());
    frame->OnCommand(1135);
    frame->OnCommand(1427);
    const QString first = frame->formWindow(1135)->windowTitle();
    const QString second = frame->formWindow(1427)->windowTitle();
    QCOMPARE(listed(), (QStringList{QStringLiteral("&1 ") + first, QStringLiteral("*&2 ") + second}));

    for (QAction *a : menu->actions()) {
        if (a->text() == QStringLiteral("&1 ") + first) {
            a->trigger();
            break;
        }
    }
    QCOMPARE(frame->mdiArea()->activeSubWindow(), frame->formWindow(1135));
    QCOMPARE(listed(), (QStringList{QStringLiteral("*&1 ") + first, QStringLiteral("&2 ") + second}));

    frame->formWindow(1135)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(listed(), QStringList{QStringLiteral("*&1 ") + second});
}

void tst_CMainFrame::tileAndCascadeKeepTitlesAndSizes_data()
{
    QTest::addColumn<int>("forms");
    QTest::newRow("one form") << 1;
    QTest::newRow("two forms") << 2;
    QTest::newRow("three forms, tabs moved") << 3;
}

// 平铺 and 重叠 leave every form under its own title, with its tab, and large enough to work in:
// a form has no size hint of its own, which must not shrink it to a title bar.
void tst_CMainFrame::tileAndCascadeKeepTitlesAndSizes()
{
    QFETCH(int, forms);
    // the document forms as they are; the query list has no view yet
    CFormFactory::instance().registerView<TestForm>(QStringLiteral("CReportChAccountBill"));
    auto frame = makeFrame();
    frame->resize(1000, 700);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    const QList<int> commands{1135, 1427, 33004};
    QHash<QMdiSubWindow *, QString> titles;
    for (int i = 0; i < forms; ++i) {
        frame->OnCommand(commands.at(i));
        CChildFrame *sub = frame->formWindow(commands.at(i));
        QVERIFY(sub);
        titles.insert(sub, sub->windowTitle());
    }
    CMdiArea *mdi = frame->mdiArea();
    if (forms == 3) {
        mdi->tabBar()->moveTab(0, 2);
    }
    const QSize area = mdi->viewport()->size();
    const auto check = [&](const char *arrangement) {
        QCoreApplication::processEvents();
        const QList<QMdiSubWindow *> windows = mdi->subWindowList();
        QCOMPARE(windows.size(), forms);
        for (QMdiSubWindow *sub : windows) {
            QVERIFY2(sub->isVisible() && !sub->isMinimized(), arrangement);
            QCOMPARE(sub->windowTitle(), titles.value(sub));
            QCOMPARE(qobject_cast<CChildFrame *>(sub)->view()->windowTitle(), titles.value(sub));
            QVERIFY2(mdi->viewport()->rect().contains(sub->geometry()), arrangement);
            // room for the form itself, not only the title bar
            const QString size = QStringLiteral("%1: %2x%3").arg(QString::fromLatin1(arrangement)).arg(sub->width());
            QVERIFY2(sub->widget()->height() >= area.height() / 3 && sub->widget()->width() >= area.width() / 3,
                     qPrintable(size.arg(sub->height())));
        }
        QTabBar *tabs = mdi->tabBar();
        if (QLatin1String(arrangement) == QLatin1String("tile")) {
            // left to right (top to bottom within a column) the forms follow their tabs, so that
            // no tab stands over another form
            QList<QMdiSubWindow *> placed = windows;
            std::sort(placed.begin(), placed.end(), [](const QMdiSubWindow *a, const QMdiSubWindow *b) {
                return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y());
            });
            for (int i = 0; i < tabs->count(); ++i) {
                QCOMPARE(placed.at(i)->windowTitle(), tabs->tabText(i));
            }
            const QPoint firstTab = mdi->mapFromGlobal(tabs->mapToGlobal(tabs->tabRect(0).center()));
            QCOMPARE(placed.first()->x(), 0);
            QVERIFY(firstTab.x() < placed.first()->geometry().right());
        }
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCOMPARE(tabs->tabText(i), mdi->activeSubWindow()->windowTitle());
        }
        if (qEnvironmentVariableIsSet("QV_GRAB_DIR")) {
            const QString name = QStringLiteral("%1_%2.png").arg(QString::fromLatin1(arrangement)).arg(forms);
            frame->grab().save(QDir(qEnvironmentVariable("QV_GRAB_DIR")).filePath(name));
        }
    };
    frame->OnCommand(CCommandTable::TileCommand);
    check("tile");
    if (forms > 1) {
        // side by side: no form covers another
        const QList<QMdiSubWindow *> windows = mdi->subWindowList();
        for (int i = 0; i < windows.size(); ++i) {
            for (int j = i + 1; j < windows.size(); ++j) {
                QVERIFY(!windows.at(i)->geometry().intersects(windows.at(j)->geometry()));
            }
        }
    }
    frame->OnCommand(CCommandTable::CascadeCommand);
    check("cascade");
    QMdiSubWindow *active = mdi->activeSubWindow();
    QVERIFY(active);
    QCOMPARE(mdi->subWindowList(QMdiArea::StackingOrder).last(), active);
}

void tst_CMainFrame::workspaceBarToggles()
{
    auto frame = makeFrame();
    frame->show();
    QDockWidget *base = frame->workspaceBar(CMainFrame::BaseInfoBar);
    frame->updateCommandStates();
    // behind the 工作区 tab the bar is shown though not visible
    QVERIFY(!base->isHidden());
    QVERIFY(frame->commandAction(CMainFrame::BaseInfoBar)->isChecked());

    frame->commandAction(CMainFrame::BaseInfoBar)->trigger();
    QVERIFY(base->isHidden());
    QVERIFY(!frame->commandAction(CMainFrame::BaseInfoBar)->isChecked());
    frame->OnCommand(CMainFrame::BaseInfoBar);
    QVERIFY(!base->isHidden());
    QVERIFY(frame->commandAction(CMainFrame::BaseInfoBar)->isChecked());
    QVERIFY(frame->commandAction(CMainFrame::WorkspaceBar)->isChecked());
}

void tst_CMainFrame::helpFailureIsReported()
{
    auto frame = makeFrame();
    QStringList opened;
    frame->setHelpOpener([&opened](const QString &file, QString *error) {
        opened << file;
        *error = QStringLiteral("找不到帮助文件");
        return false;
    });
    QCOMPARE(frame->OnCommand(33045), CCommandDispatcher::Result::Done);
    QCOMPARE(frame->OnCommand(57670), CCommandDispatcher::Result::Done);
    QCOMPARE(opened, (QStringList{QStringLiteral("使用帮助.html"), QStringLiteral("使用帮助.html")}));
    QCOMPARE(m_prompts->texts(), (QStringList{QStringLiteral("找不到帮助文件"), QStringLiteral("找不到帮助文件")}));
}

void tst_CMainFrame::exitKeyWorksWhereNoEditorTakesIt()
{
    auto frame = makeFrame();
    auto *edit = new QLineEdit(QStringLiteral("剪切我"));
    frame->setWorkspaceWidget(CMainFrame::WorkspaceBar, edit);
    frame->show();
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QVERIFY(frame->commandAction(1089)->text().endsWith(QStringLiteral("\tCtrl+X")));

    // in an edit the key cuts, and nobody asks about leaving
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString());
    QVERIFY(m_prompts->texts().isEmpty());

    // elsewhere it is 退出, which asks first
    edit->clearFocus();
    m_prompts->answerNo();
    QTest::keyClick(frame.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(m_prompts->texts(), QStringList{kExit});
    QVERIFY(frame->isVisible());
}

void tst_CMainFrame::passwordChangeThroughCommand()
{
    auto frame = makeFrame();
    QStringList shown;
    QString oldTyped = QStringLiteral("错");
    m_prompts->setDialogHandler([&](QDialog *dialog) {
        auto *pass = qobject_cast<CModPass *>(dialog);
        if (!pass) {
            return 0;
        }
        pass->oldEdit()->setText(oldTyped);
        pass->newEdit()->setText(QStringLiteral("新密"));
        pass->confirmEdit()->setText(QStringLiteral("新密"));
        pass->accept();
        return dialog->result();
    });
    frame->OnCommand(32964); // wrong old password: nothing written
    QCOMPARE(m_prompts->count(CPrompts::Kind::Dialog), 1);
    QCOMPARE(m_prompts->count(CPrompts::Kind::Information), 1);
    QCOMPARE(m_prompts->lastText(), QStringLiteral("旧密码不正确!"));
    QVERIFY(
        m_book.book.db().scalar(QStringLiteral("select sysyhzd_psw from sysyhzd where sysyhzd_bh = 'u1'")).isNull());

    oldTyped.clear(); // no password yet: the old one is empty
    frame->OnCommand(32964);
    QCOMPARE(m_prompts->lastText(), QStringLiteral("密码已成功修改!"));
    const QByteArray stored = m_book.book.db()
                                  .scalar(QStringLiteral("select sysyhzd_psw from sysyhzd where sysyhzd_bh = 'u1'"))
                                  .toByteArray();
    QCOMPARE(CQVSoftApp::PasswordFromStored(stored), QStringLiteral("新密"));
    QVERIFY(
        m_book.book.db().scalar(QStringLiteral("select sysyhzd_psw from sysyhzd where sysyhzd_bh = 'admin'")).isNull());
}

void tst_CMainFrame::formsReachTheFrameThroughItsServices()
{
    registerTestViews();
    m_book.setRight(QStringLiteral("采购入库单查询"), false);
    auto frame = makeFrame();
    QCOMPARE(CFrameServices::instance(), static_cast<CFrameServices *>(frame.get()));
    frame->OnCommand(1135);
    // a form has no header of the window: it calls back through the services of its context
    CFrameServices *services = formOf(*frame, 1135)->frame();
    QCOMPARE(services, static_cast<CFrameServices *>(frame.get()));

    CFormFactory::instance().unregisterView(QStringLiteral("CSaleInvoice"));
    services->OpenBillByType(QStringLiteral("销售发票"), QStringLiteral("9"));
    QVERIFY(!frame->formWindow(1428)); // its screen is not registered: nothing opens
    services->OpenBillByType(QStringLiteral("付款单"), QStringLiteral("9"));
    QCOMPARE(formOf(*frame, 32916)->m_loaded, QStringList{QStringLiteral("9")});

    QCOMPARE(services->RunCommand(QStringLiteral("采购入库单查询")), CFrameServices::RunResult::Refused);
    QCOMPARE(m_prompts->texts(), QStringList{kRefused});
    QCOMPARE(services->RunCommand(QStringLiteral("付款单查询")), CFrameServices::RunResult::Done);
    QVERIFY(frame->formWindow(33002));
    QCOMPARE(services->RunCommand(QStringLiteral("期初暂估单")), CFrameServices::RunResult::Done);
    m_app->m_bBookOpened = true;
    QCOMPARE(services->RunCommand(QStringLiteral("期初暂估单")), CFrameServices::RunResult::Disabled);
    QCOMPARE(services->RunCommand(QStringLiteral("不存在的功能")), CFrameServices::RunResult::Unknown);

    QLineEdit edit(QStringLiteral("2012.3.5"));
    auto *month =
        qobject_cast<CMonth *>(services->PopupCalendar(edit.text(), QPoint(10, 10), QStringLiteral("1"), &edit));
    QVERIFY(month);
    month->deliver();
    QCOMPARE(edit.text(), QStringLiteral("20120305"));
    QObject plain;
    QVERIFY(!services->PopupCalendar(QString(), QPoint(), QString(), &plain));

    m_app->m_strCurPeriod = QStringLiteral("4"); // a closing moved the period on
    services->RefreshStatusBar();
    QCOMPARE(frame->paneText(2), QStringLiteral("会计期：2024 年 04 期"));

    frame.reset();
    QVERIFY(!CFrameServices::instance());
}

void tst_CMainFrame::bookReloadRefreshesPanesAndItems()
{
    registerTestViews();
    auto frame = makeFrame();
    QVERIFY(m_app->LoadBookInfo());
    QVERIFY(frame->commandAction(32922)->isEnabled());
    const QString before = frame->paneText(2);
    // the closing or the options sheet changed the book and reloads it; no timer tick needed
    m_book.book.db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = lsztxx_qsqj + 1, lsztxx_cshzt = 1"));
    QVERIFY(m_app->LoadBookInfo());
    QVERIFY(frame->paneText(2) != before);
    QCOMPARE(frame->paneText(2),
             QStringLiteral("会计期：%1 年 %2 期")
                 .arg(m_app->m_strCurYear, m_app->m_strCurPeriod.rightJustified(2, QLatin1Char('0'))));
    QVERIFY(!frame->commandAction(32922)->isEnabled());
    QVERIFY(!frame->commandAction(32919)->isEnabled());
    QVERIFY(frame->commandAction(1135)->isEnabled());
}

void tst_CMainFrame::drillDownTypesAreTheBookTypes()
{
    // a report passes the type name of its rows: every type of the book must be one the window knows;
    // a query source (no type code) is no document type
    CRecordset rs = m_book.book.db().query(
        QStringLiteral("select iobdzd_mc from iobdzd where iobdzd_bh <> '' order by iobdzd_mc"));
    QSet<QString> book;
    while (rs.next()) {
        book.insert(rs.text(0));
    }
    QSet<QString> known;
    for (const CFormCommands::BillType &t : CFormCommands::billTypes()) {
        known.insert(t.typeName);
    }
    QCOMPARE(book, known);
}

void tst_CMainFrame::formGlobalsSetBeforeCreation()
{
    registerTestViews();
    CFormFactory::instance().registerView<TestForm>(QStringLiteral("CWlhxQx"));
    const auto unregister = qScopeGuard([] { CFormFactory::instance().unregisterView(QStringLiteral("CWlhxQx")); });
    m_book.book.db().execute(QStringLiteral("insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc) values (3, '库存日报')"));
    m_book.setRight(QStringLiteral("库存日报"), true);
    auto frame = makeFrame();

    frame->OnCommand(33103);
    QCOMPARE(formOf(*frame, 33103)->m_globalTemplate, 566);
    QCOMPARE(formOf(*frame, 33103)->m_globalName, QStringLiteral("采购入库单查询"));
    // two document types one after the other: each form was built on its own template and name
    frame->OnCommand(1135);
    frame->OnCommand(33124);
    for (const auto &[command, layout, name] :
         {std::tuple{1135, 629, QStringLiteral("采购入库单")}, std::tuple{33124, 677, QStringLiteral("应收款单")}}) {
        const TestForm *form = formOf(*frame, command);
        QCOMPARE(form->m_globalTemplate, layout);
        QCOMPARE(form->m_globalName, name);
        QCOMPARE(form->templateId(), layout);
        QCOMPARE(form->context().formName, name);
    }
    // the write-off cancellation takes 675 and keeps the name the last form left
    frame->OnCommand(33121);
    QCOMPARE(formOf(*frame, 33121)->m_globalTemplate, 675);
    QCOMPARE(formOf(*frame, 33121)->m_globalName, QStringLiteral("应收款单"));
    // a user report gets its name and is built on its own layout, whatever the last form left
    frame->OpenUserReport(QStringLiteral("库存日报"));
    auto *report = qobject_cast<TestForm *>(frame->userReportWindow(3)->view());
    QCOMPARE(report->m_globalName, QStringLiteral("库存日报"));
    QCOMPARE(report->m_globalTemplate, 675);
    QCOMPARE(report->templateId(), CFormCommands::UserReportTemplate);
    QCOMPARE(report->context().view, QString::fromLatin1(CFormCommands::UserReportView));
    QCOMPARE(report->frame(), static_cast<CFrameServices *>(frame.get()));
}

QTEST_MAIN(tst_CMainFrame)
#include "tst_CMainFrame.moc"
