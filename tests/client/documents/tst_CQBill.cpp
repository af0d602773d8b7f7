#include "BillFormFixture.h"
#include "CBill.h"
#include "CChooseScreen.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQBill.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QDir>
#include <QScopeGuard>
#include <QtTest>

#include <functional>

namespace {
const QString kReceipt = QStringLiteral("采购入库单");
const QString kSupplier = QStringLiteral("甲供应商");
} // namespace

// The reference road on a real book: a purchase receipt takes the open lines of audited orders of
// its supplier through the picker, a red receipt the lines of an audited blue one with the signs
// turned; the picker's filter takes any typed value as a value; a cancel writes nothing.
class tst_CQBill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void receiptTakesTheOpenLinesOfItsSuppliersOrders();
    void filterNarrowsTheCandidates_data();
    void filterNarrowsTheCandidates();
    void nothingTakenWritesNothing_data();
    void nothingTakenWritesNothing();
    void redReceiptReversesABlueOne();
    void referencesWaitForThePartner_data();
    void referencesWaitForThePartner();
    void orderLinesShowTheirSourceAndBringItsHeader();
    void typingOverAReferencedLineIsRefused_data();
    void typingOverAReferencedLineIsRefused();

private:
    // A new receipt of the supplier, blue or red.
    std::unique_ptr<CBill> newReceipt(bool red = false);
    QString cell(CBill &form, int row, const QString &caption);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CQBill::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qbill"));
    BillFormFixture::openMarch2024(m_book.db());
    BillFormFixture::ordersAndReceipts(m_book.db());
    m_app = BillFormFixture::app(m_book);
}

void tst_CQBill::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

std::unique_ptr<CBill> tst_CQBill::newReceipt(bool red)
{
    CFormContext context;
    context.view = QStringLiteral("CBill");
    context.formName = kReceipt;
    auto form = std::make_unique<CBill>(context);
    form->action(CBill::New)->trigger();
    CControlValue::setText(form->fieldControl(QStringLiteral("DWBH")), kSupplier);
    CControlValue::setText(form->fieldControl(QStringLiteral("RKCBH")), QStringLiteral("原料仓"));
    CControlValue::setChecked(form->fieldControl(QStringLiteral("HZBZ")), red);
    return form;
}

QString tst_CQBill::cell(CBill &form, int row, const QString &caption)
{
    CGridModel *g = form.grid()->gridModel();
    return g->text(row, g->findCol(caption));
}

// The candidates of a picker: its lines as "物料编号/参照流水号/参照分录号/数量".
static QStringList candidates(CQBill &picker)
{
    CGridModel *g = picker.grid()->gridModel();
    QStringList lines;
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        lines << QStringLiteral("%1/%2/%3/%4")
                     .arg(g->text(r, g->findCol(QStringLiteral("物料编号"))),
                          g->text(r, g->findCol(QStringLiteral("参照流水号"))),
                          g->text(r, g->findCol(QStringLiteral("参照分录号"))),
                          QString::number(g->value(r, g->findCol(QStringLiteral("数量"))).toDouble()));
    }
    return lines;
}

