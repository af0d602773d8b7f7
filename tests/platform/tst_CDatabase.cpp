#include "CDatabase.h"
#include "CDbCursor.h"
#include "CDbError.h"
#include "CDbRetry.h"
#include "CDbTransaction.h"
#include "CSqlQuote.h"
#include "CTestBook.h"
#include "CTextLimits.h"

#include <QtTest>

#include <atomic>
#include <optional>
#include <thread>

namespace {
// a value type of our own that converts to text, as the decimal type does
struct TestAmount
{
    QString digits;
};
} // namespace
Q_DECLARE_METATYPE(TestAmount)

// The connection layer against the real server: errors, transactions, binding, quoting, numbers,
// the statement cache, batches, advisory locks and cursors.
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
    void textIsWhatGridsShow_data();
    void textIsWhatGridsShow();
    void scriptRunsDollarQuotedBodies();
    void lostConnectionIsSeenAndReopened();
    void fieldsByNameIgnoreCase();
    void recordsetSurvivesOtherStatements();
    void nestedTransactions_data();
    void nestedTransactions();
    void firstStatementOfATransaction_data();
    void firstStatementOfATransaction();
    void transactionThatRanNothing();
    void innerCommitAfterAFailureThrows();
    void secondStatementIsRefused_data();
    void secondStatementIsRefused();
    void placeholdersBindAroundLiterals();
    void valuesKeepTheOldDriversTypes_data();
    void valuesKeepTheOldDriversTypes();
    void bytesStayBytesWithoutACast();
    void preparedStatementsAreReusedAndBounded();
    void preparedStatementFollowsASchemaChange();
    void batchCountsEachRow();
    void batchFailureNamesTheRow_data();
    void batchFailureNamesTheRow();
    void advisoryLocksHoldUntilCommit();
    void serverSentencesReadInChinese_data();
    void serverSentencesReadInChinese();
    void lostConnectionReadsInChinese();
    void advisoryLocksMakeTheOtherSessionWait();
    void conflictsRunTheTransactionOnceMore_data();
    void conflictsRunTheTransactionOnceMore();
    void tryLockGivesUpWhileAnotherSessionHolds();
    void cursorReadsInBatches_data();
    void cursorReadsInBatches();
    void textWithNulIsNeverSent_data();
    void textWithNulIsNeverSent();
    void statementWithNulIsNeverSent();
    void textArrayKeepsEveryText();
    void permissionNamesTheObject_data();
    void permissionNamesTheObject();
    void serverRefusalsOfTextReadInChinese_data();
    void serverRefusalsOfTextReadInChinese();
    void textLimitsComeFromTheCatalog_data();
    void textLimitsComeFromTheCatalog();

private:
    QStringList names(const QString &sql = QStringLiteral("select name from t order by id"));

    CTestBook m_book;
};

QStringList tst_CDatabase::names(const QString &sql)
{
    QStringList out;
    CRecordset rs = m_book.db().query(sql);
    while (rs.next()) {
        out << rs.text(0);
    }
    return out;
}

void tst_CDatabase::initTestCase()
{
    QV_REQUIRE_DB();
    QMetaType::registerConverter<TestAmount, QString>([](const TestAmount &a) { return a.digits; });
    m_book.create(QStringLiteral("tst_cdatabase"));
    m_book.db().execute(
        QStringLiteral("create table t (id int primary key, name varchar(100) not null, amount numeric(18,6))"));
    m_book.db().executeScript(
        QStringLiteral("create function fail_stock(p int) returns void language plpgsql as $$\n"
                       "begin\n  if p < 0 then raise exception '当前出现负库存，操作将被取消'; end if;\nend $$;"));
    m_book.db().execute(QStringLiteral("create table limits (code char(4), memo varchar(10), note text, qty int)"));
}

void tst_CDatabase::cleanupTestCase()
{
    m_book.drop();
}

void tst_CDatabase::badConnectionsGiveTheServersMessage_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("shown"); // what the screens say of it
    QTest::newRow("wrong password") << "password"
                                    << "password authentication failed"
                                    << "数据库服务器拒绝了登录:用户名或口令不正确";
    QTest::newRow("unknown database") << "database"
                                      << "does not exist"
                                      << "数据库“no_such_book”不存在";
    QTest::newRow("nothing listening") << "port"
                                       << "Connection refused"
                                       << "无法连接数据库服务器:服务器没有运行,或地址、端口不对";
    QTest::newRow("unknown host") << "host"
                                  << "could not translate host name"
                                  << "找不到数据库服务器“no-such-host.invalid”(主机名无法解析)";
}

void tst_CDatabase::badConnectionsGiveTheServersMessage()
{
    QFETCH(QString, change);
    QFETCH(QString, fragment);
    QFETCH(QString, shown);
    CDbParams p = m_book.params();
    if (change == QLatin1String("password")) {
        p.password += QStringLiteral("x");
    } else if (change == QLatin1String("database")) {
        p.database = QStringLiteral("no_such_book");
    } else if (change == QLatin1String("host")) {
        p.host = QStringLiteral("no-such-host.invalid");
    } else {
        p.port = 1;
    }
    CDatabase db;
    try {
        db.open(p);
        QFAIL("connected");
    } catch (const CDbError &e) {
        QVERIFY2(e.userText().contains(fragment), qPrintable(e.userText()));
        QVERIFY(!e.userText().contains(QLatin1String("FATAL:")));
        QVERIFY(!e.userText().contains(QLatin1Char('\n')));
        QVERIFY(e.isConnectionError());
        QCOMPARE(CDbError::connectionFailure(e.userText()), shown);
    }
    QVERIFY(!db.isOpen());
}

void tst_CDatabase::rolledBackTransactionLeavesNoRow()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    {
        CDbTransaction tx(db);
        QCOMPARE(db.execute(QStringLiteral("insert into t values (?, ?, ?)"),
                            {1, QStringLiteral("甲"), QStringLiteral("1")}),
                 1);
        QVERIFY(!db.isIdle());
    } // no commit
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
    // nor does a commit with no transaction left (a reconnect lost it)
    QVERIFY_THROWS_EXCEPTION(CDbError, db.commit());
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
    db.execute(
        QStringLiteral("update t set name = %1 where id = 2").arg(CSqlQuote::literal(value + QStringLiteral("2"))));
    QCOMPARE(
        db.scalar(
              QStringLiteral("select name from t where name = %1").arg(CSqlQuote::literal(value + QStringLiteral("2"))))
            .toString(),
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
    while (rs.next()) {
        texts << rs.text(QStringLiteral("amount")) + QLatin1Char('|') + rs.text(QStringLiteral("positive"));
    }
    QCOMPARE(texts, QStringList({"123456789012.345678|1", "12.5|1", "|"}));
}

