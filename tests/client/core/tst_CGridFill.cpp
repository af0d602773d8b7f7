#include "CDatabase.h"
#include "CGridFill.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CSqlStatement.h"
#include "CTestBook.h"

#include <QtTest>

// Grids filled from queries on a real book: every row mode, the placing of fields by caption and
// by position, NULLs, the column makers with one and two caption rows, and the error path.
class tst_CGridFill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void rowModes_data();
    void rowModes();
    void emptyResult_data();
    void emptyResult();
    void nullGoesBlankByCaptionAndEmptyByPosition();
    void valuesTakeTheirPlainText();
    void boundValuesSelectTheRows();
    void captionsMakeTheColumnsAfterTheOffset();
    void moreThanEightyFields();
    void fieldsBeyondTheLastColumnAreDropped();
    void longResultsInsideTheCallersTransaction();
    void rowsTheGridOrdersItself();
    void orderNumbersTiesAndRefusals_data();
    void orderNumbersTiesAndRefusals();
    void filledCellsActAsTexts();
    void headerMakesColumnsOnly_data();
    void headerMakesColumnsOnly();
    void splitCaption_data();
    void splitCaption();
    void twoRowHeaderGroupsCaptions();
    void failureShowsTheMessageAndRestores_data();
    void failureShowsTheMessageAndRestores();
    void applicationObjectForwards();

private:
    // A grid with one caption row: 序号, 编号, 名称, 数量 and the lines given (编号 only).
    static void prepare(CGridModel &grid, const QStringList &codes, bool totals);
    static QStringList column(const CGridModel &grid, int col); // the texts, the totals row as "<合计>"

    CTestBook m_book;
};

namespace {
const QString kTwoRecords = QStringLiteral("select code as \"编号\", name as \"名称\", qty as \"数量\" from fill_src "
                                           "where code in ('X', 'Y') order by code");
} // namespace

void tst_CGridFill::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cgridfill"));
    m_book.db().executeScript(QStringLiteral(R"(
create table fill_src (code text primary key, name text, qty numeric(18,6), flag smallint, note text);
insert into fill_src values
    ('X', '螺栓', 1.500000, 1, null),
    ('Y', '螺母', 2.000000, 0, ''),
    ('Z', null, null, null, '备注');
)"));
}

void tst_CGridFill::cleanupTestCase()
{
    m_book.drop();
}

void tst_CGridFill::init()
{
    QV_REQUIRE_DB();
}

void tst_CGridFill::prepare(CGridModel &grid, const QStringList &codes, bool totals)
{
    grid.setFixedRows(1);
    grid.setRows(1);
    grid.setCols(4);
    grid.setFixedCols(1);
    const QStringList captions = {QStringLiteral("序号"), QStringLiteral("编号"), QStringLiteral("名称"),
                                  QStringLiteral("数量")};
    for (int c = 0; c < captions.size(); ++c) {
        grid.setText(0, c, captions[c]);
    }
    for (const QString &code : codes) {
        grid.addItem(QString::number(grid.rows()) + QLatin1Char('\t') + code + QStringLiteral("\t旧\t9"));
    }
    if (totals) {
        grid.addTotal(3, QColor(59, 105, 167), Qt::white, QStringLiteral("合计"));
    }
}

QStringList tst_CGridFill::column(const CGridModel &grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid.rows(); ++r) {
        out << (r == grid.totalsRow() ? QStringLiteral("<合计>") : grid.text(r, col));
    }
    return out;
}

