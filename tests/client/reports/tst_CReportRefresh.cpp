#include "CDatabase.h"
#include "CDbError.h"
#include "CReportRefresh.h"
#include "CTestBook.h"

#include <QtTest>

namespace {
const QString kTable = CReportRefresh::workingTable(QStringLiteral("refreshtest"));

// A working table of count rows, each carrying the tag, made from bound values.
CSqlStatement rowsOf(const QString &tag, int count)
{
    return {QStringLiteral("select g as n, ?::varchar as tag, ?::numeric(18,2) as je from generate_series(1, ?) g"),
            {tag, QStringLiteral("0.10"), count}};
}

CSqlStatement readBack()
{
    return {QStringLiteral("select n as \"序号\", tag as \"标记\", je as \"金额\" from %1").arg(kTable), {}};
}
} // namespace

// The refresh transaction of the fixed reports on a real book: what a good refresh leaves, that
// a refusal or a failure after the working table was remade leaves the table of the last good
// refresh (temporary tables follow the transaction), that finding nothing is no refusal, and that
// two users' refreshes of one report keep apart.
class tst_CReportRefresh : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void workingTableNames_data();
    void workingTableNames();
    void goodRefreshCommitsTheTableAndHandsBackTheStatement();
    void failedRefreshKeepsTheLastGoodTable_data();
    void failedRefreshKeepsTheLastGoodTable();
    void findingNothingIsAnAnswer_data();
    void findingNothingIsAnAnswer();
    void twoConnectionsReadBackTheirOwnRows();
    void largeWorkingTableStaysInTheSessionsBuffers();

private:
    // The tags of the working table's rows with their count, "tag:count".
    QStringList contents(CDatabase &db);
    CResultOf<CSqlStatement> refresh(CDatabase &db, const QString &tag, int count);

    CTestBook m_book;
};

void tst_CReportRefresh::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("rptrefresh"));
}

void tst_CReportRefresh::cleanupTestCase()
{
    m_book.drop();
}

QStringList tst_CReportRefresh::contents(CDatabase &db)
{
    QStringList out;
    CRecordset rs = db.query(QStringLiteral("select tag, count(*) from %1 group by tag order by tag").arg(kTable));
    while (rs.next()) {
        out << rs.text(0) + QLatin1Char(':') + rs.text(1);
    }
    return out;
}

CResultOf<CSqlStatement> tst_CReportRefresh::refresh(CDatabase &db, const QString &tag, int count)
{
    return CReportRefresh(db).run([&](CDatabase &d) {
        CReportRefresh::createTable(d, kTable, rowsOf(tag, count));
        CReportRefresh::analyze(d, kTable);
        return CResultOf<CSqlStatement>::done(readBack());
    });
}

void tst_CReportRefresh::workingTableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table");
    QTest::newRow("a word") << "fckc" << "rpt_fckc";
    QTest::newRow("capitals fold") << "Sfhz1" << "rpt_sfhz1";
    QTest::newRow("a blank") << "fc kc" << QString();
    QTest::newRow("a statement") << "x;drop table lswlzd" << QString();
    QTest::newRow("a quote") << "x\"" << QString();
}

void tst_CReportRefresh::workingTableNames()
{
    QFETCH(QString, name);
    QFETCH(QString, table);
    if (table.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(CDbError, CReportRefresh::workingTable(name));
    } else {
        QCOMPARE(CReportRefresh::workingTable(name), table);
    }
}

