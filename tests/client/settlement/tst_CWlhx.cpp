#include "BillFormFixture.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "CWlhx.h"
#include "CWlhxQx.h"
#include "CWwhx.h"
#include "CWwhxQx.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QSplitter>
#include <QtTest>

namespace {
const QString kSupplier = QStringLiteral("甲供应商");
const QString kCustomer = QStringLiteral("乙客户");
const QString kProcessor = QStringLiteral("丙加工厂");
const QString kPayOffPayable = QStringLiteral("付款冲应付");
const QString kReceiptOffReceivable = QStringLiteral("收款冲应收");
const QString kReceivableOffPayable = QStringLiteral("应收冲应付");

// The texts of a grid column over the data rows (the totals row left out).
QStringList columnTexts(const CGridForm *grid, const QString &caption)
{
    QStringList texts;
    const int c = grid->FindColumn(caption);
    for (int r = 1; c >= 0 && r <= CWriteOffView::lastDataRow(grid); ++r) {
        texts << grid->gridModel()->text(r, c).trimmed();
    }
    return texts;
}

QStringList captions(const CGridForm *grid)
{
    QStringList texts;
    for (int c = 0; c < grid->gridModel()->cols(); ++c) {
        texts << grid->gridModel()->text(0, c);
    }
    return texts;
}

// The row whose 流水号 cell holds serial; -1 for none.
int rowOf(const CGridForm *grid, int serial)
{
    const qsizetype at = columnTexts(grid, QStringLiteral("流水号")).indexOf(QString::number(serial));
    return at < 0 ? -1 : int(at) + 1;
}

// A user's entry into a cell.
bool type(CGridForm *grid, int row, const QString &caption, const QString &text)
{
    return grid->gridModel()->commitEdit(row, grid->FindColumn(caption), text);
}
} // namespace

// The four write-off views on a real book, driven as a user drives them: the type, the partner,
// 刷新 and 确认核销 through the toolbars, the entries typed into the grids, and the cancellations
// from the lists of recorded write-offs. The rules are the services'; what is proven here is what
// the views hand them and what they show of the answers.
class tst_CWlhx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void typeChoiceBuildsTheGroupsColumns_data();
    void typeChoiceBuildsTheGroupsColumns();
    void refreshListsThePartnersOpenDocuments();
    void onlyTheEntryColumnTakesInput();
    void confirmHandsTheRowsOverAndRefreshes();
    void confirmOfNothingIsRefused();
    void aRefusedRowBecomesCurrent_data();
    void aRefusedRowBecomesCurrent();
    void notices_data();
    void notices();
    void cancelFromAnyLineOfAWriteOff();
    void cancelOfAClosedPeriodIsRefused();
    void aMissingKeyColumnStopsTheCommand_data();
    void aMissingKeyColumnStopsTheCommand();
    void aFormWithoutColumnsIsARunError();
    void outsourcingGridsAndMark();
    void outsourcingConfirmAndCancel();
    void outsourcingWritesOffOnlyMarkedReturns();
    void outsourcingRefusedQuantityRowBecomesCurrent();
    void screenshots();
    void demoBookShowsItsWriteOffs();

private:
    void trigger(CWriteOffView &view, CWriteOffView::Command command);
    int scalar(const QString &sql, const QVariantList &values = {});
    QString text(const QString &sql, const QVariantList &values = {});

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CWlhx::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("wlhx"));
    BillFormFixture::openMarch2024(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs) values
    ('M001', '圆钢', 'Φ50', 0), ('M002', '输出轴', 'WPA60', 0);
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values
    ('S01', '甲供应商'), ('C01', '乙客户'), ('P01', '丙加工厂'), ('S02', '丁供应商');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓');
)"));
    m_app = BillFormFixture::app(m_book);
}

void tst_CWlhx::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

// Each test starts from the same documents. 甲供应商: audited payments 1 (300) and 2 (200), an
// unaudited payment 3, payables 1 (400) and 2 (100), a settled payable 3; 丁供应商's payment 4. 乙客户:
// receipt 1 (150), receivable 1 (150); the customer is also owed nothing else. 丙加工厂: audited
// return 7 of two lines, an unaudited return 8, issue 9 with two open lines (10 and 6).
void tst_CWlhx::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
truncate wlhxd1, wlhxd2, wwhxd1, wwhxd2, fkd1, fkd2, yfkd1, yfkd2, skd1, skd2, yskd1, yskd2, kcrkd1, kcrkd2,
         kcckd1, kcckd2 cascade;
insert into fkd1 (fkd1_lsbh, fkd1_sjdh, fkd1_pjlx, fkd1_ywrq, fkd1_dwbh, fkd1_je, fkd1_whxje, fkd1_shbz, fkd1_zy) values
    (1, 'FK0000001', 'W1', '20240301', 'S01', 300, 300, 1, '首付'),
    (2, 'FK0000002', 'W1', '20240302', 'S01', 200, 200, 1, ''),
    (3, 'FK0000003', 'W1', '20240302', 'S01', 50, 50, 0, '未审核'),
    (4, 'FK0000004', 'W1', '20240302', 'S02', 80, 80, 1, '');
insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_dwbh, yfkd1_je, yfkd1_whxje, yfkd1_hxje,
                   yfkd1_shbz) values
    (1, 'YF0000001', 'W2', '20240301', 'S01', 400, 400, 0, 1),
    (2, 'YF0000002', 'W2', '20240303', 'S01', 100, 100, 0, 1),
    (3, 'YF0000003', 'W2', '20240303', 'S01', 70, 0, 70, 1);
