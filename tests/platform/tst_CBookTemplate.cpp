#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QTemporaryDir>
#include <QtTest>

// Making books and the register from the scripts under db/: what a book holds, that a failure
// leaves nothing behind, that the register script can run again, and the demonstration book.
class tst_CBookTemplate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void freshBookHasItsObjects_data();
    void freshBookHasItsObjects();
    void bookStartsInTheYearItIsMadeFor();
    void bookRecordsTheScriptsVersion();
    void failedCreationLeavesNoDatabase_data();
    void failedCreationLeavesNoDatabase();
    void registerScriptRunsAgainAndUpgrades();
    void registerRefusesAmbiguousBooks_data();
    void registerRefusesAmbiguousBooks();
    void demoBookIsOpenForToday();

private:
    static CBookTemplate sourceTemplate() { return CBookTemplate(QStringLiteral(QV_SOURCE_DIR "/db")); }
    static void copyScripts(const QString &from, const QString &to);
    CTestBook m_book;
    QString m_register;
};

void tst_CBookTemplate::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cbooktemplate"));
}

void tst_CBookTemplate::cleanupTestCase()
{
    m_book.drop();
    if (!m_register.isEmpty() && CTestBook::haveServer()) {
        CDatabase server(CTestBook::serverParams());
        CBookTemplate::dropDatabase(server, m_register);
    }
}

void tst_CBookTemplate::copyScripts(const QString &from, const QString &to)
{
    QVERIFY(QDir().mkpath(to));
    const QStringList names = QDir(from).entryList({QStringLiteral("*.sql")}, QDir::Files);
    for (const QString &n : names) {
        QVERIFY(QFile::copy(QDir(from).filePath(n), QDir(to).filePath(n)));
    }
}

void tst_CBookTemplate::freshBookHasItsObjects_data()
{
    QTest::addColumn<QString>("probe");
    for (const char *table : {"lsztxx", "sysmonth", "sysyhzd", "syswspace", "sys_tbcolumn", "iobdzd", "iojcbdzd",
                              "ioyygx", "sysfma", "reportlist"}) {
        QTest::newRow(table) << QStringLiteral(
                                    "select relkind::text from pg_class where oid = to_regclass('public.%1')")
                                    .arg(QLatin1String(table));
    }
    QTest::newRow("v_tbcolumn") << "select case relkind when 'v' then 'r' end from pg_class "
                                   "where oid = to_regclass('public.v_tbcolumn')";
    for (const char *fn : {"qv_init_book(integer)", "qv_default_calendar(integer)", "qv_default_periods(integer)",
                           "qv_is_date8(text)"}) {
        QTest::newRow(fn)
            << QStringLiteral("select case when to_regprocedure('%1') is not null then 'r' end").arg(QLatin1String(fn));
    }
}

void tst_CBookTemplate::freshBookHasItsObjects()
{
    QFETCH(QString, probe);
    QCOMPARE(m_book.db().scalar(probe).toString(), QStringLiteral("r"));
}

void tst_CBookTemplate::bookStartsInTheYearItIsMadeFor()
{
    // made by the creator itself (not copied from the test template), for a year of its own
    CDatabase server(CTestBook::serverParams());
    const QString name = CTestBook::uniqueName(QStringLiteral("tst_bookyear"));
    CBookTemplate::BookOptions options;
    options.year = 2019;
    sourceTemplate().createBook(server, name, options);
    QString book;
    QString calendar;
    QString admin;
    QString collation;
    try {
        CDatabase db(CTestBook::serverParams(name));
        book = db.scalar(QStringLiteral("select concat_ws('/', lsztxx_bh, lsztxx_qsnd, lsztxx_qsqj, lsztxx_dqnd, "
                                        "lsztxx_dqqj, lsztxx_cshzt, lsztxx_fsjd, lsztxx_sljd, lsztxx_djjd, "
                                        "lsztxx_mrhs, lsztxx_mrsl::float8) from lsztxx"))
                   .toString();
        calendar = db.scalar(QStringLiteral("select count(*) || ':' || min(sysmonth_begin) || '-' || max(sysmonth_end) "
                                            "from sysmonth"))
                       .toString();
        admin = db.scalar(QStringLiteral("select sysyhzd_mc || coalesce(sysyhzd_psw::text, '/none') from sysyhzd "
                                         "where sysyhzd_bh = 'admin'"))
                    .toString();
        collation = db.scalar(QStringLiteral("select datlocprovider::text || ':' || daticulocale from pg_database "
                                             "where datname = current_database()"))
                        .toString();
    } catch (const CDbError &e) {
        CBookTemplate::dropDatabase(server, name);
        QFAIL(qPrintable(e.userText()));
    }
    CBookTemplate::dropDatabase(server, name);
    QCOMPARE(book, QStringLiteral("01/2019/1/2019/1/0/2/2/4/10/13"));
    QCOMPARE(calendar, QStringLiteral("12:20190101-20191231"));
    QCOMPARE(admin, QStringLiteral("系统管理员/none"));
    QCOMPARE(collation, QStringLiteral("i:zh"));
}

