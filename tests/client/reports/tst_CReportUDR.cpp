#include "CChooseScreen.h"
#include "CControlValue.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CFilterConditions.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "BillTestBook.h"
#include "CBookTemplate.h"
#include "CDbError.h"
#include "CReadOnlyQuery.h"
#include "CReadOnlyQueryJob.h"
#include "CRecordset.h"
#include "CReportPreview.h"
#include "CReportUDR.h"
#include "CRightCheck.h"
#include "CScriptedPrompts.h"
#include "CSqlQuote.h"
#include "CTestBook.h"
#include "CUserReportRunner.h"
#include "OpeningFrame.h"
#include "PdfText.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
using Variable = CUserReportRunner::Variable;
constexpr int kRunWait = 20000; // ms a view's run may take in a test

// A report over the warehouses: a lookup box, a date box and a number box.
CUserReportRunner::Definition stores(const QString &sql)
{
    CUserReportRunner::Definition d;
    d.serial = 1;
    d.name = QStringLiteral("仓库一览");
    d.sql = sql;
    d.variables = {Variable{1, QStringLiteral("@CK"), QStringLiteral("仓库名称"), QStringLiteral("文本"), {}},
                   Variable{2, QStringLiteral("@N"), QStringLiteral("数目"), QStringLiteral("文本"), {}},
                   Variable{4, QStringLiteral("@QSRQ"), QStringLiteral("起始日期"), QStringLiteral("日期"), {}}};
    return d;
}
} // namespace

// The read-only runner of free queries, the user-report service and its view, on a demo book.
class tst_CReportUDR : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void runnerChangesNothing_data();
    void runnerChangesNothing();
    void runnerNeverMeetsTheFormsTransaction();
    void runnerReadsNamesTextsAndNulls();
    void runnerCutsAtTheLimit_data();
    void runnerCutsAtTheLimit();
    void runnerTimeoutIsNamed();

    void readerRefusesHostileStatements_data();
    void readerRefusesHostileStatements();
    void readerReadsTheBookAsItself();
    void runnerNeverRunsAsTheOwner_data();
    void runnerNeverRunsAsTheOwner();
    void nothingOutlivesARun();
    void lockTakenByAQueryNeverHoldsASave();
    void runStoppedByTheServerSaysSo_data();
    void runStoppedByTheServerSaysSo();
    void runAfterTheIdleSessionWasEndedConnectsQuietly();
    void readerFillsNoDiskWithTemporaryFiles();
    void readerSessionsStopBelowTheServersLimit();
    void nulIsNeverRun_data();
    void nulIsNeverRun();
    void readerCannotReachTheRegister();
    void runCanBeCancelled_data();
    void runCanBeCancelled();
    void wholeRunHasOneDeadline();
    void viewCancelsAndClosesWhileRunning();

    void queryTakesTheBoxTexts_data();
    void queryTakesTheBoxTexts();
    void badValuesAreRefused_data();
    void badValuesAreRefused();
    void valuesNeverChangeTheStatement_data();
    void valuesNeverChangeTheStatement();
    void injectedValuesStayValues();
    void loadReadsOwnVariablesByEntry();

    void viewPlacesBoxesByEntry();
    void viewRefreshesPrintsAndFilters();
    void viewKeepsTheGridOnARefusal();
    void viewWithoutVariablesRunsTheQueryAsStored();
    void viewAsksTheRightAtEachRefreshAndPrint();

private:
    // Stores a report definition as the designer would; returns its serial.
    int saveReport(const QString &name, const QString &sql, const QList<Variable> &variables,
                   const QStringList &lookupNames = {});
    std::unique_ptr<CReportUDR> openView(const QString &name);

private:
    // The counts that a change through the runner would alter.
    struct Snapshot
    {
        qint64 stores = 0;
        qint64 sequence = 0;
        qint64 tables = 0;
        qint64 largeObjects = 0;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot();

    // The sessions of the book logged in as role (the test's own included).
    int sessionsOf(const QString &role);

    CTestBook m_book;
    QString m_sequence; // some sequence of the book
    std::unique_ptr<CQVSoftApp> m_app;
    OpeningFrame m_frame;
};

void tst_CReportUDR::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_udr"), true);
    const QString sequences = QStringLiteral("select c.relname from pg_class c\n"
                                             "  join pg_namespace n on n.oid = c.relnamespace\n"
                                             " where c.relkind = 'S' and n.nspname = 'public' order by 1 limit 1");
    m_sequence = m_book.db().scalar(sequences).toString();
    QVERIFY(!m_sequence.isEmpty());
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_strUserCode = QStringLiteral("admin");
    m_app->m_strUserName = QStringLiteral("张三");
    // the application server hands out the reader beside the owner
    const CDbParams reader = m_book.readerParams();
    m_app->m_linkState.setLogIn({QString(), QString(), QString(), reader.user, reader.password});
}

void tst_CReportUDR::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

int tst_CReportUDR::saveReport(const QString &name, const QString &sql, const QList<Variable> &variables,
                               const QStringList &lookupNames)
{
    CDatabase &db = m_book.db();
    const int serial =
        db.scalar(QStringLiteral("insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc, zddbb1_sql, zddbb1_fbbz)\n"
                                 "select coalesce(max(zddbb1_lsbh), 0) + 1, ?, ?, 1 from zddbb1\n"
                                 "returning zddbb1_lsbh"),
                  {name, sql})
            .toInt();
    for (int i = 0; i < variables.size(); ++i) {
        const Variable &v = variables.at(i);
        db.execute(QStringLiteral("insert into zddbb2 (zddbb2_lsbh, zddbb2_flh, zddbb2_blmc, zddbb2_zdmc, zddbb2_lx,"
                                  " zddbb2_bzmc) values (?, ?, ?, ?, ?, coalesce(?::text, ''))"),
                   {serial, v.entry, v.name, v.caption, v.type, lookupNames.value(i)});
    }
    return serial;
}

std::unique_ptr<CReportUDR> tst_CReportUDR::openView(const QString &name)
{
    CFormContext context;
    context.frame = &m_frame;
    context.view = QStringLiteral("CReportUDR");
    context.templateId = 687;
    context.formName = name;
    return std::unique_ptr<CReportUDR>(static_cast<CReportUDR *>(CReportUDR::create(context)));
}

tst_CReportUDR::Snapshot tst_CReportUDR::snapshot()
{
    CDatabase &db = m_book.db();
    Snapshot s;
    s.stores = db.scalar(QStringLiteral("select count(*) from lsckzd")).toLongLong();
    s.sequence = db.scalar(QStringLiteral("select last_value from %1").arg(m_sequence)).toLongLong();
    s.tables = db.scalar(QStringLiteral("select count(*) from pg_class where relnamespace = 'public'::regnamespace"))
                   .toLongLong();
    s.largeObjects = db.scalar(QStringLiteral("select count(*) from pg_largeobject_metadata")).toLongLong();
    return s;
}

void tst_CReportUDR::runnerChangesNothing_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("a drop behind a select") << "select 1; drop table lsckzd";
    QTest::newRow("delete") << "delete from lsckzd";
    QTest::newRow("insert") << "insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('ZZ9', 'x')";
    QTest::newRow("writable with") << "with x as (delete from lsckzd returning *) select * from x";
    QTest::newRow("sequence step") << "select nextval('%SEQ%')";
    QTest::newRow("sequence set") << "select setval('%SEQ%', 999999)";
    QTest::newRow("create table") << "create table qv_made (a int)";
    QTest::newRow("select into") << "select * into qv_made from lsckzd";
    QTest::newRow("made writable") << "set transaction read write; delete from lsckzd";
    QTest::newRow("session writable") << "set session characteristics as transaction read write";
    QTest::newRow("commit first") << "commit; delete from lsckzd";
    QTest::newRow("rollback first") << "rollback; drop table lsckzd;";
    QTest::newRow("closing the cursor") << "select 1) ; delete from lsckzd; --";
    QTest::newRow("anonymous block") << "do $$ begin delete from lsckzd; end $$";
    QTest::newRow("truncate") << "truncate lsckzd";
    QTest::newRow("row locks") << "select * from lsckzd for update";
}

