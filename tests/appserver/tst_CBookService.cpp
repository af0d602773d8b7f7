#include "CBookService.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// The book register against the real cluster, on a register database of this test's own: new
// books, deletion, backup and restore while a client works in the book, and the start period.
class tst_CBookService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void registerIsMadeAndDemoBookNeverReplaced();
    void newBookStartsInItsYearAndPeriod();
    void badNewBookInputIsRefused_data();
    void badNewBookInputIsRefused();
    void failedNewBookLeavesNoDatabaseAndNoRow_data();
    void failedNewBookLeavesNoDatabaseAndNoRow();
    void deleteRefusesSystemAndBusyBooks();
    void backupAndRestoreSwapWhileClientWorks();
    void backupsOfOneMomentAreAllKept();
    void badRestoreLeavesBookAsItWas_data();
    void badRestoreLeavesBookAsItWas();
    void bookLockedByAnotherServerIsRefused();
    void twoServersRestoringAtOnceLeaveOneSoundBook();
    void attributesSetOnceThenLocked();
    void badAttributesAreRefused_data();
    void badAttributesAreRefused();

private:
    CBookService::NewBook newBook(const QString &tag, const QString &year = QStringLiteral("2030"),
                                  const QString &period = QStringLiteral("03"));
    QString makeBook(const QString &tag); // a registered book of this test
    int registerRows(const QString &database);
    bool exists(const QString &database);
    QString marker(const QString &database);
    void setMarker(const QString &database, const QString &text);
    int workingDatabases(); // left-over databases of a restore

    QString m_register;
    QTemporaryDir m_folder;
    std::unique_ptr<CBookService> m_service;
    std::unique_ptr<CDatabase> m_server;
    QStringList m_made;
    int m_serial = 0;
};

void tst_CBookService::initTestCase()
{
    QV_REQUIRE_DB();
    QVERIFY(m_folder.isValid());
    m_register = CTestBook::uniqueName(QStringLiteral("tst_books_reg"));
    m_server = std::make_unique<CDatabase>(CTestBook::serverParams());
    m_service = std::make_unique<CBookService>(CTestBook::serverParams(), m_register, m_folder.path());
}

void tst_CBookService::cleanupTestCase()
{
    m_service.reset();
    if (!m_server) {
        return;
    }
    for (const QString &name : std::as_const(m_made)) {
        CBookTemplate::dropDatabase(*m_server, name);
    }
    CBookTemplate::dropDatabase(*m_server, m_register);
}

CBookService::NewBook tst_CBookService::newBook(const QString &tag, const QString &year, const QString &period)
{
    const QString db = CTestBook::uniqueName(QStringLiteral("tst_books_") + tag);
    m_made << db;
    ++m_serial;
    return {QString::number(900 + m_serial), QStringLiteral("测试账套 %1").arg(db), db, year, period};
}

QString tst_CBookService::makeBook(const QString &tag)
{
    const CBookService::NewBook b = newBook(tag);
    const CResult r = m_service->createBook(b);
    if (!r.ok) {
        qWarning() << r.message;
        return {};
    }
    return b.database;
}

int tst_CBookService::registerRows(const QString &database)
{
    CDatabase reg(CTestBook::serverParams(m_register));
    return reg.scalar(QStringLiteral("select count(*) from qvjxcbookinfo where fdbname = ?"), {database}).toInt();
}

bool tst_CBookService::exists(const QString &database)
{
    return CBookTemplate::databaseExists(*m_server, database);
}

QString tst_CBookService::marker(const QString &database)
{
    CDatabase db(CTestBook::serverParams(database));
    return db.scalar(QStringLiteral("select lsztxx_gsmc from lsztxx")).toString();
}

void tst_CBookService::setMarker(const QString &database, const QString &text)
{
    CDatabase db(CTestBook::serverParams(database));
    db.execute(QStringLiteral("update lsztxx set lsztxx_gsmc = ?"), {text});
}

int tst_CBookService::workingDatabases()
{
    return m_server
        ->scalar(QStringLiteral("select count(*) from pg_database where datname like 'qv\\_restore\\_%' "
                                "or datname like 'qv\\_old\\_%'"))
        .toInt();
}