void tst_CReportRefresh::goodRefreshCommitsTheTableAndHandsBackTheStatement()
{
    QV_REQUIRE_DB();
    CDatabase db(m_book.params());
    bool inside = false;
    bool filled = false;
    QString memory;
    const QString workMem = QStringLiteral("select current_setting('work_mem')");
    const QString before = db.scalar(workMem).toString();
    const CResultOf<CSqlStatement> r = CReportRefresh(db).run([&](CDatabase &d) {
        inside = d.inTransaction();
        memory = d.scalar(workMem).toString();
        CReportRefresh::createTable(d, kTable, rowsOf(QStringLiteral("甲"), 3));
        filled = CReportRefresh::hasRows(d, kTable);
        CReportRefresh::analyze(d, kTable);
        return CResultOf<CSqlStatement>::done(readBack());
    });
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(inside);
    QVERIFY(filled);
    QVERIFY(!db.inTransaction());
    // the refresh states the memory its sums and sorts need, for its own transaction only
    QCOMPARE(memory, QString::fromLatin1(CReportRefresh::kWorkMem));
    QCOMPARE(db.scalar(workMem).toString(), before);
    QCOMPARE(r.value.sql, readBack().sql);
    QCOMPARE(contents(db), QStringList{QStringLiteral("甲:3")});
    // the bound numeric came through exactly
    QCOMPARE(db.scalar(QStringLiteral("select sum(je)::text from %1").arg(kTable)).toString(), QStringLiteral("0.30"));
    // the table is the session's own, never the book's
    QVERIFY(db.scalar(QStringLiteral("select 1 from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                     "where c.relname = ? and n.nspname like 'pg_temp%'"),
                      {kTable})
                .isValid());

    // a second refresh replaces the rows
    const CResultOf<CSqlStatement> again = refresh(db, QStringLiteral("乙"), 2);
    QVERIFY2(again.ok, qPrintable(again.message));
    QCOMPARE(contents(db), QStringList{QStringLiteral("乙:2")});
}

void tst_CReportRefresh::failedRefreshKeepsTheLastGoodTable_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("a check refuses after the build") << 0 << false << QStringLiteral("请至少选定一个汇总项");
    QTest::newRow("an option's update fails") << 1 << true << QString();
    QTest::newRow("the final statement names a caption the table lacks") << 2 << true << QString();
}

void tst_CReportRefresh::failedRefreshKeepsTheLastGoodTable()
{
    QFETCH(int, how);
    QFETCH(bool, failure);
    QFETCH(QString, message);
    QV_REQUIRE_DB();
    CDatabase db(m_book.params());
    QVERIFY(refresh(db, QStringLiteral("good"), 4).ok);

    const CResultOf<CSqlStatement> r = CReportRefresh(db).run([&](CDatabase &d) -> CResultOf<CSqlStatement> {
        CReportRefresh::createTable(d, kTable, rowsOf(QStringLiteral("bad"), 7));
        d.execute(QStringLiteral("update %1 set tag = 'worse'").arg(kTable));
        switch (how) {
        case 0:
            return CResultOf<CSqlStatement>::refused(QStringLiteral("请至少选定一个汇总项"));
        case 1:
            d.execute(QStringLiteral("update %1 set n = n / 0").arg(kTable));
            break;
        case 2:
            return CResultOf<CSqlStatement>::done(
                {QStringLiteral("select * from (%1) q where 1=1 and (q.\"仓库\" = ?)").arg(readBack().sql),
                 {QStringLiteral("原料仓")}});
        }
        return CResultOf<CSqlStatement>::done(readBack());
    });
    QVERIFY(!r.ok);
    QCOMPARE(r.failure, failure);
    if (!message.isEmpty()) {
        QCOMPARE(r.message, message);
    } else {
        QVERIFY(!r.message.isEmpty());
        QVERIFY2(!r.message.startsWith(QLatin1String("ERROR")), qPrintable(r.message));
    }
    QVERIFY(!db.inTransaction());
    QCOMPARE(contents(db), QStringList{QStringLiteral("good:4")});
    // and the connection serves the next refresh
    QVERIFY(refresh(db, QStringLiteral("next"), 1).ok);
    QCOMPARE(contents(db), QStringList{QStringLiteral("next:1")});
}

// The second user's whole refresh runs while the first one's is still open between its table
// and its commit: each reads back what it built.
void tst_CReportRefresh::findingNothingIsAnAnswer_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("the build hands back no statement") << 7;
    QTest::newRow("the working table made without rows") << 0;
}