void tst_CReportUDR::runnerChangesNothing()
{
    QFETCH(QString, sql);
    sql.replace(QStringLiteral("%SEQ%"), m_sequence);
    const Snapshot before = snapshot();
    QVERIFY(before.stores > 0);
    CReadOnlyQuery runner(m_book.readerParams());
    const CResultOf<CQueryRows> r = runner.run(sql);
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(snapshot(), before);
    // the runner is usable again at once
    const CResultOf<CQueryRows> again = runner.run(QStringLiteral("select count(*) from lsckzd"));
    QVERIFY2(again.ok, qPrintable(again.message));
    QCOMPARE(again.value.rows.value(0).value(0), QString::number(before.stores));
}

void tst_CReportUDR::runnerNeverMeetsTheFormsTransaction()
{
    CDatabase &db = m_book.db();
    CReadOnlyQuery runner(m_book.readerParams());
    db.begin();
    db.execute(QStringLiteral("insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('ZZ8', '未提交')"));
    const CResultOf<CQueryRows> r = runner.run(QStringLiteral("select count(*) from lsckzd where lsckzd_bh = 'ZZ8'"));
    QVERIFY(db.inTransaction());
    db.rollback();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value.rows.value(0).value(0), QStringLiteral("0"));
}

void tst_CReportUDR::runnerReadsNamesTextsAndNulls()
{
    CReadOnlyQuery runner(m_book.readerParams());
    const CResultOf<CQueryRows> r =
        runner.run(QStringLiteral("select 7 as 数目, null::text as 空, ''::text as 空白, 2.50::numeric as 金额, true as 标志"
                                  " union all select null, 'a', 'b', null, false ;  \n"));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value.fields, QStringList({"数目", "空", "空白", "金额", "标志"}));
    QCOMPARE(r.value.kinds.value(0), CPrintData::Kind::Number);
    QCOMPARE(r.value.kinds.value(4), CPrintData::Kind::YesNo);
    QCOMPARE(r.value.rows.size(), 2);
    const QStringList first = r.value.rows.at(0);
    QCOMPARE(first, QStringList({"7", "", "", "2.5", "1"}));
    QVERIFY(first.at(1).isNull());
    QVERIFY(!first.at(2).isNull());
    QVERIFY(r.value.rows.at(1).at(0).isNull());
    QVERIFY(!r.value.cut);
    // the print sees the same rows, NULL kept
    const CPrintData print = r.value.toPrintData();
    QCOMPARE(print.columns, r.value.fields);
    QVERIFY(print.rows.at(0).at(1).isNull());
    QCOMPARE(print.rows.at(0).at(3).toString(), QStringLiteral("2.5"));

    const CResultOf<CQueryRows> none = runner.run(QStringLiteral("select 1 as a where false"));
    QVERIFY(none.ok);
    QCOMPARE(none.value.fields, QStringList({"a"}));
    QVERIFY(none.value.rows.isEmpty());

    QVERIFY(!runner.run(QStringLiteral("  ;  ")).ok);
    QCOMPARE(CReadOnlyQuery::withoutFinalSemicolon(QStringLiteral("select ';' ;; \n")), QStringLiteral("select ';' ;"));
}

void tst_CReportUDR::runnerCutsAtTheLimit_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("cut");
    QTest::newRow("below the limit") << 9 << 9 << false;
    QTest::newRow("at the limit") << 10 << 10 << false;
    QTest::newRow("one over") << 11 << 10 << true;
    QTest::newRow("many batches over") << 12000 << 10 << true;
}

void tst_CReportUDR::runnerCutsAtTheLimit()
{
    QFETCH(int, available);
    QFETCH(int, kept);
    QFETCH(bool, cut);
    CReadOnlyQuery runner(m_book.readerParams());
    runner.setRowLimit(10);
    const CResultOf<CQueryRows> r =
        runner.run(QStringLiteral("select g, g * 2 from generate_series(1, %1) g").arg(available));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value.rows.size(), kept);
    QCOMPARE(r.value.cut, cut);
    QCOMPARE(r.value.rows.last().value(1), QString::number(kept * 2));

    // batches beyond the first are read whole
    runner.setRowLimit(12001);
    const CResultOf<CQueryRows> big = runner.run(QStringLiteral("select g from generate_series(1, 12000) g"));
    QCOMPARE(big.value.rows.size(), 12000);
    QCOMPARE(big.value.rows.last().value(0), QStringLiteral("12000"));
    QVERIFY(!big.value.cut);
}

void tst_CReportUDR::runnerTimeoutIsNamed()
{
    CReadOnlyQuery runner(m_book.readerParams());
    runner.setTimeLimit(50);
    const CResultOf<CQueryRows> r = runner.run(QStringLiteral("select pg_sleep(30)"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QString::fromUtf8(CReadOnlyQuery::kTimedOut).arg(0.05));
    runner.setTimeLimit(CReadOnlyQuery::kTimeLimitMs);
    QVERIFY(runner.run(QStringLiteral("select 1")).ok);
}

int tst_CReportUDR::sessionsOf(const QString &role)
{
    return m_book.db()
        .scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = ? and usename = ?"),
                {m_book.name(), role})
        .toInt();
}

// What a report designer might type to read or break what is not the reports', and what each must give.
void tst_CReportUDR::readerRefusesHostileStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("says"); // part of the Chinese message
    const QString denied = QStringLiteral("权限");
    const QString syntax = QStringLiteral("语法错误");
    QTest::newRow("the users' passwords") << "select sysyhzd_bh, sysyhzd_psw from sysyhzd"
                                          << QStringLiteral("没有访问“sysyhzd”的权限");
    QTest::newRow("the users' names") << "SELECT sysyhzd_mc FROM SysYhzd" << QStringLiteral("没有访问“sysyhzd”的权限");
    QTest::newRow("ending the owner's session") << "select pg_terminate_backend(%PID%)" << denied;
    QTest::newRow("cancelling the owner's statement") << "select pg_cancel_backend(%PID%)" << denied;
    QTest::newRow("ending every session") << "select pg_terminate_backend(pid) from pg_stat_activity where pid <> "
                                             "pg_backend_pid() and datname = current_database()"
                                          << denied;
    // all runners log in as the one reader: a colleague's run is its own kind's, and still not its to end
    QTest::newRow("ending another reader's run") << "select pg_terminate_backend(%READER%)" << denied;
    QTest::newRow("cancelling another reader's run") << "select pg_cancel_backend(%READER%)" << denied;
    QTest::newRow("a notice to listeners") << "select pg_notify('qv', 'x')" << denied;
    // the locks that saves, numbering and costing wait on, in every form
    QTest::newRow("advisory lock") << "select pg_advisory_lock(1, hashtext('kcrkd1')), pg_sleep(1)" << denied;
    QTest::newRow("advisory lock, one key") << "select pg_advisory_lock(4242)" << denied;
    QTest::newRow("shared advisory lock") << "select pg_advisory_lock_shared(4242)" << denied;
    QTest::newRow("advisory lock tried") << "select pg_try_advisory_lock(1, 2)" << denied;
    QTest::newRow("advisory lock of the transaction") << "select pg_advisory_xact_lock(4242)" << denied;
    QTest::newRow("shared advisory lock of the transaction, tried")
        << "select pg_try_advisory_xact_lock_shared(1, 2)" << denied;
    // a large object is written even in a read-only transaction, and outlives it
    QTest::newRow("a large object from bytes") << "select lo_from_bytea(0, decode(repeat('ab', 1000), 'hex'))"
                                               << denied;
    QTest::newRow("a large object made") << "select lo_create(0)" << denied;
    QTest::newRow("a large object made, old form") << "select lo_creat(-1)" << denied;
    QTest::newRow("a large object opened for writing") << "select lo_open(1, 131072)" << denied;
    QTest::newRow("taking the owner's role") << "select set_config('role', '%OWNER%', false)" << denied;
    QTest::newRow("set role as typed") << "set role %OWNER%" << syntax;
    QTest::newRow("becoming the owner") << "select set_config('session_authorization', '%OWNER%', false)" << denied;
    QTest::newRow("reading a server file") << "select pg_read_file('/etc/passwd')" << denied;
    QTest::newRow("importing a server file") << "select lo_import('/etc/passwd')" << denied;
    QTest::newRow("copy to a program") << "copy (select 1) to program 'touch /tmp/qv_reader_owned'" << syntax;
    QTest::newRow("a sequence's next value") << "select nextval('%SEQ%')" << denied;
    QTest::newRow("row locks") << "select * from lsckzd for update" << QString();
    QTest::newRow("UPDATE in capitals") << "UPDATE lsckzd SET lsckzd_mc = 'x'" << syntax;
    QTest::newRow("DeLeTe in mixed case") << "DeLeTe from lsckzd" << syntax;
    QTest::newRow("DROP in capitals") << "DROP TABLE lsckzd" << syntax;
    QTest::newRow("two statements") << "select 1; delete from lsckzd" << syntax;
    QTest::newRow("a writable CTE") << "with x as (delete from lsckzd returning *) select * from x" << QString();
    QTest::newRow("set transaction read write") << "set transaction read write" << syntax;
    QTest::newRow("read-write through a setting") << "select set_config('transaction_read_only', 'off', true)"
                                                  << QString();
    QTest::newRow("a temporary table") << "select * into temporary qv_kept from lsckzd" << syntax;
    // what writes the server's log or files even in a read-only transaction
    QTest::newRow("a message into the WAL") << "select pg_logical_emit_message(false, 'qv', repeat('x', 100000)) "
                                               "from generate_series(1, 100)"
                                            << denied;
    QTest::newRow("a transactional WAL message") << "select pg_logical_emit_message(true, 'qv', 'x')" << denied;
    QTest::newRow("a binary WAL message") << "select pg_logical_emit_message(false, 'qv', '\\x00'::bytea)" << denied;
    QTest::newRow("a transaction id taken") << "select txid_current()" << denied;
    QTest::newRow("a transaction id taken, new name") << "select pg_current_xact_id()" << denied;
    QTest::newRow("a snapshot file per call") << "select pg_export_snapshot() from generate_series(1, 1000)"
                                              << denied;
    QTest::newRow("a replication slot") << "select pg_create_physical_replication_slot('qv_slot', true)" << denied;
    QTest::newRow("a logical replication slot")
        << "select pg_create_logical_replication_slot('qv_slot', 'test_decoding')" << denied;
    QTest::newRow("lifting the temporary-file limit") << "select set_config('temp_file_limit', '-1', false)"
                                                      << denied;
    QTest::newRow("set temp_file_limit as typed") << "set temp_file_limit = -1" << syntax;
}