insert into skd1 (skd1_lsbh, skd1_sjdh, skd1_pjlx, skd1_ywrq, skd1_dwbh, skd1_je, skd1_whxje, skd1_shbz) values
    (1, 'SK0000001', 'W3', '20240301', 'C01', 150, 150, 1);
insert into yskd1 (yskd1_lsbh, yskd1_sjdh, yskd1_pjlx, yskd1_ywrq, yskd1_dwbh, yskd1_je, yskd1_whxje, yskd1_shbz) values
    (1, 'YS0000001', 'W4', '20240301', 'C01', 150, 150, 1);
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_shbz,
                    kcrkd1_hxbz) values
    (7, 'WH0000007', 'A7', '20240302', 'P01', '01', 1, 0),
    (8, 'WH0000008', 'A7', '20240302', 'P01', '01', 0, 0);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl) values
    (7, 1, 'M002', 5), (7, 2, 'M002', 3), (8, 1, 'M002', 1);
insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_ckcbh, kcckd1_shbz) values
    (9, 'WC0000009', 'B6', '20240301', 'P01', '01', 1);
insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_sfsl, kcckd2_hxsl) values
    (9, 1, 'M001', 10, 0), (9, 2, 'M001', 6, 0);
)"));
}

void tst_CWlhx::trigger(CWriteOffView &view, CWriteOffView::Command command)
{
    QAction *a = view.action(command);
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    a->trigger();
}

int tst_CWlhx::scalar(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toInt();
}

QString tst_CWlhx::text(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toString();
}

void tst_CWlhx::typeChoiceBuildsTheGroupsColumns_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("partner"); // whose documents a refresh then lists
    QTest::addColumn<QStringList>("serials1");
    QTest::addColumn<QStringList>("serials2");
    QTest::addColumn<QString>("kind1");
    QTest::addColumn<QString>("kind2");
    QTest::newRow(qPrintable(kPayOffPayable)) << kPayOffPayable << kSupplier << QStringList{"1", "2"}
                                              << QStringList{"1", "2"} << "付款单" << "应付款单";
    QTest::newRow(qPrintable(kReceiptOffReceivable)) << kReceiptOffReceivable << kCustomer << QStringList{"1"}
                                                     << QStringList{"1"} << "收款单" << "应收款单";
    // typed by its code, as a user who knows it does
    QTest::newRow("付款冲应付, the supplier by its code") << kPayOffPayable << "S01" << QStringList{"1", "2"}
                                                      << QStringList{"1", "2"} << "付款单" << "应付款单";
    // the customer's receivable against its payables: it has none
    QTest::newRow(qPrintable(kReceivableOffPayable)) << kReceivableOffPayable << kCustomer << QStringList{"1"}
                                                     << QStringList{} << "应收款单" << "应付款单";
}

