#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridColumns.h"
#include "CGridFormulas.h"
#include "CGridModel.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QtTest>

// The grid formulas of SYSFMA evaluated on a real book (cascades, signs, names that begin other
// names, cycles, targets outside the grid, server errors), and the line operations of a document
// grid: the first unused line, entry numbers and the serial column.
class tst_CGridFormulas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void substitute_data();
    void substitute();
    void apply_data();
    void apply();
    void cascadeKeepsTheTotalsCurrent();
    void serverErrorStopsAndIsReported();
    void formulasOfReadsTheFormsRows();

    void findFirstEmptyRow_data();
    void findFirstEmptyRow();
    void findFirstEmptyRowWithoutTheColumn();
    void renumberEntries_data();
    void renumberEntries();
    void fillSerialColumn();

private:
    // Row 1 of a grid over the test form's columns, with texts by column; a totals row over 金额.
    CGridModel *makeGrid(QObject *parent, const QHash<int, QString> &cells);
    CTestBook m_book;
    QList<CColumnDef> m_columns;
};

namespace {
enum Col {
    WLBH = 1,
    SL = 2,
    DJ = 3,
    JE = 4,
    SE = 5,
    HJ = 6,
    SLX = 7
};
} // namespace

void tst_CGridFormulas::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cgridformulas"));
    m_book.db().executeScript(QStringLiteral(R"(
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 合计)
values ('测试公式', 'T_DJH', '单据号', 'S', 1, 1, 0),
       ('测试公式', 'T_WLBH', '物料编号', 'S', 1, 0, 0),
       ('测试公式', 'T_SL', '数量', 'NZ', 2, 0, 1),
       ('测试公式', 'T_DJ', '单价', 'ND', 3, 0, 0),
       ('测试公式', 'T_JE', '金额', 'NJ', 4, 0, 1),
       ('测试公式', 'T_SE', '税额', 'NJ', 5, 0, 0),
       ('测试公式', 'T_HJ', '价税合计', 'NJ', 6, 0, 0),
       ('测试公式', 'T_SLX', '箱数', 'N', 7, 0, 0);
insert into sysfma (sysfma_mc, sysfma_cfx, sysfma_bh, sysfma_gs, sysfma_mdx, sysfma_fxbz)
values ('测试公式', 'T_SL', 1, 'T_SL*T_DJ', 'T_JE', 1),
       ('测试公式', 'T_DJ', 1, 'T_SL*T_DJ', 'T_JE', 1),
       ('测试公式', 'T_JE', 1, 'T_JE*0.13', 'T_SE', 1),
       ('测试公式', 'T_SE', 1, 'T_JE+T_SE', 'T_HJ', 0),
       ('测试公式', 'T_SLX', 1, 'T_SLX*10+T_SL', 'T_HJ', 0),
       ('测试减', 'T_DJ', 1, 'T_SL-T_DJ', 'T_JE', 0),
       ('测试环', 'T_SL', 1, 'T_SL+1', 'T_DJ', 1),
       ('测试环', 'T_DJ', 1, 'T_DJ+1', 'T_SL', 1),
       ('测试跳', 'T_SL', 1, 'T_SL*2', 'NOPE', 1),
       ('测试跳', 'T_SL', 2, 'T_SL*3', 'T_JE', 0),
       ('测试除', 'T_SL', 1, 'T_JE/nullif(T_SL,0)', 'T_DJ', 0),
       ('测试错', 'T_SL', 1, 'T_SL*2', 'T_SE', 0),
       ('测试错', 'T_SL', 2, 'T_SL/0', 'T_JE', 0),
       ('测试错', 'T_SL', 3, '1', 'T_HJ', 0);
)"));
    m_columns =
        CColumnDictionary::shared().columns(m_book.db(), QStringLiteral("测试公式"), CColumnDictionary::Part::Grid);
    QCOMPARE(m_columns.size(), 7);
}

void tst_CGridFormulas::cleanupTestCase()
{
    m_book.drop();
}

void tst_CGridFormulas::init()
{
    QV_REQUIRE_DB();
}

