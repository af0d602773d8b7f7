#include "CDatabase.h"
#include "CGridRowPlacer.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "CVSFlexGrid.h"
#include "CVostrelApp.h"

#include <QtTest>

// The server's grid fill against the real cluster: where each row mode puts the records, the
// captions it makes, and a failing query that leaves the grid as it was.
class tst_CVostrelApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fillGridFromRecordsetPlacesRows_data();
    void fillGridFromRecordsetPlacesRows();
    void failingQueryIsShownAndGridKept();

private:
    // "cell|cell" per row, row 0 the caption row; a trailing totals row ("合计|…") when totals is set
    static void setUp(CGridModel *g, const QStringList &rows, int current, bool totals);
    static QStringList texts(const CGridModel *g);

    std::unique_ptr<CDatabase> m_db;
};

namespace {
// two records: a NULL in the first, numbers to be summed in the second
const QString kSql = QStringLiteral("select * from (values ('1', null::text), ('2', '5')) v(a, b)");
} // namespace

void tst_CVostrelApp::initTestCase()
{
    QV_REQUIRE_DB();
    m_db = std::make_unique<CDatabase>(CTestBook::serverParams());
}

void tst_CVostrelApp::setUp(CGridModel *g, const QStringList &rows, int current, bool totals)
{
    g->setCols(rows.first().split(u'|').size());
    g->setRows(rows.size());
    g->setFixedRows(1);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c) {
            g->setText(r, c, cells[c]);
        }
    }
    if (totals) {
        g->addTotal(1, QColor(), QColor(), QStringLiteral("合计"));
    }
    g->setRow(current);
}

QStringList tst_CVostrelApp::texts(const CGridModel *g)
{
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->cols(); ++c) {
            cells << g->text(r, c);
        }
        out << cells.join(u'|');
    }
    return out;
}

void tst_CVostrelApp::fillGridFromRecordsetPlacesRows_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("firstCol");
    QTest::addColumn<bool>("captions");
    QTest::addColumn<bool>("totals");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedRow");

    const auto rows = [](const char *text) { return QString::fromUtf8(text).split(u';'); };
    QTest::newRow("0 replaces the data rows") << 0 << 0 << false << false << 1 << rows("A|B;1|;2|5") << 2;
    QTest::newRow("0 drops the totals row") << 0 << 0 << false << true << 1 << rows("A|B;1|;2|5") << 2;
    QTest::newRow("1 appends") << 1 << 0 << false << false << 1 << rows("A|B;p|3;r|4;1|;2|5") << 4;
    QTest::newRow("1 keeps the totals row last")
        << 1 << 0 << false << true << 1 << rows("A|B;p|3;r|4;1|;2|5;合计|12") << 4;
    QTest::newRow("2 overwrites from the current row") << 2 << 0 << false << false << 1 << rows("A|B;1|;2|5") << 2;
    QTest::newRow("2 runs on past the last row") << 2 << 0 << false << false << 2 << rows("A|B;p|3;1|;2|5") << 3;
    QTest::newRow("3 inserts above the totals row")
        << 3 << 0 << false << true << 2 << rows("A|B;p|3;1|;2|5;合计|8") << 3;
    QTest::newRow("4 inserts after the current row")
        << 4 << 0 << false << false << 1 << rows("A|B;p|3;1|;2|5;r|4") << 3;
    QTest::newRow("captions from the first column") << 0 << 1 << true << false << 1 << rows("A|a|b;|1|;|2|5") << 2;
    QTest::newRow("fields beyond the last column are dropped")
        << 0 << 1 << false << false << 1 << rows("A|B;|1;|2") << 2;
}

void tst_CVostrelApp::fillGridFromRecordsetPlacesRows()
{
    QFETCH(int, mode);
    QFETCH(int, firstCol);
    QFETCH(bool, captions);
    QFETCH(bool, totals);
    QFETCH(int, current);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedRow);

    CScriptedPrompts prompts;
    CVSFlexGrid grid;
    CGridModel *g = grid.gridModel();
    setUp(g, {QStringLiteral("A|B"), QStringLiteral("p|3"), QStringLiteral("r|4")}, current, totals);
    const int width = g->colWidth(1);
    QVERIFY(CVostrelApp::FillGridFromRecordset(*m_db, kSql, &grid, firstCol, mode, captions, true));
    QCOMPARE(texts(g), expected);
    QCOMPARE(g->row(), expectedRow);
    QVERIFY(prompts.texts().isEmpty());
    // the columns fit their texts: one character is narrower than the default
    QVERIFY(g->colWidth(1) < width);
}

void tst_CVostrelApp::failingQueryIsShownAndGridKept()
{
    CScriptedPrompts prompts;
    CVSFlexGrid grid;
    CGridModel *g = grid.gridModel();
    setUp(g, {QStringLiteral("A|B"), QStringLiteral("p|3")}, 1, false);
    QVERIFY(!CVostrelApp::FillGridFromRecordset(*m_db, QStringLiteral("select no_such_column from pg_class"), &grid, 0,
                                                CGridRowPlacer::Replace, true, true));
    QCOMPARE(texts(g), (QStringList{QStringLiteral("A|B"), QStringLiteral("p|3")}));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY(prompts.lastText().contains(QStringLiteral("no_such_column")));
}

QTEST_MAIN(tst_CVostrelApp)
#include "tst_CVostrelApp.moc"