void tst_CGridFill::rowModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("totals");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("codes"); // 编号 of every row after the fill
    QTest::addColumn<int>("currentAfter");

    QTest::newRow("0 replaces the lines and drops the totals row")
        << 0 << true << 1 << QStringList{"编号", "X", "Y"} << 2;
    QTest::newRow("1 appends after the last row") << 1 << false << 1 << QStringList{"编号", "A", "B", "X", "Y"} << 4;
    QTest::newRow("1 appends above the totals row")
        << 1 << true << 1 << QStringList{"编号", "A", "B", "X", "Y", "<合计>"} << 4;
    QTest::newRow("2 overwrites from the current row") << 2 << false << 1 << QStringList{"编号", "X", "Y"} << 2;
    QTest::newRow("2 from the second line grows the grid")
        << 2 << false << 2 << QStringList{"编号", "A", "X", "Y"} << 3;
    QTest::newRow("3 on the last line keeps the totals row last")
        << 3 << true << 2 << QStringList{"编号", "A", "X", "Y", "<合计>"} << 3;
    QTest::newRow("3 on the totals row inserts every record above it")
        << 3 << true << 3 << QStringList{"编号", "A", "B", "X", "Y", "<合计>"} << 4;
    QTest::newRow("4 inserts after the current row") << 4 << false << 1 << QStringList{"编号", "A", "X", "Y", "B"} << 3;
}

void tst_CGridFill::rowModes()
{
    QFETCH(int, mode);
    QFETCH(bool, totals);
    QFETCH(int, current);
    QFETCH(QStringList, codes);
    QFETCH(int, currentAfter);

    CScriptedPrompts prompts;
    CGridModel grid;
    prepare(grid, {QStringLiteral("A"), QStringLiteral("B")}, totals);
    grid.setRow(current);
    QVERIFY(CGridFill(m_book.db()).FillGrid(kTwoRecords, &grid, 1, mode, false, false));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));

    QCOMPARE(column(grid, 1), codes);
    QCOMPARE(grid.row(), currentAfter);
    const int x = codes.indexOf(QStringLiteral("X"));
    QCOMPARE(grid.text(x, 2), QStringLiteral("螺栓"));
    QCOMPARE(grid.text(x, 3), QStringLiteral("1.5"));
    QCOMPARE(grid.text(x + 1, 3), QStringLiteral("2"));
    if (totals && mode != 0) {
        QCOMPARE(grid.totalsRow(), grid.rows() - 1);
        QCOMPARE(grid.text(grid.totalsRow(), 0), QStringLiteral("合计"));
    }
    if (mode == 3 && current == 2) {
        // the line inserted above the totals row carries its number
        QCOMPARE(grid.text(3, 0), QStringLiteral("3"));
    }
    if (mode == 2) {
        // columns the query does not name keep their text
        QCOMPARE(grid.text(1, 0), QStringLiteral("1"));
    }
}

void tst_CGridFill::emptyResult_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("0 leaves the fixed rows only") << 0 << QStringList{"编号"};
    QTest::newRow("1 changes nothing") << 1 << QStringList{"编号", "A", "B", "<合计>"};
    QTest::newRow("3 changes nothing") << 3 << QStringList{"编号", "A", "B", "<合计>"};
}

void tst_CGridFill::emptyResult()
{
    QFETCH(int, mode);
    QFETCH(QStringList, codes);
    CScriptedPrompts prompts;
    CGridModel grid;
    prepare(grid, {QStringLiteral("A"), QStringLiteral("B")}, true);
    grid.setRow(1);
    QVERIFY(CGridFill(m_book.db())
                .FillGrid(QStringLiteral("select code as \"编号\" from fill_src where false"), &grid, 1, mode, false,
                          false));
    QCOMPARE(column(grid, 1), codes);
    QCOMPARE(grid.totalsRow() >= 0, mode != 0);
}

void tst_CGridFill::nullGoesBlankByCaptionAndEmptyByPosition()
{
    CScriptedPrompts prompts;
    CGridModel grid;
    prepare(grid, {}, false);
    // 名称 is a caption; the second field is not and lands by position (index 1 + offset 2 = 数量)
    QVERIFY(CGridFill(m_book.db())
                .FillGrid(QStringLiteral("select name as \"名称\", qty as \"不是列名\", note as \"编号\" from "
                                         "fill_src order by code"),
                          &grid, 2, 0, false, false));
    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.text(1, 1), QStringLiteral(" ")); // NULL note, by caption
    QCOMPARE(grid.text(2, 1), QStringLiteral(" ")); // '' note, by caption
    QCOMPARE(grid.text(3, 1), QStringLiteral("备注"));
    QCOMPARE(grid.text(3, 2), QStringLiteral(" ")); // NULL name, by caption
    QCOMPARE(grid.text(3, 3), QString());           // NULL qty, by position
    QCOMPARE(grid.text(1, 3), QStringLiteral("1.5"));
}