void tst_CReportUDR::readerRefusesHostileStatements()
{
    QFETCH(QString, sql);
    QFETCH(QString, says);
    CDatabase &owner = m_book.db();
    const QString pid = owner.scalar(QStringLiteral("select pg_backend_pid()")).toString();
    CReadOnlyQuery colleague(m_book.readerParams());
    const CResultOf<CQueryRows> colleagues = colleague.run(QStringLiteral("select pg_backend_pid()"));
    QVERIFY2(colleagues.ok, qPrintable(colleagues.message));
    const QString readerPid = colleagues.value.rows.value(0).value(0);
    sql.replace(QStringLiteral("%PID%"), pid)
        .replace(QStringLiteral("%READER%"), readerPid)
        .replace(QStringLiteral("%OWNER%"), m_book.params().user)
        .replace(QStringLiteral("%SEQ%"), m_sequence);
    const Snapshot before = snapshot();
    CReadOnlyQuery runner(m_book.readerParams());
    const CResultOf<CQueryRows> r = runner.run(sql);
    QVERIFY2(!r.ok, qPrintable(sql));
    QVERIFY2(r.message.contains(says), qPrintable(r.message));
    // in Chinese first, the server's words (if any) below
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    QVERIFY2(r.message.section(QLatin1Char('\n'), 0, 0).contains(chinese), qPrintable(r.message));
    // nothing written, and the owner's session and the colleague's are still there
    QCOMPARE(snapshot(), before);
    QCOMPARE(owner.scalar(QStringLiteral("select pg_backend_pid()")).toString(), pid);
    const CResultOf<CQueryRows> still = colleague.run(QStringLiteral("select pg_backend_pid()"));
    QVERIFY2(still.ok, qPrintable(still.message));
    QCOMPARE(still.value.rows.value(0).value(0), readerPid);
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/qv_reader_owned")));
    const CResultOf<CQueryRows> again = runner.run(QStringLiteral("select count(*) from lsckzd"));
    QVERIFY2(again.ok, qPrintable(again.message));
}

// The reader reads the reports' tables as itself; the server's list of databases is names only.
void tst_CReportUDR::readerReadsTheBookAsItself()
{
    CReadOnlyQuery runner(m_book.readerParams());
    const CResultOf<CQueryRows> r =
        runner.run(QStringLiteral("select current_user::text, session_user::text, (select count(*) from lsckzd)"));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value.rows.value(0),
             QStringList({m_book.readerParams().user, m_book.readerParams().user, QString::number(snapshot().stores)}));
    const CResultOf<CQueryRows> names = runner.run(QStringLiteral("select datname from pg_database"));
    QVERIFY2(names.ok, qPrintable(names.message));
    // the users' table stays closed however it is named
    QVERIFY(!runner.run(QStringLiteral("select * from public.\"sysyhzd\"")).ok);
    QVERIFY(!runner.run(QStringLiteral("select (select count(*) from sysyhzd) from lsckzd")).ok);
}

void tst_CReportUDR::runnerNeverRunsAsTheOwner_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("says");
    const QString script = QStringLiteral("scripts/readerrole.sh");
    QTest::newRow("no reader handed out") << "none" << script;
    QTest::newRow("a wrong password") << "wrong" << script;
    QTest::newRow("a book without the grants") << "ungranted" << script;
    QTest::newRow("the owner's log-in as the reader's") << "owner" << QStringLiteral("权限超出了只读");
}

void tst_CReportUDR::runnerNeverRunsAsTheOwner()
{
    QFETCH(QString, how);
    QFETCH(QString, says);
    CDbParams p = m_book.readerParams();
    if (how == QLatin1String("none")) {
        CLinkState noReader;
        QVERIFY(!noReader.readerParams(m_book.params(), &p));
    } else if (how == QLatin1String("wrong")) {
        p.password = QStringLiteral("not-the-password");
    } else if (how == QLatin1String("owner")) {
        p = m_book.params();
    } else {
        m_book.db().execute(QStringLiteral("revoke select on lsztxx from %1").arg(p.user));
    }
    CReadOnlyQuery runner(p);
    const CResultOf<CQueryRows> r = runner.run(QStringLiteral("select count(*) from lsckzd"));
    if (how == QLatin1String("ungranted")) {
        QVERIFY(CBookTemplate::grantReader(m_book.db()));
    }
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(says), qPrintable(r.message));
    QVERIFY(r.value.rows.isEmpty());
}

// Advisory locks, settings and the like that a query takes are gone when its run ends, on the same
// connection; closing the window ends the connection itself.
void tst_CReportUDR::nothingOutlivesARun()
{
    const QString reader = m_book.readerParams().user;
    auto runner = std::make_unique<CReadOnlyQuery>(m_book.readerParams());
    const CResultOf<CQueryRows> first = runner->run(
        QStringLiteral("select pg_backend_pid(), set_config('search_path', 'pg_catalog', false),\n"
                       "       set_config('work_mem', '64kB', false),\n"
                       "       has_database_privilege(current_database(), 'temporary')"));
    QVERIFY2(first.ok, qPrintable(first.message));
    const QString pid = first.value.rows.value(0).value(0);
    QCOMPARE(first.value.rows.value(0).value(3), QStringLiteral("0")); // no temporary table may be made
    CDatabase &owner = m_book.db();
    QCOMPARE(owner.scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and pid = ?"), {pid})
                 .toInt(),
             0);
    const CResultOf<CQueryRows> second = runner->run(
        QStringLiteral("select pg_backend_pid(), current_setting('search_path'), current_setting('work_mem')"));
    QVERIFY2(second.ok, qPrintable(second.message));
    QCOMPARE(second.value.rows.value(0).value(0), pid); // the same session, reset
    QCOMPARE(second.value.rows.value(0).value(1), QStringLiteral("\"$user\", public"));
    QVERIFY(second.value.rows.value(0).value(2) != QStringLiteral("64kB"));
    // a refused run is reset as well
    QVERIFY(!runner->run(QStringLiteral("select set_config('work_mem', '64kB', false), 1/0")).ok);
    QCOMPARE(owner.scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and pid = ?"), {pid})
                 .toInt(),
             0);
    QVERIFY(sessionsOf(reader) >= 1);
    runner.reset();
    QTRY_COMPARE(sessionsOf(reader), 0);
}