void tst_CDatabase::textIsWhatGridsShow_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("text");
    QTest::newRow("numeric without trailing zeros") << "12.500000::numeric(18,6)"
                                                    << "12.5";
    QTest::newRow("numeric whole") << "3.000000::numeric(18,6)"
                                   << "3";
    QTest::newRow("numeric zero") << "0::numeric(18,2)"
                                  << "0";
    QTest::newRow("numeric small negative") << "(-0.000001)::numeric(18,6)"
                                            << "-0.000001";
    QTest::newRow("numeric without a point keeps its zeros") << "1000::numeric"
                                                             << "1000";
    QTest::newRow("numeric not a number") << "'NaN'::numeric"
                                          << "NaN";
    QTest::newRow("smallint") << "(-7)::smallint"
                              << "-7";
    QTest::newRow("bigint") << "9007199254740993::bigint"
                            << "9007199254740993";
    QTest::newRow("flag true") << "true"
                               << "1";
    QTest::newRow("flag false") << "false"
                                << "0";
    QTest::newRow("text as stored") << "' 螺栓 M8 '::varchar"
                                    << " 螺栓 M8 ";
    QTest::newRow("fixed-length text") << "'ab'::char(4)"
                                       << "ab  ";
    QTest::newRow("date") << "date '2024-05-06'"
                          << "2024-05-06";
    QTest::newRow("timestamp") << "timestamp '2024-05-06 07:08:09'"
                               << "2024-05-06 07:08:09";
    QTest::newRow("double") << "1.25::float8"
                            << "1.25";
    QTest::newRow("NULL") << "null::numeric"
                          << "";
    QTest::newRow("empty text") << "''::text"
                                << "";
}

void tst_CDatabase::textIsWhatGridsShow()
{
    QFETCH(QString, expression);
    QFETCH(QString, text);
    CRecordset rs = m_book.db().query(QStringLiteral("select %1 as v").arg(expression));
    QVERIFY(rs.next());
    QCOMPARE(rs.text(0), text);
    QCOMPARE(rs.text(QStringLiteral("v")), text);
    QCOMPARE(QString::fromUtf8(rs.serverText(0).toByteArray()).isEmpty(), rs.isNull(0) || text.isEmpty());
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
    m_book.db().execute(QStringLiteral("select pg_terminate_backend(?, 5000)"), {pid}); // waits until it is gone
    try {
        victim.scalar(QStringLiteral("select 1"));
        QFAIL("no error");
    } catch (const CDbError &e) {
        QVERIFY2(e.isConnectionError(), qPrintable(e.userText()));
    }
    QVERIFY(!victim.isOpen());
    victim.reopen();
    QCOMPARE(victim.scalar(QStringLiteral("select 1")).toInt(), 1);

    // lost inside a transaction, before its first statement went out: the statement and the
    // rollback see it, whether the statement was prepared or seen for the first time
    for (const bool prepared : {true, false}) {
        const QString sql = prepared ? QStringLiteral("select 1") : QStringLiteral("select 2 as first_sight");
        if (prepared) {
            victim.scalar(sql);
            victim.scalar(sql);
        }
        const int again = victim.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        victim.begin();
        m_book.db().execute(QStringLiteral("select pg_terminate_backend(?, 5000)"), {again});
        try {
            victim.scalar(sql);
            QFAIL("no error");
        } catch (const CDbError &e) {
            QVERIFY2(e.isConnectionError(), qPrintable(e.userText()));
        }
        victim.rollback();
        QVERIFY(!victim.isOpen());
        QCOMPARE(victim.transactionDepth(), 0);
        victim.reopen();
        QVERIFY(victim.isIdle());
    }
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
    QVERIFY(rs.first());
    QCOMPARE(rs.value(0).toInt(), 1);
    QVERIFY(rs.seek(4));
    QVERIFY(!rs.next());
    QVERIFY(!rs.value(0).isValid());
}

void tst_CDatabase::firstStatementOfATransaction_data()
{
    QTest::addColumn<QString>("way"); // how the transaction's first statement reaches the server
    QTest::addColumn<bool>("fails");  // the first statement fails
    QTest::addColumn<bool>("commits");
    for (const char *way : {"prepared", "first sight", "script", "batch", "savepoint", "cursor"}) {
        QTest::addRow("%s, rolled back", way) << QString::fromLatin1(way) << false << false;
        QTest::addRow("%s, committed", way) << QString::fromLatin1(way) << false << true;
    }
    for (const char *way : {"prepared", "first sight", "script", "batch"}) {
        QTest::addRow("%s, failing", way) << QString::fromLatin1(way) << true << true;
    }
}

// Whichever way the first statement of a transaction goes, it runs inside the transaction: what it
// wrote goes with a rollback, a failure fails the transaction, and later statements share it.
void tst_CDatabase::firstStatementOfATransaction()
{
    QFETCH(QString, way);
    QFETCH(bool, fails);
    QFETCH(bool, commits);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    const int id = fails ? 1 : 7;
    db.execute(QStringLiteral("insert into t values (1, 'kept', 0)"));
    const QString insert = QStringLiteral("insert into t values (?, 'first', 0)");
    db.execute(insert, {2}); // prepared from now on
    db.execute(QStringLiteral("delete from t where id = 2"));
    db.begin();
    QVERIFY(!db.isIdle());
    QCOMPARE(db.transactionState(), CDatabase::TxState::InTransaction);
    try {
        if (way == QLatin1String("prepared")) {
            db.execute(insert, {id});
        } else if (way == QLatin1String("first sight")) {
            db.execute(QStringLiteral("insert into t values (?, 'first sight %1', 0)").arg(QTest::currentDataTag()),
                       {id});
        } else if (way == QLatin1String("script")) {
            db.executeScript(QStringLiteral("insert into t values (%1, 'script', 0);").arg(id));
        } else if (way == QLatin1String("batch")) {
            db.executeBatch(insert, {{id}});
        } else if (way == QLatin1String("savepoint")) {
            db.begin();
            db.execute(insert, {id});
            db.commit();
        } else {
            CDbCursor cursor(db, QStringLiteral("select id from t order by id"));
            QCOMPARE(cursor.fetch(10).size(), 1);
            db.execute(insert, {id});
        }
        QVERIFY(!fails);
    } catch (const CDbError &e) {
        QVERIFY2(fails, qPrintable(e.userText()));
        QCOMPARE(db.transactionState(), CDatabase::TxState::InError);
        QVERIFY_THROWS_EXCEPTION(CDbError, db.scalar(QStringLiteral("select 1")));
        QVERIFY_THROWS_EXCEPTION(CDbError, db.commit());
        QVERIFY(db.isIdle());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), 1);
        return;
    }
    // one transaction: the row is seen, and the transaction's id is that of its first statement
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t where id = ?"), {id}).toInt(), 1);
    const QVariant xid = db.scalar(QStringLiteral("select txid_current_if_assigned()::text"));
    QVERIFY(!xid.toString().isEmpty());
    QCOMPARE(db.scalar(QStringLiteral("select txid_current()::text")), xid);
    if (commits) {
        db.commit();
    } else {
        db.rollback();
    }
    QVERIFY(db.isIdle());
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), commits ? 2 : 1);
}