CGridModel *tst_CGridFormulas::makeGrid(QObject *parent, const QHash<int, QString> &cells)
{
    auto *grid = new CGridModel(parent);
    grid->setFixedRows(1);
    grid->setRows(2);
    grid->setCols(8);
    grid->setFixedCols(1);
    for (const CColumnDef &c : std::as_const(m_columns)) {
        grid->setText(0, c.order, c.caption);
    }
    grid->setText(1, 0, QStringLiteral("1"));
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        grid->setText(1, it.key(), it.value());
    }
    CGridColumns::AddTotalsRow(m_columns, grid);
    return grid;
}

// ---------------------------------------------------------------- formulas

void tst_CGridFormulas::substitute_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("sl");
    QTest::addColumn<QString>("slx");
    QTest::addColumn<QString>("substituted");
    QTest::newRow("value bracketed to six places") << "T_SL*2"
                                                   << "2.5"
                                                   << ""
                                                   << "(2.500000)*2";
    QTest::newRow("empty and zero read 0") << "T_SL+T_SLX"
                                           << ""
                                           << "0"
                                           << "(0)+(0)";
    QTest::newRow("negative after a minus") << "1-T_SL"
                                            << "-1"
                                            << ""
                                            << "1-(-1.000000)";
    QTest::newRow("leading number of the text") << "T_SL"
                                                << "12.5kg"
                                                << ""
                                                << "(12.500000)";
    QTest::newRow("text without a number reads 0") << "T_SL"
                                                   << "abc"
                                                   << ""
                                                   << "(0)";
    QTest::newRow("a name that begins another") << "T_SLX*10+T_SL"
                                                << "1"
                                                << "10"
                                                << "(10.000000)*10+(1.000000)";
    QTest::newRow("no part of a longer word") << "T_SL_OLD+XT_SL+T_SL"
                                              << "3"
                                              << ""
                                              << "T_SL_OLD+XT_SL+(3.000000)";
    QTest::newRow("case kept") << "t_sl+T_SL"
                               << "3"
                               << ""
                               << "t_sl+(3.000000)";
}

void tst_CGridFormulas::substitute()
{
    QFETCH(QString, expression);
    QFETCH(QString, sl);
    QFETCH(QString, slx);
    QFETCH(QString, substituted);
    QObject owner;
    CGridModel *grid = makeGrid(&owner, {{SL, sl}, {SLX, slx}});
    QCOMPARE(CGridFormulas::substitute(expression, grid, m_columns, 1), substituted);
}

void tst_CGridFormulas::apply_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("edited");
    QTest::addColumn<QStringList>("before"); // 物料编号 .. 箱数
    QTest::addColumn<QStringList>("after");

    QTest::newRow("cascade A to B to C") << "测试公式" << int(SL) << QStringList{"A", "3", "2.5", "", "", "", ""}
                                         << QStringList{"A", "3", "2.5", "7.5", "0.975", "8.475", ""};
    QTest::newRow("negative value after a minus")
        << "测试减" << int(DJ) << QStringList{"A", "3", "-2.5", "", "", "", ""}
        << QStringList{"A", "3", "-2.5", "5.5", "", "", ""};
    QTest::newRow("a field name that begins another")
        << "测试公式" << int(SLX) << QStringList{"A", "1", "", "", "", "", "10"}
        << QStringList{"A", "1", "", "", "", "101", "10"};
    QTest::newRow("a cycle ends") << "测试环" << int(SL) << QStringList{"A", "1", "", "", "", "", ""}
                                  << QStringList{"A", "3", "2", "", "", "", ""};
    QTest::newRow("a target outside the grid is skipped")
        << "测试跳" << int(SL) << QStringList{"A", "2", "", "", "", "", ""}
        << QStringList{"A", "2", "", "6", "", "", ""};
    QTest::newRow("division by nullif gives an empty cell")
        << "测试除" << int(SL) << QStringList{"A", "0", "9", "5", "", "", ""}
        << QStringList{"A", "0", "", "5", "", "", ""};
    QTest::newRow("a column without formulas") << "测试公式" << int(WLBH) << QStringList{"A", "3", "2", "", "", "", ""}
                                               << QStringList{"A", "3", "2", "", "", "", ""};
    QTest::newRow("a column without a dictionary row")
        << "测试公式" << 0 << QStringList{"A", "3", "2", "", "", "", ""} << QStringList{"A", "3", "2", "", "", "", ""};
}