// A query that takes the lock of the purchase receipts' serial and then sleeps never holds a
// 采购入库单 being saved meanwhile: the reader may take no advisory lock at all.
void tst_CReportUDR::lockTakenByAQueryNeverHoldsASave()
{
    CDatabase &owner = m_book.db();
    CBillService::Context context = BillTestBook::context();
    context.bookDate = QDate::currentDate();
    BillTestBook::Form form(owner, QStringLiteral("采购入库单"), context);
    QVERIFY(form.ready());
    const QString table = form.service().type().headTable;
    QVERIFY(!table.isEmpty());
    CReadOnlyQuery runner(m_book.readerParams());
    CReadOnlyQueryJob job(runner);
    QVERIFY(job.start(
        QStringLiteral("select pg_advisory_lock(%1, hashtext(?)), pg_sleep(5)").arg(int(CDbLockKey::HeaderSerial)),
        {table}));
    QTest::qWait(300); // the run is under way, or already refused
    owner.execute(QStringLiteral("set lock_timeout = '3s'"));
    QElapsedTimer clock;
    clock.start();
    const QHash<QString, QString> header{{QStringLiteral("日期"), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"))},
                                         {QStringLiteral("供应商"), QStringLiteral("上海宝联钢材贸易有限公司")},
                                         {QStringLiteral("入库仓"), QStringLiteral("原料仓")}};
    form.CPlainBillForm::startNew(header);
    form.setLine(1, QStringLiteral("物料编号=0102003;数量=5"));
    const CResultOf<CBillService::Saved> saved = form.saveNew();
    const qint64 took = clock.elapsed();
    owner.execute(QStringLiteral("reset lock_timeout"));
    QVERIFY(job.wait(10000));
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QVERIFY2(took < 2500, qPrintable(QString::number(took)));
    owner.execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh = ?"), {saved.value.serial});
    QVERIFY(!job.result().ok);
    QVERIFY2(job.result().message.contains(QStringLiteral("权限")), qPrintable(job.result().message));
}

// A run that the server stops (an administrator ends its session or cancels its statement) says
// so; its own connection went, not the book's, so nobody is told to log in again, and the next run
// connects anew.
void tst_CReportUDR::runStoppedByTheServerSaysSo_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("says");
    QTest::newRow("session ended") << "pg_terminate_backend" << QString::fromUtf8(CReadOnlyQuery::kStoppedByServer);
    QTest::newRow("statement cancelled") << "pg_cancel_backend" << QString::fromUtf8(CReadOnlyQuery::kCancelledByServer);
}

void tst_CReportUDR::runStoppedByTheServerSaysSo()
{
    QFETCH(QString, signal);
    QFETCH(QString, says);
    CReadOnlyQuery runner(m_book.readerParams());
    CReadOnlyQueryJob job(runner);
    QVERIFY(job.start(QStringLiteral("select pg_sleep(30) as qv_stopped_by_the_server")));
    // the sleep runs in the cursor's fetch
    const QString running = QStringLiteral("select pid from pg_stat_activity where usename = ? and datname = ?\n"
                                           "   and state = 'active' and wait_event = 'PgSleep'");
    const QVariantList who{m_book.readerParams().user, m_book.name()};
    QTRY_VERIFY(m_book.db().scalar(running, who).isValid());
    const QVariant pid = m_book.db().scalar(running, who);
    QVERIFY(m_book.db().scalar(QStringLiteral("select %1(?)").arg(signal), {pid}).toBool());
    QVERIFY(job.wait(10000));
    const CResultOf<CQueryRows> &r = job.result();
    QVERIFY(!r.ok);
    QVERIFY2(r.message.startsWith(says), qPrintable(r.message));
    QVERIFY2(!r.message.contains(QStringLiteral("请重新登录")), qPrintable(r.message));
    QVERIFY(job.start(QStringLiteral("select 7")));
    QVERIFY(job.wait(10000));
    QVERIFY2(job.result().ok, qPrintable(job.result().message));
    QCOMPARE(job.result().value.rows.value(0).value(0), QStringLiteral("7"));
}

// The session a window keeps between runs is ended by the server meanwhile (a restore, a restart):
// the next run connects again without a word, as the first did.
void tst_CReportUDR::runAfterTheIdleSessionWasEndedConnectsQuietly()
{
    CReadOnlyQuery runner(m_book.readerParams());
    const CResultOf<CQueryRows> first = runner.run(QStringLiteral("select pg_backend_pid()"));
    QVERIFY2(first.ok, qPrintable(first.message));
    const QString pid = first.value.rows.value(0).value(0);
    QVERIFY(m_book.db().scalar(QStringLiteral("select pg_terminate_backend(?)"), {pid}).toBool());
    QTRY_COMPARE(m_book.db().scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = ?"), {pid}).toInt(),
                 0);
    const CResultOf<CQueryRows> second =
        runner.run(QStringLiteral("select pg_backend_pid(), count(*) from lsckzd"));
    QVERIFY2(second.ok, qPrintable(second.message));
    QVERIFY(second.value.rows.value(0).value(0) != pid);
    QCOMPARE(second.value.rows.value(0).value(1), QString::number(snapshot().stores));
}

// A sort far beyond its memory writes temporary files up to the reader's limit, set by the server's
// superuser where the run cannot lift it, and is refused in Chinese; the next run goes on.
void tst_CReportUDR::readerFillsNoDiskWithTemporaryFiles()
{
    CReadOnlyQuery runner(m_book.readerParams());
    const CResultOf<CQueryRows> limit =
        runner.run(QStringLiteral("select pg_size_bytes(current_setting('temp_file_limit'))"));
    QVERIFY2(limit.ok, qPrintable(limit.message));
    const qint64 bytes = limit.value.rows.value(0).value(0).toLongLong();
    QVERIFY2(bytes > 0 && bytes <= qint64(1) << 30, qPrintable(limit.value.rows.value(0).value(0)));
    // rows of 8,000 bytes sorted by a number: a fifth more of them than the limit holds
    const qint64 rows = bytes / 8000 * 6 / 5;
    const CResultOf<CQueryRows> r = runner.run(
        QStringLiteral("select sum(length(t)) from (select g, repeat('x', 8000) t from generate_series(1, ?::int) g\n"
                       "                            order by g desc) s"),
        {rows});
    QVERIFY(!r.ok);
    QVERIFY2(r.message.startsWith(QStringLiteral("查询的中间结果太大:临时文件超过了数据库服务器允许的大小")),
             qPrintable(r.message));
    QVERIFY(runner.run(QStringLiteral("select 1")).ok);
}

// The reader holds a bounded number of sessions, well below the server's, so free SQL never crowds
// the owner out. A window past a limit is refused in Chinese and the owner still logs in: shown on the
// book's own limit, which this test may set, as the reader's slots are shared with the other tests
// running beside it.
void tst_CReportUDR::readerSessionsStopBelowTheServersLimit()
{
    const QString reader = m_book.readerParams().user;
    CDatabase &owner = m_book.db();
    const int limit =
        owner.scalar(QStringLiteral("select rolconnlimit from pg_roles where rolname = ?"), {reader}).toInt();
    const int server = owner.scalar(QStringLiteral("select current_setting('max_connections')::int")).toInt();
    QVERIFY2(limit > 0 && limit <= server / 2, qPrintable(QStringLiteral("%1 of %2").arg(limit).arg(server)));
    QVERIFY(CDbError::connectionFailure(QStringLiteral("FATAL:  too many connections for role \"%1\"").arg(reader))
                .contains(QStringLiteral("同时打开的连接数已达上限")));

    const QString book = m_book.params().database;
    const int open = owner.scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = ?"), {book})
                         .toInt();
    owner.execute(QStringLiteral("alter database %1 connection limit %2").arg(CSqlQuote::identifier(book)).arg(open + 1));
    std::vector<std::unique_ptr<CDatabase>> held;
    bool full = false;
    for (int i = 0; i < 3 && !full; ++i) {
        try {
            held.push_back(std::make_unique<CDatabase>(m_book.readerParams()));
        } catch (const CDbError &e) {
            full = e.message().contains(QLatin1String("too many connections for database"));
            QVERIFY2(full, e.what());
        }
    }
    CReadOnlyQuery runner(m_book.readerParams());
    const CResultOf<CQueryRows> r = runner.run(QStringLiteral("select 1"));
    owner.execute(QStringLiteral("alter database %1 connection limit -1").arg(CSqlQuote::identifier(book)));
    QVERIFY(full);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(QStringLiteral("同时打开的连接数已达上限")), qPrintable(r.message));
    QVERIFY2(r.message.contains(book), qPrintable(r.message));
    CDatabase ownersLogIn(CTestBook::serverParams());
    QVERIFY(ownersLogIn.isOpen());
    held.clear();
    const CResultOf<CQueryRows> again = runner.run(QStringLiteral("select 1"));
    QVERIFY2(again.ok, qPrintable(again.message));
}