// A transaction that runs no statement ends as it began, and the next one begins afresh.
void tst_CDatabase::transactionThatRanNothing()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    db.begin();
    QCOMPARE(db.transactionDepth(), 1);
    db.commit();
    QVERIFY(db.isIdle());
    db.begin();
    db.rollback();
    QVERIFY(db.isIdle());
    QCOMPARE(db.transactionDepth(), 0);
    // the next transaction is one of its own: a rollback takes its row
    db.begin();
    db.execute(QStringLiteral("insert into t values (3, 'x', 0)"));
    db.rollback();
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), 0);
    // outside a transaction a statement commits at once, and locks need a transaction
    db.execute(QStringLiteral("insert into t values (4, 'y', 0)"));
    QVERIFY(db.isIdle());
    QVERIFY_THROWS_EXCEPTION(CDbError, db.lockKeys({CDbLockKey{CDbLockKey::Material, QStringLiteral("M")}}));
}

void tst_CDatabase::nestedTransactions_data()
{
    QTest::addColumn<bool>("innerFails");
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("both commit") << false << true << true << QStringList{"outer", "inner", "second inner"};
    QTest::newRow("inner commits, outer fails") << false << true << false << QStringList{};
    QTest::newRow("inner fails and is caught") << true << true << true << QStringList{"outer", "second inner"};
    QTest::newRow("inner rolls back, outer commits") << false << false << true << QStringList{"outer", "second inner"};
}

void tst_CDatabase::nestedTransactions()
{
    QFETCH(bool, innerFails);
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(QStringList, rows);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    {
        CDbTransaction outer(db);
        db.execute(QStringLiteral("insert into t values (1, 'outer', 0)"));
        try {
            CDbTransaction inner(db);
            QCOMPARE(db.transactionDepth(), 2);
            db.execute(QStringLiteral("insert into t values (2, 'inner', 0)"));
            if (innerFails) {
                db.execute(QStringLiteral("insert into t values (1, 'twice', 0)"));
            }
            if (innerCommits) {
                inner.commit();
            }
        } catch (const CDbError &e) {
            QVERIFY(innerFails);
            QCOMPARE(e.sqlState(), QStringLiteral("23505"));
        }
        QCOMPARE(db.transactionDepth(), 1);
        {
            // a second helper at the same depth, after the first
            CDbTransaction inner(db);
            db.execute(QStringLiteral("insert into t values (3, 'second inner', 0)"));
            inner.commit();
        }
        if (outerCommits) {
            outer.commit();
        }
    }
    QVERIFY(db.isIdle());
    QCOMPARE(names(), rows);
}

void tst_CDatabase::innerCommitAfterAFailureThrows()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    {
        CDbTransaction outer(db);
        db.execute(QStringLiteral("insert into t values (1, 'outer', 0)"));
        {
            CDbTransaction inner(db);
            QVERIFY_THROWS_EXCEPTION(CDbError, db.execute(QStringLiteral("insert into t values (1, 'twice', 0)")));
            // the failure was swallowed: committing the step must not read as success
            QVERIFY_THROWS_EXCEPTION(CDbError, inner.commit());
        }
        outer.commit();
    }
    QCOMPARE(names(), QStringList{"outer"});
}

void tst_CDatabase::secondStatementIsRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("with values") << "select ?; delete from t" << QVariantList{1};
    QTest::newRow("without values") << "select 1; delete from t" << QVariantList{};
    QTest::newRow("value closes the literal")
        << "select name from t where name = '?'; delete from t; --'" << QVariantList{};
}

void tst_CDatabase::secondStatementIsRefused()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    db.execute(QStringLiteral("insert into t values (1, 'keep', 0)"));
    for (int run = 0; run < 2; ++run) { // once unprepared, then prepared
        QVERIFY_THROWS_EXCEPTION(CDbError, db.execute(sql, values));
    }
    QCOMPARE(names(), QStringList{"keep"});
}

void tst_CDatabase::placeholdersBindAroundLiterals()
{
    CDatabase &db = m_book.db();
    const QString sql = QStringLiteral("select '?' || ? || $$:x ?$$ || :name || \"?\" || ? || :name -- ?\n"
                                       "  from (select 'q' as \"?\") s");
    for (int run = 0; run < 2; ++run) {
        QCOMPARE(db.scalar(sql, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}).toString(),
                 QStringLiteral("?A:x ?BqCB"));
    }
}

