#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CSqlQuote.h"
#include "CTestBook.h"

#include <QtTest>

// The connection layer against the real server: errors, transactions, binding, quoting, numbers.
class tst_CDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void badConnectionsGiveTheServersMessage_data();
    void badConnectionsGiveTheServersMessage();
    void rolledBackTransactionLeavesNoRow();
    void chineseServerErrorReachesTheCaller();
    void commitOfAFailedTransactionIsAFailure();
    void awkwardValuesRoundTrip_data();
    void awkwardValuesRoundTrip();
    void numbersKeepTheirPrecision();
    void scriptRunsDollarQuotedBodies();
    void lostConnectionIsSeenAndReopened();
    void fieldsByNameIgnoreCase();
    void recordsetSurvivesOtherStatements();

private:
    CTestBook m_book;
};

void tst_CDatabase::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cdatabase"));
    m_book.db().execute(QStringLiteral("create table t (id int primary key, name varchar(100) not null, amount numeric(18,6))"));
    m_book.db().executeScript(QStringLiteral(
        "create function fail_stock(p int) returns void language plpgsql as $$\n"
        "begin\n  if p < 0 then raise exception '当前出现负库存，操作将被取消'; end if;\nend $$;"));
}

void tst_CDatabase::cleanupTestCase()
{
    m_book.drop();
}

void tst_CDatabase::badConnectionsGiveTheServersMessage_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("wrong password") << "password" << "password authentication failed";
    QTest::newRow("unknown database") << "database" << "does not exist";
    QTest::newRow("nothing listening") << "port" << "Connection refused";
}

void tst_CDatabase::badConnectionsGiveTheServersMessage()
{
    QFETCH(QString, change);
    QFETCH(QString, fragment);
    CDbParams p = m_book.params();
    if (change == QLatin1String("password"))
        p.password += QStringLiteral("x");
    else if (change == QLatin1String("database"))
        p.database = QStringLiteral("no_such_book");
    else
        p.port = 1;
    CDatabase db;
    try {
        db.open(p);
        QFAIL("connected");
    } catch (const CDbError &e) {
        QVERIFY2(e.userText().contains(fragment), qPrintable(e.userText()));
        QVERIFY(!e.userText().contains(QLatin1String("FATAL:")));
        QVERIFY(!e.userText().contains(QLatin1Char('\n')));
        QVERIFY(e.isConnectionError());
    }
    QVERIFY(!db.isOpen());
}

void tst_CDatabase::rolledBackTransactionLeavesNoRow()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    {
        CDbTransaction tx(db);
        QCOMPARE(db.execute(QStringLiteral("insert into t values (?, ?, ?)"), {1, QStringLiteral("甲"), QStringLiteral("1")}), 1);
        QVERIFY(!db.isIdle());
    }   // no commit
    QVERIFY(db.isIdle());
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), 0);
    {
        CDbTransaction tx(db);
        db.execute(QStringLiteral("insert into t values (?, ?, ?)"), {2, QStringLiteral("乙"), QStringLiteral("2")});
        tx.commit();
    }
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), 1);
}

void tst_CDatabase::chineseServerErrorReachesTheCaller()
{
    CDatabase &db = m_book.db();
    try {
        db.execute(QStringLiteral("select fail_stock(?)"), {-1});
        QFAIL("no error");
    } catch (const CDbError &e) {
        QCOMPARE(e.userText(), QStringLiteral("当前出现负库存，操作将被取消"));
        QCOMPARE(e.sqlState(), QStringLiteral("P0001"));
        QVERIFY(!e.isConnectionError());
    }
}

void tst_CDatabase::commitOfAFailedTransactionIsAFailure()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    db.begin();
    db.execute(QStringLiteral("insert into t values (10, 'a', 0)"));
    QVERIFY_THROWS_EXCEPTION(CDbError, db.execute(QStringLiteral("insert into t values (10, 'dup', 0)")));
    // the server turns COMMIT of a failed transaction into ROLLBACK: that must not read as success
    QVERIFY_THROWS_EXCEPTION(CDbError, db.commit());
    QVERIFY(db.isIdle());
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), 0);
}

void tst_CDatabase::awkwardValuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophe") << QStringLiteral("华为(深圳)'s");
    QTest::newRow("backslash") << QStringLiteral("C:\\temp\\'x");
    QTest::newRow("comment") << QStringLiteral("x' -- ");
    QTest::newRow("statement") << QStringLiteral("'; delete from t; --");
    QTest::newRow("union") << QStringLiteral("x' union select '' --");
    QTest::newRow("quote ident") << QStringLiteral("\"a\"\"b\"");
}

