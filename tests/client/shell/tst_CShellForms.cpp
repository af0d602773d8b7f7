#include "CBaseGoods.h"
#include "CBaseInput.h"
#include "CBill.h"
#include "CBillSkFk.h"
#include "CBuyInvoice.h"
#include "CChildFrame.h"
#include "CFormCommands.h"
#include "CFormFactory.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMainFrame.h"
#include "CQVSoftApp.h"
#include "CSaleInvoice.h"
#include "CScriptedPrompts.h"
#include "CSysAuthority.h"
#include "CSysPeriodEndSheet.h"
#include "CPeriodClosingService.h"
#include "CReportChAccountBill.h"
#include "CSysSetBase.h"
#include "CSysSetSheet.h"
#include "CControlValue.h"
#include "CDataEdit.h"
#include "CReportUDR.h"
#include "ShellTestBook.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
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
    void moneyFormOpensFromItsCommand_data();
    void moneyFormOpensFromItsCommand();
    void invoiceFormOpensFromItsCommand_data();
    void invoiceFormOpensFromItsCommand();
    void writeOffFormOpensFromItsCommand_data();
    void writeOffFormOpensFromItsCommand();
    void queryListOpensFromItsCommand_data();
    void queryListOpensFromItsCommand();
    void rightsEditorOpensAndClosesItself();
    void importShowsItsRowsInTheOpenLists();
    void initialisationCommandsMoveTheBook();
    void periodEndSheetOnlyForAnOpenedBook();
    void optionsSheetOpensFromItsCommandAndSaves();
    void userReportOpensFromItsLeaf();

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
insert into fkd1 (fkd1_lsbh, fkd1_sjdh, fkd1_pjlx, fkd1_ywrq) values (3, 'FK0000003', 'W1', '20240305');
insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq) values (3, 'YF0000003', 'W2', '20240305');
insert into skd1 (skd1_lsbh, skd1_sjdh, skd1_pjlx, skd1_ywrq) values (3, 'SK0000003', 'W3', '20240305');
insert into yskd1 (yskd1_lsbh, yskd1_sjdh, yskd1_pjlx, yskd1_ywrq) values (3, 'YS0000003', 'W4', '20240305');
insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq) values
    (4, 'CF0000004', 'F1', '20240305'), (5, 'WF0000005', 'F2', '20240305');
insert into xsfp1 (xsfp1_lsbh, xsfp1_sjdh, xsfp1_pjlx, xsfp1_ywrq) values (6, 'XF0000006', 'F3', '20240305');
insert into cgfp2 (cgfp2_lsbh, cgfp2_flh, cgfp2_wlbh, cgfp2_sssl) values (4, 1, 'M001', 5), (5, 1, 'M001', 2);
insert into xsfp2 (xsfp2_lsbh, xsfp2_flh, xsfp2_wlbh, xsfp2_sfsl) values (6, 1, 'M001', 3);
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

void tst_CShellForms::moneyFormOpensFromItsCommand_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("number");
    QTest::newRow("付款单") << QStringLiteral("付款单") << 32916 << QStringLiteral("FK0000003");
    QTest::newRow("收款单") << QStringLiteral("收款单") << 33025 << QStringLiteral("SK0000003");
    QTest::newRow("应付款单") << QStringLiteral("应付款单") << 33122 << QStringLiteral("YF0000003");
    QTest::newRow("应收款单") << QStringLiteral("应收款单") << 33124 << QStringLiteral("YS0000003");
}

void tst_CShellForms::moneyFormOpensFromItsCommand()
{
    QFETCH(QString, form);
    QFETCH(int, command);
    QFETCH(QString, number);
    CScriptedPrompts prompts;
    CFormFactory::instance().unregisterView(QStringLiteral("CBillSkFk"));
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();

    frame.OnCommand(command);
    CChildFrame *window = frame.formWindow(command);
    QVERIFY(window);
    auto *bill = qobject_cast<CBillSkFk *>(window->view());
    QVERIFY(bill);
    QCOMPARE(window->windowTitle(), form);
    QVERIFY(bill->serial().isEmpty());

    frame.OpenBillByType(form, QStringLiteral("3"));
    QCOMPARE(frame.formWindow(command), window);
    QCOMPARE(bill->fieldText(QStringLiteral("SJDH")), number);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    CFormFactory::instance().unregisterView(QStringLiteral("CBillSkFk"));
}