void tst_CGridFill::valuesTakeTheirPlainText()
{
    CScriptedPrompts prompts;
    CGridModel grid;
    QVERIFY(CGridFill(m_book.db())
                .FillGrid(QStringLiteral("select qty as \"数量\", flag as \"标志\", 12.50::numeric(18,2) as \"金额\", "
                                         "date '2024-05-06' as \"日期\", '20240506' as \"业务日期\" "
                                         "from fill_src where code = 'X'"),
                          &grid, 0, 0, true, false));
    QCOMPARE(grid.rows(), 2);
    const QStringList expected = {"1.5", "1", "12.5", "2024-05-06", "20240506"};
    for (int c = 0; c < expected.size(); ++c) {
        QCOMPARE(grid.text(1, c), expected[c]);
    }
}

void tst_CGridFill::boundValuesSelectTheRows()
{
    CScriptedPrompts prompts;
    CGridModel grid;
    // a value with an apostrophe travels bound, never inside the text
    QVERIFY(CGridFill(m_book.db())
                .FillGrid(QStringLiteral("select code as \"编号\" from fill_src where code = ? or code = ?"), &grid, 0,
                          0, true, false, {QStringLiteral("Y"), QStringLiteral("x' or '1'='1")}));
    QCOMPARE(column(grid, 0), (QStringList{"编号", "Y"}));
}

void tst_CGridFill::captionsMakeTheColumnsAfterTheOffset()
{
    CScriptedPrompts prompts;
    CGridModel grid;
    prepare(grid, {QStringLiteral("A")}, false);
    grid.setCols(7);
    QVERIFY(CGridFill(m_book.db()).FillGrid(kTwoRecords, &grid, 1, 0, true, false));
    QCOMPARE(grid.cols(), 4);
    QCOMPARE(grid.text(0, 0), QStringLiteral("序号")); // column 0 is left alone
    QCOMPARE(column(grid, 3), (QStringList{"数量", "1.5", "2"}));
}

void tst_CGridFill::moreThanEightyFields()
{
    CScriptedPrompts prompts;
    CGridModel grid;
    QStringList fields;
    for (int i = 0; i < 100; ++i) {
        fields << QStringLiteral("%1 as f%1").arg(i);
    }
    QVERIFY(CGridFill(m_book.db())
                .FillGrid(QStringLiteral("select ") + fields.join(QStringLiteral(", ")), &grid, 0, 0, true, false));
    QCOMPARE(grid.cols(), 100);
    QCOMPARE(grid.text(0, 99), QStringLiteral("f99"));
    QCOMPARE(grid.text(1, 99), QStringLiteral("99"));
}

