#include "BillFormFixture.h"
#include "CBill.h"
#include "CChooseGoods.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

// The material picker on a real book, opened from a document form's material column: the
// category tree, the search, ticked materials and stock lines written into the form's grid.
class tst_CChooseGoods : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void treeNestsByTheTwoCharacterRule();
    void pickTwoMaterialsIntoAReceipt();
    void stockLinesCarryTheEditedQuantity();
    void stockColumnsFitThePicker();
    void search_data();
    void search();
    void nothingIsWritten_data();
    void nothingIsWritten();
    void keys_data();
    void keys();

private:
    std::unique_ptr<CBill> openNew(const QString &formName);
    // Right-clicks the 物料编号 cell of line 1; handler sees the picker. False when none opened.
    bool rightClickMaterial(CBill &form, const std::function<int(CChooseGoods &)> &handler);
    static QStringList listed(CGridForm *list, const QString &caption);
    static int rowOf(CGridForm *list, const QString &caption, const QString &text);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CChooseGoods::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("choosegoods"));
    BillFormFixture::openMarch2024(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
update lsztxx set lsztxx_mrsl = 9;
insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '标准件'), ('0101', '螺栓类'), ('02', '密封件'),
    ('0301', '无上级');
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_lbbh, lswlzd_zhxs, lswlzd_yxbz) values
    ('M001', '螺栓', 'M8x40', '01', 12, 1), ('M002', '螺母', 'M8', '0101', 0, 1), ('M003', '旧螺钉', 'M6', '01', 1, 0),
    ('M004', 'O''Ring', '20%', '02', 1, 1);
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('S01', '甲供应商'), ('C01', '乙客户');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓');
)"));
    m_app = BillFormFixture::app(m_book);
}

void tst_CChooseGoods::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral("delete from kcrkd1; delete from kcckd1; "
                                             "update lsztxx set lsztxx_cgrkdgk = 0, lsztxx_xsckdgk = 0;"));
}

void tst_CChooseGoods::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

std::unique_ptr<CBill> tst_CChooseGoods::openNew(const QString &formName)
{
    CFormContext context;
    context.view = QStringLiteral("CBill");
    context.formName = formName;
    auto form = std::make_unique<CBill>(context);
    form->resize(1000, 700);
    form->show();
    if (QTest::qWaitForWindowExposed(form.get())) {
        form->action(CBill::New)->trigger();
    }
    return form;
}

bool tst_CChooseGoods::rightClickMaterial(CBill &form, const std::function<int(CChooseGoods &)> &handler)
{
    CScriptedPrompts prompts;
    bool opened = false;
    prompts.setDialogHandler([&](QDialog *dialog) {
        auto *picker = qobject_cast<CChooseGoods *>(dialog);
        opened = picker != nullptr;
        return picker ? handler(*picker) : 0;
    });
    CVSFlexGrid *grid = form.grid();
    const QModelIndex cell = grid->model()->index(1, grid->gridModel()->findCol(QStringLiteral("物料编号")));
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(cell).center());
    return opened;
}

QStringList tst_CChooseGoods::listed(CGridForm *list, const QString &caption)
{
    CGridModel *m = list->gridModel();
    QStringList out;
    for (int r = m->fixedRows(); r < m->rows(); ++r) {
        out << m->text(r, m->findCol(caption));
    }
    return out;
}

int tst_CChooseGoods::rowOf(CGridForm *list, const QString &caption, const QString &text)
{
    CGridModel *m = list->gridModel();
    return m->findRow(text, m->fixedRows(), m->findCol(caption), true, true);
}