void tst_CBookService::registerIsMadeAndDemoBookNeverReplaced()
{
    const CResultOf<bool> opened = m_service->openRegister();
    QVERIFY2(opened.ok, qPrintable(opened.message));
    QVERIFY(opened.value); // empty: the dialog offers the demonstration book
    QVERIFY(exists(m_register));

    const QString demo = CTestBook::uniqueName(QStringLiteral("tst_books_demo"));
    m_made << demo;
    m_service->setDemoDatabase(demo);
    const CResult made = m_service->addDemoBook();
    QVERIFY2(made.ok, qPrintable(made.message));
    const CResultOf<QList<CBookService::Book>> list = m_service->books();
    QVERIFY(list.ok);
    QCOMPARE(list.value,
             (QList<CBookService::Book>{{QStringLiteral("001"), QStringLiteral("岚沃进销存演示账套"), demo}}));
    CDatabase book(CTestBook::serverParams(demo));
    QVERIFY(book.scalar(QStringLiteral("select count(*) from lsckzd")).toInt() > 0); // the demonstration data
    book.close();

    CDatabase reg(CTestBook::serverParams(m_register));
    reg.execute(QStringLiteral("delete from qvjxcbookinfo"));
    setMarker(demo, QStringLiteral("kept"));
    const CResult again = m_service->addDemoBook();
    QVERIFY(!again.ok);
    QCOMPARE(again.message, QStringLiteral("已存在同名数据库 %1").arg(demo));
    QCOMPARE(registerRows(demo), 0);
    QCOMPARE(marker(demo), QStringLiteral("kept"));
    QVERIFY(m_service->openRegister().value);
    QVERIFY(m_service->deleteBook(demo).ok);
}

void tst_CBookService::newBookStartsInItsYearAndPeriod()
{
    QVERIFY(m_service->openRegister().ok);
    const CBookService::NewBook b = newBook(QStringLiteral("new"), QStringLiteral("2031"), QStringLiteral("04"));
    const CResult r = m_service->createBook(b);
    QVERIFY2(r.ok, qPrintable(r.message));
    CDatabase db(CTestBook::serverParams(b.database));
    QCOMPARE(db.scalar(QStringLiteral("select concat_ws('/', lsztxx_qsnd, lsztxx_qsqj, lsztxx_dqnd, lsztxx_dqqj, "
                                      "lsztxx_cshzt) from lsztxx"))
                 .toString(),
             QStringLiteral("2031/4/2031/4/0"));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) || ':' || min(sysmonth_begin) || '-' || max(sysmonth_end) "
                                      "from sysmonth"))
                 .toString(),
             QStringLiteral("12:20310101-20311231"));
    CDatabase reg(CTestBook::serverParams(m_register));
    QCOMPARE(reg.scalar(QStringLiteral("select concat_ws('/', fnumber, fname, finuse) from qvjxcbookinfo "
                                       "where fdbname = ?"),
                        {b.database})
                 .toString(),
             QStringLiteral("%1/%2/0").arg(b.number, b.name));

    // the same number, name or database again is refused before anything is made
    CBookService::NewBook twice = newBook(QStringLiteral("twice"));
    twice.number = b.number;
    const CResult refused = m_service->createBook(twice);
    QCOMPARE(refused.message, QStringLiteral("账套编号或账套名称及数据库名称都不能重复!"));
    QVERIFY(!exists(twice.database));
}