// A type gives both grids the columns of its forms and no rows; the refresh then lists the
// partner's open documents of each side.
void tst_CWlhx::typeChoiceBuildsTheGroupsColumns()
{
    QFETCH(QString, type);
    QFETCH(QString, partner);
    QFETCH(QStringList, serials1);
    QFETCH(QStringList, serials2);
    CScriptedPrompts prompts;
    CWlhx view{CFormContext()};
    QCOMPARE(view.windowTitle(), QStringLiteral("往来核销"));
    QCOMPARE(view.templateId(), 664);
    QCOMPARE(view.dateEdit()->text(), QStringLiteral("2024.03.05"));
    QCOMPARE(view.typeBox()->count(), 3);
    QVERIFY(!view.type());

    view.typeBox()->setCurrentText(type);
    QVERIFY(view.type());
    QCOMPARE(view.type()->name, type);
    for (int group : {1, 2}) {
        const CGridForm *grid = view.grid(group);
        const QStringList shown = captions(grid);
        for (const char *caption : {"流水号", "单据类型", "凭证编号", "业务日期", "单据号", "未核销", "本次核销"}) {
            QVERIFY2(shown.contains(QString::fromUtf8(caption)), qPrintable(shown.join(QLatin1Char(','))));
        }
        QCOMPARE(grid->gridModel()->rows(), 1);
    }

    view.partnerEdit()->setText(partner);
    trigger(view, CWriteOffView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(columnTexts(view.grid(1), QStringLiteral("流水号")), serials1);
    QCOMPARE(columnTexts(view.grid(2), QStringLiteral("流水号")), serials2);
    // a user reads the document's kind; its type code is there for the view only
    QFETCH(QString, kind1);
    QFETCH(QString, kind2);
    QCOMPARE(columnTexts(view.grid(1), QStringLiteral("单据类型")), QStringList(serials1.size(), kind1));
    QCOMPARE(columnTexts(view.grid(2), QStringLiteral("单据类型")), QStringList(serials2.size(), kind2));
    for (int group : {1, 2}) {
        const int code = view.grid(group)->FindColumn(QStringLiteral("凭证编号"));
        QVERIFY(code > 0 && view.grid(group)->gridModel()->colHidden(code));
    }
    // each grid ends with its totals row
    QVERIFY(view.grid(1)->gridModel()->totalsRow() > 0);
}

void tst_CWlhx::refreshListsThePartnersOpenDocuments()
{
    CScriptedPrompts prompts;
    CWlhx view{CFormContext()};
    view.typeBox()->setCurrentText(kPayOffPayable);
    view.partnerEdit()->setText(kSupplier);
    trigger(view, CWriteOffView::Refresh);
    // audited, open and the partner's: not the unaudited payment 3, the settled payable 3 or
    // the other supplier's payment 4
    CGridForm *payments = view.grid(1);
    CGridForm *payables = view.grid(2);
    QCOMPARE(columnTexts(payments, QStringLiteral("单据号")), (QStringList{"FK0000001", "FK0000002"}));
    QCOMPARE(columnTexts(payables, QStringLiteral("单据号")), (QStringList{"YF0000001", "YF0000002"}));
    QCOMPARE(columnTexts(payments, QStringLiteral("摘要")).first(), QStringLiteral("首付"));
    CGridModel *g = payments->gridModel();
    const int totals = g->totalsRow();
    QCOMPARE(totals, 3);
    QCOMPARE(g->text(2, 0), QStringLiteral("2")); // the rows the refusals name
    QCOMPARE(g->value(totals, payments->FindColumn(QStringLiteral("未核销"))), CDecimal::fromString(u"500"));

    // another partner's refresh replaces the rows
    view.partnerEdit()->setText(QStringLiteral("丁供应商"));
    trigger(view, CWriteOffView::Refresh);
    QCOMPARE(columnTexts(payments, QStringLiteral("流水号")), QStringList{"4"});
    QCOMPARE(columnTexts(payables, QStringLiteral("流水号")), QStringList{});
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

// Only 本次核销 takes typing, on data rows; an entry recomputes the totals row.
void tst_CWlhx::onlyTheEntryColumnTakesInput()
{
    CScriptedPrompts prompts;
    CWlhx view{CFormContext()};
    view.typeBox()->setCurrentText(kPayOffPayable);
    view.partnerEdit()->setText(kSupplier);
    trigger(view, CWriteOffView::Refresh);
    for (int group : {1, 2}) {
        CGridForm *grid = view.grid(group);
        const CGridModel *g = grid->gridModel();
        const int entry = grid->FindColumn(QStringLiteral("本次核销"));
        for (int c = 0; c < g->cols(); ++c) {
            QCOMPARE(g->isCellEditable(1, c), c == entry);
        }
        QVERIFY(!g->isCellEditable(g->totalsRow(), entry));
        QVERIFY(!type(grid, 1, QStringLiteral("未核销"), QStringLiteral("1")));
    }
    CGridForm *payments = view.grid(1);
    QVERIFY(type(payments, 1, QStringLiteral("本次核销"), QStringLiteral("120")));
    QVERIFY(type(payments, 2, QStringLiteral("本次核销"), QStringLiteral("30.5")));
    const CGridModel *g = payments->gridModel();
    QCOMPARE(g->value(g->totalsRow(), payments->FindColumn(QStringLiteral("本次核销"))), CDecimal::fromString(u"150.5"));
}

// 确认核销 hands every data row with its serial and entry to the service and shows its answer; the
// settled documents leave the grids.
void tst_CWlhx::confirmHandsTheRowsOverAndRefreshes()
{
    CScriptedPrompts prompts;
    CWlhx view{CFormContext()};
    view.typeBox()->setCurrentText(kPayOffPayable);
    view.partnerEdit()->setText(kSupplier);
    trigger(view, CWriteOffView::Refresh);
    CGridForm *payments = view.grid(1);
    CGridForm *payables = view.grid(2);
    QVERIFY(type(payments, rowOf(payments, 1), QStringLiteral("本次核销"), QStringLiteral("300")));
    QVERIFY(type(payments, rowOf(payments, 2), QStringLiteral("本次核销"), QStringLiteral("100")));
    QVERIFY(type(payables, rowOf(payables, 1), QStringLiteral("本次核销"), QStringLiteral("400")));
    view.dateEdit()->setText(QStringLiteral("2024.03.06"));
    trigger(view, CWriteOffView::Confirm);

    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("核销成功!")});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
    QCOMPARE(text(QStringLiteral("select wlhxd1_hxlx || '/' || wlhxd1_dwbh || '/' || wlhxd1_hxrq from wlhxd1")),
             QStringLiteral("付款冲应付/S01/20240306"));
    // every row with an amount is recorded; the untouched payable 2 takes no part
    QCOMPARE(text(QStringLiteral("select string_agg(wlhxd2_groupno || ':' || wlhxd2_pjlx || wlhxd2_pjlsbh || '=' || "
                                 "wlhxd2_bchxje, ',' order by wlhxd2_groupno, wlhxd2_pjlsbh) from wlhxd2")),
             QStringLiteral("1:W11=300.00,1:W12=100.00,2:W21=400.00"));
    QCOMPARE(scalar(QStringLiteral("select fkd1_whxje::int from fkd1 where fkd1_lsbh = 2")), 100);
    // the refresh: payment 1 and payable 1 are settled and gone
    QCOMPARE(columnTexts(payments, QStringLiteral("流水号")), QStringList{"2"});
    QCOMPARE(columnTexts(payables, QStringLiteral("流水号")), QStringList{"2"});
    QCOMPARE(columnTexts(payments, QStringLiteral("未核销")), QStringList{"100"});
}

// Every row listed, none with an amount (0 typed, -0, the rest left empty): no write-off.
void tst_CWlhx::confirmOfNothingIsRefused()
{
    CScriptedPrompts prompts;
    CWlhx view{CFormContext()};
    view.typeBox()->setCurrentText(kPayOffPayable);
    view.partnerEdit()->setText(kSupplier);
    trigger(view, CWriteOffView::Refresh);
    QVERIFY(type(view.grid(1), 1, QStringLiteral("本次核销"), QStringLiteral("0")));
    QVERIFY(type(view.grid(2), 1, QStringLiteral("本次核销"), QStringLiteral("-0")));
    view.dateEdit()->setText(QStringLiteral("2024.03.06"));
    trigger(view, CWriteOffView::Confirm);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("缺少核销记录")});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd1")), 0);
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd2")), 0);
    // the grids stay as they were, for the user to enter the amounts
    QCOMPARE(columnTexts(view.grid(1), QStringLiteral("流水号")), (QStringList{"1", "2"}));
}

