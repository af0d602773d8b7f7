#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CGridForm.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QtTest>

// The form grid over a real book: a user's entry runs the formulas of its column on the server,
// a failing formula is shown with the server's reason, and the lines keep their numbers.
class tst_CGridForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void userEntryRecomputesTheAmount_data();
    void userEntryRecomputesTheAmount();
    void failingFormulaIsShown();
    void columnTotalsFollowTheDictionary();

private:
    void makeGrid(CGridForm &grid);
    CTestBook m_book;
};

void tst_CGridForm::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("gridform"));
    m_book.db().executeScript(QStringLiteral(R"(
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 合计)
values ('测试单', 'T_BH', '物料编号', 'S', 1, 0, 0), ('测试单', 'T_SL', '数量', 'NZ', 2, 0, 1),
       ('测试单', 'T_DJ', '单价', 'ND', 3, 0, 0), ('测试单', 'T_JE', '金额', 'NJ', 4, 0, 1),
       ('测试单', 'T_FLH', '分录号', 'S', 5, 0, 0), ('测试单', 'T_FID', 'fid', 'S', 6, 0, 0);
insert into sysfma (sysfma_mc, sysfma_bh, sysfma_cfx, sysfma_gs, sysfma_mdx)
values ('测试单', 1, 'T_SL', 'T_SL*T_DJ', 'T_JE'), ('测试单', 2, 'T_DJ', 'T_SL*T_DJ', 'T_JE'),
       ('坏公式', 1, 'T_SL', 'T_SL/0', 'T_JE');
)"));
}

void tst_CGridForm::cleanupTestCase()
{
    m_book.drop();
}

void tst_CGridForm::makeGrid(CGridForm &grid)
{
    grid.m_pColumnSet =
        CColumnDictionary::shared().columns(m_book.db(), QStringLiteral("测试单"), CColumnDictionary::Part::Grid);
    CGridModel *g = grid.gridModel();
    g->setCols(7);
    g->setRows(3);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setText(0, 0, QStringLiteral("序号"));
    for (const CColumnDef &c : std::as_const(grid.m_pColumnSet)) {
        g->setText(0, c.order, c.caption);
        if (c.isNumeric()) {
            g->setColDataType(c.order, CGridModel::TypeDecimal);
        }
    }
    g->setEditable(true);
}

void tst_CGridForm::userEntryRecomputesTheAmount_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    QTest::newRow("whole") << "3"
                           << "2.5"
                           << "7.5";
    QTest::newRow("negative quantity") << "-2"
                                       << "-2.5"
                                       << "5";
    QTest::newRow("six places kept") << "1.333333"
                                     << "3"
                                     << "3.999999";
}

void tst_CGridForm::userEntryRecomputesTheAmount()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    CScriptedPrompts prompts;
    CGridForm grid;
    makeGrid(grid);
    connect(grid.gridModel(), &CGridModel::afterEdit, &grid,
            [&](int row, int col) { grid.ApplyFormulas(m_book.db(), QStringLiteral("测试单"), row, col); });
    QVERIFY(grid.gridModel()->commitEdit(1, 3, price));
    QVERIFY(grid.gridModel()->commitEdit(1, 2, quantity));
    QCOMPARE(CDecimal::fromString(grid.gridModel()->text(1, 4)).toString(), amount);
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CGridForm::failingFormulaIsShown()
{
    CScriptedPrompts prompts;
    CGridForm grid;
    makeGrid(grid);
    grid.gridModel()->setText(1, 4, QStringLiteral("9"));
    grid.gridModel()->setText(1, 2, QStringLiteral("1"));
    QVERIFY(!grid.ApplyFormulas(m_book.db(), QStringLiteral("坏公式"), 1, 2).ok);
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY2(prompts.lastText().contains(QStringLiteral("zero")) || prompts.lastText().contains(QStringLiteral("零")),
             qPrintable(prompts.lastText()));
    QCOMPARE(grid.gridModel()->text(1, 4), QStringLiteral("9")); // the old amount is not taken for a result
}

void tst_CGridForm::columnTotalsFollowTheDictionary()
{
    CGridForm grid;
    makeGrid(grid);
    CGridModel *g = grid.gridModel();
    g->setText(1, 2, QStringLiteral("1.5"));
    g->setText(2, 2, QStringLiteral("2"));
    g->setText(1, 4, QStringLiteral("10"));
    g->setText(1, 1, QStringLiteral("A001"));
    grid.AddColumnTotals();
    grid.AddColumnTotals(); // again: the same single row
    QCOMPARE(g->rows(), 4);
    QCOMPARE(g->text(3, 2), QStringLiteral("3.5"));
    QCOMPARE(g->text(3, 4), QStringLiteral("10"));
    QCOMPARE(g->cellBackColor(3, 2), QColor(251, 233, 138));
    QCOMPARE(g->rowHeight(3), CGridModel::kTotalsRowHeight);
    grid.RenumberEntries();
    QCOMPARE(g->text(1, 5), QStringLiteral("00001"));
    QCOMPARE(g->text(2, 5), QStringLiteral("00002"));
    QCOMPARE(grid.FindFirstEmptyRow(QStringLiteral("物料编号")), 2);
}

QTEST_MAIN(tst_CGridForm)
#include "tst_CGridForm.moc"