void tst_CChooseGoods::treeNestsByTheTwoCharacterRule()
{
    CScriptedPrompts prompts;
    CChooseGoods picker;
    QVERIFY(picker.Open());
    QStringList shape;
    for (QTreeWidgetItemIterator it(picker.m_tree); *it; ++it) {
        const QTreeWidgetItem *parent = (*it)->parent();
        shape << (parent ? parent->data(0, Qt::UserRole).toString() + QLatin1Char('>') : QString()) +
                (*it)->data(0, Qt::UserRole).toString() + QLatin1Char(' ') +
                (*it)->data(0, Qt::UserRole + 1).toString();
    }
    QCOMPARE(shape, (QStringList{"01 标准件", "01>0101 螺栓类", "02 密封件", "0301 无上级"}));
    // the list stays empty until narrowed; its columns are there
    QCOMPARE(picker.m_goods->gridModel()->rows(), 1);
    QVERIFY(picker.m_goods->gridModel()->findCol(QStringLiteral("物料名称")) > 0);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CChooseGoods::pickTwoMaterialsIntoAReceipt()
{
    auto form = openNew(QStringLiteral("采购入库单"));
    QVERIFY(rightClickMaterial(*form, [](CChooseGoods &picker) {
        [&] {
            QCOMPARE(picker.m_nMode, 1);
            // category 01 lists its own and 0101's enabled materials
            picker.m_tree->setCurrentItem(picker.m_tree->topLevelItem(0));
            QCOMPARE(listed(picker.m_goods, QStringLiteral("物料编号")), (QStringList{"M001", "M002"}));
            // each click writes its material at once, into the next empty line
            picker.OnGoodsClick(rowOf(picker.m_goods, QStringLiteral("物料编号"), QStringLiteral("M002")), 1);
            picker.OnGoodsClick(rowOf(picker.m_goods, QStringLiteral("物料编号"), QStringLiteral("M001")), 2);
            QCOMPARE(listed(picker.m_goods, QStringLiteral("物料编号")), (QStringList{"M001", "M002"}));
            QVERIFY(!picker.m_add->isVisible()); // the stock list's button only
        }();
        return 0;
    }));
    CGridModel *g = form->grid()->gridModel();
    auto cell = [g](int row, const char *caption) { return g->text(row, g->findCol(QString::fromUtf8(caption))); };
    QCOMPARE(cell(2, "物料编号"), QStringLiteral("M001"));
    QCOMPARE(cell(2, "物料名称"), QStringLiteral("螺栓"));
    QCOMPARE(cell(2, "规格型号"), QStringLiteral("M8x40"));
    QCOMPARE(CDecimal::fromString(cell(1, "税率")), CDecimal(9));
    QCOMPARE(cell(1, "物料编号"), QStringLiteral("M002"));
    QCOMPARE(CDecimal::fromString(cell(2, "税率")), CDecimal(9));
    QVERIFY(cell(1, "数量").isEmpty());
    QVERIFY(cell(3, "物料编号").isEmpty());
}

void tst_CChooseGoods::stockLinesCarryTheEditedQuantity()
{
    // audited stock of M001 in two batches, and an unaudited receipt that is no stock yet
    m_book.db().executeScript(QStringLiteral(R"(
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz)
values (1, 'R1', 'A2', '20240301', '01', 1), (2, 'R2', 'A2', '20240302', '01', 0);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_pch, kcrkd2_sssl, kcrkd2_fsssl)
values (1, 1, 'M001', 'B1', 24, 288), (1, 2, 'M001', 'B2', 6, 72), (2, 1, 'M001', 'B3', 5, 60);
)"));
    auto form = openNew(QStringLiteral("销售出库单"));
    QVERIFY(rightClickMaterial(*form, [](CChooseGoods &picker) {
        [&] {
            QCOMPARE(picker.m_nMode, 2);
            picker.SearchGoods(QStringLiteral("M001"));
            picker.OnGoodsClick(1, 1);
            CGridForm *stock = picker.m_stock;
            QCOMPARE(listed(stock, QStringLiteral("批号")), (QStringList{"B1", "B2"}));
            QCOMPARE(listed(stock, QStringLiteral("仓库")), (QStringList{"原料仓", "原料仓"}));
            QCOMPARE(CDecimal::fromString(listed(stock, QStringLiteral("库存数量")).value(0)), CDecimal(24));
            CGridModel *m = stock->gridModel();
            const int row = rowOf(stock, QStringLiteral("批号"), QStringLiteral("B1"));
            QVERIFY(!m->isCellEditable(row, m->findCol(QStringLiteral("库存数量"))));
            QVERIFY(m->commitEdit(row, m->findCol(QStringLiteral("实际数量")), QStringLiteral("10")));
            QCOMPARE(m->text(row, m->findCol(QStringLiteral("实际辅数"))), QStringLiteral("120.00"));
            // a double click on the line adds it; 添加到单据 adds the current line
            emit stock->doubleClicked(stock->model()->index(row, 1));
            m->setRow(rowOf(stock, QStringLiteral("批号"), QStringLiteral("B2")));
            picker.m_add->click();
        }();
        return 0;
    }));
    CGridModel *g = form->grid()->gridModel();
    auto cell = [g](const char *caption) { return g->text(1, g->findCol(QString::fromUtf8(caption))); };
    QCOMPARE(cell("物料编号"), QStringLiteral("M001"));
    QCOMPARE(cell("物料名称"), QStringLiteral("螺栓"));
    QCOMPARE(cell("批号"), QStringLiteral("B1"));
    QCOMPARE(CDecimal::fromString(cell("数量")), CDecimal(10));
    QCOMPARE(CDecimal::fromString(cell("辅数")), CDecimal(120));
    QCOMPARE(CDecimal::fromString(cell("税率")), CDecimal(9));
    // the second line takes what the stock line offers unless edited
    QCOMPARE(g->text(2, g->findCol(QStringLiteral("批号"))), QStringLiteral("B2"));
    QCOMPARE(CDecimal::fromString(g->text(2, g->findCol(QStringLiteral("数量")))), CDecimal(6));
    QVERIFY(g->text(3, g->findCol(QStringLiteral("物料编号"))).isEmpty());
}