void tst_CBookService::badNewBookInputIsRefused_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("message"); // empty: accepted
    const QString empty = QStringLiteral("各项内容不能为空!");
    const QString lengths = QStringLiteral("年度为4位长度,期间为2位长度");
    const QString years = QStringLiteral("起始年应为 2000至2050 之间的整数");
    const QString periods = QStringLiteral("期间值应处于 01 至 12 之间");
    QTest::newRow("fine") << "001"
                          << "账套"
                          << "QVJXC_1"
                          << "2049"
                          << "12"
                          << "";
    QTest::newRow("first year") << "001"
                                << "账套"
                                << "a"
                                << "2000"
                                << "01"
                                << "";
    QTest::newRow("no number") << ""
                               << "账套"
                               << "QVJXC_1"
                               << "2012"
                               << "01" << empty;
    QTest::newRow("no name") << "001"
                             << ""
                             << "QVJXC_1"
                             << "2012"
                             << "01" << empty;
    QTest::newRow("no period") << "001"
                               << "账套"
                               << "QVJXC_1"
                               << "2012"
                               << "" << empty;
    QTest::newRow("digit first") << "001"
                                 << "账套"
                                 << "1QVJXC"
                                 << "2012"
                                 << "01"
                                 << "数据库首字母必须为英文";
    QTest::newRow("short year") << "001"
                                << "账套"
                                << "QVJXC_1"
                                << "212"
                                << "01" << lengths;
    QTest::newRow("one-digit period") << "001"
                                      << "账套"
                                      << "QVJXC_1"
                                      << "2012"
                                      << "1" << lengths;
    QTest::newRow("1999") << "001"
                          << "账套"
                          << "QVJXC_1"
                          << "1999"
                          << "01" << years;
    QTest::newRow("2050, the last year the text names") << "001"
                                                        << "账套"
                                                        << "QVJXC_1"
                                                        << "2050"
                                                        << "01"
                                                        << "";
    QTest::newRow("2051") << "001"
                          << "账套"
                          << "QVJXC_1"
                          << "2051"
                          << "01" << years;
    QTest::newRow("year with letters") << "001"
                                       << "账套"
                                       << "QVJXC_1"
                                       << "20a2"
                                       << "01" << years;
    QTest::newRow("period 00") << "001"
                               << "账套"
                               << "QVJXC_1"
                               << "2012"
                               << "00" << periods;
    QTest::newRow("period 13") << "001"
                               << "账套"
                               << "QVJXC_1"
                               << "2012"
                               << "13" << periods;
    QTest::newRow("number with a letter") << "00a"
                                          << "账套"
                                          << "QVJXC_1"
                                          << "2012"
                                          << "01"
                                          << "账套编号只能由不超过30位的数字组成";
    QTest::newRow("number of 31 digits") << QString(31, QLatin1Char('1')) << "账套"
                                         << "QVJXC_1"
                                         << "2012"
                                         << "01"
                                         << "账套编号只能由不超过30位的数字组成";
    QTest::newRow("name of 101 characters") << "001" << QString(101, QChar(0x8d26)) << "QVJXC_1"
                                            << "2012"
                                            << "01"
                                            << "账套名称不能超过100个字符";
    QTest::newRow("database with a slash") << "001"
                                           << "账套"
                                           << "QV/JXC"
                                           << "2012"
                                           << "01"
                                           << "数据库名称无效: QV/JXC";
    QTest::newRow("database of 64 bytes")
        << "001"
        << "账套" << QStringLiteral("Q").repeated(64) << "2012"
        << "01" << QStringLiteral("数据库名称无效: ") + QStringLiteral("Q").repeated(64);
}

void tst_CBookService::badNewBookInputIsRefused()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, database);
    QFETCH(QString, year);
    QFETCH(QString, period);
    QFETCH(QString, message);
    const CResult r = CBookService::checkNewBook({number, name, database, year, period});
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message);
}

void tst_CBookService::failedNewBookLeavesNoDatabaseAndNoRow_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("book script fails") << "script";
    QTest::newRow("register refuses the row") << "register";
}