void tst_CDatabase::valuesKeepTheOldDriversTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QVariant>("expected");
    const QDateTime stamp(QDate(2024, 2, 3), QTime(4, 5, 6, 789));
    QTest::newRow("int2") << "int2"
                          << "-2" << QVariant(-2);
    QTest::newRow("int4") << "int4"
                          << "2147483647" << QVariant(2147483647);
    QTest::newRow("int8") << "int8"
                          << "9007199254740993" << QVariant(qlonglong(9007199254740993LL));
    QTest::newRow("numeric keeps its digits")
        << "numeric(18,6)"
        << "123456789012.345600" << QVariant(QStringLiteral("123456789012.345600"));
    QTest::newRow("numeric from a value type") << "numeric(18,2)"
                                               << "-0.50" << QVariant::fromValue(TestAmount{QStringLiteral("-0.50")});
    QTest::newRow("float8 to the last digit") << "float8"
                                              << "0.30000000000000004" << QVariant(0.1 + 0.2);
    QTest::newRow("bool") << "bool"
                          << "true" << QVariant(true);
    QTest::newRow("text") << "text"
                          << "华为(深圳)'s \\ \"" << QVariant(QStringLiteral("华为(深圳)'s \\ \""));
    QTest::newRow("empty text is no null") << "varchar(10)"
                                           << "" << QVariant(QStringLiteral(""));
    QTest::newRow("char keeps its blanks") << "char(3)"
                                           << "z" << QVariant(QStringLiteral("z  "));
    QTest::newRow("date") << "date"
                          << "2024-02-29" << QVariant(QDate(2024, 2, 29));
    QTest::newRow("timestamp") << "timestamp"
                               << "2024-02-03 04:05:06.789" << QVariant(stamp);
    QTest::newRow("timestamptz") << "timestamptz"
                                 << "2024-02-03 04:05:06.789+03"
                                 << QVariant(QDateTime(QDate(2024, 2, 3), QTime(1, 5, 6, 789), Qt::UTC).toLocalTime());
    QTest::newRow("time") << "time"
                          << "23:59:58.5" << QVariant(QTime(23, 59, 58, 500));
    QTest::newRow("bytea") << "bytea"
                           << "\\x00ff27" << QVariant(QByteArray("\x00\xff'", 3));
    QTest::newRow("null int4") << "int4" << QString() << QVariant(QMetaType::fromType<int>());
    QTest::newRow("null numeric") << "numeric" << QString() << QVariant(QMetaType::fromType<double>());
    QTest::newRow("null text") << "text" << QString() << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("null date") << "date" << QString() << QVariant(QMetaType::fromType<QDate>());
}

void tst_CDatabase::valuesKeepTheOldDriversTypes()
{
    QFETCH(QString, type);
    QFETCH(QString, literal);
    QFETCH(QVariant, expected);
    CDatabase &db = m_book.db();
    const QString typed = QStringLiteral("::") + type;
    // read: as the server writes the column
    const QVariant read = db.scalar(QStringLiteral("select ") +
                                    (literal.isNull() ? QStringLiteral("null") : CSqlQuote::literal(literal)) + typed);
    // bound: the value goes to the server and comes back the same
    const QVariant bound = db.scalar(QStringLiteral("select ?") + typed, {expected});
    const QVariant wanted = expected.userType() == qMetaTypeId<TestAmount>() ? QVariant(literal) : expected;
    for (const QVariant &got : {read, bound}) {
        QCOMPARE(got.metaType(), wanted.metaType());
        QCOMPARE(got.isNull(), wanted.isNull());
        if (!wanted.isNull()) {
            QCOMPARE(got, wanted);
        }
    }
}

void tst_CDatabase::bytesStayBytesWithoutACast()
{
    const QByteArray bytes("\x00\x01\xfe'\\", 5);
    for (int run = 0; run < 3; ++run) { // unprepared, prepared, reused
        const QVariant v = m_book.db().scalar(QStringLiteral("select ?"), {bytes});
        QCOMPARE(v.metaType(), QMetaType::fromType<QByteArray>());
        QCOMPARE(v.toByteArray(), bytes);
    }
}

void tst_CDatabase::preparedStatementsAreReusedAndBounded()
{
    CDatabase db(m_book.params());
    const QString probe = QStringLiteral("select count(*) from pg_prepared_statements where statement like ?");
    for (int run = 0; run < 5; ++run) {
        QCOMPARE(db.scalar(QStringLiteral("select ?::int as reuse"), {run}).toInt(), run);
    }
    QCOMPARE(db.scalar(probe, {QStringLiteral("%as reuse")}).toInt(), 1);
    for (int i = 0; i < 300; ++i) {
        for (int run = 0; run < 2; ++run) {
            db.scalar(QStringLiteral("select %1 + ?").arg(i), {run});
        }
    }
    const int kept = db.scalar(probe, {QStringLiteral("%")}).toInt();
    QVERIFY2(kept > 100 && kept <= 200, qPrintable(QString::number(kept)));
    // a new session starts with none, and the texts prepare again
    db.reopen();
    QCOMPARE(db.scalar(probe, {QStringLiteral("%")}).toInt(), 0);
    for (int run = 0; run < 3; ++run) {
        QCOMPARE(db.scalar(QStringLiteral("select 299 + ?"), {run}).toInt(), 299 + run);
    }
}

void tst_CDatabase::preparedStatementFollowsASchemaChange()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("create table widens (a int)"));
    const QString sql = QStringLiteral("select * from widens");
    for (int run = 0; run < 2; ++run) {
        QCOMPARE(db.query(sql).fieldCount(), 1);
    }
    db.execute(QStringLiteral("alter table widens add column b int"));
    QCOMPARE(db.query(sql).fieldCount(), 2);
    QCOMPARE(db.query(sql).fieldName(1), QStringLiteral("b"));
}

void tst_CDatabase::batchCountsEachRow()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    QList<QVariantList> rows;
    for (int i = 1; i <= 200; ++i) {
        rows.append({i, QStringLiteral("行%1").arg(i), QStringLiteral("%1.5").arg(i)});
    }
    {
        CDbTransaction tx(db);
        const QList<int> counts = db.executeBatch(QStringLiteral("insert into t values (?, ?, ?)"), rows);
        QCOMPARE(counts, QList<int>(200, 1));
        tx.commit();
    }
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), 200);
    QCOMPARE(db.scalar(QStringLiteral("select sum(amount) from t")).toString(), QStringLiteral("20200.000000"));
    const QList<int> counts =
        db.executeBatch(QStringLiteral("update t set name = ? where id = ?"),
                        {{QStringLiteral("甲"), 7}, {QStringLiteral("乙"), 999}, {QStringLiteral("丙"), 8}});
    QCOMPARE(counts, QList<int>({1, 0, 1}));
    QCOMPARE(db.scalar(QStringLiteral("select name from t where id = 7")).toString(), QStringLiteral("甲"));
}

void tst_CDatabase::batchFailureNamesTheRow_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("failing");
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("alone, first row") << 10 << 0 << false;
    QTest::newRow("alone, last row") << 10 << 9 << false;
    QTest::newRow("alone, several round trips") << 700 << 600 << false;
    QTest::newRow("in a transaction") << 200 << 57 << true;
}