void tst_CBookTemplate::bookRecordsTheScriptsVersion()
{
    const QString version = sourceTemplate().version();
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch());
    QCOMPARE(m_book.db().scalar(QStringLiteral("select lsztxx_ver from lsztxx")).toString(), version);
}

void tst_CBookTemplate::failedCreationLeavesNoDatabase_data()
{
    QTest::addColumn<QString>("brokenFile"); // relative to the script root; empty: none
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("demo");
    QTest::newRow("book script with a syntax error") << "book/045_broken.sql" << 2024 << false;
    QTest::newRow("year the book refuses") << "" << 1800 << false;
    QTest::newRow("demonstration script fails") << "demo/900_broken.sql" << 2024 << true;
}

void tst_CBookTemplate::failedCreationLeavesNoDatabase()
{
    QFETCH(QString, brokenFile);
    QFETCH(int, year);
    QFETCH(bool, demo);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = QStringLiteral(QV_SOURCE_DIR "/db");
    copyScripts(source + QStringLiteral("/book"), dir.filePath(QStringLiteral("book")));
    copyScripts(source + QStringLiteral("/demo"), dir.filePath(QStringLiteral("demo")));
    if (!brokenFile.isEmpty()) {
        QFile f(dir.filePath(brokenFile));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // the first statement works, so a half-run script would leave its table behind
        f.write("create table half_made (id int);\ncreate tabel broken (id int);\n");
    }

    CDatabase server(CTestBook::serverParams());
    const QString name = CTestBook::uniqueName(QStringLiteral("tst_bookfail"));
    CBookTemplate::BookOptions options;
    options.year = year;
    options.demo = demo;
    bool thrown = false;
    try {
        CBookTemplate(dir.path()).createBook(server, name, options);
    } catch (const CDbError &e) {
        thrown = true;
        QVERIFY(!e.userText().isEmpty());
    }
    const bool exists = CBookTemplate::databaseExists(server, name);
    if (exists) {
        CBookTemplate::dropDatabase(server, name);
    }
    QVERIFY(thrown);
    QVERIFY(!exists);
}

void tst_CBookTemplate::registerScriptRunsAgainAndUpgrades()
{
    CDatabase server(CTestBook::serverParams());
    m_register = CTestBook::uniqueName(QStringLiteral("tst_register"));
    CBookTemplate::dropDatabase(server, m_register);
    server.execute(QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(m_register));
    CDatabase reg(CTestBook::serverParams(m_register));
    // a register as the old server made it: no key, no in-use mark
    reg.execute(QStringLiteral("create table qvjxcbookinfo (fnumber varchar(30) not null, fname varchar(100) not null, "
                               "fdbname varchar(200) not null)"));
    reg.execute(QStringLiteral("insert into qvjxcbookinfo values ('001', '岚沃进销存演示账套', 'qvsample')"));

    const CBookTemplate tpl = sourceTemplate();
    tpl.createRegister(reg);
    tpl.createRegister(reg);

    QCOMPARE(
        reg.scalar(QStringLiteral("select string_agg(fnumber || '/' || fname || '/' || fdbname || '/' || finuse, ';') "
                                  "from qvjxcbookinfo"))
            .toString(),
        QStringLiteral("001/岚沃进销存演示账套/qvsample/0"));
    QCOMPARE(reg.scalar(QStringLiteral("select count(*) from pg_constraint where conrelid = 'qvjxcbookinfo'::regclass"))
                 .toInt(),
             4);
    // the attributes dialog's mark can be set
    QCOMPARE(reg.execute(QStringLiteral("update qvjxcbookinfo set finuse = 1 where fdbname = ?"),
                         {QStringLiteral("qvsample")}),
             1);
}