void tst_CGridFill::fieldsBeyondTheLastColumnAreDropped()
{
    CScriptedPrompts prompts;
    CGridModel grid;
    prepare(grid, {}, false);
    QVERIFY(
        CGridFill(m_book.db())
            .FillGrid(QStringLiteral("select 'a' as p1, 'b' as p2, 'c' as p3, 'd' as p4"), &grid, 1, 0, false, false));
    QCOMPARE(grid.cols(), 4);
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.text(1, 1), QStringLiteral("a"));
    QCOMPARE(grid.text(1, 3), QStringLiteral("c"));
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CGridFill::longResultsInsideTheCallersTransaction()
{
    CScriptedPrompts prompts;
    CDatabase &db = m_book.db();
    // the settings the reader takes for its statement, put back after it
    const QString fraction =
        QStringLiteral("select current_setting('cursor_tuple_fraction') || '/' || current_setting('work_mem')");
    const QString before = db.scalar(fraction).toString();
    db.begin();
    db.execute(QStringLiteral("insert into fill_src (code, name) values ('W', '未提交')"));
    CGridModel grid;
    // longer than one batch, and the caller's uncommitted row is seen
    const bool filled = CGridFill(db).FillGrid(
        QStringLiteral("select g as \"序号\", 'r' || g as \"名称\" from generate_series(1, 12345) g union all "
                       "select 0, name from fill_src where code = 'W' order by 1"),
        &grid, 0, 0, true, false);
    QVERIFY(db.inTransaction());
    QCOMPARE(db.transactionDepth(), 1);
    QCOMPARE(db.scalar(fraction).toString(), before);
    db.rollback();
    QVERIFY(filled);
    QCOMPARE(grid.rows(), 12347);
    QCOMPARE(grid.text(1, 1), QStringLiteral("未提交"));
    QCOMPARE(grid.text(12346, 0), QStringLiteral("12345"));
    QCOMPARE(grid.text(5001, 1), QStringLiteral("r5000"));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from fill_src where code = 'W'")).toInt(), 0);

    // what the query did stays, inside a transaction and outside one
    db.executeScript(QStringLiteral(R"(
create table fill_log (n int);
create function fill_logged(k int) returns setof int language sql as $$
    insert into fill_log values (k) returning n
$$;
)"));
    db.begin();
    QVERIFY(CGridFill(db).FillGrid(QStringLiteral("select * from fill_logged(1)"), &grid, 0, 0, true, false));
    db.commit();
    QVERIFY(CGridFill(db).FillGrid(QStringLiteral("select * from fill_logged(2)"), &grid, 0, 0, true, false));
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar(QStringLiteral("select string_agg(n::text, ',' order by n) from fill_log")).toString(),
             QStringLiteral("1,2"));
    QCOMPARE(db.scalar(fraction).toString(), before);
    QCOMPARE(grid.text(1, 0), QStringLiteral("2"));
    // a report's statement sums and sorts in memory
    QVERIFY(
        CGridFill(db).FillGrid(QStringLiteral("select current_setting('work_mem') as m"), &grid, 0, 0, true, false));
    QCOMPARE(grid.text(1, 0), QStringLiteral("64MB"));
    QCOMPARE(db.scalar(fraction).toString(), before);

    // a failure inside the caller's transaction leaves it usable
    db.begin();
    QVERIFY(!CGridFill(db).FillGrid(QStringLiteral("select 1/0 as x"), &grid, 0, 0, true, false));
    QCOMPARE(db.transactionDepth(), 1);
    QCOMPARE(db.scalar(QStringLiteral("select 2")).toInt(), 2);
    db.rollback();
    QCOMPARE(grid.rows(), 2);
}

void tst_CGridFill::rowsTheGridOrdersItself()
{
    CScriptedPrompts prompts;
    // more rows than a batch, their order numbers scattered over the batches (12007 is prime)
    const QString rows =
        QStringLiteral("select g::text as \"编号\", 'n' || g as \"名称\", (g * 7919) % 12007 as qv_order "
                       "from generate_series(1, 12000) g");
    CSqlStatement statement(QStringLiteral("select \"编号\", \"名称\" from (%1) s order by qv_order").arg(rows), {});
    statement.unordered = rows;
    statement.orderField = QStringLiteral("qv_order");
    CGridModel server;
    prepare(server, {}, false);
    QVERIFY(CGridFill(m_book.db()).FillGrid(statement.sql, &server, 1, CGridFill::Replace, false, false));
    QCOMPARE(server.rows(), 12001);

    for (const int mode : {int(CGridFill::Replace), int(CGridFill::Overwrite)}) {
        CGridModel grid;
        prepare(grid, {QStringLiteral("A")}, false);
        grid.setRow(1);
        QVERIFY(CGridFill(m_book.db()).FillGrid(statement, &grid, 1, mode, false, false));
        QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
        QCOMPARE(grid.rows(), 12001);
        QCOMPARE(column(grid, 1), column(server, 1));
        QCOMPARE(column(grid, 2), column(server, 2));
        // the order number is no column's: 数量, where its position would put it, stays as it was
        QCOMPARE(grid.text(1, 3), mode == CGridFill::Overwrite ? QStringLiteral("9") : QString());
        QCOMPARE(grid.text(12000, 3), QString());
        QCOMPARE(grid.row(), 12000);
    }
}