void tst_CGridFormulas::apply()
{
    QFETCH(QString, form);
    QFETCH(int, edited);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QObject owner;
    QHash<int, QString> cells;
    for (int i = 0; i < before.size(); ++i) {
        cells.insert(WLBH + i, before[i]);
    }
    CGridModel *grid = makeGrid(&owner, cells);
    QSignalSpy edits(grid, &CGridModel::afterEdit);

    const CResult r = CGridFormulas(m_book.db()).ApplyFormulas(form, grid, m_columns, 1, edited);
    QVERIFY2(r.ok, qPrintable(r.message));
    QStringList texts;
    for (int c = WLBH; c <= SLX; ++c) {
        texts << grid->text(1, c);
    }
    QCOMPARE(texts, after);
    QCOMPARE(grid->text(1, 0), QStringLiteral("1")); // never column 0
    QCOMPARE(edits.count(), 0);                      // formula writes raise no edit of their own
}

void tst_CGridFormulas::cascadeKeepsTheTotalsCurrent()
{
    QObject owner;
    CGridModel *grid = makeGrid(&owner, {{SL, QStringLiteral("4")}, {DJ, QStringLiteral("2")}});
    grid->addItem(QStringLiteral("2\tB\t1\t1\t1"), 2);
    QCOMPARE(grid->totalsRow(), 3);
    QVERIFY(CGridFormulas(m_book.db()).ApplyFormulas(QStringLiteral("测试公式"), grid, m_columns, 1, SL).ok);
    QCOMPARE(grid->value(3, JE), CDecimal(9));
    QCOMPARE(grid->value(3, SL), CDecimal(5));
}

void tst_CGridFormulas::serverErrorStopsAndIsReported()
{
    QString serverText;
    try {
        m_book.db().query(QStringLiteral("select 1/0"));
    } catch (const CDbError &e) {
        serverText = e.userText();
    }
    QVERIFY(!serverText.isEmpty());

    QObject owner;
    CGridModel *grid =
        makeGrid(&owner, {{SL, QStringLiteral("2")}, {JE, QStringLiteral("77")}, {HJ, QStringLiteral("8")}});
    const CResult r = CGridFormulas(m_book.db()).ApplyFormulas(QStringLiteral("测试错"), grid, m_columns, 1, SL);
    QVERIFY(!r.ok);
    QVERIFY(r.failure);
    QVERIFY2(r.message.contains(serverText), qPrintable(r.message));
    QVERIFY2(r.message.contains(QStringLiteral("金额")), qPrintable(r.message));
    QCOMPARE(grid->text(1, SE), QStringLiteral("4"));  // done before the failure
    QCOMPARE(grid->text(1, JE), QStringLiteral("77")); // the failing target keeps its value
    QCOMPARE(grid->text(1, HJ), QStringLiteral("8"));  // later formulas do not run
    // the connection is still usable
    QCOMPARE(m_book.db().scalar(QStringLiteral("select 1")).toInt(), 1);
}

void tst_CGridFormulas::formulasOfReadsTheFormsRows()
{
    const QList<CGridFormulas::Formula> rows = CGridFormulas(m_book.db()).formulasOf(QStringLiteral("测试跳"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].trigger, QStringLiteral("T_SL"));
    QCOMPARE(rows[0].target, QStringLiteral("NOPE"));
    QVERIFY(rows[0].cascade);
    QCOMPARE(rows[1].order, 2);
    QCOMPARE(rows[1].expression, QStringLiteral("T_SL*3"));
    QVERIFY(!rows[1].cascade);
}

// ---------------------------------------------------------------- lines

void tst_CGridFormulas::findFirstEmptyRow_data()
{
    QTest::addColumn<QStringList>("codes"); // 物料编号 of lines 1 to 3
    QTest::addColumn<int>("found");
    QTest::newRow("all filled") << QStringList{"A", "B", "C"} << 0;
    QTest::newRow("second empty") << QStringList{"A", "", "C"} << 2;
    QTest::newRow("first empty") << QStringList{"", "", ""} << 1;
    QTest::newRow("a blank from a NULL counts as empty") << QStringList{"A", "B", " "} << 3;
}