void tst_CChooseGoods::stockColumnsFitThePicker()
{
    m_book.db().executeScript(QStringLiteral(R"(
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz)
values (1, 'R1', 'A2', '20240301', '01', 1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_pch, kcrkd2_sssl, kcrkd2_fsssl)
values (1, 1, 'M001', 'B1', 1234567.5, 14814810);
)"));
    auto form = openNew(QStringLiteral("销售出库单"));
    QVERIFY(rightClickMaterial(*form, [](CChooseGoods &picker) {
        [&] {
            // every column of the stock list, 实际数量 last, lies inside its box
            const auto lastColumnShown = [&picker] {
                CGridForm *stock = picker.m_stock;
                const int col = stock->gridModel()->findCol(QStringLiteral("实际数量"));
                return col > 0 &&
                    stock->columnViewportPosition(col) + stock->columnWidth(col) <= stock->viewport()->width();
            };
            picker.show();
            QVERIFY(QTest::qWaitForWindowExposed(&picker));
            QCOMPARE(picker.m_nMode, 2);
            QVERIFY2(picker.stockOverflow() <= 0, qPrintable(QString::number(picker.stockOverflow())));
            QTRY_VERIFY(lastColumnShown());
            QVERIFY(picker.screen()->availableGeometry().contains(picker.frameGeometry()));
            picker.SearchGoods(QStringLiteral("M001"));
            picker.OnGoodsClick(1, 1);
            QCOMPARE(listed(picker.m_stock, QStringLiteral("批号")), QStringList{"B1"});
            QVERIFY2(picker.stockOverflow() <= 0, qPrintable(QString::number(picker.stockOverflow())));
            QTRY_VERIFY(lastColumnShown());
            picker.hide();
        }();
        return 0;
    }));
}