void tst_CQBill::receiptTakesTheOpenLinesOfItsSuppliersOrders()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    auto form = newReceipt();
    QStringList offered;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *picker = qobject_cast<CQBill *>(dialog);
        if (!picker) {
            return 0;
        }
        offered = candidates(*picker);
        // ticking twice takes the tick off
        picker->toggleTick(2);
        picker->toggleTick(1);
        picker->toggleTick(1);
        picker->toggleTick(1);
        picker->OnConfirm();
        return picker->result();
    });
    QAction *fromOrder = form->action(static_cast<CBill::Command>(33094));
    QVERIFY(fromOrder && fromOrder->isEnabled());
    fromOrder->trigger();
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    // the unaudited order and the other supplier's order are not offered; line 1 is open for 7
    QCOMPARE(offered, QStringList({QStringLiteral("M001/1/1/7"), QStringLiteral("M002/1/2/4")}));

    QCOMPARE(form->fieldText(QStringLiteral("DJLY")), QStringLiteral("采购订单"));
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("物料编号"), QStringLiteral("M001")}, {QStringLiteral("数量"), QStringLiteral("7")},
        {QStringLiteral("辅数"), QStringLiteral("14")},       {QStringLiteral("单价"), QStringLiteral("3")},
        {QStringLiteral("金额"), QStringLiteral("21")},       {QStringLiteral("参照流水号"), QStringLiteral("1")},
        {QStringLiteral("参照分录号"), QStringLiteral("1")},
    };
    CGridModel *g = form->grid()->gridModel();
    for (int line = 1; line <= 2; ++line) {
        QCOMPARE(cell(*form, line, QStringLiteral("fid")), QString());
        QCOMPARE(cell(*form, line, QStringLiteral("流水号")), QString());
        QCOMPARE(cell(*form, line, QStringLiteral("分录号")), QString());
    }
    for (const auto &[caption, value] : expected) {
        if (caption == QLatin1String("物料编号")) {
            QCOMPARE(cell(*form, 1, caption), value);
        } else {
            QVERIFY2(g->value(1, g->findCol(caption)) == CDecimal::fromString(value), qPrintable(caption));
        }
    }
    QCOMPARE(cell(*form, 2, QStringLiteral("物料编号")), QStringLiteral("M002"));
    QVERIFY(g->value(2, g->findCol(QStringLiteral("数量"))) == CDecimal::fromString(QStringLiteral("4")));

    // saved, the lines are the receipt's own and point at the order's lines
    form->action(CBill::Save)->trigger();
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    const int serial = form->fieldText(QStringLiteral("LSBH")).toInt();
    QVERIFY(serial > 0 && serial != 1);
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select string_agg(kcrkd2_wlbh || ':' || kcrkd2_czlsbh || '/' || kcrkd2_czflh, "
                                        "',' order by kcrkd2_flh) from kcrkd2 where kcrkd2_lsbh = ?"),
                         {serial})
                 .toString(),
             QStringLiteral("M001:1/1,M002:1/2"));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select count(*) from cgdd2 where cgdd2_lsbh = 1")).toInt(), 2);
    m_book.db().execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh = ?"), {serial});
}

void tst_CQBill::filterNarrowsTheCandidates_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("relation");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    const QString m1 = QStringLiteral("M001/1/1/7");
    const QString m2 = QStringLiteral("M002/1/2/4");
    QTest::newRow("code") << QStringLiteral("物料编号") << QStringLiteral("等于") << QStringLiteral("M002")
                          << QStringList{m2};
    QTest::newRow("name part, any case") << QStringLiteral("物料名称") << QStringLiteral("包含")
                                         << QStringLiteral("o'brien") << QStringList{m2};
    QTest::newRow("quote in a value") << QStringLiteral("物料编号") << QStringLiteral("等于") << QStringLiteral("M0'01")
                                      << QStringList{};
    QTest::newRow("sql words") << QStringLiteral("物料编号") << QStringLiteral("等于") << QStringLiteral("x' or '1'='1")
                               << QStringList{};
    QTest::newRow("no line") << QString() << QStringLiteral("等于") << QStringLiteral("M002") << QStringList{m1, m2};
}

void tst_CQBill::filterNarrowsTheCandidates()
{
    QV_REQUIRE_DB();
    QFETCH(QString, caption);
    QFETCH(QString, relation);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    CScriptedPrompts prompts;
    auto form = newReceipt();
    QStringList offered;
    QStringList stateAfter;
    prompts.setDialogHandler([&](QDialog *dialog) {
        if (auto *screen = qobject_cast<CChooseScreen *>(dialog)) {
            screen->setLine(0, QStringLiteral("同时"), caption, relation, value);
            screen->accept();
            return screen->result();
        }
        auto *picker = qobject_cast<CQBill *>(dialog);
        picker->OnFilter();
        offered = candidates(*picker);
        stateAfter = picker->m_filterState;
        return 0;
    });
    form->OnReference(QStringLiteral("采购订单"));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    QCOMPARE(offered, expected);
    // the filter's lines stay with the picker for its next opening; they end at a line without field
    QCOMPARE(stateAfter.value(1), caption);
    QCOMPARE(stateAfter.value(3), caption.isEmpty() ? QString() : value);
}