void tst_CDatabase::batchFailureNamesTheRow()
{
    QFETCH(int, rowCount);
    QFETCH(int, failing);
    QFETCH(bool, inTransaction);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    db.execute(QStringLiteral("insert into t values (0, 'keep', 0)"));
    QList<QVariantList> rows;
    for (int i = 1; i <= rowCount; ++i) {
        rows.append({i, QStringLiteral("r%1").arg(i)});
    }
    rows[failing][0] = 0; // the key that is there
    try {
        std::optional<CDbTransaction> tx;
        if (inTransaction) {
            tx.emplace(db);
        }
        db.executeBatch(QStringLiteral("insert into t values (?, ?, 0)"), rows, QStringLiteral("saving lines"));
        QFAIL("no error");
    } catch (const CDbError &e) {
        QCOMPARE(e.row(), failing);
        QCOMPARE(e.sqlState(), QStringLiteral("23505"));
        QCOMPARE(e.step(), QStringLiteral("saving lines"));
        QVERIFY2(e.userText().startsWith(QStringLiteral("第 %1 行").arg(failing + 1)), qPrintable(e.userText()));
    }
    QVERIFY(db.isIdle());
    QCOMPARE(names(), QStringList{"keep"});
}

void tst_CDatabase::advisoryLocksHoldUntilCommit()
{
    CDatabase &db = m_book.db();
    CDatabase other(m_book.params());
    const QString tryLock = QStringLiteral("select pg_try_advisory_xact_lock(?, hashtext(?))");
    const QList<CDbLockKey> keys{{CDbLockKey::Material, QStringLiteral("螺栓")},
                                 {CDbLockKey::HeaderSerial, QStringLiteral("cgrk")},
                                 {CDbLockKey::Material, QStringLiteral("螺栓")},
                                 {CDbLockKey::NumberPrefix, QStringLiteral("CG\"'")}};
    QVERIFY_THROWS_EXCEPTION(CDbError, db.lockKeys(keys)); // outside a transaction they would not hold
    db.begin();
    db.lockKeys(keys);
    QCOMPARE(db.scalar(QStringLiteral(
                           "select count(*) from pg_locks where locktype = 'advisory' and pid = pg_backend_pid()"))
                 .toInt(),
             3);
    for (const CDbLockKey &k : keys) {
        QCOMPARE(other.scalar(tryLock, {k.space, k.name}).toBool(), false);
    }
    QCOMPARE(other.scalar(tryLock, {int(CDbLockKey::Material), QStringLiteral("螺母")}).toBool(), true);
    db.commit();
    for (const CDbLockKey &k : keys) {
        QCOMPARE(other.scalar(tryLock, {k.space, k.name}).toBool(), true);
    }
}

void tst_CDatabase::advisoryLocksMakeTheOtherSessionWait()
{
    // two sessions lock the same materials listed in opposite orders: the second waits, neither deadlocks
    CDatabase &db = m_book.db();
    const QList<CDbLockKey> ab{{CDbLockKey::Material, QStringLiteral("A")},
                               {CDbLockKey::Material, QStringLiteral("B")}};
    const QList<CDbLockKey> ba{ab.at(1), ab.at(0)};
    db.begin();
    db.lockKeys(ab);
    std::atomic<int> state{0}; // 1 locked, 2 failed
    std::thread second([&] {
        try {
            CDatabase db2(m_book.params());
            CDbTransaction tx(db2);
            db2.lockKeys(ba);
            state = 1;
            tx.commit();
        } catch (const CDbError &) {
            state = 2;
        }
    });
    QTest::qWait(300);
    const int whileHeld = state;
    db.commit();
    second.join();
    QCOMPARE(whileHeld, 0);
    QCOMPARE(int(state), 1);
}

void tst_CDatabase::conflictsRunTheTransactionOnceMore_data()
{
    QTest::addColumn<QString>("sqlState");
    QTest::addColumn<int>("failures"); // how many tries the server breaks off
    QTest::addColumn<bool>("outerTransaction");
    QTest::addColumn<int>("tries");
    QTest::addColumn<QString>("message"); // empty: done

    const QString busy = QString::fromUtf8(CDbError::kConcurrentChange);
    QTest::newRow("deadlock once: done on the second try") << "40P01" << 1 << false << 2 << QString();
    QTest::newRow("serialization failure once: done on the second try") << "40001" << 1 << false << 2 << QString();
    QTest::newRow("deadlock twice: the user is told in Chinese") << "40P01" << 2 << false << 2 << busy;
    QTest::newRow("inside the caller's transaction: no second try") << "40P01" << 1 << true << 1 << busy;
    QTest::newRow("the book's own refusal: no second try, refused")
        << "P0001" << 1 << false << 1 << QStringLiteral("当前出现负库存，操作将被取消");
}

void tst_CDatabase::conflictsRunTheTransactionOnceMore()
{
    QFETCH(QString, sqlState);
    QFETCH(int, failures);
    QFETCH(bool, outerTransaction);
    QFETCH(int, tries);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    if (outerTransaction) {
        db.begin();
    }
    int tried = 0;
    const CResult r = CDbRetry::once(db, [&]() {
        ++tried;
        CDbTransaction tx(db);
        db.execute(QStringLiteral("insert into t (id, name) values (?, 'retry')"), {900 + tried});
        if (tried <= failures) {
            // the server's own words, as it sends them for a deadlock it broke
            db.executeScript(QStringLiteral("do $$ begin raise exception '%1' using errcode = '%2'; end $$")
                                 .arg(sqlState == QLatin1String("P0001")
                                          ? QStringLiteral("当前出现负库存，操作将被取消")
                                          : QStringLiteral("deadlock detected"),
                                      sqlState));
        }
        tx.commit();
        return CResult::done();
    });
    if (outerTransaction) {
        db.commit();
    }
    QCOMPARE(tried, tries);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message);
    // the book's own refusal (raise exception) is the user's to mend, a conflict that stays is not
    QCOMPARE(r.failure, !message.isEmpty() && sqlState != QLatin1String("P0001"));
    // only the try that was done wrote
    QCOMPARE(names(QStringLiteral("select id::text from t where id >= 900 order by id")),
             message.isEmpty() ? QStringList{QString::number(900 + tries)} : QStringList{});
    db.execute(QStringLiteral("delete from t where id >= 900"));
}

