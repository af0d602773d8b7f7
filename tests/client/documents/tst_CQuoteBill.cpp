#include "BillFormFixture.h"
#include "CBillReferences.h"
#include "CBillService.h"
#include "CChooseBissType.h"
#include "CChooseScreen.h"
#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPlainBillForm.h"
#include "CQBill.h"
#include "CQVSoftApp.h"
#include "CQuoteBill.h"
#include "CRecordset.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QtTest>

#include <memory>

namespace {
const QString kReceipt = QStringLiteral("采购入库单");
const QString kOrder = QStringLiteral("采购订单");
} // namespace

// The picker that writes source lines straight into a form, on a real book: a purchase receipt
// takes the open lines of its supplier's audited orders, a red receipt the negated lines of a blue
// one; the query sources run as the dictionary writes them.
class tst_CQuoteBill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void querySourcesRun_data();
    void querySourcesRun();
    void referenceFromAnOrderCarriesTheOpenQuantity();
    void endedOrStoppedOrderOffersNothing_data();
    void endedOrStoppedOrderOffersNothing();
    void reversalCarriesNegatedQuantities();
    void filterNarrowsTheCandidates_data();
    void filterNarrowsTheCandidates();
    void onlyTheQuotePickerStopsAt200();
    void anotherSourceClearsANewDocument_data();
    void anotherSourceClearsANewDocument();
    void nullSourceValueLeavesTheCellEmpty();
    void nothingAddedWithoutARoad_data();
    void nothingAddedWithoutARoad();
    void chooserReturnsColumnOne();

private:
    std::unique_ptr<CPlainBillForm> receipt(bool red = false);
    std::unique_ptr<CQuoteBill> picker(CPlainBillForm &form, const QString &operation, const QString &source,
                                       const QString &condition);
    QString orderCondition(CPlainBillForm &form);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CQuoteBill::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("quotebill"));
    BillFormFixture::openMarch2024(m_book.db());
    BillFormFixture::ordersAndReceipts(m_book.db());
    // besides: line 1 of order 1 in batch B1, and orders 4 and 5 of 丙, audited: 4 with 250 lines,
    // 5 with a line without price and batch
    m_book.db().executeScript(QStringLiteral(R"(
update cgdd2 set cgdd2_pch = 'B1' where cgdd2_lsbh = 1 and cgdd2_flh = 1;
insert into cgdd1 (cgdd1_lsbh, cgdd1_sjdh, cgdd1_pjlx, cgdd1_ywrq, cgdd1_dwbh, cgdd1_shbz) values
    (4, 'CD0000004', 'C1', '20240301', 'S02', 1),
    (5, 'CD0000005', 'C1', '20240301', 'S02', 1);
insert into cgdd2 (cgdd2_lsbh, cgdd2_flh, cgdd2_wlbh, cgdd2_sl, cgdd2_fsl, cgdd2_dj, cgdd2_slv, cgdd2_hsdj,
                   cgdd2_je, cgdd2_hsje, cgdd2_pch) values
    (5, 1, 'M002', 2, 2, null, 13, null, null, null, '');
insert into cgdd2 (cgdd2_lsbh, cgdd2_flh, cgdd2_wlbh, cgdd2_sl, cgdd2_fsl, cgdd2_dj)
select 4, n, 'M001', 1, 2, 3 from generate_series(1, 250) n;
)"));
    m_app = BillFormFixture::app(m_book);
}

void tst_CQuoteBill::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

std::unique_ptr<CPlainBillForm> tst_CQuoteBill::receipt(bool red)
{
    CBillService::Context context;
    context.userName = QStringLiteral("张三");
    context.decimals = {2, 3, 4};
    context.bookDate = QDate(2024, 3, 5);
    auto form = std::make_unique<CPlainBillForm>(m_book.db(), kReceipt, context, 3);
    form->startNew({{QStringLiteral("供应商"), QStringLiteral("甲供应商")},
                    {QStringLiteral("入库仓"), QStringLiteral("原料仓")},
                    {QStringLiteral("日期"), QStringLiteral("2024.03.05")}});
    form->setChecked(QStringLiteral("红字"), red);
    return form;
}

std::unique_ptr<CQuoteBill> tst_CQuoteBill::picker(CPlainBillForm &form, const QString &operation,
                                                   const QString &source, const QString &condition)
{
    auto p = std::make_unique<CQuoteBill>();
    p->m_strOperation = operation;
    p->m_strSourceType = source;
    p->m_strTargetType = kReceipt;
    p->m_strCondition = condition;
    p->m_pColumnDefs = form.service().type().headRows;
    p->m_pTargetGrid = &form.grid();
    p->m_pFieldMap = &form.fields();
    p->m_strTargetMode = QStringLiteral("1");
    p->OnInitDialog();
    return p;
}