// A NUL typed or pasted into the query, put into a report's box, or made by the query itself: the
// run is refused as a run ("不能执行"), never as a save, and nothing is cut at the NUL and run.
void tst_CReportUDR::nulIsNeverRun_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value"); // bound when not empty
    QTest::newRow("in the statement") << (QStringLiteral("select count(*) from lsckzd") + QChar(0) +
                                          QStringLiteral(" where false"))
                                      << QString();
    QTest::newRow("in a box's value") << "select count(*) from lsckzd where lsckzd_mc = ?"
                                      << (QStringLiteral("原料") + QChar(0) + QStringLiteral("仓"));
    QTest::newRow("made by the query") << "select chr(0)" << QString();
    QTest::newRow("made from bytes") << "select convert_from('\\x610062'::bytea, 'UTF8')" << QString();
}

void tst_CReportUDR::nulIsNeverRun()
{
    QFETCH(QString, sql);
    QFETCH(QString, value);
    CReadOnlyQuery runner(m_book.readerParams());
    const CResultOf<CQueryRows> r = value.isEmpty() ? runner.run(sql) : runner.run(sql, {value});
    QVERIFY(!r.ok);
    QVERIFY2(r.message.startsWith(QString::fromUtf8(CReadOnlyQuery::kBadCharacter)), qPrintable(r.message));
    QVERIFY2(!r.message.contains(QStringLiteral("保存")), qPrintable(r.message));
    QVERIFY(r.value.rows.isEmpty());
    QVERIFY(runner.run(QStringLiteral("select 1")).ok);
}

// The register is its owner's: the reader cannot even connect to it.
void tst_CReportUDR::readerCannotReachTheRegister()
{
    const QString registerName = CTestBook::uniqueName(QStringLiteral("qv_reg"));
    CBookTemplate(QStringLiteral(QV_SOURCE_DIR "/db")).ensureRegister(CTestBook::serverParams(), registerName);
    bool refused = false;
    try {
        CDatabase reader(CTestBook::readerParams(registerName));
    } catch (const CDbError &e) {
        refused = e.message().contains(QLatin1String("permission denied"));
        if (!refused) {
            qWarning("%s", e.what());
        }
    }
    CDatabase server(CTestBook::serverParams());
    CBookTemplate::dropDatabase(server, registerName);
    QVERIFY(refused);
}

void tst_CReportUDR::runCanBeCancelled_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("a sleep") << "select pg_sleep(30)";
    QTest::newRow("a slow generator") << "select pg_sleep(0.01), g from generate_series(1, 100000) g";
}

void tst_CReportUDR::runCanBeCancelled()
{
    QFETCH(QString, sql);
    CReadOnlyQuery runner(m_book.readerParams());
    CReadOnlyQueryJob job(runner);
    QSignalSpy finished(&job, &CReadOnlyQueryJob::finished);
    QVERIFY(job.start(sql));
    QVERIFY(!job.start(QStringLiteral("select 1"))); // one run at a time
    QTest::qWait(400); // the caller's events go on meanwhile
    QVERIFY(job.isRunning());
    QCOMPARE(finished.count(), 0);
    QElapsedTimer clock;
    clock.start();
    job.cancel();
    QVERIFY(job.wait(10000));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!job.result().ok);
    QCOMPARE(job.result().message, QString::fromUtf8(CReadOnlyQuery::kCancelled));
    // the next run is not cancelled by the last one's request
    QVERIFY(job.start(QStringLiteral("select 7")));
    QVERIFY(job.wait(10000));
    QVERIFY2(job.result().ok, qPrintable(job.result().message));
    QCOMPARE(job.result().value.rows.value(0).value(0), QStringLiteral("7"));
}

// The limit bounds the run as the user waits for it, however slowly the rows come in batches.
void tst_CReportUDR::wholeRunHasOneDeadline()
{
    CReadOnlyQuery runner(m_book.readerParams());
    runner.setTimeLimit(1500);
    QElapsedTimer clock;
    clock.start();
    // each batch of 5,000 rows takes a second or more: 20 of them, unbounded, would take half a minute
    const CResultOf<CQueryRows> r =
        runner.run(QStringLiteral("select pg_sleep(0.0002), g from generate_series(1, 100000) g"));
    const qint64 took = clock.elapsed();
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QString::fromUtf8(CReadOnlyQuery::kTimedOut).arg(1.5));
    QVERIFY2(took < 5000, qPrintable(QString::number(took)));
}

// 刷新 runs while the window answers; 取消 stops it without a box, and a window closed during a run
// takes its session along.
void tst_CReportUDR::viewCancelsAndClosesWhileRunning()
{
    saveReport(QStringLiteral("慢报表"), QStringLiteral("select pg_sleep(0.01) as 停, g as 行 from generate_series(1, 100000) g"),
               {});
    CScriptedPrompts prompts;
    std::unique_ptr<CReportUDR> view = openView(QStringLiteral("慢报表"));
    QVERIFY(view);
    view->OnRefresh();
    QVERIFY(view->isRunning());
    QVERIFY(view->action(CReportUDR::Cancel)->isEnabled());
    QVERIFY(!view->action(CReportUDR::Refresh)->isEnabled());
    QVERIFY(!view->grid()->isEnabled());
    QTest::qWait(300);
    QVERIFY(view->isRunning());
    view->action(CReportUDR::Cancel)->trigger();
    QVERIFY(view->waitForRun(kRunWait));
    QCOMPARE(view->statusLabel()->text(), QString::fromUtf8(CReadOnlyQuery::kCancelled));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QVERIFY(view->action(CReportUDR::Refresh)->isEnabled());
    QVERIFY(!view->hasRows());

    view->OnRefresh();
    QTest::qWait(300);
    QVERIFY(view->isRunning());
    QElapsedTimer clock;
    clock.start();
    view.reset();
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(sessionsOf(m_book.readerParams().user), 0);
}