// A costing run's key: the second session is refused at once instead of waiting, is not kept out by
// a material of the same name, and gets the key once the first transaction ended.
void tst_CDatabase::tryLockGivesUpWhileAnotherSessionHolds()
{
    CDatabase &db = m_book.db();
    CDatabase other(m_book.params());
    const QList<CDbLockKey> costing{CDbLockKey::costing()};
    QVERIFY_THROWS_EXCEPTION(CDbError, db.tryLockKeys(costing));
    db.begin();
    QVERIFY(db.tryLockKeys(costing));
    QVERIFY(db.tryLockKeys(costing)); // the holder may ask again
    db.lockKeys({{CDbLockKey::Material, QStringLiteral("B")}});

    other.begin();
    QCOMPARE(other.tryLockKeys(costing), false);
    QVERIFY(other.tryLockKeys({{CDbLockKey::Material, QStringLiteral("costing")}}));
    // one held key among free ones is a refusal
    QCOMPARE(other.tryLockKeys({{CDbLockKey::Material, QStringLiteral("A")}, {CDbLockKey::Material, QStringLiteral("B")}}),
             false);
    QVERIFY(other.tryLockKeys({}));
    other.rollback();

    db.commit();
    other.begin();
    QVERIFY(other.tryLockKeys(costing));
    QCOMPARE(other.scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' "
                                         "and pid = pg_backend_pid() and classid = ?"),
                          {int(CDbLockKey::Costing)})
                 .toInt(),
             1);
    other.commit();
}

void tst_CDatabase::cursorReadsInBatches_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("alone") << false;
    QTest::newRow("inside a transaction") << true;
}

void tst_CDatabase::cursorReadsInBatches()
{
    QFETCH(bool, inTransaction);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    std::optional<CDbTransaction> tx;
    if (inTransaction) {
        tx.emplace(db);
        db.execute(QStringLiteral("insert into t values (1, 'unsaved', 0)"));
    }
    const int depth = db.transactionDepth();
    {
        CDbCursor cursor(db,
                         QStringLiteral("select g, ? as tag from generate_series(1, 2500) g where g > ? order by g"),
                         {QStringLiteral("x"), 0});
        QList<int> sizes;
        qlonglong sum = 0;
        while (!cursor.atEnd()) {
            CRecordset rs = cursor.fetch(1000);
            sizes << rs.size();
            while (rs.next()) {
                sum += rs.value(0).toLongLong();
            }
            // other statements run between two batches
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from t")).toInt(), inTransaction ? 1 : 0);
        }
        QCOMPARE(sizes, QList<int>({1000, 1000, 500}));
        QCOMPARE(sum, 2500LL * 2501 / 2);
        QCOMPARE(cursor.fetch(10).size(), 0);
    }
    QCOMPARE(db.transactionDepth(), depth);
    {
        // a second cursor at the same level, left before its end
        CDbCursor cursor(db, QStringLiteral("select g from generate_series(1, 10) g"));
        QCOMPARE(cursor.fetch(3).size(), 3);
        QVERIFY(!cursor.atEnd());
    }
    QCOMPARE(db.transactionDepth(), depth);
    if (tx) {
        tx->commit();
    }
    QVERIFY(db.isIdle());
    QCOMPARE(names(), inTransaction ? QStringList{"unsaved"} : QStringList{});
}

void tst_CDatabase::textWithNulIsNeverSent_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row"); // the batch row named, -1 for one statement
    const QString middle = QStringLiteral("螺栓") + QChar(0) + QStringLiteral("M8");
    const QString end = QStringLiteral("螺栓M8") + QChar(0);
    QTest::newRow("one statement, NUL in the middle") << "execute" << middle << -1;
    QTest::newRow("one statement, NUL at the end") << "execute" << end << -1;
    QTest::newRow("alone as the first") << "execute" << (QString(QChar(0)) + QStringLiteral("x")) << -1;
    QTest::newRow("batch, first row") << "batch" << middle << 0;
    QTest::newRow("batch, a later round trip") << "batch" << end << 300;
    QTest::newRow("batch in a transaction") << "batch in transaction" << middle << 5;
    QTest::newRow("list of texts") << "array" << end << -1;
}

void tst_CDatabase::textWithNulIsNeverSent()
{
    QFETCH(QString, road);
    QFETCH(QString, text);
    QFETCH(int, row);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    db.execute(QStringLiteral("insert into t values (0, 'keep', 0)"));
    try {
        if (road == QLatin1String("execute")) {
            db.execute(QStringLiteral("insert into t values (?, ?, 0)"), {1, text}, QStringLiteral("saving"));
        } else if (road == QLatin1String("array")) {
            db.execute(QStringLiteral("insert into t select 1, n, 0 from unnest(?::text[]) n limit 1"),
                       {CDatabase::textArray({QStringLiteral("甲"), text})}, QStringLiteral("saving"));
        } else {
            QList<QVariantList> rows;
            for (int i = 1; i <= 400; ++i) {
                rows.append({i, QStringLiteral("r%1").arg(i)});
            }
            rows[row][1] = text;
            std::optional<CDbTransaction> tx;
            if (road == QLatin1String("batch in transaction")) {
                tx.emplace(db);
            }
            db.executeBatch(QStringLiteral("insert into t values (?, ?, 0)"), rows, QStringLiteral("saving"));
            if (tx) {
                tx->commit();
            }
        }
        QFAIL("the text was sent");
    } catch (const CDbError &e) {
        const QString refusal = QString::fromUtf8(CTextLimits::kBoundNul);
        QCOMPARE(e.userText(), row < 0 ? refusal : QStringLiteral("第 %1 行：%2").arg(row + 1).arg(refusal));
        QCOMPARE(e.row(), row);
        QCOMPARE(e.sqlState(), QStringLiteral("22021"));
        QCOMPARE(e.step(), QStringLiteral("saving"));
        QVERIFY(!e.isConnectionError());
    }
    // nothing was written, cut or otherwise, and the connection serves on
    QVERIFY(db.isIdle());
    QCOMPARE(names(), QStringList{"keep"});
}

void tst_CDatabase::statementWithNulIsNeverSent()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    db.execute(QStringLiteral("insert into t values (0, 'keep', 0)"));
    // cut at the NUL, each would delete every row
    const QString cut = QStringLiteral("delete from t") + QChar(0);
    const QList<std::pair<QString, QVariantList>> statements{
        {cut + QStringLiteral(" where false"), {}},
        {cut + QStringLiteral(" where n = ?"), {QStringLiteral("none")}},
    };
    for (const auto &[sql, values] : statements) {
        for (const bool asQuery : {false, true}) {
            try {
                if (asQuery) {
                    db.query(sql, values, QStringLiteral("running"));
                } else {
                    db.execute(sql, values, QStringLiteral("running"));
                }
                QFAIL("the statement was sent");
            } catch (const CDbError &e) {
                QCOMPARE(e.userText(), QString::fromUtf8(CTextLimits::kStatementNul));
                QCOMPARE(e.sqlState(), QStringLiteral("22021"));
                QCOMPARE(e.step(), QStringLiteral("running"));
            }
        }
    }
    QVERIFY(db.isIdle());
    QCOMPARE(names(), QStringList{"keep"});
}