void tst_CReportRefresh::findingNothingIsAnAnswer()
{
    QFETCH(int, rows);
    QV_REQUIRE_DB();
    CDatabase db(m_book.params());
    QVERIFY(refresh(db, QStringLiteral("good"), 4).ok);

    bool filled = false;
    const CResultOf<CSqlStatement> r = CReportRefresh(db).run(
        [&](CDatabase &d) {
            CReportRefresh::createTable(d, kTable, rowsOf(QStringLiteral("none"), rows));
            return CResultOf<CSqlStatement>::done(CSqlStatement());
        },
        [&](const CSqlStatement &) { filled = true; });
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(!r.failure);
    QVERIFY(r.value.isEmpty());
    QCOMPARE(r.message, QString::fromUtf8(CReportRefresh::kNoRows));
    QVERIFY(!filled);
    QVERIFY(!db.inTransaction());
    // committed: the last good refresh's rows are gone, the table is the one this refresh made
    QCOMPARE(contents(db), rows ? QStringList{QStringLiteral("none:%1").arg(rows)} : QStringList());
    QVERIFY(refresh(db, QStringLiteral("next"), 1).ok);
}

void tst_CReportRefresh::twoConnectionsReadBackTheirOwnRows()
{
    QV_REQUIRE_DB();
    CDatabase first(m_book.params());
    CDatabase second(m_book.params());
    CResultOf<CSqlStatement> inner;
    const CResultOf<CSqlStatement> outer = CReportRefresh(first).run([&](CDatabase &d) {
        CReportRefresh::createTable(d, kTable, rowsOf(QStringLiteral("first"), 5));
        inner = refresh(second, QStringLiteral("second"), 2);
        CReportRefresh::analyze(d, kTable);
        return CResultOf<CSqlStatement>::done(readBack());
    });
    QVERIFY2(inner.ok, qPrintable(inner.message));
    QVERIFY2(outer.ok, qPrintable(outer.message));
    QCOMPARE(contents(first), QStringList{QStringLiteral("first:5")});
    QCOMPARE(contents(second), QStringList{QStringLiteral("second:2")});

    // each reads its rows through its own final statement too
    CRecordset rs = second.query(inner.value.sql, inner.value.values);
    int rows = 0;
    while (rs.next()) {
        QCOMPARE(rs.text(1), QStringLiteral("second"));
        ++rows;
    }
    QCOMPARE(rows, 2);
}

// A working table of tens of megabytes (a month's lines of a large book) is made, checked and read
// in the session's own buffers: no page of it is written out and read back from the system.
void tst_CReportRefresh::largeWorkingTableStaysInTheSessionsBuffers()
{
    QV_REQUIRE_DB();
    CDatabase db(m_book.params());
    const CSqlStatement wide{QStringLiteral("select g as n, repeat('库', 30) || g as tag, g * 0.01 as je "
                                            "from generate_series(1, ?) g"),
                             {200000}};
    QString made;
    const CResultOf<CSqlStatement> r = CReportRefresh(db).run([&](CDatabase &d) {
        CReportRefresh::createTable(d, kTable, wide);
        made = d.scalar(QStringLiteral("select pg_relation_size('pg_temp.%1')").arg(kTable)).toString();
        CReportRefresh::analyze(d, kTable);
        return CResultOf<CSqlStatement>::done(readBack());
    });
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY2(made.toLongLong() > 24 * 1024 * 1024, qPrintable(made));
    // the reading of every row after the commit, as the grid's fill reads them
    QStringList plan;
    CRecordset rs = db.query(QStringLiteral("explain (analyze, buffers, costs off, timing off) select * from %1")
                                 .arg(kTable));
    while (rs.next()) {
        plan << rs.text(0);
    }
    const QString text = plan.join(QLatin1Char('\n'));
    QVERIFY2(text.contains(QStringLiteral("rows=200000")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("local read")) && !text.contains(QStringLiteral("written")),
             qPrintable(text));
}

QTEST_GUILESS_MAIN(tst_CReportRefresh)
#include "tst_CReportRefresh.moc"