void tst_CBookService::failedNewBookLeavesNoDatabaseAndNoRow()
{
    QFETCH(QString, step);
    QVERIFY(m_service->openRegister().ok);
    QTemporaryDir scripts;
    QVERIFY(scripts.isValid());
    const QString source = QStringLiteral(QV_SOURCE_DIR "/db");
    for (const char *folder : {"register", "book", "demo"}) {
        const QString to = scripts.filePath(QLatin1String(folder));
        QVERIFY(QDir().mkpath(to));
        const QDir from(source + QLatin1Char('/') + QLatin1String(folder));
        for (const QString &n : from.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            QVERIFY(QFile::copy(from.filePath(n), QDir(to).filePath(n)));
        }
    }
    CDatabase reg(CTestBook::serverParams(m_register));
    if (step == QLatin1String("script")) {
        QFile f(scripts.filePath(QStringLiteral("book/999_broken.sql")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("create table half_made (id int);\nselect 1/0;\n");
    } else {
        // another server registered the same number between the check and the row
        reg.execute(QStringLiteral("create function tst_refuse_rows() returns trigger language plpgsql as $$ begin "
                                   "raise exception using errcode = '23505', message = 'duplicate'; end $$"));
        reg.execute(QStringLiteral("create trigger refuse_rows before insert on qvjxcbookinfo "
                                   "for each row execute function tst_refuse_rows()"));
    }
    CBookService service(CTestBook::serverParams(), m_register, m_folder.path(), CBookTemplate(scripts.path()));
    const CBookService::NewBook b = newBook(QStringLiteral("fail"));
    const CResult r = service.createBook(b);
    if (step == QLatin1String("register")) {
        reg.execute(QStringLiteral("drop trigger refuse_rows on qvjxcbookinfo"));
        reg.execute(QStringLiteral("drop function tst_refuse_rows()"));
        QCOMPARE(r.message, QStringLiteral("账套编号或账套名称及数据库名称都不能重复!"));
    }
    QVERIFY(!r.ok);
    QVERIFY(!exists(b.database));
    QCOMPARE(registerRows(b.database), 0);
}

void tst_CBookService::deleteRefusesSystemAndBusyBooks()
{
    QVERIFY(m_service->openRegister().ok);
    for (const QString &system : {QStringLiteral("master"), QStringLiteral("postgres"), QStringLiteral("template1"),
                                  QStringLiteral("Template0"), m_register}) {
        const CResult r = m_service->deleteBook(system);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("不能删除系统数据库 %1").arg(system));
    }
    QVERIFY(exists(m_register));

    const QString book = makeBook(QStringLiteral("del"));
    QVERIFY(!book.isEmpty());
    {
        CDatabase client(CTestBook::serverParams(book));
        const CResult busy = m_service->deleteBook(book);
        QVERIFY(!busy.ok);
        QCOMPARE(busy.message, QStringLiteral("账套 %1 正在使用中,不能删除!").arg(book));
        QVERIFY(exists(book));
        QCOMPARE(registerRows(book), 1);
        QCOMPARE(client.scalar(QStringLiteral("select 1")).toInt(), 1); // the client keeps working
    }
    const CResult done = m_service->deleteBook(book);
    QVERIFY2(done.ok, qPrintable(done.message));
    QVERIFY(!exists(book));
    QCOMPARE(registerRows(book), 0);
}

void tst_CBookService::backupAndRestoreSwapWhileClientWorks()
{
    QVERIFY(m_service->openRegister().ok);
    const QString book = makeBook(QStringLiteral("bak"));
    const QString other = makeBook(QStringLiteral("bak2"));
    QVERIFY(!book.isEmpty() && !other.isEmpty());
    setMarker(book, QStringLiteral("backed up"));
    const QDateTime at(QDate(2026, 7, 5), QTime(9, 3));
    const CResultOf<QString> backed = m_service->backup({book, other}, at);
    QVERIFY2(backed.ok, qPrintable(backed.message));
    const QString file = book + QStringLiteral("(2026-07-05-9-3-0).bak");
    QCOMPARE(m_service->backupFiles(book), QStringList{file});
    // the summary names each book's file as it lies in the folder, the one to choose for a restore
    const QString bookFile = QDir(m_service->backupFolder(book)).filePath(file);
    const QString otherFile = QDir(m_service->backupFolder(other)).filePath(other + "(2026-07-05-9-3-0).bak");
    QCOMPARE(backed.value,
             QStringLiteral("%1 已备份至 %2 \t\n%3 已备份至 %4 \t\n").arg(book, bookFile, other, otherFile));
    QVERIFY(QFileInfo(bookFile).isFile() && QFileInfo(otherFile).isFile());
    QVERIFY(QDir(m_service->backupFolder(book)).entryList(QDir::Files) == QStringList{file}); // no temporary left

    setMarker(book, QStringLiteral("changed later"));
    CDatabase client(CTestBook::serverParams(book));
    QCOMPARE(client.scalar(QStringLiteral("select lsztxx_gsmc from lsztxx")).toString(),
             QStringLiteral("changed later"));
    const CResult restored = m_service->restore(book, file);
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QCOMPARE(restored.message, QStringLiteral("还原已完成!"));
    bool lost = false;
    try {
        client.scalar(QStringLiteral("select 1"));
    } catch (const CDbError &e) {
        lost = e.isConnectionError();
    }
    QVERIFY(lost); // the client's session was ended
    QCOMPARE(marker(book), QStringLiteral("backed up"));
    QCOMPARE(registerRows(book), 1);
    QCOMPARE(workingDatabases(), 0);

    // a failing book stops the run and is named; the books after it are not backed up
    const CResultOf<QString> failed = m_service->backup({QStringLiteral("tst_books_gone"), other}, at.addSecs(60));
    QVERIFY(!failed.ok);
    QVERIFY2(failed.message.startsWith(QStringLiteral("账套 tst_books_gone 备份失败: ")), qPrintable(failed.message));
    QCOMPARE(m_service->backupFiles(other).size(), 1);
    QCOMPARE(QDir(m_service->backupFolder(QStringLiteral("tst_books_gone"))).entryList(QDir::Files).size(), 0);
}

// two backups in one second, and two servers backing up at once: each archive keeps a name of its own
void tst_CBookService::backupsOfOneMomentAreAllKept()
{
    QVERIFY(m_service->openRegister().ok);
    const QString book = makeBook(QStringLiteral("twice"));
    QVERIFY(!book.isEmpty());
    const QDateTime at(QDate(2026, 7, 6), QTime(14, 5, 9));
    setMarker(book, QStringLiteral("first"));
    QVERIFY(m_service->backup({book}, at).ok);
    setMarker(book, QStringLiteral("second"));
    const CResultOf<QString> second = m_service->backup({book}, at);
    QVERIFY2(second.ok, qPrintable(second.message));
    const QString stem = book + QStringLiteral("(2026-07-06-14-5-9)");
    QCOMPARE(second.value, QStringLiteral("%1 已备份至 %2 \t\n")
                               .arg(book, QDir(m_service->backupFolder(book)).filePath(stem + QStringLiteral("_2.bak"))));

    QSemaphore go;
    CResultOf<QString> results[2];
    QThread *servers[2];
    for (int i = 0; i < 2; ++i) {
        servers[i] = QThread::create([&, i] {
            CBookService server(CTestBook::serverParams(), m_register, m_folder.path());
            go.acquire();
            results[i] = server.backup({book}, at);
        });
        servers[i]->start();
    }
    go.release(2);
    for (QThread *t : servers) {
        QVERIFY(t->wait(120000));
        delete t;
    }
    QVERIFY2(results[0].ok && results[1].ok, qPrintable(results[0].message + " / " + results[1].message));
    QCOMPARE(m_service->backupFiles(book),
             (QStringList{stem + ".bak", stem + "_2.bak", stem + "_3.bak", stem + "_4.bak"}));
    // no working file is left, hidden or not
    QCOMPARE(QDir(m_service->backupFolder(book)).entryList(QDir::Files | QDir::Hidden).size(), 4);

    // restore takes a suffixed name and brings back that archive, not the first of the second
    const CResult restored = m_service->restore(book, stem + QStringLiteral("_2.bak"));
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QCOMPARE(marker(book), QStringLiteral("second"));
}

void tst_CBookService::badRestoreLeavesBookAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QString kept = QStringLiteral("还原未完成,账套保持原样: ");
    QTest::newRow("garbage") << "garbage" << kept;
    QTest::newRow("missing") << "missing" << kept;
    QTest::newRow("not a book") << "notabook" << kept + QStringLiteral("备份文件不是有效的账套备份: ");
    QTest::newRow("path outside the folder") << "traversal" << QStringLiteral("备份文件名无效");
    QTest::newRow("no tool in the tool folder") << "notool" << kept + QStringLiteral("找不到数据库工具 pg_restore");
}