void tst_CQBill::nothingTakenWritesNothing_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cancel with a tick") << false;
    QTest::newRow("confirm without a tick") << true;
}

void tst_CQBill::nothingTakenWritesNothing()
{
    QV_REQUIRE_DB();
    QFETCH(bool, confirm);
    CScriptedPrompts prompts;
    auto form = newReceipt();
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *picker = qobject_cast<CQBill *>(dialog);
        if (confirm) {
            picker->OnConfirm();
            return picker->result();
        }
        picker->toggleTick(1);
        picker->reject();
        return picker->result();
    });
    CGridModel *g = form->grid()->gridModel();
    const int rows = g->rows();
    form->OnReference(QStringLiteral("采购订单"));
    QCOMPARE(form->fieldText(QStringLiteral("DJLY")), QString());
    QCOMPARE(g->rows(), rows);
    for (int r = g->fixedRows(); r < rows; ++r) {
        QCOMPARE(cell(*form, r, QStringLiteral("物料编号")), QString());
    }
}

void tst_CQBill::redReceiptReversesABlueOne()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    auto form = newReceipt(true);
    QStringList offered;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *picker = qobject_cast<CQBill *>(dialog);
        offered = candidates(*picker);
        for (int r = 1; r < picker->grid()->gridModel()->rows(); ++r) {
            picker->toggleTick(r);
        }
        picker->OnConfirm();
        return picker->result();
    });
    QAction *reverse = form->action(CBill::RedReference);
    QVERIFY(reverse->isEnabled());
    reverse->trigger();
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    // audited blue receipts of the supplier only: not the red one; the order-made receipt is blue too
    QCOMPARE(offered, QStringList({QStringLiteral("M001/10/1/-3"), QStringLiteral("M002/20/1/-4")}));
    CGridModel *g = form->grid()->gridModel();
    QCOMPARE(cell(*form, 2, QStringLiteral("物料编号")), QStringLiteral("M002"));
    QVERIFY(g->value(2, g->findCol(QStringLiteral("数量"))) == CDecimal::fromString(QStringLiteral("-4")));
    QVERIFY(g->value(2, g->findCol(QStringLiteral("辅数"))) == CDecimal::fromString(QStringLiteral("-4")));
    QVERIFY(g->value(2, g->findCol(QStringLiteral("金额"))) == CDecimal::fromString(QStringLiteral("-20")));
    QCOMPARE(cell(*form, 2, QStringLiteral("参照流水号")), QStringLiteral("20"));
    QCOMPARE(form->fieldText(QStringLiteral("DJLY")), kReceipt);

    // saved as taken: a red document's lines that are negative already stay so
    form->action(CBill::Save)->trigger();
    QCOMPARE(prompts.entries().size(), 1); // the picker only
    QCOMPARE(prompts.entries().first().kind, CPrompts::Kind::Dialog);
    const int serial = form->fieldText(QStringLiteral("LSBH")).toInt();
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select kcrkd1_hzbz || ':' || string_agg(kcrkd2_wlbh || '/' || "
                                        "kcrkd2_fsssl::numeric(18,1) || '/' || kcrkd2_sssl::numeric(18,1) || '/' || "
                                        "kcrkd2_je, ',' order by kcrkd2_flh) from kcrkd1 join kcrkd2 on "
                                        "kcrkd2_lsbh = kcrkd1_lsbh where kcrkd1_lsbh = ? group by kcrkd1_hzbz"),
                         {serial})
                 .toString(),
             QStringLiteral("1:M001/-6.0/-3.0/-9.00,M002/-4.0/-4.0/-20.00"));
}

void tst_CQBill::referencesWaitForThePartner_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("says"); // empty: the picker opens
    const int reverse = CBill::RedReference;
    QTest::newRow("receipt from an order") << kReceipt << 33094 << "请先选择供应商!";
    QTest::newRow("red receipt") << kReceipt << reverse << "请先选择供应商!";
    QTest::newRow("issue from an order") << QStringLiteral("销售出库单") << 33096 << "请先选择客户!";
    QTest::newRow("red other issue") << QStringLiteral("其他出库单") << reverse << "请先选择往来户!";
    QTest::newRow("a form without partner opens at once") << QStringLiteral("完工入库单") << reverse << "";
}