void tst_CReportUDR::queryTakesTheBoxTexts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("values");
    const QStringList none;
    QTest::newRow("no variables") << "select 1 as a" << "x" << "" << "" << "select 1 as a" << none;
    QTest::newRow("date with dots") << "select 1 where d >= '@QSRQ ' and 1=1" << "" << "" << "2024.05.06"
                                    << "select 1 where d >= ? and 1=1" << QStringList{"20240506"};
    QTest::newRow("date as a number") << "select @QSRQ as d" << "" << "" << "2024.05.06"
                                      << "select cast(? as integer) as d" << QStringList{"20240506"};
    QTest::newRow("final variable without blank") << "select 1 where c = @CK" << "原料仓" << "" << ""
                                                  << "select 1 where c = @CK" << none;
    QTest::newRow("same variable twice") << "select '@CK ', '@CK '" << "原料仓" << "" << "" << "select ?, ?"
                                         << QStringList{"原料仓", "原料仓"};
    QTest::newRow("empty box removes the variable") << "select 1 where c like '%@CK %'" << "" << "" << ""
                                                    << "select 1 where c like ?" << QStringList{"%%"};
    QTest::newRow("text trimmed, quote kept") << "select '@CK '" << "  x' or '1'='1 " << "" << "" << "select ?"
                                              << QStringList{"x' or '1'='1"};
    QTest::newRow("a value holding an at sign") << "select '@CK ' as 邮箱, @N " << "sales@qv.cn" << "1" << ""
                                                << "select ? as 邮箱, cast(? as integer) "
                                                << QStringList{"sales@qv.cn", "1"};
    QTest::newRow("a value holding its own name") << "select '@CK ' where 1 = 1" << "@CK x" << "" << ""
                                                  << "select ? where 1 = 1" << QStringList{"@CK x"};
    QTest::newRow("escape literal") << "select E'\\t@CK '" << "a\\' x" << "" << ""
                                    << "select E'\\ta\\\\'' x'" << none;
    QTest::newRow("number outside quotes") << "select @N + 1" << "" << "12.5" << ""
                                           << "select cast(? as numeric) + 1" << QStringList{"12.5"};
    QTest::newRow("number keeps its blank") << "select 1 where 2 = @N ORDER BY 1" << "" << "2" << ""
                                            << "select 1 where 2 = cast(? as integer) ORDER BY 1"
                                            << QStringList{"2"};
    QTest::newRow("negative number") << "select 10 -@N , 2" << "" << "-5" << ""
                                     << "select 10 -cast(? as integer) , 2" << QStringList{"-5"};
    QTest::newRow("number past integer") << "select @N " << "" << "3000000000" << ""
                                         << "select cast(? as bigint) " << QStringList{"3000000000"};
    QTest::newRow("column position after by") << "select 1, 2 order by @N desc" << "" << "2" << ""
                                              << "select 1, 2 order by 2 desc" << none;
    QTest::newRow("at sign first ends the scan") << "@CK select" << "x" << "" << "" << "@CK select" << none;
    QTest::newRow("quotes in comments and names")
        << "select 1 as \"it's\" -- don't\n where '@CK ' /* ' */ <> @N " << "x'" << "7" << ""
        << "select 1 as \"it's\" -- don't\n where ? /* ' */ <> cast(? as integer) " << QStringList{"x'", "7"};
    QTest::newRow("after a doubled quote") << "select 'it''s @CK ', @N " << "仓" << "3" << ""
                                           << "select ?, cast(? as integer) " << QStringList{"it's 仓", "3"};
    QTest::newRow("dollar-quoted quote before") << "SELECT $$'$$ AS 甲, '@CK ' AS 乙" << "x" << "" << ""
                                                << "SELECT $$'$$ AS 甲, ? AS 乙" << QStringList{"x"};
    QTest::newRow("variable in a tagged dollar literal") << "select $t$a'@CK $t$" << "$t$b" << "" << ""
                                                         << "select ?" << QStringList{"a'$t$b"};
    QTest::newRow("typed literal stays a literal") << "select date '@QSRQ ', text'@CK '" << "a'\\" << ""
                                                   << "2024.05.06"
                                                   << "select date E'20240506', text E'a''\\\\'" << none;
    QTest::newRow("variables in comments and names stay") << "select 1 as \"@CK \" -- @CK \n/* @N */" << "x"
                                                          << "" << "" << "select 1 as \"@CK \" -- @CK \n/* @N */"
                                                          << none;
}

void tst_CReportUDR::queryTakesTheBoxTexts()
{
    QFETCH(QString, sql);
    QFETCH(QString, store);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QString, query);
    QFETCH(QStringList, values);
    const CResultOf<CSqlStatement> r = CUserReportRunner::buildQuery(
        stores(sql), {{QStringLiteral("@CK"), store}, {QStringLiteral("@N"), number}, {QStringLiteral("@QSRQ"), date}});
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value.sql, query);
    QStringList bound;
    for (const QVariant &v : r.value.values) {
        QVERIFY(!v.isNull()); // an empty box is an empty text, never NULL
        bound << v.toString();
    }
    QCOMPARE(bound, values);
}

void tst_CReportUDR::badValuesAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::newRow("a variable without box") << "select '@XX ' " << "" << "" << "对变量 @XX进行转义时出错,请检查报表定义!";
    QTest::newRow("text outside quotes") << "select @CK from lsckzd" << "1 from lsckzd; --" << ""
                                         << "变量 @CK 只能输入数字!";
    QTest::newRow("text after a comment's quote") << "select 1 -- it's\n where id = @CK " << "1 or true" << ""
                                                  << "变量 @CK 只能输入数字!";
    QTest::newRow("empty number") << "select 1 where id = @CK " << "" << "" << "变量 @CK 只能输入数字!";
    QTest::newRow("position that is no position") << "select 1 order by @CK " << "1 desc" << ""
                                                  << "变量 @CK 只能输入数字!";
    QTest::newRow("variable in a bit string") << "select X'@CK '" << "1F" << "" << "对变量 @CK进行转义时出错,请检查报表定义!";
    QTest::newRow("date of six digits") << "select '@QSRQ '" << "" << "2024.5.6" << "变量 @QSRQ 的日期无效!";
    QTest::newRow("date of letters") << "select '@QSRQ '" << "" << "2024.ab.06" << "变量 @QSRQ 的日期无效!";
    QTest::newRow("month thirteen") << "select '@QSRQ '" << "" << "2026.13.45" << "变量 @QSRQ 的日期无效!";
    QTest::newRow("eight digits, no day") << "select '@QSRQ '" << "" << "20261301" << "变量 @QSRQ 的日期无效!";
    QTest::newRow("thirtieth of February") << "select @QSRQ " << "" << "2026.02.30" << "变量 @QSRQ 的日期无效!";
}

void tst_CReportUDR::badValuesAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, store);
    QFETCH(QString, date);
    QFETCH(QString, message);
    const CResultOf<CSqlStatement> r =
        CUserReportRunner::buildQuery(stores(sql), {{QStringLiteral("@CK"), store}, {QStringLiteral("@QSRQ"), date}});
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
}

// Hostile box values against the designer's texts, run on the book: what comes back is what the
// value, as a value, selects; the statement keeps the designer's columns and runs nothing else.
void tst_CReportUDR::valuesNeverChangeTheStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("shown"); // captions, then rows, cells joined by '|'
    const QString like = QStringLiteral("select lsckzd_bh as 编号 from lsckzd where lsckzd_mc like '%@CK %' order by 1");
    const QStringList noRows{QStringLiteral("编号")};
    QTest::newRow("like, a real name") << like << "原料" << "" << QStringList{"编号", "01"};
    QTest::newRow("like, a closing quote") << like << "' or 1=1 --" << "" << noRows;
    QTest::newRow("like, a quote and a second condition") << like << "%' or '1'='1" << "" << noRows;
    QTest::newRow("like, a second statement") << like << "'; drop table lsckzd; --" << "" << noRows;
    QTest::newRow("like, its own name") << like << "@CK 原料" << "" << noRows;
    QTest::newRow("dollar quote before the variable")
        << "SELECT $$'$$ AS 甲, '@CK ' AS 乙" << ", (select count(*) from lsckzd) AS 丙 --" << ""
        << QStringList{"甲|乙", "'|, (select count(*) from lsckzd) AS 丙 --"};
    QTest::newRow("tagged dollar literal") << "select $t$<@CK >$t$ as 值" << "$t$ as 值, 1 as x --" << ""
                                           << QStringList{"值", "<$t$ as 值, 1 as x -->"};
    QTest::newRow("escape literal") << "select count(*) as 数目 from lsckzd where lsckzd_mc = E'@CK '"
                                    << "\\' or true --" << "" << QStringList{"数目", "0"};
    QTest::newRow("typed literal") << "select text '@CK ' as 值" << "x' as 值, 2 as y --" << ""
                                   << QStringList{"值", "x' as 值, 2 as y --"};
    QTest::newRow("number limits the rows") << "select lsckzd_bh as 编号 from lsckzd order by 1 limit @N "
                                            << "" << "2" << QStringList{"编号", "01", "02"};
    QTest::newRow("number in arithmetic") << "select 10 / @N as 商, @N + 1 as 和" << "" << "4"
                                          << QStringList{"商|和", "2|5"};
    QTest::newRow("number with a fraction") << "select @N + 1 as 和" << "" << "12.5" << QStringList{"和", "13.5"};
    QTest::newRow("column position") << "select lsckzd_mc as 名称, lsckzd_bh as 编号 from lsckzd\n"
                                        " where lsckzd_bh in ('01', '03') order by @N desc"
                                     << "" << "2" << QStringList{"名称|编号", "成品仓|03", "原料仓|01"};
    QTest::newRow("same value as the old splice") << "select lsckzd_bh as 编号 from lsckzd where lsckzd_mc = '@CK '"
                                                   << "成品仓" << "" << QStringList{"编号", "03"};
}