void tst_CBookService::badRestoreLeavesBookAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QVERIFY(m_service->openRegister().ok);
    const QString book = makeBook(QStringLiteral("bad"));
    QVERIFY(!book.isEmpty());
    setMarker(book, QStringLiteral("original"));
    const QString folder = m_service->backupFolder(book);
    QVERIFY(QDir().mkpath(folder));
    QString file = QStringLiteral("x.bak");
    if (kind == QLatin1String("garbage")) {
        QFile f(QDir(folder).filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
    } else if (kind == QLatin1String("notabook")) {
        const QString plain = CTestBook::uniqueName(QStringLiteral("tst_books_plain"));
        m_made << plain;
        CBookTemplate::createEmptyDatabase(*m_server, plain);
        {
            CDatabase db(CTestBook::serverParams(plain));
            db.execute(QStringLiteral("create table t (id int)"));
        }
        const CResultOf<QString> dumped = m_service->backup({plain}, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
        QVERIFY2(dumped.ok, qPrintable(dumped.message));
        QVERIFY(QFile::copy(QDir(m_service->backupFolder(plain)).filePath(m_service->backupFiles(plain).value(0)),
                            QDir(folder).filePath(file)));
    } else if (kind == QLatin1String("traversal")) {
        file = QStringLiteral("../") + book + QStringLiteral("/x.bak");
    }
    CBookService withoutTools(CTestBook::serverParams(), m_register, m_folder.path());
    if (kind == QLatin1String("notool")) {
        withoutTools.setToolFolder(m_folder.filePath(QStringLiteral("notools")));
        QVERIFY(QDir().mkpath(m_folder.filePath(QStringLiteral("notools"))));
        QFile f(QDir(folder).filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(16, '\x5a'));
        const CResultOf<QString> dumped = withoutTools.backup({book}, QDateTime(QDate(2026, 1, 2), QTime(3, 5)));
        QVERIFY(!dumped.ok);
        QVERIFY2(dumped.message.contains(QStringLiteral("找不到数据库工具 pg_dump")), qPrintable(dumped.message));
    }
    CBookService &service = kind == QLatin1String("notool") ? withoutTools : *m_service;
    CDatabase client(CTestBook::serverParams(book));
    const CResult r = service.restore(book, file);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.startsWith(message), qPrintable(r.message));
    QCOMPARE(marker(book), QStringLiteral("original")); // and new sessions are let in again
    QCOMPARE(workingDatabases(), 0);
    if (kind != QLatin1String("notabook")) {
        QCOMPARE(client.scalar(QStringLiteral("select 1")).toInt(), 1); // ended only when the swap is due
    }
}