void tst_CWlhx::aRefusedRowBecomesCurrent_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("serial");    // the document whose entry is wrong
    QTest::addColumn<QString>("entry"); // the rest is settled evenly
    QTest::addColumn<QString>("message");
    QTest::newRow("above the open amount, group 2")
        << 2 << 2 << QStringLiteral("101") << QStringLiteral("第2行核销金额超出上限!");
    QTest::newRow("of the wrong sign, group 1") << 1 << 2 << QStringLiteral("-1") << QStringLiteral("第2行核销金额超出上限!");
}

// A refusal about a row makes that row of its grid current, under 错误; nothing is written.
void tst_CWlhx::aRefusedRowBecomesCurrent()
{
    QFETCH(int, group);
    QFETCH(int, serial);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    CScriptedPrompts prompts;
    CWlhx view{CFormContext()};
    view.typeBox()->setCurrentText(kPayOffPayable);
    view.partnerEdit()->setText(kSupplier);
    trigger(view, CWriteOffView::Refresh);
    CGridForm *grid = view.grid(group);
    const int row = rowOf(grid, serial);
    QCOMPARE(row, 2);
    QVERIFY(type(grid, row, QStringLiteral("本次核销"), entry));
    grid->gridModel()->setRow(1);
    trigger(view, CWriteOffView::Confirm);
    QCOMPARE(prompts.texts(), QStringList{message});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("错误"));
    QCOMPARE(grid->gridModel()->row(), row);
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd1")), 0);
    QCOMPARE(scalar(QStringLiteral("select count(*) from fkd1 where fkd1_hxje <> 0")), 0);
}

void tst_CWlhx::notices_data()
{
    QTest::addColumn<QString>("type");    // "" for none chosen
    QTest::addColumn<QString>("partner");
    QTest::addColumn<bool>("refresh");    // refreshed before the command
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    const int refresh = CWriteOffView::Refresh;
    const int confirm = CWriteOffView::Confirm;
    const QString today = QStringLiteral("2024.03.05");
    QTest::newRow("refresh without a type") << QString() << kSupplier << false << refresh << today
                                            << QStringLiteral("请先选择核销类型。") << QStringLiteral("提示");
    const QString unknown = QStringLiteral("往来户 \"无此往来户\" 不存在,请输入往来户的编号或名称!");
    QTest::newRow("refresh of an unknown partner") << kPayOffPayable << QStringLiteral("无此往来户") << false << refresh
                                                   << today << unknown << QStringLiteral("提示");
    QTest::newRow("refresh without a partner") << kPayOffPayable << QString() << false << refresh << today
                                               << QStringLiteral("往来户无效或为空!") << QStringLiteral("提示");
    QTest::newRow("confirm without a type") << QString() << kSupplier << false << confirm << today
                                            << QStringLiteral("请先选择核销类型。") << QStringLiteral("提示");
    QTest::newRow("confirm of an unknown partner") << kPayOffPayable << QStringLiteral("无此往来户") << false << confirm
                                                   << today << unknown << QStringLiteral("提示");
    QTest::newRow("confirm before a refresh") << kPayOffPayable << kSupplier << false << confirm << today
                                              << QStringLiteral("缺少核销记录") << QStringLiteral("提示");
    QTest::newRow("confirm without a date") << kPayOffPayable << kSupplier << true << confirm << QString()
                                            << QStringLiteral("核销日期不能为空") << QStringLiteral("提示");
    QTest::newRow("confirm with totals apart") << kPayOffPayable << kSupplier << true << confirm << today
                                               << QStringLiteral("两组合计金额不一致") << QStringLiteral("错误");
}

// What the view says when a command cannot run, and that nothing is written then.
void tst_CWlhx::notices()
{
    QFETCH(QString, type);
    QFETCH(QString, partner);
    QFETCH(bool, refresh);
    QFETCH(int, command);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, title);
    CScriptedPrompts prompts;
    CWlhx view{CFormContext()};
    if (!type.isEmpty()) {
        view.typeBox()->setCurrentText(type);
    }
    view.partnerEdit()->setText(refresh ? kSupplier : partner);
    if (refresh) {
        trigger(view, CWriteOffView::Refresh);
        QVERIFY(::type(view.grid(1), 1, QStringLiteral("本次核销"), QStringLiteral("10")));
    }
    view.dateEdit()->setText(date);
    trigger(view, static_cast<CWriteOffView::Command>(command));
    QCOMPARE(prompts.texts(), QStringList{message});
    QCOMPARE(prompts.entries().first().title, title);
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd1")), 0);
}