void tst_CQBill::referencesWaitForThePartner()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(int, command);
    QFETCH(QString, says);
    CScriptedPrompts prompts;
    CFormContext context;
    context.view = QStringLiteral("CBill");
    context.formName = form;
    CBill bill(context);
    bill.action(CBill::New)->trigger();
    if (QWidget *red = bill.fieldControl(QStringLiteral("HZBZ")); red && command == CBill::RedReference) {
        CControlValue::setChecked(red, true);
    }
    bool opened = false;
    prompts.setDialogHandler([&](QDialog *) {
        opened = true;
        return 0;
    });
    QAction *a = bill.action(static_cast<CBill::Command>(command));
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QCOMPARE(opened, says.isEmpty());
    QStringList told;
    for (const CScriptedPrompts::Entry &e : prompts.entries()) {
        if (e.kind != CPrompts::Kind::Dialog) {
            told << e.text;
        }
    }
    QCOMPARE(told, says.isEmpty() ? QStringList() : QStringList{says});
    CGridModel *g = bill.grid()->gridModel();
    QVERIFY(g->text(1, g->findCol(QStringLiteral("物料编号"))).isEmpty());
}


// The picker leads with the source's number and date and shows its numbers whole; the lines of an
// order bring its 部门 and 经办人 into the receipt's header where the user left them empty.
void tst_CQBill::orderLinesShowTheirSourceAndBringItsHeader()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('02', '采购部');
insert into lszyzd (lszyzd_bh, lszyzd_mc) values ('002', '王五'), ('003', '赵六');
update cgdd1 set cgdd1_bmbh = '02', cgdd1_jsrbh = '002' where cgdd1_lsbh = 1;
update cgdd2 set cgdd2_sl = 1850.002, cgdd2_fsl = 1850.002, cgdd2_dj = 12345.6789, cgdd2_hsdj = 13950.6172
 where cgdd2_lsbh = 1 and cgdd2_flh = 2;
)"));
    const auto restore = qScopeGuard([&] {
        db.executeScript(QStringLiteral(R"(
update cgdd2 set cgdd2_sl = 4, cgdd2_fsl = 4, cgdd2_dj = 5, cgdd2_hsdj = 5.65 where cgdd2_lsbh = 1 and cgdd2_flh = 2;
update cgdd1 set cgdd1_bmbh = '', cgdd1_jsrbh = '' where cgdd1_lsbh = 1;
delete from lsbmzd; delete from lszyzd;
)"));
    });
    CScriptedPrompts prompts;
    auto form = newReceipt();
    CControlValue::setText(form->fieldControl(QStringLiteral("JSRBH")), QStringLiteral("赵六"));
    QStringList leading;
    QStringList cut;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *picker = qobject_cast<CQBill *>(dialog);
        if (!picker) {
            return 0;
        }
        picker->resize(1200, 500);
        CVSFlexGrid *view = picker->grid();
        CGridModel *g = view->gridModel();
        for (int c = g->fixedCols(); c < g->cols() && leading.size() < 3; ++c) {
            if (!g->colHidden(c)) {
                leading << g->text(0, c);
            }
        }
        for (const char *caption : {"辅数", "数量", "单价", "含税单价", "订货数量"}) {
            const int c = g->findCol(QString::fromUtf8(caption));
            for (int r = g->fixedRows(); c >= 0 && r < g->rows(); ++r) {
                const QString shown = g->index(r, c).data(Qt::DisplayRole).toString();
                if (view->fontMetrics().horizontalAdvance(shown) + 6 > view->columnWidth(c)) {
                    cut << QStringLiteral("%1 %2").arg(QString::fromUtf8(caption), shown);
                }
            }
        }
        picker->toggleTick(2);
        picker->grab().save(QDir::temp().filePath(QStringLiteral("qbill-order-lines.png")));
        picker->OnConfirm();
        return picker->result();
    });
    form->action(static_cast<CBill::Command>(33094))->trigger();
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    QCOMPARE(leading, QStringList({QStringLiteral("单据号"), QStringLiteral("日期"), QStringLiteral("物料编号")}));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(','))));
    QCOMPARE(cell(*form, 1, QStringLiteral("物料编号")), QStringLiteral("M002"));
    // the number and date stay the receipt's own; the handler the user chose stays
    QCOMPARE(form->fieldText(QStringLiteral("BMBH")), QStringLiteral("采购部"));
    QCOMPARE(form->fieldText(QStringLiteral("JSRBH")), QStringLiteral("赵六"));
    QVERIFY(form->fieldText(QStringLiteral("SJDH")).startsWith(QStringLiteral("CR")));
    QCOMPARE(form->fieldText(QStringLiteral("YWRQ")), QStringLiteral("2024.03.05"));
    form->resize(1200, 600);
    form->grab().save(QDir::temp().filePath(QStringLiteral("qbill-receipt-from-order.png")));

    form->action(CBill::Save)->trigger();
    QCOMPARE(prompts.entries().size(), 1); // the picker alone
    const int serial = form->fieldText(QStringLiteral("LSBH")).toInt();
    QCOMPARE(db.scalar(QStringLiteral("select kcrkd1_bmbh || '/' || kcrkd1_jsrbh from kcrkd1 where kcrkd1_lsbh = ?"),
                       {serial})
                 .toString(),
             QStringLiteral("02/003"));
    db.execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh = ?"), {serial});
    db.execute(QStringLiteral("delete from kcrkd2 where kcrkd2_lsbh = ?"), {serial});
}