void tst_CGridFormulas::findFirstEmptyRow()
{
    QFETCH(QStringList, codes);
    QFETCH(int, found);
    CScriptedPrompts prompts;
    QObject owner;
    CGridModel *grid = makeGrid(&owner, {{WLBH, codes[0]}});
    grid->addItem(QStringLiteral("2\t") + codes[1], 2);
    grid->addItem(QStringLiteral("3\t") + codes[2], 3);
    QCOMPARE(grid->rows(), 5);
    QCOMPARE(grid->totalsRow(), 4); // its empty 物料编号 is never a line
    QCOMPARE(CGridFormulas::FindFirstEmptyRow(grid, QStringLiteral("物料编号")), found);
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CGridFormulas::findFirstEmptyRowWithoutTheColumn()
{
    CScriptedPrompts prompts;
    QObject owner;
    CGridModel *grid = makeGrid(&owner, {});
    QCOMPARE(CGridFormulas::FindFirstEmptyRow(grid, QStringLiteral("批号")), -1);
    QCOMPARE(prompts.lastText(), QStringLiteral("找不到 批号"));
}

void tst_CGridFormulas::renumberEntries_data()
{
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a new document") << true << QStringList{"", "", ""} << QStringList{"", "", ""}
                                    << QStringList{"00001", "00002", "00003"};
    QTest::newRow("stored lines keep their numbers, new ones continue")
        << true << QStringList{"10", "11", "", "12", ""} << QStringList{"00001", "00002", "", "00005", "00099"}
        << QStringList{"00001", "00002", "00003", "00005", "00006"};
    QTest::newRow("a stored first line keeps its number")
        << true << QStringList{"10", ""} << QStringList{"00004", ""} << QStringList{"00004", "00005"};
    QTest::newRow("a first line without a number gets 00001")
        << true << QStringList{"10", ""} << QStringList{"", ""} << QStringList{"00001", "00002"};
    QTest::newRow("without a fid column every line is new")
        << false << QStringList{"10", "11"} << QStringList{"00007", "00009"} << QStringList{"00001", "00002"};
}

void tst_CGridFormulas::renumberEntries()
{
    QFETCH(bool, withKey);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, expected);
    QObject owner;
    CGridModel grid(&owner);
    grid.setFixedRows(1);
    grid.setRows(1);
    grid.setCols(4);
    grid.setText(0, 1, withKey ? QStringLiteral("FID") : QStringLiteral("键"));
    grid.setText(0, 2, QStringLiteral("分录号"));
    grid.setText(0, 3, QStringLiteral("数量"));
    for (int i = 0; i < keys.size(); ++i) {
        grid.addItem(QStringLiteral("%1\t%2\t%3\t1").arg(i + 1).arg(keys[i], numbers[i]));
    }
    grid.addTotal(3, CGridColumns::kTotalsBack, CGridColumns::kTotalsFore, QStringLiteral("合计"));
    CGridFormulas::RenumberEntries(&grid);
    QStringList got;
    for (int r = 1; r <= keys.size(); ++r) {
        got << grid.text(r, 2);
    }
    QCOMPARE(got, expected);
    QVERIFY(grid.text(grid.totalsRow(), 2).isEmpty());
}

void tst_CGridFormulas::fillSerialColumn()
{
    CScriptedPrompts prompts;
    QObject owner;
    CGridModel grid(&owner);
    grid.setFixedRows(1);
    grid.setRows(4);
    grid.setCols(3);
    grid.setText(0, 1, QStringLiteral("流水号"));
    grid.setText(0, 2, QStringLiteral("数量"));
    grid.addTotal(2, CGridColumns::kTotalsBack, CGridColumns::kTotalsFore, QStringLiteral("合计"));
    QVERIFY(CGridFormulas::FillSerialColumn(&grid, QStringLiteral("123")));
    QCOMPARE(grid.text(1, 1), QStringLiteral("123"));
    QCOMPARE(grid.text(3, 1), QStringLiteral("123"));
    QVERIFY(grid.text(grid.totalsRow(), 1).isEmpty());

    grid.setText(0, 1, QStringLiteral("编号"));
    QVERIFY(!CGridFormulas::FillSerialColumn(&grid, QStringLiteral("456")));
    QCOMPARE(prompts.lastText(), QStringLiteral("找不到列名:流水号"));
    QCOMPARE(grid.text(1, 1), QStringLiteral("123"));
}

QTEST_GUILESS_MAIN(tst_CGridFormulas)
#include "tst_CGridFormulas.moc"