// The receipt's relation to the order, with the form's supplier filled in.
QString tst_CQuoteBill::orderCondition(CPlainBillForm &form)
{
    CRecordset rs =
        m_book.db().query(QStringLiteral("select ioyygx_gltj, ioyygx_zdtj from ioyygx where ioyygx_bdmc = ? "
                                         "and ioyygx_czmc = ? and ioyygx_czlx = 'CZ'"),
                          {kReceipt, kOrder});
    if (!rs.next()) {
        return QStringLiteral(" and false");
    }
    return m_app->RelationCondition(form.fields(), rs.text(0), rs.text(1));
}

// The candidates of a picker: its lines as "物料编号/流水号/分录号/<quantity>".
static QStringList candidates(CQuoteBill &picker, const QString &quantity = QStringLiteral("数量"))
{
    CGridModel *g = picker.grid()->gridModel();
    QStringList lines;
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        lines << QStringLiteral("%1/%2/%3/%4")
                     .arg(g->text(r, g->findCol(QStringLiteral("物料编号"))),
                          g->text(r, g->findCol(QStringLiteral("流水号"))),
                          g->text(r, g->findCol(QStringLiteral("分录号"))),
                          QString::number(g->value(r, g->findCol(quantity)).toDouble()));
    }
    return lines;
}

// A target line as "物料编号/辅数/数量/单价/参照流水号/参照分录号", numbers as numbers.
static QString line(CPlainBillForm &form, int row)
{
    CGridModel &g = form.grid();
    QStringList cells{g.text(row, g.findCol(QStringLiteral("物料编号")))};
    for (const QString &caption : {QStringLiteral("辅数"), QStringLiteral("数量"), QStringLiteral("单价")}) {
        const QString text = g.text(row, g.findCol(caption));
        cells << (text.isEmpty() ? text : QString::number(text.toDouble()));
    }
    cells << g.text(row, g.findCol(QStringLiteral("参照流水号")))
          << g.text(row, g.findCol(QStringLiteral("参照分录号")));
    return cells.join(QLatin1Char('/'));
}

void tst_CQuoteBill::querySourcesRun_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QStringList>("carried");
    const QString order =
        QStringLiteral("物料编号,物料名称,规格型号,特征项,批号,辅数,%1,单价,税率,含税单价,流水号,分录号");
    QTest::newRow("purchase order") << kOrder << QStringLiteral("参照")
                                    << order.arg(QStringLiteral("在途数")).split(QLatin1Char(','));
    QTest::newRow("sales order") << QStringLiteral("销售订单") << QStringLiteral("参照")
                                 << order.arg(QStringLiteral("未完数")).split(QLatin1Char(','));
    QTest::newRow("receipt reversed") << kReceipt << QStringLiteral("冲销")
                                      << order.arg(QStringLiteral("数量")).split(QLatin1Char(','));
    QTest::newRow("issue at cost reversed")
        << QStringLiteral("领料出库单") << QStringLiteral("冲销")
        << QStringLiteral("物料编号,物料名称,规格型号,特征项,批号,辅数,数量,单价,流水号,分录号")
               .split(QLatin1Char(','));
    QTest::newRow("return referenced") << QStringLiteral("委外回收单") << QStringLiteral("参照")
                                       << order.arg(QStringLiteral("数量")).split(QLatin1Char(','));
}

void tst_CQuoteBill::querySourcesRun()
{
    QV_REQUIRE_DB();
    QFETCH(QString, source);
    QFETCH(QString, flag);
    QFETCH(QStringList, carried);
    CScriptedPrompts prompts;
    CDatabase &db = m_book.db();
    // every query source's lists run, whole and as either carry, the reversal's negated
    CRecordset names = db.query(QStringLiteral("select iobdzd_mc from iobdzd where iobdzd_mc like '%查询' order by 1"));
    int count = 0;
    while (names.next()) {
        const QString name = names.text(0);
        const QString from = m_app->BuildJoinSelect(name);
        QVERIFY2(!from.isEmpty(), qPrintable(name));
        for (const auto &[condition, negate] :
             {std::pair{QStringLiteral(" "), false}, std::pair{QStringLiteral(" and 参照=1"), false},
              std::pair{QStringLiteral(" and 冲销=1"), true}}) {
            // an order is no reversal's source, a money document no reference's
            const QString carry = negate ? QStringLiteral("冲销") : QStringLiteral("参照");
            if (condition.contains(carry) &&
                db.scalar(QStringLiteral("select count(*) from sys_tbcolumn where 表名 = ? and %1 = 1").arg(carry),
                          {name})
                        .toInt() == 0) {
                continue;
            }
            const QString list = m_app->BuildSelectList(name, condition, true, negate);
            QVERIFY2(!list.isEmpty(), qPrintable(name + condition));
            db.query(QStringLiteral("select %1 from %2 where 1=1 limit 1").arg(list, from));
        }
        ++count;
    }
    QCOMPARE(count, 22);
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    // what a carry takes, in its order
    QStringList taken;
    CRecordset rs =
        db.query(QStringLiteral("select 显示名 from sys_tbcolumn where 表名 = ? and %1 = 1 order by 顺序").arg(flag),
                 {source + QStringLiteral("查询")});
    while (rs.next()) {
        taken << rs.text(0);
    }
    QCOMPARE(taken, carried);
}