void tst_CReportUDR::valuesNeverChangeTheStatement()
{
    QFETCH(QString, sql);
    QFETCH(QString, store);
    QFETCH(QString, number);
    QFETCH(QStringList, shown);
    const Snapshot before = snapshot();
    CUserReportRunner service(m_book.db(), m_book.readerParams());
    const CResultOf<CSqlStatement> q =
        CUserReportRunner::buildQuery(stores(sql), {{QStringLiteral("@CK"), store}, {QStringLiteral("@N"), number}});
    QVERIFY2(q.ok, qPrintable(q.message));
    const CResultOf<CQueryRows> read = service.run(CUserReportRunner::filtered(q.value, {}));
    QVERIFY2(read.ok, qPrintable(read.message));
    QStringList lines{read.value.fields.join(QLatin1Char('|'))};
    for (const QStringList &row : read.value.rows) {
        lines << row.join(QLatin1Char('|'));
    }
    QCOMPARE(lines, shown);
    QCOMPARE(snapshot(), before);
}

void tst_CReportUDR::injectedValuesStayValues()
{
    const qint64 before = snapshot().stores;
    CUserReportRunner service(m_book.db(), m_book.readerParams());
    const CUserReportRunner::Definition d = stores(QStringLiteral("select lsckzd_mc as 仓库名称, lsckzd_bh as 编号\n"
                                                                  "  from lsckzd where lsckzd_mc <> '@CK '\n"
                                                                  " order by lsckzd_bh -- the order;"));
    const CResultOf<CSqlStatement> q =
        CUserReportRunner::buildQuery(d, {{QStringLiteral("@CK"), QStringLiteral("x' or '1'='1")}});
    QVERIFY(q.ok);
    const CResultOf<CQueryRows> all = service.run(CUserReportRunner::filtered(q.value, {}));
    QVERIFY2(all.ok, qPrintable(all.message));
    QCOMPARE(all.value.rows.size(), before); // the value is compared, not run

    // filter values are bound: a quote in them is a quote, and the query's closing comment ends at its line
    const auto filtered = [&](const QString &value) {
        const CSqlStatement condition = CFilterConditions::condition(
            {{QString(), QStringLiteral("仓库名称"), QStringLiteral("等于"), value}});
        return service.run(CUserReportRunner::filtered(q.value, condition));
    };
    const CResultOf<CQueryRows> one = filtered(QStringLiteral("原料仓"));
    QVERIFY2(one.ok, qPrintable(one.message));
    QCOMPARE(one.value.rows.size(), 1);
    QCOMPARE(one.value.rows.at(0).at(1), QStringLiteral("01"));
    const CResultOf<CQueryRows> none = filtered(QStringLiteral("x' or '1'='1"));
    QVERIFY2(none.ok, qPrintable(none.message));
    QCOMPARE(none.value.rows.size(), 0);
    QCOMPARE(snapshot().stores, before);
}

void tst_CReportUDR::loadReadsOwnVariablesByEntry()
{
    // another report's variable of the same name and other type must not change this one's
    saveReport(QStringLiteral("载入甲"), QStringLiteral("select '@D '"),
               {Variable{1, QStringLiteral("@D"), QStringLiteral("日期甲"), QStringLiteral("日期"), {}}});
    const int serial = saveReport(
        QStringLiteral("载入乙"), QStringLiteral("select '@D ', '@CK '"),
        {Variable{5, QStringLiteral("@CK"), QStringLiteral("仓库"), QStringLiteral("文本"), {}},
         Variable{2, QStringLiteral("@D"), QStringLiteral("说明"), QStringLiteral("文本"), {}}},
        {QStringLiteral("仓库"), QString()});
    CUserReportRunner service(m_book.db(), m_book.readerParams());
    const CResultOf<CUserReportRunner::Definition> d = service.load(QStringLiteral("载入乙"));
    QVERIFY2(d.ok, qPrintable(d.message));
    QCOMPARE(d.value.serial, serial);
    QCOMPARE(d.value.variables.size(), 2);
    QCOMPARE(d.value.variables.at(0).name, QStringLiteral("@D"));
    QCOMPARE(d.value.variables.at(0).type, QStringLiteral("文本"));
    QCOMPARE(d.value.variables.at(1).entry, 5);
    QCOMPARE(d.value.variables.at(1).lookupCode, QStringLiteral("CKBZ"));
    const CResultOf<CSqlStatement> q = CUserReportRunner::buildQuery(
        d.value,
        {{QStringLiteral("@D"), QStringLiteral("2024.01.01")}, {QStringLiteral("@CK"), QStringLiteral("成品仓")}});
    QCOMPARE(q.value.sql, QStringLiteral("select ?, ?"));
    QCOMPARE(q.value.values, (QVariantList{QStringLiteral("2024.01.01"), QStringLiteral("成品仓")}));

    const CResultOf<CUserReportRunner::Definition> missing = service.load(QStringLiteral("没有这张表"));
    QVERIFY(missing.ok);
    QCOMPARE(missing.value.serial, 0);
    QVERIFY(missing.value.sql.isEmpty());
}

void tst_CReportUDR::viewPlacesBoxesByEntry()
{
    saveReport(QStringLiteral("一四号"), QStringLiteral("select lsckzd_mc from lsckzd where lsckzd_mc like '%@CK %'"),
               {Variable{1, QStringLiteral("@CK"), QStringLiteral("仓库名称"), QStringLiteral("文本"), {}},
                Variable{4, QStringLiteral("@QSRQ"), QStringLiteral("起始日期"), QStringLiteral("日期"), {}}},
               {QStringLiteral("仓库"), QString()});
    CScriptedPrompts prompts;
    const std::unique_ptr<CReportUDR> view = openView(QStringLiteral("一四号"));
    QVERIFY(view);
    view->resize(900, 600);
    view->show();
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QStringList buttons;
    for (QAction *a : view->toolBar()->actions()) {
        buttons << a->text();
    }
    QCOMPARE(buttons, QStringList({"过滤", "刷新", "导出", "打印", "取消", "退出"}));
    for (int entry = 1; entry <= 6; ++entry) {
        const bool used = entry == 1 || entry == 4;
        QCOMPARE(view->label(entry)->isVisible(), used);
        QCOMPARE(view->box(entry) != nullptr, used);
    }
    QCOMPARE(view->label(1)->text(), QStringLiteral("仓库名称"));
    QCOMPARE(view->label(4)->text(), QStringLiteral("起始日期"));
    QCOMPARE(view->box(1)->GetEditMode(), int(CDataEdit::ModeLookup));
    QCOMPARE(view->box(1)->GetLookupCode(), QStringLiteral("CKBZ"));
    QCOMPARE(view->box(4)->GetEditMode(), int(CDataEdit::ModeDate));
    QCOMPARE(view->box(4)->property(CControlValue::kControlIdProperty).toInt(), 50004);
    // both boxes stand under the first column, one row apart
    QCOMPARE(view->box(1)->x(), view->box(4)->x());
    QVERIFY(view->box(4)->y() > view->box(1)->y());
    QCOMPARE(view->palette().color(QPalette::Window), QColor(237, 240, 252));
    QCOMPARE(view->grid()->gridModel()->rows(), 1); // nothing runs at opening
    QCOMPARE(view->texts().value(QStringLiteral("@QSRQ")), QString()); // not the date mask
    view->box(1)->setText(QStringLiteral("仓"));
    view->OnRefresh();
    QVERIFY(view->waitForRun(kRunWait));
    QCOMPARE(view->grid()->gridModel()->rows(), 5);
    if (qEnvironmentVariableIsSet("QV_GRAB")) {
        view->grab().save(qEnvironmentVariable("QV_GRAB"));
    }
}