void tst_CDatabase::awkwardValuesRoundTrip()
{
    QFETCH(QString, value);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    db.execute(QStringLiteral("insert into t values (1, 'keep', 0)"));
    // bound
    db.execute(QStringLiteral("insert into t values (?, ?, 0)"), {2, value});
    QCOMPARE(db.scalar(QStringLiteral("select name from t where name = ?"), {value}).toString(), value);
    // quoted into the text
    db.execute(QStringLiteral("update t set name = %1 where id = 2").arg(CSqlQuote::literal(value + QStringLiteral("2"))));
    QCOMPARE(db.scalar(QStringLiteral("select name from t where name = %1").arg(CSqlQuote::literal(value + QStringLiteral("2")))).toString(),
             value + QStringLiteral("2"));
    // nothing else changed
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("select name from t where id = 1")).toString(), QStringLiteral("keep"));
}

void tst_CDatabase::numbersKeepTheirPrecision()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    db.execute(QStringLiteral("insert into t values (1, 'n', ?)"), {QStringLiteral("123456789012.345678")});
    db.execute(QStringLiteral("insert into t values (2, 'n', ?)"), {QStringLiteral("12.5")});
    db.execute(QStringLiteral("insert into t values (3, 'n', null)"));
    CRecordset rs = db.query(QStringLiteral("select id, amount, amount > 0 as positive from t order by id"));
    QStringList texts;
    while (rs.next())
        texts << rs.text(QStringLiteral("amount")) + QLatin1Char('|') + rs.text(QStringLiteral("positive"));
    QCOMPARE(texts, QStringList({"123456789012.345678|1", "12.5|1", "|"}));
}

void tst_CDatabase::scriptRunsDollarQuotedBodies()
{
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral("create or replace function twice(p int) returns int language plpgsql as $$\n"
                                    "begin return p * 2; -- ; inside a body\nend $$;\nselect twice(1);"));
    QCOMPARE(db.scalar(QStringLiteral("select twice(?)"), {21}).toInt(), 42);
    try {
        db.executeScript(QStringLiteral("select no_such_function();"), QStringLiteral("step one"));
        QFAIL("no error");
    } catch (const CDbError &e) {
        QVERIFY(e.userText().contains(QLatin1String("no_such_function")));
        QCOMPARE(e.sqlState(), QStringLiteral("42883"));
        QCOMPARE(e.step(), QStringLiteral("step one"));
    }
}

void tst_CDatabase::lostConnectionIsSeenAndReopened()
{
    CDatabase victim(m_book.params());
    const int pid = victim.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    m_book.db().execute(QStringLiteral("select pg_terminate_backend(?, 5000)"), {pid});   // waits until it is gone
    try {
        victim.scalar(QStringLiteral("select 1"));
        QFAIL("no error");
    } catch (const CDbError &e) {
        QVERIFY2(e.isConnectionError(), qPrintable(e.userText()));
    }
    QVERIFY(!victim.isOpen());
    victim.reopen();
    QCOMPARE(victim.scalar(QStringLiteral("select 1")).toInt(), 1);
}

void tst_CDatabase::fieldsByNameIgnoreCase()
{
    CRecordset rs = m_book.db().query(QStringLiteral("select 1 as \"流水号\", 2 as fid, 'x' as \"LSBH\""));
    QVERIFY(rs.next());
    QCOMPARE(rs.value(QStringLiteral("流水号")).toInt(), 1);
    QCOMPARE(rs.value(QStringLiteral("FID")).toInt(), 2);
    QCOMPARE(rs.text(QStringLiteral("lsbh")), QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(CDbError, rs.value(QStringLiteral("nothing")));
}

void tst_CDatabase::recordsetSurvivesOtherStatements()
{
    CDatabase &db = m_book.db();
    CRecordset rs = db.query(QStringLiteral("select g from generate_series(1, 5) g order by g"));
    int sum = 0;
    while (rs.next()) {
        // a lookup between two rows, as the helpers do while walking a result
        sum += rs.value(0).toInt() + db.scalar(QStringLiteral("select 0")).toInt();
    }
    QCOMPARE(sum, 15);
    QCOMPARE(rs.size(), 5);
}

QTEST_GUILESS_MAIN(tst_CDatabase)
#include "tst_CDatabase.moc"