void tst_CBookService::bookLockedByAnotherServerIsRefused()
{
    QVERIFY(m_service->openRegister().ok);
    const QString book = makeBook(QStringLiteral("lock"));
    QVERIFY(!book.isEmpty());
    const QString busy = QStringLiteral("该账套正在被其他操作使用,请稍候再试!");
    {
        // the other server holds the book's lock in the register database
        CDatabase other(CTestBook::serverParams(m_register));
        QVERIFY(other.scalar(QStringLiteral("select pg_try_advisory_lock(3, hashtext(?))"), {book}).toBool());
        QCOMPARE(m_service->deleteBook(book).message, busy);
        QCOMPARE(m_service->restore(book, QStringLiteral("x.bak")).message, busy);
        QCOMPARE(m_service->setAttributes(book, QStringLiteral("2030"), QStringLiteral("01")).message, busy);
        CBookService::NewBook same = newBook(QStringLiteral("lock2"));
        same.database = book;
        QCOMPARE(m_service->createBook(same).message, busy);
        QVERIFY(exists(book));
        QCOMPARE(registerRows(book), 1);
        // a closed session's locks go only when its backend has ended, which a loaded server may delay
        QVERIFY(other.scalar(QStringLiteral("select pg_advisory_unlock(3, hashtext(?))"), {book}).toBool());
    }
    QVERIFY(m_service->deleteBook(book).ok);
}