// 往来核销取消 lists the partner's write-offs line by line; 取消核销 from any of its lines undoes the
// whole write-off and refreshes the list.
void tst_CWlhx::cancelFromAnyLineOfAWriteOff()
{
    CScriptedPrompts prompts;
    {
        CWlhx view{CFormContext()};
        view.typeBox()->setCurrentText(kPayOffPayable);
        view.partnerEdit()->setText(kSupplier);
        trigger(view, CWriteOffView::Refresh);
        QVERIFY(type(view.grid(1), rowOf(view.grid(1), 1), QStringLiteral("本次核销"), QStringLiteral("50")));
        QVERIFY(type(view.grid(2), rowOf(view.grid(2), 2), QStringLiteral("本次核销"), QStringLiteral("50")));
        trigger(view, CWriteOffView::Confirm);
        // a second write-off of what is left
        QVERIFY(type(view.grid(1), rowOf(view.grid(1), 2), QStringLiteral("本次核销"), QStringLiteral("100")));
        QVERIFY(type(view.grid(2), rowOf(view.grid(2), 1), QStringLiteral("本次核销"), QStringLiteral("100")));
        trigger(view, CWriteOffView::Confirm);
    }
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("核销成功!"), QStringLiteral("核销成功!")}));
    prompts.clear();
    const int first = scalar(QStringLiteral("select min(wlhxd1_lsbh) from wlhxd1"));

    CFormContext context;
    context.templateId = 675;
    CWlhxQx list(context);
    QCOMPARE(list.windowTitle(), QStringLiteral("往来核销取消"));
    QCOMPARE(list.templateId(), 675);
    QVERIFY(list.grid()->FindColumn(QStringLiteral("流水号")) > 0);
    // nothing to point at yet
    trigger(list, CWriteOffView::Cancel);
    QVERIFY(prompts.entries().isEmpty());

    list.partnerEdit()->setText(QStringLiteral("S01")); // 甲供应商 typed by its code
    trigger(list, CWriteOffView::Refresh);
    const QStringList serials = columnTexts(list.grid(), QStringLiteral("流水号"));
    QCOMPARE(serials.count(QString::number(first)), 2);
    QCOMPARE(list.grid()->gridModel()->text(1, 0), QStringLiteral("1")); // rows numbered
    // the first write-off's last line; the question answered No changes nothing
    list.grid()->gridModel()->setRow(serials.lastIndexOf(QString::number(first)) + 1);
    trigger(list, CWriteOffView::Cancel);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("确定要取消核销吗?")});
    QCOMPARE(prompts.entries().first().kind, CPrompts::Kind::Question);
    QCOMPARE(prompts.entries().first().title, QStringLiteral("用户确认"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd1 where wlhxd1_lsbh = ?"), {first}), 1);
    prompts.clear();
    prompts.answerYes();
    trigger(list, CWriteOffView::Cancel);
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("确定要取消核销吗?"), QStringLiteral("往来核销已取消!")}));
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd1 where wlhxd1_lsbh = ?"), {first}), 0);
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd2 where wlhxd2_lsbh = ?"), {first}), 0);
    QCOMPARE(scalar(QStringLiteral("select fkd1_whxje::int from fkd1 where fkd1_lsbh = 1")), 300);
    QCOMPARE(scalar(QStringLiteral("select yfkd1_whxje::int from yfkd1 where yfkd1_lsbh = 2")), 100);
    // the list shows what is left: the second write-off
    QVERIFY(!columnTexts(list.grid(), QStringLiteral("流水号")).contains(QString::number(first)));
    QVERIFY(!columnTexts(list.grid(), QStringLiteral("流水号")).isEmpty());
}