void tst_CShellForms::invoiceFormOpensFromItsCommand_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("number");
    QTest::newRow("采购发票") << QStringLiteral("采购发票") << 32860 << 386 << "4" << QStringLiteral("CF0000004");
    QTest::newRow("委外发票") << QStringLiteral("委外发票") << 33161 << 715 << "5" << QStringLiteral("WF0000005");
    QTest::newRow("销售发票") << QStringLiteral("销售发票") << 1428 << 476 << "6" << QStringLiteral("XF0000006");
}

void tst_CShellForms::invoiceFormOpensFromItsCommand()
{
    QFETCH(QString, form);
    QFETCH(int, command);
    QFETCH(int, layout);
    QFETCH(QString, serial);
    QFETCH(QString, number);
    CScriptedPrompts prompts;
    const QString view = command == 1428 ? QStringLiteral("CSaleInvoice") : QStringLiteral("CBuyInvoice");
    CFormFactory::instance().unregisterView(view);
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();

    frame.OnCommand(command);
    CChildFrame *window = frame.formWindow(command);
    QVERIFY(window);
    auto *bill = qobject_cast<CBill *>(window->view());
    QVERIFY(bill);
    QCOMPARE(bill->metaObject()->className(), view.toLatin1());
    QVERIFY(bill->isSetUp());
    QCOMPARE(bill->templateId(), layout);
    QCOMPARE(window->windowTitle(), form);
    QCOMPARE(bill->type().formName, form);
    QVERIFY(bill->serial().isEmpty());

    // the drill-down loads the invoice into the form that is open
    frame.OpenBillByType(form, serial);
    QCOMPARE(frame.formWindow(command), window);
    QCOMPARE(bill->fieldText(QStringLiteral("SJDH")), number);
    CGridModel *g = bill->grid()->gridModel();
    QCOMPARE(g->text(1, g->findCol(QStringLiteral("物料编号"))), QStringLiteral("M001"));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    CFormFactory::instance().unregisterView(view);
}

void tst_CShellForms::writeOffFormOpensFromItsCommand_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("title");
    QTest::newRow("往来核销") << 33120 << "CWlhx" << 664 << QStringLiteral("往来核销");
    QTest::newRow("往来核销取消") << 33121 << "CWlhxQx" << 675 << QStringLiteral("往来核销取消");
    QTest::newRow("委外核销") << 33162 << "CWwhx" << 716 << QStringLiteral("委外核销");
    QTest::newRow("委外核销取消") << 33165 << "CWwhxQx" << 675 << QStringLiteral("委外核销取消");
}

void tst_CShellForms::writeOffFormOpensFromItsCommand()
{
    QFETCH(int, command);
    QFETCH(QString, view);
    QFETCH(int, layout);
    QFETCH(QString, title);
    CScriptedPrompts prompts;
    CFormFactory::instance().unregisterView(view);
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();

    frame.OnCommand(command);
    CChildFrame *window = frame.formWindow(command);
    QVERIFY(window);
    QVERIFY(window->view());
    QCOMPARE(window->view()->metaObject()->className(), view.toLatin1());
    QCOMPARE(window->view()->templateId(), layout);
    QCOMPARE(window->view()->windowTitle(), title);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    // the command again shows the same window
    frame.OnCommand(command);
    QCOMPARE(frame.formWindow(command), window);
    CFormFactory::instance().unregisterView(view);
}

void tst_CShellForms::queryListOpensFromItsCommand_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("list");
    QTest::newRow("采购入库单查询") << 33004 << "CReportChAccountBill" << 566 << QStringLiteral("采购入库单查询")
                             << QStringLiteral("采购入库单查询");
    QTest::newRow("期初暂估单查询") << 33103 << "CReportChAccountBill" << 566 << QStringLiteral("期初暂估单查询")
                             << QStringLiteral("采购入库单查询");
    QTest::newRow("付款单查询") << 33002 << "CReportChAccountBill" << 566 << QStringLiteral("付款单查询")
                           << QStringLiteral("付款单查询");
    QTest::newRow("业务单据总览") << 32983 << "CReportChAccountBillAll" << 684 << QStringLiteral("业务单据总览")
                            << QStringLiteral("业务单据总览");
}