void tst_CGridFill::orderNumbersTiesAndRefusals_data()
{
    QTest::addColumn<QString>("unordered");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("codes"); // after the fill; empty: refused
    QTest::addColumn<QString>("message");

    const QString four = QStringLiteral("select * from (values ('a', %1), ('b', %2), ('c', %3), ('d', %4)) "
                                        "v(\"编号\", qv_order)");
    QTest::newRow("equal numbers as they came, none last, negative first")
        << four.arg("5", "null", "5", "-1") << "qv_order" << QStringList{"编号", "d", "a", "c", "b"} << "";
    QTest::newRow("beyond the range of int4") << four.arg("9000000000000000000", "3000000000", "-3000000000", "1")
                                              << "qv_order" << QStringList{"编号", "c", "d", "b", "a"} << "";
    QTest::newRow("no rows") << "select '' as \"编号\", 1 as qv_order where false"
                             << "qv_order" << QStringList{"编号"} << "";
    QTest::newRow("the order is not the last field") << "select 1 as qv_order, 'a' as \"编号\""
                                                     << "qv_order" << QStringList() << "qv_order";
    QTest::newRow("another last field") << "select 'a' as \"编号\", 1 as n"
                                        << "qv_order" << QStringList() << "qv_order";
    QTest::newRow("a fraction") << four.arg("1", "2.5", "3", "4") << "qv_order" << QStringList() << "2.5";
    QTest::newRow("a text") << "select 'a' as \"编号\", 'x1' as qv_order"
                            << "qv_order" << QStringList() << "x1";
}

void tst_CGridFill::orderNumbersTiesAndRefusals()
{
    QFETCH(QString, unordered);
    QFETCH(QString, field);
    QFETCH(QStringList, codes);
    QFETCH(QString, message);
    CScriptedPrompts prompts;
    CGridModel grid;
    prepare(grid, {QStringLiteral("A")}, true);
    CSqlStatement statement(QStringLiteral("select 'never read' as \"编号\""), {});
    statement.unordered = unordered;
    statement.orderField = field;
    const bool filled = CGridFill(m_book.db()).FillGrid(statement, &grid, 1, CGridFill::Replace, false, false);
    QCOMPARE(filled, !codes.isEmpty());
    if (filled) {
        QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
        QCOMPARE(column(grid, 1), codes);
        return;
    }
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY2(prompts.lastText().contains(message), qPrintable(prompts.lastText()));
    QCOMPARE(column(grid, 1), (QStringList{"编号", "A", "<合计>"})); // nothing was done
}

void tst_CGridFill::filledCellsActAsTexts()
{
    CScriptedPrompts prompts;
    CGridModel grid;
    prepare(grid, {QStringLiteral("A")}, true);
    // two fields for 名称: the later one wins; 数量 is a date, the server's text shown as the grid shows dates
    QVERIFY(CGridFill(m_book.db())
                .FillGrid(QStringLiteral("select code as \"编号\", name as \"名称\", note as \"名称\", "
                                         "date '2024-05-06' + length(code) as \"数量\" from fill_src order by code"),
                          &grid, 1, 0, false, false));
    QCOMPARE(column(grid, 1), (QStringList{"编号", "X", "Y", "Z"}));
    QCOMPARE(column(grid, 2), (QStringList{"名称", " ", " ", "备注"}));
    QCOMPARE(grid.text(3, 3), QStringLiteral("2024-05-07"));
    QCOMPARE(grid.totalsRow(), -1);

    // a written cell leaves the rest of its row and the other rows as they were filled
    grid.setText(2, 2, QStringLiteral("改"));
    QCOMPARE(column(grid, 2), (QStringList{"名称", " ", "改", "备注"}));
    QCOMPARE(grid.text(2, 1), QStringLiteral("Y"));
    grid.addTotal(3, Qt::blue, Qt::white, QStringLiteral("合计"));
    QCOMPARE(grid.rows(), 5);
    QCOMPARE(grid.text(4, 3), QStringLiteral("6072"));

    // a fill in mode 1 appends after the filled rows, above the totals row
    QVERIFY(CGridFill(m_book.db())
                .FillGrid(QStringLiteral("select code as \"编号\" from fill_src where code = 'Z'"), &grid, 1, 1,
                          false, false));
    QCOMPARE(column(grid, 1), (QStringList{"编号", "X", "Y", "Z", "Z", "<合计>"}));
}