// two servers, each with its own register connection on its own thread, restore one book at once
void tst_CBookService::twoServersRestoringAtOnceLeaveOneSoundBook()
{
    QVERIFY(m_service->openRegister().ok);
    const QString book = makeBook(QStringLiteral("race"));
    QVERIFY(!book.isEmpty());
    setMarker(book, QStringLiteral("backed up"));
    const CResultOf<QString> backed = m_service->backup({book}, QDateTime(QDate(2026, 8, 1), QTime(10, 0)));
    QVERIFY2(backed.ok, qPrintable(backed.message));
    const QString file = m_service->backupFiles(book).value(0);
    setMarker(book, QStringLiteral("changed later"));

    const QString busy = QStringLiteral("该账套正在被其他操作使用,请稍候再试!");
    for (int round = 0; round < 3; ++round) {
        QSemaphore ready;
        QSemaphore go;
        CResult results[2];
        QThread *servers[2];
        for (int i = 0; i < 2; ++i) {
            servers[i] = QThread::create([&, i] {
                CBookService server(CTestBook::serverParams(), m_register, m_folder.path());
                const bool opened = server.openRegister().ok; // the connection first, then both at once
                ready.release();
                go.acquire();
                results[i] = opened ? server.restore(book, file) : CResult::failed(QStringLiteral("no register"));
            });
            servers[i]->start();
        }
        ready.acquire(2);
        go.release(2);
        for (QThread *t : servers) {
            QVERIFY(t->wait(180000));
            delete t;
        }
        QVERIFY2(results[0].ok || results[1].ok, qPrintable(results[0].message + " / " + results[1].message));
        for (const CResult &r : results) {
            QVERIFY2(r.ok || r.message == busy, qPrintable(r.message));
        }
        QCOMPARE(marker(book), QStringLiteral("backed up"));
        QCOMPARE(registerRows(book), 1);
        QCOMPARE(workingDatabases(), 0);
        setMarker(book, QStringLiteral("changed later"));
    }
}

void tst_CBookService::attributesSetOnceThenLocked()
{
    QVERIFY(m_service->openRegister().ok);
    const QString book = makeBook(QStringLiteral("attr"));
    QVERIFY(!book.isEmpty());
    CResultOf<CBookService::Attributes> a = m_service->attributes(book);
    QVERIFY(a.ok && a.value.found);
    QCOMPARE(a.value.year, 2030);
    QCOMPARE(a.value.period, 3);
    QVERIFY(!a.value.locked);

    // the last year the dialog names, calendar and all
    const CResult set = m_service->setAttributes(book, QStringLiteral("2050"), QStringLiteral("07"));
    QVERIFY2(set.ok, qPrintable(set.message));
    CDatabase db(CTestBook::serverParams(book));
    QCOMPARE(db.scalar(QStringLiteral("select concat_ws('/', lsztxx_qsnd, lsztxx_qsqj, lsztxx_dqnd, lsztxx_dqqj) "
                                      "from lsztxx"))
                 .toString(),
             QStringLiteral("2050/7/2050/7"));
    QCOMPARE(db.scalar(QStringLiteral("select min(sysmonth_begin) || '-' || max(sysmonth_end) from sysmonth")).toString(),
             QStringLiteral("20500101-20501231"));
    a = m_service->attributes(book);
    QVERIFY(a.value.locked);
    const CResult again = m_service->setAttributes(book, QStringLiteral("2033"), QStringLiteral("01"));
    QVERIFY(!again.ok);
    QCOMPARE(db.scalar(QStringLiteral("select lsztxx_qsnd from lsztxx")).toInt(), 2050);

    // a book in business is locked whatever the register says
    const QString started = makeBook(QStringLiteral("attr2"));
    CDatabase sdb(CTestBook::serverParams(started));
    sdb.execute(QStringLiteral("update lsztxx set lsztxx_cshzt = 1"));
    QVERIFY(m_service->attributes(started).value.locked);
    QVERIFY(!m_service->setAttributes(started, QStringLiteral("2033"), QStringLiteral("01")).ok);
}

void tst_CBookService::badAttributesAreRefused_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("message");
    const QString lengths = QStringLiteral("年度为4位字符,期间为2位字符");
    QTest::newRow("short year") << "203"
                                << "01" << lengths;
    QTest::newRow("short period") << "2030"
                                  << "1" << lengths;
    QTest::newRow("1999") << "1999"
                          << "01"
                          << "起始年应为 2000至2050 之间的整数";
    QTest::newRow("2051") << "2051"
                          << "01"
                          << "起始年应为 2000至2050 之间的整数";
    QTest::newRow("period 00") << "2030"
                               << "00"
                               << "期间值应处于 01 至 12 之间";
    QTest::newRow("period 13") << "2030"
                               << "13"
                               << "期间值应处于 01 至 12 之间";
}

void tst_CBookService::badAttributesAreRefused()
{
    QFETCH(QString, year);
    QFETCH(QString, period);
    QFETCH(QString, message);
    // refused before the server is asked: no book needed
    const CResult r = m_service->setAttributes(QStringLiteral("tst_books_none"), year, period);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
}

QTEST_GUILESS_MAIN(tst_CBookService)
#include "tst_CBookService.moc"