void tst_CShellForms::queryListOpensFromItsCommand()
{
    QFETCH(int, command);
    QFETCH(QString, view);
    QFETCH(int, layout);
    QFETCH(QString, title);
    QFETCH(QString, list);
    CScriptedPrompts prompts;
    CFormFactory::instance().unregisterView(view);
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();

    // every list command and the overview are offered
    for (const CFormCommands::Route &route : CFormCommands::all()) {
        if (route.view.startsWith(QLatin1String("CReportChAccountBill")) && frame.commandAction(route.id)) {
            QVERIFY2(frame.commandAction(route.id)->isEnabled(), qPrintable(route.formName));
        }
    }
    QVERIFY(frame.commandAction(command)->isEnabled());
    frame.OnCommand(command);
    CChildFrame *window = frame.formWindow(command);
    QVERIFY(window);
    auto *form = qobject_cast<CReportChAccountBill *>(window->view());
    QVERIFY(form);
    QCOMPARE(form->metaObject()->className(), view.toLatin1());
    QCOMPARE(form->templateId(), layout);
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(form->list().listName, list);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    frame.OnCommand(command);
    QCOMPARE(frame.formWindow(command), window);
    // 退出 closes the frame; the command opens a new one
    form->runCommand(CReportChAccountBill::Exit);
    QCOMPARE(frame.formWindow(command), nullptr);
    CFormFactory::instance().unregisterView(view);
}

void tst_CShellForms::rightsEditorOpensAndClosesItself()
{
    CScriptedPrompts prompts;
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();

    frame.OnCommand(32845);
    CChildFrame *window = frame.formWindow(32845);
    QVERIFY(window);
    auto *view = qobject_cast<CSysAuthority *>(window->view());
    QVERIFY(view);
    QCOMPARE(window->windowTitle(), QStringLiteral("用户及权限设置"));
    QCOMPARE(view->currentUser(), QStringLiteral("u1"));

    view->action(CSysAuthority::Exit)->trigger();
    QCOMPARE(frame.formWindow(32845), nullptr); // the next command opens a new one
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// 基础资料导入 over the open materials list: the list shows the imported rows at once.
void tst_CShellForms::importShowsItsRowsInTheOpenLists()
{
    CScriptedPrompts prompts;
    m_book.book.db().executeScript(QStringLiteral("insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('01', '个');"));
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();

    frame.OnCommand(32966);
    CChildFrame *window = frame.formWindow(32966);
    QVERIFY(window);
    auto *goods = qobject_cast<CBaseGoods *>(window->view());
    QVERIFY(goods);
    emit goods->tree()->itemClicked(goods->rootItem(), 0); // the materials without a category
    const auto codes = [goods] {
        const CGridModel *g = goods->grid()->gridModel();
        const int col = g->findCol(QStringLiteral("物料编号"));
        QStringList all;
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            all << g->text(r, col);
        }
        return all.join(QLatin1Char(','));
    };
    QCOMPARE(codes(), QStringLiteral("M001"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("物料.csv"));
    QFile csv(path);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("物料编号,物料名称,单位,核算方式\nM101,轴承,个,移动平均\n");
    csv.close();
    QString shownAtOnce;
    prompts.setDialogHandler([&](QDialog *dialog) {
        if (auto *input = qobject_cast<CBaseInput *>(dialog)) {
            input->kindBox()->setCurrentText(QStringLiteral("物料信息"));
            input->setPathChooser([&path](bool, const QString &) { return path; });
            input->button(QStringLiteral("选择文件..."))->click();
            input->button(QStringLiteral("增量导入"))->click();
            shownAtOnce = codes(); // while the dialog is still open
        }
        return 0;
    });
    frame.OnCommand(33107);
    QCOMPARE(prompts.lastText(), QStringLiteral("资料导入成功!"));
    QCOMPARE(shownAtOnce, QStringLiteral("M001,M101"));
    QCOMPARE(codes(), QStringLiteral("M001,M101"));
}

void tst_CShellForms::optionsSheetOpensFromItsCommandAndSaves()
{
    CScriptedPrompts prompts;
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();
    bool shown = false;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *sheet = qobject_cast<CSysSetSheet *>(dialog);
        if (!sheet) {
            return 0;
        }
        shown = true;
        CControlValue::setText(sheet->basePage()->fields().value(QStringLiteral("LSZTXX_SLJD")), QStringLiteral("5"));
        sheet->saveButton()->click();
        return sheet->result();
    });
    frame.OnCommand(32882);
    QVERIFY(shown);
    QCOMPARE(prompts.entries().size(), 1); // the sheet only, no message
    QCOMPARE(m_book.book.db().scalar(QStringLiteral("select lsztxx_sljd from lsztxx")).toInt(), 5);
    QCOMPARE(m_app->m_nQtyDecimals, 5);
}