void tst_CDatabase::textArrayKeepsEveryText()
{
    const QStringList texts{QStringLiteral("a\"b"),   QStringLiteral("C:\\temp\\"), QStringLiteral("{1,2}"),
                            QStringLiteral("NULL"),    QStringLiteral(""),             QStringLiteral("  blanks  "),
                            QStringLiteral("x', '"), QStringLiteral("螺栓, M8"),     QStringLiteral("\\\"")};
    CRecordset rs = m_book.db().query(QStringLiteral("select n, n is null from unnest(?::text[]) with ordinality as "
                                                     "u(n, i) order by i"),
                                      {CDatabase::textArray(texts)});
    QStringList back;
    while (rs.next()) {
        QVERIFY(!rs.value(1).toBool());
        back << rs.text(0);
    }
    QCOMPARE(back, texts);
}

void tst_CDatabase::serverRefusalsOfTextReadInChinese_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sqlState");
    const QString longName = QString(101, QChar(0x87BA));
    QTest::newRow("too long for varchar(100)")
        << QStringLiteral("insert into t values (1, '%1', 0)").arg(longName)
        << QString::fromUtf8(CDbError::kServerTooLong).arg(100) << "22001";
    QTest::newRow("too long for char(4)") << "insert into limits (code) values ('abcde')"
                                          << QString::fromUtf8(CDbError::kServerTooLong).arg(4) << "22001";
    QTest::newRow("a NUL byte in text") << "select convert_from('\\x610062'::bytea, 'UTF8')"
                                        << QString::fromUtf8(CDbError::kServerBadCharacter) << "22021";
    QTest::newRow("chr(0)") << "select chr(0)" << QString::fromUtf8(CDbError::kServerBadCharacter) << "54000";
}

void tst_CDatabase::serverRefusalsOfTextReadInChinese()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    QFETCH(QString, sqlState);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("delete from t"));
    try {
        db.execute(sql);
        QFAIL("no error");
    } catch (const CDbError &e) {
        QCOMPARE(e.userText(), message);
        QCOMPARE(e.sqlState(), sqlState);
    }
    // a batch names the row before the Chinese text
    try {
        db.executeBatch(QStringLiteral("insert into t values (?, ?, 0)"),
                        {{1, QStringLiteral("短")}, {2, QString(101, QLatin1Char('x'))}});
        QFAIL("no error");
    } catch (const CDbError &e) {
        QCOMPARE(e.userText(), QStringLiteral("第 2 行：") + QString::fromUtf8(CDbError::kServerTooLong).arg(100));
    }
    QCOMPARE(names(), QStringList{});
}

namespace {
// a server sentence left in the words a user reads: a run of Latin letters other than "SQL" and
// the names quoted from the statement
bool hasEnglish(const QString &text)
{
    static const QRegularExpression s_words(QStringLiteral("[A-Za-z]{3,}"));
    static const QRegularExpression s_quoted(QStringLiteral("“[^”]*”"));
    QString rest = text;
    rest.remove(s_quoted);
    rest.remove(QStringLiteral("SQL"));
    return s_words.match(rest).hasMatch();
}

QString raised(const char *state, const char *text)
{
    return QStringLiteral("do $$ begin raise exception using errcode = '%1', message = '%2';\nend $$")
        .arg(QLatin1String(state), QLatin1String(text));
}
} // namespace

void tst_CDatabase::serverSentencesReadInChinese_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlState");
    QTest::addColumn<QString>("message"); // "" = only free of English
    QTest::newRow("text for a number") << "select 'abc'::numeric" << "22P02" << "值“abc”不是有效的数字";
    QTest::newRow("impossible date") << "select '2026-13-45'::date" << "22008" << "";
    QTest::newRow("division by zero") << "select 1/0" << "22012" << "计算中出现除数为零";
    QTest::newRow("number too large") << "select 1e30::numeric(18,2)" << "22003" << "数值超出了允许的范围";
    QTest::newRow("unknown column") << "select q.不存在的列 from t q" << "42703" << "列“q.不存在的列”不存在";
    QTest::newRow("unknown table") << "select * from no_such_table" << "42P01" << "表或视图“no_such_table”不存在";
    QTest::newRow("syntax") << "selec 1" << "42601" << "SQL 语句在“selec”附近有语法错误";
    QTest::newRow("no right") << "select pg_read_file('/etc/passwd')" << "42501" << "没有访问“pg_read_file”的权限";
    QTest::newRow("read only") << "begin read only; insert into t values (7, 'x', 0)" << "25006" << "只读查询不能修改数据库";
    QTest::newRow("made writable after a query") << "begin read only; select 1; set transaction read write" << "25001"
                                                 << "事务已经开始,不能再改变它的只读或读写方式";
    QTest::newRow("isolation after a query") << "begin; select 1; set transaction isolation level serializable"
                                             << "25001" << "事务已经开始,不能再改变它的隔离级别";
    QTest::newRow("not supported") << "select count(*) from t for update" << "0A000"
                                   << "SQL 语句用到了数据库服务器不支持的功能或写法";
    QTest::newRow("a table made twice") << "create temporary table made_twice (i int); create temporary table made_twice (i int)"
                                        << "42P07" << "“made_twice”已经存在";
    QTest::newRow("duplicate") << "insert into t values (8, 'a', 0); insert into t values (8, 'b', 0)" << "23505"
                               << "数据与已有的记录重复,没有保存";
    QTest::newRow("statement timeout") << "set statement_timeout = 20; select pg_sleep(1)" << "57014"
                                       << "执行时间超过了允许的上限,已中止";
    QTest::newRow("deadlock") << raised("40P01", "deadlock detected") << "40P01"
                              << QString::fromUtf8(CDbError::kConcurrentChange);
    QTest::newRow("serialization") << raised("40001", "could not serialize access due to concurrent update") << "40001"
                                   << QString::fromUtf8(CDbError::kConcurrentChange);
    QTest::newRow("link failure") << raised("08006", "connection failure") << "08006"
                                  << QString::fromUtf8(CDbError::kConnectionLost);
    QTest::newRow("unknown state") << raised("XX001", "data corrupted") << "XX001" << "";
    // the book's own refusals are Chinese already and stay word for word
    QTest::newRow("own refusal") << "select fail_stock(-1)" << "P0001" << "当前出现负库存，操作将被取消";
}