// A line taken from an order keeps the order line's material, feature item and batch: typed over,
// the cell takes its value back and the user is told where the line comes from; the line is
// stored as it was taken.
void tst_CQBill::typingOverAReferencedLineIsRefused_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("another material") << QStringLiteral("物料编号") << QStringLiteral("M002") << true;
    QTest::newRow("the material emptied") << QStringLiteral("物料编号") << QString() << true;
    QTest::newRow("a feature item") << QStringLiteral("特征项") << QStringLiteral("XL") << true;
    QTest::newRow("a batch") << QStringLiteral("批号") << QStringLiteral("B9") << true;
    QTest::newRow("the same material again") << QStringLiteral("物料编号") << QStringLiteral("M001") << false;
    QTest::newRow("another quantity") << QStringLiteral("数量") << QStringLiteral("5") << false;
}

void tst_CQBill::typingOverAReferencedLineIsRefused()
{
    QV_REQUIRE_DB();
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    CDatabase &db = m_book.db();
    const auto dropSaved = qScopeGuard([&] {
        db.execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh not in (10, 20, 21)"));
    });
    CScriptedPrompts prompts;
    auto form = newReceipt();
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *picker = qobject_cast<CQBill *>(dialog);
        if (!picker) {
            return 0;
        }
        picker->toggleTick(1);
        picker->OnConfirm();
        return picker->result();
    });
    form->action(static_cast<CBill::Command>(33094))->trigger();
    QCOMPARE(cell(*form, 1, QStringLiteral("物料编号")), QStringLiteral("M001"));
    const QStringList captions = {"物料编号", "物料名称", "特征项", "批号", "数量", "单价", "参照流水号", "参照分录号"};
    const auto line = [&] {
        QStringList cells;
        for (const QString &c : captions) {
            cells << cell(*form, 1, c);
        }
        return cells;
    };
    QStringList expected = line();
    prompts.clear();

    CGridModel *g = form->grid()->gridModel();
    QVERIFY(g->commitEdit(1, g->findCol(caption), typed));
    if (refused) {
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("该分录来自采购订单 CD0000001 第1行,不能修改%1;如需更换,请删除该分录后另行录入。")
                                 .arg(caption)});
        QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
    } else {
        QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
        expected[captions.indexOf(caption)] = typed;
    }
    QCOMPARE(line(), expected);

    prompts.clear();
    form->action(CBill::Save)->trigger();
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(kcrkd2_wlbh || '/' || kcrkd2_mbbh || '/' || kcrkd2_pch || '/' || "
                                      "kcrkd2_czlsbh || '/' || kcrkd2_czflh, ',') from kcrkd2 where kcrkd2_lsbh = ?"),
                       {form->fieldText(QStringLiteral("LSBH")).toInt()})
                 .toString(),
             QStringLiteral("M001///1/1"));
}

QTEST_MAIN(tst_CQBill)
#include "tst_CQBill.moc"