// A write-off of March, cancelled once April is the open period: asked, then refused with the
// open period's message; March's documents keep their settled amounts.
void tst_CWlhx::cancelOfAClosedPeriodIsRefused()
{
    CScriptedPrompts prompts;
    {
        CWlhx view{CFormContext()};
        view.typeBox()->setCurrentText(kPayOffPayable);
        view.partnerEdit()->setText(kSupplier);
        trigger(view, CWriteOffView::Refresh);
        QVERIFY(type(view.grid(1), rowOf(view.grid(1), 1), QStringLiteral("本次核销"), QStringLiteral("50")));
        QVERIFY(type(view.grid(2), rowOf(view.grid(2), 1), QStringLiteral("本次核销"), QStringLiteral("50")));
        view.dateEdit()->setText(QStringLiteral("2024.03.20"));
        trigger(view, CWriteOffView::Confirm);
    }
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("核销成功!")});
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 4"));
    const auto reopen = qScopeGuard([&] { m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 3")); });
    prompts.clear();
    prompts.answerYes();

    CWlhxQx list{CFormContext()};
    list.partnerEdit()->setText(kSupplier);
    trigger(list, CWriteOffView::Refresh);
    list.grid()->gridModel()->setRow(1);
    trigger(list, CWriteOffView::Cancel);
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("确定要取消核销吗?"),
                          QStringLiteral("该核销的核销日期 2024.03.20 不在当前会计期间 2024年第4期(2024.04.01 至 "
                                         "2024.04.30)内,不能取消核销。")}));
    QCOMPARE(prompts.entries().last().title, QStringLiteral("提示"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd2")), 2);
    QCOMPARE(scalar(QStringLiteral("select fkd1_whxje::int from fkd1 where fkd1_lsbh = 1")), 250);
    QCOMPARE(scalar(QStringLiteral("select yfkd1_whxje::int from yfkd1 where yfkd1_lsbh = 1")), 350);
}

void tst_CWlhx::aMissingKeyColumnStopsTheCommand_data()
{
    QTest::addColumn<QString>("form"); // whose column is renamed away
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("message");
    QTest::newRow("往来核销, the open amount") << QStringLiteral("未核销应付款单") << QStringLiteral("未核销")
                                               << QStringLiteral("CWlhx")
                                               << QStringLiteral("不能定位关键字段!操作已取消。");
    QTest::newRow("委外核销, the issue line") << QStringLiteral("未核销委外出库单") << QStringLiteral("凭证分录")
                                              << QStringLiteral("CWwhx")
                                              << QStringLiteral("不能定位关键字段!操作已取消。");
    QTest::newRow("往来核销取消, the serial") << QStringLiteral("往来核销单") << QStringLiteral("流水号")
                                              << QStringLiteral("CWlhxQx") << QStringLiteral("无法定位关键字段!");
}

// A form whose dictionary lost a column the command reads: the command stops with its error, and
// nothing is written or undone.
void tst_CWlhx::aMissingKeyColumnStopsTheCommand()
{
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QString, view);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    if (view == QLatin1String("CWlhxQx")) {
        db.executeScript(QStringLiteral(R"(
insert into wlhxd1 (wlhxd1_lsbh, wlhxd1_hxlx, wlhxd1_dwbh, wlhxd1_hxrq) values (1, '付款冲应付', 'S01', '20240305');
insert into wlhxd2 (wlhxd2_lsbh, wlhxd2_groupno, wlhxd2_pjlsbh, wlhxd2_pjlx, wlhxd2_bchxje) values (1, 1, 1, 'W1', 0);
)"));
    }
    const QString renamed = caption + QStringLiteral("X");
    const QString rename = QStringLiteral("update sys_tbcolumn set 显示名 = ? where 表名 = ? and 显示名 = ?");
    db.execute(rename, {renamed, form, caption});
    const auto restore = qScopeGuard([&] { db.execute(rename, {caption, form, renamed}); });
    CScriptedPrompts prompts;
    std::unique_ptr<CWriteOffView> v;
    if (view == QLatin1String("CWlhx")) {
        auto *w = new CWlhx(CFormContext());
        v.reset(w);
        w->typeBox()->setCurrentText(kPayOffPayable);
        w->partnerEdit()->setText(kSupplier);
    } else if (view == QLatin1String("CWwhx")) {
        v.reset(new CWwhx(CFormContext()));
        v->partnerEdit()->setText(kProcessor);
    } else {
        v.reset(new CWlhxQx(CFormContext()));
        v->partnerEdit()->setText(kSupplier);
    }
    trigger(*v, CWriteOffView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    if (auto *list = qobject_cast<CWlhxQx *>(v.get())) {
        list->grid()->gridModel()->setRow(1);
        trigger(*v, CWriteOffView::Cancel);
    } else {
        trigger(*v, CWriteOffView::Confirm);
    }
    QCOMPARE(prompts.texts(), QStringList{message});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("错误"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd1")), view == QLatin1String("CWlhxQx") ? 1 : 0);
    QCOMPARE(scalar(QStringLiteral("select count(*) from wwhxd1")), 0);
}

// A form the dictionary lost altogether: its statements cannot be built, which the views show as a
// run error instead of failing.
void tst_CWlhx::aFormWithoutColumnsIsARunError()
{
    CDatabase &db = m_book.db();
    const QString move = QStringLiteral("update sys_tbcolumn set 表名 = ? where 表名 = ?");
    const QString form = QStringLiteral("未核销应付款单");
    const QString away = QStringLiteral("未核销应付款单(旧)");
    db.execute(move, {away, form});
    const auto restore = qScopeGuard([&] { db.execute(move, {form, away}); });
    CScriptedPrompts prompts;
    CWlhx view{CFormContext()};
    view.typeBox()->setCurrentText(kPayOffPayable);
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(prompts.entries().first().title, QStringLiteral("运行错误"));
    prompts.clear();
    view.partnerEdit()->setText(kSupplier);
    trigger(view, CWriteOffView::Refresh);
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(prompts.entries().first().title, QStringLiteral("运行错误"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from wlhxd1")), 0);
}

// 委外核销 shows its fixed grids from the start: 选择 in front of the returns, the issue lines with
// their open quantity; a click on 选择 marks a return.
void tst_CWlhx::outsourcingGridsAndMark()
{
    CScriptedPrompts prompts;
    CWwhx view{CFormContext()};
    QCOMPARE(view.windowTitle(), QStringLiteral("委外核销"));
    QCOMPARE(view.templateId(), 716);
    QCOMPARE(captions(view.returnsGrid()).value(0), QStringLiteral("选择"));
    QVERIFY(view.issuesGrid()->FindColumn(QStringLiteral("本次核销数量")) > 0);
    QCOMPARE(view.returnsGrid()->gridModel()->rows(), 1);

    view.partnerEdit()->setText(kProcessor);
    trigger(view, CWriteOffView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    // the audited return's two lines, not the unaudited return 8
    QCOMPARE(columnTexts(view.returnsGrid(), QStringLiteral("流水号")), (QStringList{"7", "7"}));
    QCOMPARE(columnTexts(view.returnsGrid(), QStringLiteral("物料名称")), (QStringList{"输出轴", "输出轴"}));
    QCOMPARE(columnTexts(view.returnsGrid(), QStringLiteral("单据类型")), (QStringList{"委外回收单", "委外回收单"}));
    QCOMPARE(columnTexts(view.issuesGrid(), QStringLiteral("凭证分录")), (QStringList{"1", "2"}));
    QCOMPARE(columnTexts(view.issuesGrid(), QStringLiteral("未核销数量")), (QStringList{"10", "6"}));
    CGridModel *issues = view.issuesGrid()->gridModel();
    const int entry = view.issuesGrid()->FindColumn(QStringLiteral("本次核销数量"));
    for (int c = 0; c < issues->cols(); ++c) {
        QCOMPARE(issues->isCellEditable(1, c), c == entry);
    }

    CGridModel *returns = view.returnsGrid()->gridModel();
    view.toggleMark(1);
    QCOMPARE(returns->text(1, 0), QStringLiteral("√"));
    view.toggleMark(1);
    QCOMPARE(returns->text(1, 0), QString());
    view.toggleMark(returns->totalsRow()); // not the totals row
    QCOMPARE(returns->text(returns->totalsRow(), 0), QStringLiteral("合计"));
    // a click on the cell does the same
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect cell = view.returnsGrid()->visualRect(returns->index(2, 0));
    QTest::mouseClick(view.returnsGrid()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(returns->text(2, 0), QStringLiteral("√"));
    // the mark is clicked, never typed, and no return cell takes input
    for (int c = 0; c < returns->cols(); ++c) {
        QVERIFY(!returns->isCellEditable(1, c));
    }
}

void tst_CWlhx::outsourcingConfirmAndCancel()
{
    CScriptedPrompts prompts;
    {
        CWwhx view{CFormContext()};
        view.partnerEdit()->setText(kProcessor);
        trigger(view, CWriteOffView::Refresh);
        view.toggleMark(1);
        QVERIFY(type(view.issuesGrid(), 1, QStringLiteral("本次核销数量"), QStringLiteral("10")));
        QVERIFY(type(view.issuesGrid(), 2, QStringLiteral("本次核销数量"), QStringLiteral("2")));
        trigger(view, CWriteOffView::Confirm);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("核销成功!")});
        // the return is written off, line 1 in full; line 2 stays with 4 open
        QCOMPARE(scalar(QStringLiteral("select kcrkd1_hxbz from kcrkd1 where kcrkd1_lsbh = 7")), 1);
        QCOMPARE(text(QStringLiteral("select string_agg(kcckd2_hxsl::int::text, ',' order by kcckd2_flh) from kcckd2")),
                 QStringLiteral("10,2"));
        QCOMPARE(columnTexts(view.returnsGrid(), QStringLiteral("流水号")), QStringList{});
        QCOMPARE(columnTexts(view.issuesGrid(), QStringLiteral("未核销数量")), QStringList{"4"});
    }
    prompts.clear();
    CFormContext context;
    context.templateId = 675;
    CWwhxQx list(context);
    QCOMPARE(list.windowTitle(), QStringLiteral("委外核销取消"));
    list.partnerEdit()->setText(kProcessor);
    trigger(list, CWriteOffView::Refresh);
    // two return lines and two issue lines
    QCOMPARE(columnTexts(list.grid(), QStringLiteral("流水号")).size(), 4);
    list.grid()->gridModel()->setRow(3);
    // asked first, as the current-account cancellation asks: No leaves the write-off
    prompts.answerNo();
    trigger(list, CWriteOffView::Cancel);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("确定要取消核销吗?")});
    QCOMPARE(scalar(QStringLiteral("select count(*) from wwhxd1")), 1);
    prompts.clear();
    prompts.answerYes();
    trigger(list, CWriteOffView::Cancel);
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("确定要取消核销吗?"), QStringLiteral("委外核销已成功取消!")}));
    QCOMPARE(scalar(QStringLiteral("select kcrkd1_hxbz from kcrkd1 where kcrkd1_lsbh = 7")), 0);
    QCOMPARE(scalar(QStringLiteral("select sum(kcckd2_hxsl)::int from kcckd2")), 0);
    QCOMPARE(scalar(QStringLiteral("select count(*) from wwhxd1")), 0);
    QCOMPARE(columnTexts(list.grid(), QStringLiteral("流水号")), QStringList{});
}