void tst_CQuoteBill::referenceFromAnOrderCarriesTheOpenQuantity()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    auto form = receipt();
    auto p = picker(*form, QStringLiteral("CZ"), kOrder, orderCondition(*form));
    QCOMPARE(p->windowTitle(), QStringLiteral("参照单据"));
    // the unaudited order and the other suppliers' orders are not offered; line 1 is open for 7
    QCOMPARE(candidates(*p, QStringLiteral("在途数")),
             QStringList({QStringLiteral("M001/1/1/7"), QStringLiteral("M002/1/2/4")}));
    CGridModel *g = p->grid()->gridModel();
    QCOMPARE(g->text(0, 0), QStringLiteral("选择"));
    QCOMPARE(g->value(1, g->findCol(QStringLiteral("订货数量"))).toDouble(), 10.0);
    p->toggleTick(2);
    p->toggleTick(1);
    p->OnConfirm();
    QCOMPARE(p->result(), int(QDialog::Accepted));
    QCOMPARE(prompts.entries().size(), 0);

    QCOMPARE(line(*form, 1), QStringLiteral("M001/14/7/3/1/1"));
    QCOMPARE(line(*form, 2), QStringLiteral("M002/4/4/5/1/2"));
    CGridModel &t = form->grid();
    QCOMPARE(t.text(1, t.findCol(QStringLiteral("批号"))), QStringLiteral("B1"));
    for (int row = 1; row <= 2; ++row) {
        // the target's own keys stay empty, amounts are left to the formulas
        for (const QString &caption : {QStringLiteral("fid"), QStringLiteral("流水号"), QStringLiteral("金额")}) {
            QVERIFY2(t.text(row, t.findCol(caption)).isEmpty(), qPrintable(caption));
        }
    }
    QCOMPARE(form->header(QStringLiteral("单据来源")), kOrder);
    // the source's date and partner are not the target's
    QCOMPARE(form->header(QStringLiteral("日期")), QStringLiteral("2024.03.05"));
}

void tst_CQuoteBill::endedOrStoppedOrderOffersNothing_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("offered");
    QTest::newRow("open") << QStringLiteral("0") << 2;
    QTest::newRow("ended") << QStringLiteral("1") << 0;
    QTest::newRow("stopped") << QStringLiteral("2") << 0;
}

void tst_CQuoteBill::endedOrStoppedOrderOffersNothing()
{
    QV_REQUIRE_DB();
    QFETCH(QString, state);
    QFETCH(int, offered);
    CScriptedPrompts prompts;
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("update cgdd1 set cgdd1_ddzt = ? where cgdd1_lsbh = 1"), {state});
    auto form = receipt();
    auto p = picker(*form, QStringLiteral("CZ"), kOrder, orderCondition(*form));
    const QStringList offers = candidates(*p, QStringLiteral("在途数"));
    db.execute(QStringLiteral("update cgdd1 set cgdd1_ddzt = '0' where cgdd1_lsbh = 1"));
    QCOMPARE(offers.size(), offered);
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
}