void tst_CGridFill::headerMakesColumnsOnly_data()
{
    QTest::addColumn<bool>("numberCaption");
    QTest::addColumn<int>("width");
    QTest::newRow("no number caption, width 0 leaves column 0") << false << 0;
    QTest::newRow("number caption and width 400") << true << 400;
}

void tst_CGridFill::headerMakesColumnsOnly()
{
    QFETCH(bool, numberCaption);
    QFETCH(int, width);
    CScriptedPrompts prompts;
    CGridModel grid;
    grid.setFixedRows(1);
    grid.setRows(5);
    grid.setCols(2);
    grid.setFixedCols(0);
    grid.setColWidth(0, 777);
    QVERIFY(CGridFill(m_book.db())
                .FillGridHeader(QStringLiteral("select code as \"编号\", qty as \"数量\" from fill_src where 1=2"),
                                &grid, 1, false, numberCaption, width));
    QCOMPARE(grid.rows(), 5); // the row count stays
    QCOMPARE(grid.cols(), 3);
    QCOMPARE(grid.text(0, 1), QStringLiteral("编号"));
    QCOMPARE(grid.text(0, 2), QStringLiteral("数量"));
    QCOMPARE(grid.text(0, 0), numberCaption ? QStringLiteral("序号") : QString());
    QCOMPARE(grid.row(), 4);
    QCOMPARE(grid.fixedCols(), width > 0 ? 1 : 0);
    QCOMPARE(grid.colWidth(0), width > 0 ? width : 777);
    QCOMPARE(CGridFill(m_book.db()).FillGridNumbered(QStringLiteral("select 1 as a"), &grid, 1, false, false, 0), true);
    QCOMPARE(grid.cols(), 2);
}

void tst_CGridFill::splitCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("word");
    QTest::newRow("receipt quantity") << "入库数量"
                                      << "入库"
                                      << "数量";
    QTest::newRow("word alone stays one caption") << "数量"
                                                  << "数量"
                                                  << "数量";
    QTest::newRow("no group word") << "备注"
                                   << "备注"
                                   << "备注";
    QTest::newRow("totals amount") << "合计金额"
                                   << "合计"
                                   << "金额";
    QTest::newRow("aux quantity") << "期初辅数"
                                  << "期初"
                                  << "辅数";
    QTest::newRow("ASCII group counts bytes") << "A1均价"
                                              << "A1"
                                              << "均价";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void tst_CGridFill::splitCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, group);
    QFETCH(QString, word);
    const QPair<QString, QString> parts = CGridFill::splitCaption(caption);
    QCOMPARE(parts.first, group);
    QCOMPARE(parts.second, word);
}