// With two returns listed, none marked: refused; the second marked: only it is written off, and the
// first stays listed.
void tst_CWlhx::outsourcingWritesOffOnlyMarkedReturns()
{
    m_book.db().execute(QStringLiteral("update kcrkd1 set kcrkd1_shbz = 1 where kcrkd1_lsbh = 8"));
    CScriptedPrompts prompts;
    CWwhx view{CFormContext()};
    view.partnerEdit()->setText(kProcessor);
    trigger(view, CWriteOffView::Refresh);
    QCOMPARE(columnTexts(view.returnsGrid(), QStringLiteral("流水号")), (QStringList{"7", "7", "8"}));
    QVERIFY(type(view.issuesGrid(), 1, QStringLiteral("本次核销数量"), QStringLiteral("1")));
    trigger(view, CWriteOffView::Confirm);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("缺少核销记录")});
    QCOMPARE(scalar(QStringLiteral("select count(*) from wwhxd1")), 0);

    prompts.clear();
    view.toggleMark(3);
    QCOMPARE(columnTexts(view.returnsGrid(), QStringLiteral("选择")), (QStringList{"", "", "√"}));
    trigger(view, CWriteOffView::Confirm);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("核销成功!")});
    QCOMPARE(text(QStringLiteral("select string_agg(kcrkd1_lsbh || ':' || kcrkd1_hxbz, ' ' order by kcrkd1_lsbh) "
                                 "from kcrkd1")),
             QStringLiteral("7:0 8:1"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from wwhxd2 where wwhxd2_groupno = 1 and wwhxd2_pjlsbh = 7")), 0);
    QCOMPARE(columnTexts(view.returnsGrid(), QStringLiteral("流水号")), (QStringList{"7", "7"}));
    // a mark on one line of a return marks all of it
    view.toggleMark(2);
    QCOMPARE(columnTexts(view.returnsGrid(), QStringLiteral("选择")), (QStringList{"√", "√"}));
}

void tst_CWlhx::outsourcingRefusedQuantityRowBecomesCurrent()
{
    CScriptedPrompts prompts;
    CWwhx view{CFormContext()};
    view.partnerEdit()->setText(kProcessor);
    trigger(view, CWriteOffView::Refresh);
    view.toggleMark(1);
    QVERIFY(type(view.issuesGrid(), 2, QStringLiteral("本次核销数量"), QStringLiteral("7")));
    view.issuesGrid()->gridModel()->setRow(1);
    trigger(view, CWriteOffView::Confirm);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("第2行核销数量超出上限!")});
    QCOMPARE(prompts.entries().first().title, QStringLiteral("错误"));
    QCOMPARE(view.issuesGrid()->gridModel()->row(), 2);
    QCOMPARE(scalar(QStringLiteral("select count(*) from wwhxd1")), 0);
    QCOMPARE(scalar(QStringLiteral("select kcrkd1_hxbz from kcrkd1 where kcrkd1_lsbh = 7")), 0);
}