void tst_CQuoteBill::reversalCarriesNegatedQuantities()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    auto form = receipt(true);
    const std::optional<QString> condition = m_app->ReversalCondition(form->fields(), kReceipt);
    QVERIFY(condition && condition->contains(QStringLiteral("'甲供应商'")));
    QStringList offered;
    QString title;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *p = qobject_cast<CQuoteBill *>(dialog);
        title = p->windowTitle();
        offered = candidates(*p);
        p->toggleTick(1);
        p->toggleTick(2);
        p->OnConfirm();
        return p->result();
    });
    CQuoteBill::Target target;
    target.type = kReceipt;
    target.headerDefs = form->service().type().headRows;
    target.grid = &form->grid();
    target.fields = &form->fields();
    target.mode = QStringLiteral("1");
    QCOMPARE(CQuoteBill::quote(QStringLiteral("CX"), kReceipt, *condition, target), int(QDialog::Accepted));
    QCOMPARE(title, QStringLiteral("冲销单据"));
    // audited blue receipts of the supplier only, shown as they are
    QCOMPARE(offered, QStringList({QStringLiteral("M001/10/1/3"), QStringLiteral("M002/20/1/4")}));
    QCOMPARE(prompts.count(CPrompts::Kind::Error) + prompts.count(CPrompts::Kind::Warning), 0);
    QCOMPARE(line(*form, 1), QStringLiteral("M001/-6/-3/3/10/1"));
    QCOMPARE(line(*form, 2), QStringLiteral("M002/-4/-4/5/20/1"));
    QCOMPARE(form->grid().text(2, form->grid().findCol(QStringLiteral("流水号"))), QString());
    QCOMPARE(form->header(QStringLiteral("单据来源")), kReceipt);
}

void tst_CQuoteBill::filterNarrowsTheCandidates_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("relation");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    const QString o1 = QStringLiteral("M001/1/1/10");
    const QString o2 = QStringLiteral("M002/1/2/4");
    const QString r1 = QStringLiteral("M001/10/1/3");
    const QString r2 = QStringLiteral("M002/20/1/4");
    QTest::newRow("reference, code") << QStringLiteral("CZ") << QStringLiteral("物料编号") << QStringLiteral("等于")
                                     << QStringLiteral("M002") << QStringList{o2};
    QTest::newRow("reference, quote in a value") << QStringLiteral("CZ") << QStringLiteral("物料编号")
                                                 << QStringLiteral("等于") << QStringLiteral("M0'01") << QStringList{};
    QTest::newRow("reference, sql words") << QStringLiteral("CZ") << QStringLiteral("批号") << QStringLiteral("等于")
                                          << QStringLiteral("x' or '1'='1") << QStringList{};
    QTest::newRow("reference, no line") << QStringLiteral("CZ") << QStringLiteral("") << QStringLiteral("等于")
                                        << QStringLiteral("M002") << QStringList{o1, o2};
    QTest::newRow("reversal, name part") << QStringLiteral("CX") << QStringLiteral("物料名称") << QStringLiteral("包含")
                                         << QStringLiteral("o'brien") << QStringList{r2};
    QTest::newRow("reversal, number") << QStringLiteral("CX") << QStringLiteral("单据号") << QStringLiteral("等于")
                                      << QStringLiteral("CR0000010") << QStringList{r1};
}

void tst_CQuoteBill::filterNarrowsTheCandidates()
{
    QV_REQUIRE_DB();
    QFETCH(QString, operation);
    QFETCH(QString, caption);
    QFETCH(QString, relation);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    CScriptedPrompts prompts;
    auto form = receipt(operation == QLatin1String("CX"));
    const bool reversal = operation == QLatin1String("CX");
    auto p = reversal ? picker(*form, operation, kReceipt, m_app->ReversalCondition(form->fields(), kReceipt).value())
                      : picker(*form, operation, kOrder, orderCondition(*form));
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *screen = qobject_cast<CChooseScreen *>(dialog);
        screen->setLine(0, QStringLiteral("同时"), caption, relation, value);
        screen->accept();
        return screen->result();
    });
    p->OnFilter();
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    // an order's candidates by what was ordered, so that the filter's rows read plainly
    QCOMPARE(candidates(*p, reversal ? QStringLiteral("数量") : QStringLiteral("订货数量")), expected);
}

void tst_CQuoteBill::onlyTheQuotePickerStopsAt200()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    auto form = receipt();
    const QString condition = QStringLiteral(" and CGDD1_LSBH=4");
    auto p = picker(*form, QStringLiteral("CZ"), kOrder, condition);
    CGridModel *g = p->grid()->gridModel();
    QCOMPARE(g->rows() - g->fixedRows(), 200);
    // by entry, so the first 200
    QCOMPARE(g->text(200, g->findCol(QStringLiteral("分录号"))), QStringLiteral("200"));

    const QString base =
        QStringLiteral("select %1 from %2 where 1=1%3")
            .arg(m_app->BuildSelectList(QStringLiteral("参照采购订单")), m_app->BuildJoinSelect(kOrder), condition);
    CQBill all(QStringLiteral("参照采购订单"), base);
    QCOMPARE(all.grid()->gridModel()->rows() - 1, 250);
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
}

