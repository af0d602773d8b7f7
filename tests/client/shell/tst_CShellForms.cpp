#include "CBill.h"
#include "CChildFrame.h"
#include "CFormFactory.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMainFrame.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "ShellTestBook.h"

#include <QtTest>

// The screens the client registers, opened the way the user opens them: through the main
// window's commands and its drill-down.
class tst_CShellForms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void documentFormOpensFromItsCommand();

private:
    ShellTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CShellForms::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("shellforms"));
    m_book.book.db().executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_zhxs) values ('M001', '螺栓', 12);
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_zdr)
values (7, 'RK0000007', 'A2', '20240305', '李四');
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl) values (7, '000001', 'M001', 5);
)"));
    m_app = std::make_unique<CQVSoftApp>();
    m_book.logOn(*m_app);
    m_app->m_nDefaultRows = 2;
}

void tst_CShellForms::cleanupTestCase()
{
    m_app.reset();
    m_book.book.drop();
}

void tst_CShellForms::documentFormOpensFromItsCommand()
{
    CScriptedPrompts prompts;
    CFormFactory::instance().unregisterView(QStringLiteral("CBill"));
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();

    frame.OnCommand(1135);
    CChildFrame *window = frame.formWindow(1135);
    QVERIFY(window);
    auto *bill = qobject_cast<CBill *>(window->view());
    QVERIFY(bill);
    QVERIFY(bill->isSetUp());
    QCOMPARE(window->windowTitle(), QStringLiteral("采购入库单"));
    QCOMPARE(bill->type().typeCode, QStringLiteral("A2"));
    QVERIFY(bill->serial().isEmpty()); // a form opens empty

    // the drill-down loads the document into the form that is open
    frame.OpenBillByType(QStringLiteral("采购入库单"), QStringLiteral("7"));
    QCOMPARE(frame.formWindow(1135), window);
    QCOMPARE(bill->serial(), QStringLiteral("7"));
    QCOMPARE(bill->fieldText(QStringLiteral("SJDH")), QStringLiteral("RK0000007"));
    CGridModel *g = bill->grid()->gridModel();
    QCOMPARE(g->text(1, g->findCol(QStringLiteral("物料编号"))), QStringLiteral("M001"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    CFormFactory::instance().unregisterView(QStringLiteral("CBill"));
}

QTEST_MAIN(tst_CShellForms)
#include "tst_CShellForms.moc"