// The two write-off views with rows, as a user sees them (QV_SCREENSHOT_DIR keeps the pictures).
void tst_CWlhx::screenshots()
{
    CScriptedPrompts prompts;
    CWlhx wlhx{CFormContext()};
    wlhx.typeBox()->setCurrentText(kPayOffPayable);
    wlhx.partnerEdit()->setText(kSupplier);
    trigger(wlhx, CWriteOffView::Refresh);
    QVERIFY(type(wlhx.grid(1), 1, QStringLiteral("本次核销"), QStringLiteral("300")));
    QVERIFY(type(wlhx.grid(2), 1, QStringLiteral("本次核销"), QStringLiteral("300")));
    CWwhx wwhx{CFormContext()};
    wwhx.partnerEdit()->setText(kProcessor);
    trigger(wwhx, CWriteOffView::Refresh);
    wwhx.toggleMark(1);
    QVERIFY(type(wwhx.issuesGrid(), 1, QStringLiteral("本次核销数量"), QStringLiteral("8")));
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    for (CWriteOffView *view : std::initializer_list<CWriteOffView *>{&wlhx, &wwhx}) {
        view->resize(900, 560);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // the splitter gives both grids the same height
        const QList<int> sizes = view->findChild<QSplitter *>()->sizes();
        QCOMPARE(sizes.size(), 2);
        QVERIFY(qAbs(sizes.at(0) - sizes.at(1)) <= 1);
        const QImage shot = view->grab().toImage();
        QVERIFY(!shot.isNull());
        if (!dir.isEmpty()) {
            QVERIFY(shot.save(QDir(dir).filePath(view->windowTitle() + QStringLiteral(".png"))));
        }
    }
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));

    // and the list of the write-off just made
    trigger(wlhx, CWriteOffView::Confirm);
    CWlhxQx list{CFormContext()};
    list.partnerEdit()->setText(kSupplier);
    trigger(list, CWriteOffView::Refresh);
    QCOMPARE(columnTexts(list.grid(), QStringLiteral("凭证类型")), (QStringList{"付款单", "应付款单"}));
    list.resize(900, 360);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    if (!dir.isEmpty()) {
        QVERIFY(list.grab().save(QDir(dir).filePath(list.windowTitle() + QStringLiteral(".png"))));
    }
}

// The demonstration book, as a new user opens the two views on it: the steel supplier's payment
// beside its payable, the machine shop's return beside its issue.
void tst_CWlhx::demoBookShowsItsWriteOffs()
{
    CTestBook demo;
    demo.create(QStringLiteral("wlhxdemo"), true);
    const auto drop = qScopeGuard([&] { demo.drop(); });
    std::unique_ptr<CDatabase> connection = std::make_unique<CDatabase>(demo.params());
    std::swap(m_app->m_pConnection, connection);
    const auto restore = qScopeGuard([&] { std::swap(m_app->m_pConnection, connection); });
    CScriptedPrompts prompts;

    CWlhx wlhx{CFormContext()};
    wlhx.typeBox()->setCurrentText(kPayOffPayable);
    wlhx.partnerEdit()->setText(QStringLiteral("上海宝联钢材贸易有限公司"));
    trigger(wlhx, CWriteOffView::Refresh);
    QCOMPARE(columnTexts(wlhx.grid(1), QStringLiteral("单据号")), QStringList{"FK0000001"});
    QCOMPARE(columnTexts(wlhx.grid(2), QStringLiteral("单据号")), QStringList{"YF0000001"});

    CWwhx wwhx{CFormContext()};
    wwhx.partnerEdit()->setText(QStringLiteral("苏州精工减速机配套厂"));
    trigger(wwhx, CWriteOffView::Refresh);
    QCOMPARE(columnTexts(wwhx.returnsGrid(), QStringLiteral("单据号")), QStringList{"WH0000001"});
    QCOMPARE(columnTexts(wwhx.issuesGrid(), QStringLiteral("单据号")), QStringList{"WC0000001"});
    QCOMPARE(columnTexts(wwhx.issuesGrid(), QStringLiteral("未核销数量")), QStringList{"40"});
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));

    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    for (CWriteOffView *view : std::initializer_list<CWriteOffView *>{&wlhx, &wwhx}) {
        view->resize(1000, 520);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        if (!dir.isEmpty()) {
            QVERIFY(view->grab().save(QDir(dir).filePath(QStringLiteral("演示-") + view->windowTitle() +
                                                         QStringLiteral(".png"))));
        }
    }
}

QTEST_MAIN(tst_CWlhx)
#include "tst_CWlhx.moc"