void tst_CBookTemplate::registerRefusesAmbiguousBooks_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sqlState");
    QTest::newRow("number taken") << "001"
                                  << "另一账套"
                                  << "qvbook2"
                                  << "23505";
    QTest::newRow("name taken") << "002"
                                << "岚沃进销存演示账套"
                                << "qvbook2"
                                << "23505";
    QTest::newRow("database taken") << "002"
                                    << "另一账套"
                                    << "qvsample"
                                    << "23505";
    QTest::newRow("database name over 63 bytes") << "002"
                                                 << "另一账套" << QString(22, QChar(0x8D26)) << "23514";
    QTest::newRow("empty database name") << "002"
                                         << "另一账套"
                                         << " "
                                         << "23514";
    QTest::newRow("database name of 63 bytes") << "002"
                                               << "另一账套" << QString(21, QChar(0x8D26)) << "";
}

void tst_CBookTemplate::registerRefusesAmbiguousBooks()
{
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(QString, database);
    QFETCH(QString, sqlState);
    if (m_register.isEmpty()) {
        QSKIP("needs the register made by registerScriptRunsAgainAndUpgrades");
    }
    CDatabase reg(CTestBook::serverParams(m_register));
    reg.begin();
    QString state;
    try {
        reg.execute(QStringLiteral("insert into qvjxcbookinfo (fnumber, fname, fdbname) values (?, ?, ?)"),
                    {number, title, database});
    } catch (const CDbError &e) {
        state = e.sqlState();
    }
    reg.rollback();
    QCOMPARE(state, sqlState);
    QCOMPARE(reg.scalar(QStringLiteral("select count(*) from qvjxcbookinfo")).toInt(), 1);
}