void tst_CGridFill::twoRowHeaderGroupsCaptions()
{
    CScriptedPrompts prompts;
    CGridModel grid;
    QVERIFY(CGridFill(m_book.db())
                .FillGridTwoRowHeader(QStringLiteral("select 1 as \"入库数量\", 2 as \"入库金额\", 3 as \"数量\", "
                                                     "'x' as \"备注\", 4 as \"合计金额\""),
                                      &grid, 1, false, true, 400));
    QCOMPARE(grid.fixedRows(), 2);
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.cols(), 6);
    QCOMPARE(column(grid, 0), (QStringList{"序号", "序号"}));
    QCOMPARE(column(grid, 1), (QStringList{"入库", "数量"}));
    QCOMPARE(column(grid, 2), (QStringList{"入库", "金额"}));
    QCOMPARE(column(grid, 3), (QStringList{"数量", "数量"}));
    QCOMPARE(column(grid, 4), (QStringList{"备注", "备注"}));
    QCOMPARE(column(grid, 5), (QStringList{"合计", "金额"}));
    QVERIFY(grid.mergeCol(0));
    QVERIFY(!grid.mergeCol(1));
    QVERIFY(grid.mergeCol(3));
    QVERIFY(grid.mergeRow(0));
    QVERIFY(grid.mergeRow(1));
    QCOMPARE(grid.mergeCells(), CGridModel::MergeFixedOnly); // the lines never merge
    QCOMPARE(grid.fixedCols(), 1);
    QCOMPARE(grid.colWidth(0), 400);
    // the equal groups of columns 1 and 2 show as one cell over both
    QVERIFY(grid.spans().contains(CGridModel::Span{0, 1, 1, 2}));

    // the caption search reads row 1: 入库数量 is no caption there and lands by position
    QVERIFY(CGridFill(m_book.db())
                .FillGrid(QStringLiteral("select 7 as \"入库数量\", 8 as \"金额\""), &grid, 1, 0, false, false));
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.text(2, 1), QStringLiteral("7"));
    QCOMPARE(grid.text(2, 2), QStringLiteral("8")); // the first column captioned 金额 in row 1
}

void tst_CGridFill::failureShowsTheMessageAndRestores_data()
{
    QTest::addColumn<bool>("redraw");
    QTest::newRow("redraw on") << true;
    QTest::newRow("redraw off") << false;
}

void tst_CGridFill::failureShowsTheMessageAndRestores()
{
    QFETCH(bool, redraw);
    CScriptedPrompts prompts;
    QList<bool> busy;
    const CGridFill::UiHooks saved = CGridFill::uiHooks();
    CGridFill::UiHooks hooks;
    hooks.busy = [&busy](bool on) { busy << on; };
    CGridFill::setUiHooks(hooks);

    CGridModel grid;
    prepare(grid, {QStringLiteral("A")}, true);
    grid.setRedraw(redraw);
    QVERIFY(!CGridFill(m_book.db()).FillGrid(QStringLiteral("select nosuch from fill_src"), &grid, 1, 0, true, true));
    CGridFill::setUiHooks(saved);

    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY2(prompts.lastText().contains(QStringLiteral("nosuch")), qPrintable(prompts.lastText()));
    QVERIFY(!prompts.lastText().startsWith(QStringLiteral("ERROR")));
    QCOMPARE(grid.redraw(), redraw);
    QCOMPARE(busy, (QList<bool>{true, false}));
    QCOMPARE(column(grid, 1), (QStringList{"编号", "A", "<合计>"})); // nothing was done

    // the column makers say so too
    prompts.clear();
    QVERIFY(!CGridFill(m_book.db()).FillGridHeader(QStringLiteral("select from"), &grid, 1, false, true, 400));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QCOMPARE(grid.redraw(), redraw);
    QCOMPARE(grid.text(0, 0), QStringLiteral("序号"));
}

void tst_CGridFill::applicationObjectForwards()
{
    CScriptedPrompts prompts;
    CQVSoftApp app;
    CGridModel grid;
    // without a book the fill says so and leaves the grid
    QVERIFY(!app.FillGrid(kTwoRecords, &grid, 0, 0, true, false));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QCOMPARE(grid.rows(), 0);

    app.m_pConnection = std::make_unique<CDatabase>(m_book.params());
    QVERIFY(app.FillGridHeader(kTwoRecords, &grid, 1, false, true, 0));
    QVERIFY(app.FillGrid(kTwoRecords, &grid, 1, 0, false, false));
    QCOMPARE(column(grid, 1), (QStringList{"编号", "X", "Y"}));
    QCOMPARE(CQVSoftApp::FindGridColumn(&grid, QStringLiteral("名称")), 2);
}

QTEST_GUILESS_MAIN(tst_CGridFill)
#include "tst_CGridFill.moc"