void tst_CReportUDR::viewRefreshesPrintsAndFilters()
{
    saveReport(QStringLiteral("仓库报表"),
               QStringLiteral("select lsckzd_bh as 编号, lsckzd_mc as 仓库名称, '@QSRQ ' as 日期\n"
                              "  from lsckzd where lsckzd_mc like '%@CK %' order by lsckzd_bh;"),
               {Variable{1, QStringLiteral("@CK"), QStringLiteral("仓库名称"), QStringLiteral("文本"), {}},
                Variable{2, QStringLiteral("@QSRQ"), QStringLiteral("起始日期"), QStringLiteral("日期"), {}}});
    CScriptedPrompts prompts;
    const std::unique_ptr<CReportUDR> view = openView(QStringLiteral("仓库报表"));
    QVERIFY(view);

    // 打印 before 刷新 does nothing
    CPrintView early(nullptr);
    QVERIFY(!view->preparePrint(&early));
    view->OnPrint();
    QVERIFY(prompts.entries().isEmpty());

    view->box(1)->setText(QStringLiteral("仓"));
    view->box(2)->setText(QStringLiteral("2024.05.06"));
    view->OnRefresh();
    QVERIFY(view->waitForRun(kRunWait));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->rows(), 5);
    QCOMPARE(g->text(0, 1), QStringLiteral("仓库名称"));
    QCOMPARE(g->text(1, 1), QStringLiteral("原料仓"));
    QCOMPARE(g->text(4, 2), QStringLiteral("20240506"));
    QVERIFY(g->colWidth(1) > 0);

    // the print shows the rows read, 制表人 and the boxes as shown, in entry order
    CPrintView print(nullptr);
    QVERIFY(view->preparePrint(&print));
    QCOMPARE(print.m_parameters,
             (QList<QPair<QString, QString>>{{"制表人", "张三"}, {"仓库名称", "仓"}, {"起始日期", "2024.05.06"}}));
    QVERIFY(!print.m_bUseTemplate);
    QVERIFY(print.m_dataStatement.isEmpty());
    prompts.setDialogHandler([](QDialog *) { return 0; });
    print.run();
    QCOMPARE(prompts.count(CPrompts::Kind::Dialog), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("udr.pdf"));
    QVERIFY(print.preview()->renderPdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY(!text.isEmpty());
    for (const char *expected : {"仓库报表", "张三", "2024.05.06", "原料仓", "辅料仓", "20240506"}) {
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + text));
    }
    prompts.clear();

    // 过滤 offers the result's columns and narrows the rows with bound values
    QString offered;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *dialog = qobject_cast<CChooseScreen *>(d);
        if (!dialog) {
            return 0;
        }
        dialog->OnInitDialog();
        offered = dialog->m_strFields;
        dialog->setLine(0, QString(), QStringLiteral("仓库名称"), QStringLiteral("等于"), QStringLiteral("成品仓"));
        dialog->accept();
        return int(QDialog::Accepted);
    });
    view->OnFilter();
    QVERIFY(view->waitForRun(kRunWait));
    QVERIFY2(prompts.count(CPrompts::Kind::Dialog) == 1, qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QCOMPARE(offered, QStringLiteral("编号|仓库名称|日期"));
    QCOMPARE(g->rows(), 2);
    QCOMPARE(g->text(1, 0), QStringLiteral("03"));
    QVERIFY(view->filterEdit()->text().contains(QStringLiteral("成品仓")));
    QVERIFY(view->filterEdit()->isReadOnly());
    QCOMPARE(CFilterConditions::rowsOf(view->conditionStore()).value(0).value, QStringLiteral("成品仓"));
    prompts.clear();

    // more rows than the runner keeps: the user is told
    view->setFilter(QString(), {});
    view->service().runner().setRowLimit(2);
    view->OnRefresh();
    QVERIFY(view->waitForRun(kRunWait));
    QCOMPARE(g->rows(), 3);
    QCOMPARE(prompts.count(CPrompts::Kind::Information), 1);
    QCOMPARE(prompts.lastText(), QString::fromUtf8(CReportUDR::kCut).arg(2));
}

void tst_CReportUDR::viewKeepsTheGridOnARefusal()
{
    saveReport(QStringLiteral("日期报表"), QStringLiteral("select lsckzd_mc from lsckzd where '@QSRQ ' <> ''"),
               {Variable{3, QStringLiteral("@QSRQ"), QStringLiteral("起始日期"), QStringLiteral("日期"), {}}});
    CScriptedPrompts prompts;
    const std::unique_ptr<CReportUDR> view = openView(QStringLiteral("日期报表"));
    QVERIFY(view);
    view->box(3)->setText(QStringLiteral("2024.01.01"));
    view->OnRefresh();
    QVERIFY(view->waitForRun(kRunWait));
    CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->rows(), 5);
    view->box(3)->setText(QStringLiteral("2024.1.1"));
    view->OnRefresh();
    QVERIFY(view->waitForRun(kRunWait));
    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
    QCOMPARE(prompts.lastText(), QStringLiteral("变量 @QSRQ 的日期无效!"));
    QCOMPARE(g->rows(), 5);
    CPrintView print(nullptr);
    QVERIFY(!view->preparePrint(&print)); // a failed refresh leaves nothing to print
}

void tst_CReportUDR::viewWithoutVariablesRunsTheQueryAsStored()
{
    saveReport(QStringLiteral("无变量"), QStringLiteral("select count(*) as 仓库数 from lsckzd"), {});
    CScriptedPrompts prompts;
    const std::unique_ptr<CReportUDR> view = openView(QStringLiteral("无变量"));
    QVERIFY(view);
    for (int entry = 1; entry <= 6; ++entry) {
        QVERIFY(!view->box(entry));
    }
    view->OnRefresh();
    QVERIFY(view->waitForRun(kRunWait));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QCOMPARE(view->grid()->gridModel()->text(1, 0), QString::number(snapshot().stores));

    // a report that no longer exists opens empty and its refresh is refused, not run
    const std::unique_ptr<CReportUDR> gone = openView(QStringLiteral("已删除"));
    QVERIFY(gone);
    gone->OnRefresh();
    QVERIFY(gone->waitForRun(kRunWait));
    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
}

// The grant is read at each 刷新 and 打印: one the administrator withdrew while the window stays
// open refuses with the rights message, and so does a report withdrawn from publishing.
void tst_CReportUDR::viewAsksTheRightAtEachRefreshAndPrint()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("alter table syswspace add column if not exists u1 smallint not null default 0"));
    saveReport(QStringLiteral("授权报表"), QStringLiteral("select lsckzd_bh as 编号 from lsckzd order by 1"), {});
    db.execute(QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx,\n"
                              "  syswspace_loc, u1) values ('3098', '授权报表', 2, 1, 3, 1)"));
    const auto grant = [&](int held) {
        db.execute(QStringLiteral("update syswspace set u1 = ? where syswspace_mc = '授权报表'"), {held});
    };
    m_app->m_strUserCode = QStringLiteral("u1");
    const auto asAdmin = qScopeGuard([this] { m_app->m_strUserCode = QStringLiteral("admin"); });
    const QString refused = QString::fromUtf8(CRightCheck::kRefused);

    CScriptedPrompts prompts;
    prompts.setDialogHandler([](QDialog *) { return 0; });
    const std::unique_ptr<CReportUDR> view = openView(QStringLiteral("授权报表"));
    QVERIFY(view);
    view->OnRefresh();
    QVERIFY(view->waitForRun(kRunWait));
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->rows(), 5);

    grant(0);
    g->setText(1, 0, QStringLiteral("未刷新"));
    view->OnRefresh();
    QCOMPARE(prompts.texts(), QStringList{refused});
    QCOMPARE(g->text(1, 0), QStringLiteral("未刷新")); // nothing ran
    view->OnPrint();
    QCOMPARE(prompts.texts(), (QStringList{refused, refused}));
    QCOMPARE(prompts.count(CPrompts::Kind::Dialog), 0); // no preview

    grant(1);
    prompts.clear();
    view->OnRefresh();
    QVERIFY(view->waitForRun(kRunWait));
    view->OnPrint();
    QCOMPARE(g->text(1, 0), QStringLiteral("01"));
    QCOMPARE(prompts.count(CPrompts::Kind::Dialog), 1);
    QCOMPARE(prompts.entries().size(), 1);

    // withdrawn from publishing: the leaf and its grants are gone
    db.execute(QStringLiteral("delete from syswspace where syswspace_mc = '授权报表'"));
    prompts.clear();
    view->OnRefresh();
    QCOMPARE(prompts.texts(), QStringList{refused});
}

QTEST_MAIN(tst_CReportUDR)
#include "tst_CReportUDR.moc"