// 结束初始化 and 反初始化 from the menu: the book's flag, the client's record and so the commands
// follow at once; a refusal is shown and changes nothing.
void tst_CShellForms::initialisationCommandsMoveTheBook()
{
    CScriptedPrompts prompts;
    CDatabase &db = m_book.book.db();
    db.execute(QStringLiteral("update lsztxx set lsztxx_cshzt = 0"));
    QVERIFY(m_app->LoadBookInfo());
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();
    const auto flag = [&db] { return db.scalar(QStringLiteral("select lsztxx_cshzt from lsztxx")).toInt(); };

    frame.OnCommand(32924);
    QCOMPARE(prompts.lastText(), QString::fromUtf8(CPeriodClosingService::kInitEnded));
    QCOMPARE(flag(), 1);
    QVERIFY(m_app->m_bBookOpened);

    db.execute(QStringLiteral("update fkd1 set fkd1_shbz = 1, fkd1_ywrq = (select max(sysmonth_end) from sysmonth)"));
    frame.OnCommand(32925);
    QCOMPARE(prompts.lastText(), QString::fromUtf8(CPeriodClosingService::kBooked));
    QCOMPARE(flag(), 1);
    QVERIFY(m_app->m_bBookOpened);

    db.execute(QStringLiteral("update fkd1 set fkd1_shbz = 0, fkd1_ywrq = '20240305'"));
    frame.OnCommand(32925);
    QCOMPARE(prompts.lastText(), QString::fromUtf8(CPeriodClosingService::kInitUndone));
    QCOMPARE(flag(), 0);
    QVERIFY(!m_app->m_bBookOpened);
}

// 期末结转 in the opening phase says why and opens nothing; afterwards it opens 期末处理.
void tst_CShellForms::periodEndSheetOnlyForAnOpenedBook()
{
    CScriptedPrompts prompts;
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();
    QStringList opened;
    prompts.setDialogHandler([&](QDialog *dialog) {
        opened << QString::fromLatin1(dialog->metaObject()->className());
        return 0;
    });

    m_book.book.db().execute(QStringLiteral("update lsztxx set lsztxx_cshzt = 0"));
    frame.OnCommand(32859);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("现在尚处于期初状态，不能进行期末处理!")});
    QVERIFY(opened.isEmpty());

    m_book.book.db().execute(QStringLiteral("update lsztxx set lsztxx_cshzt = 1"));
    frame.OnCommand(32859);
    QCOMPARE(opened, QStringList{QStringLiteral("CSysPeriodEndSheet")});
    QCOMPARE(prompts.entries().size(), 2); // the first refusal and the sheet, nothing else
}

void tst_CShellForms::userReportOpensFromItsLeaf()
{
    CScriptedPrompts prompts;
    m_book.book.db().executeScript(QStringLiteral(R"(
insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc, zddbb1_sql, zddbb1_fbbz)
values (9, '物料清单', 'select lswlzd_wlbh as 物料编号 from lswlzd where lswlzd_wlbh like ''@WLBH %''', 1);
insert into zddbb2 (zddbb2_lsbh, zddbb2_flh, zddbb2_blmc, zddbb2_zdmc, zddbb2_lx, zddbb2_bzmc)
values (9, 1, '@WLBH', '物料编号', '文本', '物料');
)"));
    m_book.setRight(QStringLiteral("物料清单"), true); // published, and granted to the user
    const QString view = QString::fromLatin1(CFormCommands::UserReportView);
    CFormFactory::instance().unregisterView(view);
    CMainFrame frame(*m_app);
    frame.statusTimer().stop();
    frame.probeTimer().stop();
    frame.linkTimer().stop();

    frame.OpenUserReport(QStringLiteral("物料清单"));
    CChildFrame *window = frame.userReportWindow(9);
    QVERIFY(window);
    auto *report = qobject_cast<CReportUDR *>(window->view());
    QVERIFY(report);
    QCOMPARE(window->windowTitle(), QStringLiteral("物料清单"));
    report->box(1)->setText(QStringLiteral("M"));
    report->OnRefresh();
    QVERIFY(report->waitForRun(20000));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(report->grid()->gridModel()->text(1, 0), QStringLiteral("M001"));
    // a second open shows the same window, its boxes as they were
    frame.OpenUserReport(QStringLiteral("物料清单"));
    QCOMPARE(frame.userReportWindow(9), window);
    QCOMPARE(report->box(1)->text(), QStringLiteral("M"));
    report->action(CReportUDR::Exit)->trigger();
    QCOMPARE(frame.userReportWindow(9), nullptr);
    CFormFactory::instance().unregisterView(view);
}

QTEST_MAIN(tst_CShellForms)
#include "tst_CShellForms.moc"