void tst_CQuoteBill::anotherSourceClearsANewDocument_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("firstLine");
    const QString taken = QStringLiteral("M002/4/4/5/1/2");
    QTest::newRow("new, no source yet") << QStringLiteral("1") << QStringLiteral("") << taken;
    QTest::newRow("new, another source") << QStringLiteral("1") << QStringLiteral("销售订单") << taken;
    QTest::newRow("new, the same source")
        << QStringLiteral("1") << QStringLiteral("采购订单") << QStringLiteral("M009/////");
    QTest::newRow("edited") << QStringLiteral("2") << QStringLiteral("") << QStringLiteral("M009/////");
}

void tst_CQuoteBill::anotherSourceClearsANewDocument()
{
    QV_REQUIRE_DB();
    QFETCH(QString, mode);
    QFETCH(QString, origin);
    QFETCH(QString, firstLine);
    CScriptedPrompts prompts;
    auto form = receipt();
    form->setHeader(QStringLiteral("单据来源"), origin);
    form->setLine(1, {{QStringLiteral("物料编号"), QStringLiteral("M009")}});
    auto p = picker(*form, QStringLiteral("CZ"), kOrder, orderCondition(*form));
    p->m_strTargetMode = mode;
    p->toggleTick(2);
    p->OnConfirm();
    QCOMPARE(line(*form, 1), firstLine);
    if (firstLine.startsWith(QLatin1String("M009"))) {
        QCOMPARE(line(*form, 2), QStringLiteral("M002/4/4/5/1/2"));
    } else {
        QCOMPARE(form->grid().text(2, form->grid().findCol(QStringLiteral("物料编号"))), QString());
    }
    QCOMPARE(form->header(QStringLiteral("单据来源")), kOrder);
}

void tst_CQuoteBill::nullSourceValueLeavesTheCellEmpty()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    auto form = receipt();
    // a line without material yet, with a price and a batch typed
    form->setLine(1, {{QStringLiteral("单价"), QStringLiteral("9")}, {QStringLiteral("批号"), QStringLiteral("X")}});
    auto p = picker(*form, QStringLiteral("CZ"), kOrder, QStringLiteral(" and CGDD1_LSBH=5"));
    p->toggleTick(1);
    p->OnConfirm();
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    QCOMPARE(line(*form, 1), QStringLiteral("M002/2/2//5/1"));
    QCOMPARE(form->grid().text(1, form->grid().findCol(QStringLiteral("批号"))), QString());
}

void tst_CQuoteBill::nothingAddedWithoutARoad_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("keyColumn");
    QTest::addColumn<QString>("message");
    QTest::newRow("no 物料编号 column") << kOrder << false << QStringLiteral("找不到 物料编号");
    QTest::newRow("no reference from this type")
        << QStringLiteral("其他入库单") << true << QStringLiteral("其他入库单");
}

void tst_CQuoteBill::nothingAddedWithoutARoad()
{
    QV_REQUIRE_DB();
    QFETCH(QString, source);
    QFETCH(bool, keyColumn);
    QFETCH(QString, message);
    CScriptedPrompts prompts;
    auto form = receipt();
    CGridModel bare;
    bare.setRows(3);
    bare.setCols(2);
    bare.setFixedRows(1);
    bare.setText(0, 1, QStringLiteral("数量"));
    auto p = picker(*form, QStringLiteral("CZ"), source, QString());
    if (!keyColumn) {
        p->m_pTargetGrid = &bare;
    }
    p->toggleTick(1);
    p->OnConfirm();
    QCOMPARE(prompts.entries().size(), 1);
    QVERIFY2(prompts.lastText().contains(message), qPrintable(prompts.lastText()));
    QCOMPARE(form->grid().text(1, form->grid().findCol(QStringLiteral("物料编号"))), QString());
    QCOMPARE(bare.text(1, 1), QString());
    QCOMPARE(form->header(QStringLiteral("单据来源")), QString());
}

void tst_CQuoteBill::chooserReturnsColumnOne()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    CChooseBissType chooser(
        QStringLiteral("select * from (values ('a', '采购订单'), ('b', '销售订单')) t(编号, 名称)"));
    QVERIFY(chooser.OnInitDialog());
    CGridModel *g = chooser.grid()->gridModel();
    QCOMPARE(g->text(0, 1), QStringLiteral("名称"));
    g->setRow(0);
    chooser.OnChoose(); // no data line
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    QCOMPARE(chooser.m_strResult, QString());
    g->setRow(2);
    chooser.OnChoose();
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.m_strResult, QStringLiteral("销售订单"));
}

QTEST_MAIN(tst_CQuoteBill)
#include "tst_CQuoteBill.moc"