void tst_CChooseGoods::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("apostrophe in the name") << "o'r" << QStringList{"M004"};
    QTest::newRow("model, any case") << "m8X" << QStringList{"M001"};
    QTest::newRow("disabled materials too") << "螺钉" << QStringList{"M003"};
    QTest::newRow("a percent sign is no wildcard") << "%" << QStringList{"M004"};
    QTest::newRow("SQL words find nothing") << "x' or '1'='1" << QStringList{};
}

void tst_CChooseGoods::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    CScriptedPrompts prompts;
    CChooseGoods picker;
    QVERIFY(picker.Open());
    picker.m_search->setText(text);
    QCOMPARE(listed(picker.m_goods, QStringLiteral("物料编号")), codes);
    // clearing the text keeps the last result
    picker.m_search->clear();
    QCOMPARE(listed(picker.m_goods, QStringLiteral("物料编号")), codes);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

void tst_CChooseGoods::nothingIsWritten_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("bar"); // the book flag set
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("gone"); // the listed material is deleted before it is clicked
    QTest::newRow("listed, then 退出") << "采购入库单"
                                       << "" << true << false;
    QTest::newRow("material gone before the click") << "采购入库单"
                                                    << "" << true << true;
    QTest::newRow("receipts only by reference") << "采购入库单"
                                                << "lsztxx_cgrkdgk" << false << false;
    QTest::newRow("issues only by reference") << "销售出库单"
                                              << "lsztxx_xsckdgk" << false << false;
}

void tst_CChooseGoods::nothingIsWritten()
{
    QFETCH(QString, formName);
    QFETCH(QString, bar);
    QFETCH(bool, opens);
    QFETCH(bool, gone);
    if (!bar.isEmpty()) {
        m_book.db().execute(QStringLiteral("update lsztxx set %1 = 1").arg(bar));
    }
    CDatabase &db = m_book.db();
    auto form = openNew(formName);
    QCOMPARE(rightClickMaterial(*form,
                                [&](CChooseGoods &picker) {
                                    picker.SearchGoods(QStringLiteral("o'r"));
                                    if (gone) {
                                        db.execute(QStringLiteral("delete from lswlzd where lswlzd_wlbh = 'M004'"));
                                        picker.OnGoodsClick(1, 1);
                                        db.execute(QStringLiteral(
                                            "insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_lbbh, "
                                            "lswlzd_zhxs, lswlzd_yxbz) values ('M004', 'O''Ring', '20%', '02', 1, 1)"));
                                    }
                                    return 0;
                                }),
             opens);
    CGridModel *g = form->grid()->gridModel();
    QVERIFY(g->text(1, g->findCol(QStringLiteral("物料编号"))).isEmpty());
}

void tst_CChooseGoods::keys_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("rejected");
    QTest::newRow("code pick, Escape") << 0 << int(Qt::Key_Escape) << true;
    QTest::newRow("code pick, Enter") << 0 << int(Qt::Key_Return) << false;
    QTest::newRow("materials, Escape") << 1 << int(Qt::Key_Escape) << false;
    QTest::newRow("materials, Enter") << 1 << int(Qt::Key_Return) << false;
    QTest::newRow("stock lines, Escape") << 2 << int(Qt::Key_Escape) << false;
    QTest::newRow("stock lines, Enter") << 2 << int(Qt::Key_Return) << false;
}

// While lines are being added, Enter and Escape on the list leave the dialog open: it ends only
// through 退出 or its close box.
void tst_CChooseGoods::keys()
{
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(bool, rejected);
    CScriptedPrompts prompts;
    CChooseGoods picker;
    picker.m_nMode = mode;
    QVERIFY(picker.Open());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.m_tree->setCurrentItem(picker.m_tree->topLevelItem(0));
    picker.m_goods->setFocus();
    QSignalSpy accepted(&picker, &QDialog::accepted);
    QSignalSpy rejects(&picker, &QDialog::rejected);
    QTest::keyClick(picker.m_goods, Qt::Key(key));
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(rejects.count(), rejected ? 1 : 0);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
}

QTEST_MAIN(tst_CChooseGoods)
#include "tst_CChooseGoods.moc"