void tst_CDatabase::serverSentencesReadInChinese()
{
    QFETCH(QString, sql);
    QFETCH(QString, sqlState);
    QFETCH(QString, message);
    CDatabase db;
    db.open(m_book.params());
    const QStringList steps = sql.split(QStringLiteral("; "));
    try {
        for (const QString &step : steps) {
            db.execute(step);
        }
        QFAIL("no error");
    } catch (const CDbError &e) {
        QVERIFY2(e.sqlState() == sqlState, qPrintable(e.sqlState() + QLatin1Char(' ') + e.detail()));
        if (!message.isEmpty()) {
            QCOMPARE(e.userText(), message);
        }
        QVERIFY2(!hasEnglish(e.userText()), qPrintable(e.userText()));
        QVERIFY(!e.userText().isEmpty());
        if (sqlState != QLatin1String("P0001")) {
            QVERIFY2(!e.detail().isEmpty(), "the server's words are kept as detail");
        }
    }
    m_book.db().execute(QStringLiteral("delete from t where id in (7, 8)"));
}

// What the server words alike for every kind of object names the object, however many words the kind takes.
void tst_CDatabase::permissionNamesTheObject_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("readable");
    QTest::newRow("table") << "permission denied for table sysyhzd" << "没有访问“sysyhzd”的权限";
    QTest::newRow("materialized view") << "permission denied for materialized view mv" << "没有访问“mv”的权限";
    QTest::newRow("foreign table") << "permission denied for foreign table ft" << "没有访问“ft”的权限";
    QTest::newRow("large object") << "permission denied for large object 16387" << "没有访问“16387”的权限";
    QTest::newRow("text search dictionary") << "permission denied for text search dictionary simple_zh"
                                            << "没有访问“simple_zh”的权限";
    QTest::newRow("foreign-data wrapper") << "permission denied for foreign-data wrapper fdw" << "没有访问“fdw”的权限";
    QTest::newRow("no object named") << "permission denied to set parameter \"log_statement\""
                                     << "没有执行该操作的权限";
}

void tst_CDatabase::permissionNamesTheObject()
{
    QFETCH(QString, message);
    QFETCH(QString, readable);
    QCOMPARE(CDbError::readable(QStringLiteral("42501"), message), readable);
}

void tst_CDatabase::lostConnectionReadsInChinese()
{
    CDatabase victim;
    victim.open(m_book.params());
    const QVariant pid = victim.scalar(QStringLiteral("select pg_backend_pid()"));
    m_book.db().execute(QStringLiteral("select pg_terminate_backend(?)"), {pid});
    try {
        victim.execute(QStringLiteral("select 1"));
        QFAIL("the killed session answered");
    } catch (const CDbError &e) {
        QCOMPARE(e.userText(), QString::fromUtf8(CDbError::kConnectionLost));
        QVERIFY(e.isConnectionError());
        QVERIFY(!e.detail().isEmpty());
    }
}

void tst_CDatabase::textLimitsComeFromTheCatalog_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("fault"); // the rule broken, "" when the text fits
    const QString tooLong = QString::fromUtf8(CTextLimits::kTooLong);
    const QString nul = QString::fromUtf8(CTextLimits::kHasNul);
    QTest::newRow("exactly at the limit") << "memo" << QStringLiteral("0123456789") << 10 << "";
    QTest::newRow("one over") << "memo" << QStringLiteral("0123456789A") << 10 << tooLong.arg(10).arg(11);
    // GBK would take 20 bytes; the server counts characters
    QTest::newRow("Chinese at the limit") << "memo" << QString(10, QChar(0x87BA)) << 10 << "";
    QTest::newRow("Chinese one over") << "memo" << QString(11, QChar(0x87BA)) << 10 << tooLong.arg(10).arg(11);
    // 𠀀 is two UTF-16 units and one character
    QTest::newRow("characters beyond the BMP count once")
        << "memo" << (QString(9, QLatin1Char('a')) + QString::fromUtf8("\xF0\xA0\x80\x80")) << 10 << "";
    QTest::newRow("fixed length") << "CODE" << QStringLiteral("abcde") << 4 << tooLong.arg(4).arg(5);
    // the server drops spaces past the length rather than refuse them
    QTest::newRow("only spaces past the limit") << "memo" << QStringLiteral("0123456789   ") << 10 << "";
    QTest::newRow("only spaces past a fixed length") << "CODE" << QStringLiteral("abcd  ") << 4 << "";
    QTest::newRow("one over before trailing spaces")
        << "memo" << QStringLiteral("0123456789A  ") << 10 << tooLong.arg(10).arg(11);
    QTest::newRow("NUL in the middle") << "memo" << (QStringLiteral("ab") + QChar(0) + QStringLiteral("c")) << 10
                                       << nul;
    QTest::newRow("NUL at the end") << "memo" << (QStringLiteral("abc") + QChar(0)) << 10 << nul;
    QTest::newRow("NUL where no limit holds") << "note" << (QStringLiteral("abc") + QChar(0)) << -1 << nul;
    QTest::newRow("text without a length") << "note" << QString(5000, QLatin1Char('x')) << -1 << "";
    QTest::newRow("number column") << "qty" << QStringLiteral("12345678901") << -1 << "";
    QTest::newRow("unknown column") << "nothing" << QStringLiteral("x") << -1 << "";
}

void tst_CDatabase::textLimitsComeFromTheCatalog()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, fault);
    CDatabase &db = m_book.db();
    QCOMPARE(CTextLimits::limit(db, QStringLiteral("LIMITS"), column), limit);
    const QString expected = fault.isEmpty() ? fault : QStringLiteral("备注 ") + fault;
    QCOMPARE(CTextLimits::fault(db, QStringLiteral("limits"),
                                {{QStringLiteral("编号"), QStringLiteral("code"), QStringLiteral("ab")},
                                 {QStringLiteral("备注"), column, text}}),
             expected);
    // what fits is written whole, but for spaces past the length
    if (fault.isEmpty() && column != QLatin1String("qty") && column != QLatin1String("nothing")) {
        db.execute(QStringLiteral("delete from limits"));
        db.execute(QStringLiteral("insert into limits (%1) values (?)").arg(column.toLower()), {text});
        const QString stored = limit >= 0 && CTextLimits::length(text) > limit ? text.left(limit) : text;
        QCOMPARE(db.scalar(QStringLiteral("select %1 from limits").arg(column.toLower())).toString(), stored);
    }
}

QTEST_GUILESS_MAIN(tst_CDatabase)
#include "tst_CDatabase.moc"