void tst_CBookTemplate::demoBookIsOpenForToday()
{
    CTestBook demo;
    demo.create(QStringLiteral("tst_demobook"), true);
    CDatabase &db = demo.db();
    const QDate today = QDate::currentDate();
    const QString date8 = today.toString(QStringLiteral("yyyyMMdd"));
    CRecordset rs = db.query(QStringLiteral("select * from lsztxx where lsztxx_bh = '01'"));
    QVERIFY(rs.next());
    QCOMPARE(rs.value(QStringLiteral("lsztxx_qsnd")).toInt(), today.year());
    QCOMPARE(rs.value(QStringLiteral("lsztxx_qsqj")).toInt(), 1);
    QCOMPARE(rs.value(QStringLiteral("lsztxx_dqnd")).toInt(), today.year());
    QCOMPARE(rs.value(QStringLiteral("lsztxx_dqqj")).toInt(), today.month());
    QCOMPARE(rs.value(QStringLiteral("lsztxx_cshzt")).toInt(), 1);
    QVERIFY(!rs.text(QStringLiteral("lsztxx_gsmc")).isEmpty());
    // in business: today lies in the current period of the calendar
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from sysmonth m join lsztxx z on z.lsztxx_dqqj = m.sysmonth_qj "
                                      "where ? between m.sysmonth_begin and m.sysmonth_end"),
                       {date8})
                 .toInt(),
             1);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from sysmonth")).toInt(), 12);

    // the sample users hold the functions of their job, and what they hold shows in their trees
    const QString granted = QStringLiteral("select count(*) from syswspace where syswspace_mc = ? and %1 = 1");
    QCOMPARE(db.scalar(granted.arg(QStringLiteral("cgy")), {QStringLiteral("采购入库单审核")}).toInt(), 1);
    QCOMPARE(db.scalar(granted.arg(QStringLiteral("cgy")), {QStringLiteral("销售出库单")}).toInt(), 0);
    QCOMPARE(db.scalar(granted.arg(QStringLiteral("xsy")), {QStringLiteral("销售发票")}).toInt(), 1);
    QCOMPARE(db.scalar(granted.arg(QStringLiteral("ckgly")), {QStringLiteral("调拨移库单")}).toInt(), 1);
    QCOMPARE(db.scalar(granted.arg(QStringLiteral("kjy")), {QStringLiteral("期末结转")}).toInt(), 1);
    QCOMPARE(db.scalar(granted.arg(QStringLiteral("kjy")), {QStringLiteral("用户及权限管理")}).toInt(), 0);
    QStringList users;
    {
        CRecordset rs = db.query(QStringLiteral("select sysyhzd_bh from sysyhzd where sysyhzd_bh <> 'admin'"));
        while (rs.next()) {
            users << rs.text(0);
        }
    }
    QCOMPARE(users.size(), 4);

    // every line the sample holds could be saved again: a feature item of its material's code table
    // (and one where the material has a code table), a batch only where the material is batch-managed
    QStringList tables;
    {
        CRecordset rs = db.query(QStringLiteral(
            "select c.table_name from information_schema.columns c\n"
            "  join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name\n"
            " where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'\n"
            "   and c.column_name = c.table_name || '_mbbh'\n"
            "   and exists (select 1 from information_schema.columns w where w.table_schema = c.table_schema\n"
            "               and w.table_name = c.table_name and w.column_name = c.table_name || '_wlbh')\n"
            "   and exists (select 1 from information_schema.columns p where p.table_schema = c.table_schema\n"
            "               and p.table_name = c.table_name and p.column_name = c.table_name || '_pch')\n"
            " order by 1"));
        while (rs.next()) {
            tables << rs.text(0);
        }
    }
    QVERIFY(tables.contains(QStringLiteral("kcrkd2")));
    QVERIFY(tables.contains(QStringLiteral("xsdd2")));
    for (const QString &t : std::as_const(tables)) {
        const QString faults = db.scalar(QStringLiteral(
            "select string_agg(l.%1_wlbh || '/' || l.%1_mbbh || '/' || l.%1_pch, ', ')\n"
            "  from %1 l\n"
            "  join lswlzd m on m.lswlzd_wlbh = l.%1_wlbh\n"
            " where (l.%1_mbbh <> '' or m.lswlzd_mblb <> '')\n"
            "       and not exists (select 1 from lsmb where lsmb_mbbh = l.%1_mbbh and lsmb_lbbh = m.lswlzd_mblb)\n"
            "    or (l.%1_pch <> '') <> (m.lswlzd_pcgl <> 0)").arg(t)).toString();
        QVERIFY2(faults.isEmpty(), qPrintable(t + QStringLiteral(": ") + faults));
    }
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from qv_stock_balance b join lswlzd m on m.lswlzd_wlbh = b.wlbh\n"
                                      " where (b.mbbh <> '' or m.lswlzd_mblb <> '')\n"
                                      "       and not exists (select 1 from lsmb where lsmb_mbbh = b.mbbh\n"
                                      "                                          and lsmb_lbbh = m.lswlzd_mblb)\n"
                                      "    or b.pch <> '' and m.lswlzd_pcgl = 0"))
                 .toInt(),
             0);

    for (const QString &user : std::as_const(users)) {
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from syswspace c where c.%1 = 1 and c.syswspace_js > 1 "
                                          "and not exists (select 1 from syswspace p where p.%1 = 1 and "
                                          "p.syswspace_bh = left(c.syswspace_bh, length(c.syswspace_bh) - 2))")
                               .arg(user))
                     .toInt(),
                 0);
    }
}

QTEST_GUILESS_MAIN(tst_CBookTemplate)
#include "tst_CBookTemplate.moc"
