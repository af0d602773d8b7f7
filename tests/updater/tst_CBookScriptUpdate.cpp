#include "CBookScriptUpdate.h"
#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "CUpdateRoad.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
// A road that only records what the phase shows.
class CTestRoad : public CUpdateRoad
{
public:
    CTestRoad()
        : CUpdateRoad(settings())
    {
        connect(
            this, &CUpdateRoad::promptRequested, this,
            [this](int, const QString &text, const QString &) { prompts << text; }, Qt::DirectConnection);
        connect(
            this, &CUpdateRoad::closeRequested, this, [this] { closed = true; }, Qt::DirectConnection);
    }
    void run() override { }

    QStringList prompts;
    bool closed = false;

private:
    static CUpdateSettings settings()
    {
        CUpdateSettings s;
        s.pacing = false;
        return s;
    }
};

const QString kNext = QStringLiteral("9.9.9");
const QString kPrepare = QStringLiteral("准备更新SQL...");
const QString kRunning = QStringLiteral("正在更新SQL...");
const QString kDone = QStringLiteral("SQL已更新!");
const QString kAborted = QStringLiteral("数据库更新因错误中止!");

// The script's body followed by the batch that moves the book to the next version.
QString withVersionUpdate(const QString &body)
{
    return body + QStringLiteral("\nGO\nupdate lsztxx set lsztxx_ver = '%1' where lsztxx_bh = '01'").arg(kNext);
}

QByteArray encoded(const QString &text, const QString &encoding)
{
    if (encoding == QLatin1String("UTF-16LE")) {
        return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    }
    if (encoding == QLatin1String("GBK")) {
        return QStringEncoder("GBK").encode(text);
    }
    return text.toUtf8();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString pgTool(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty()) {
        return onPath;
    }
    const QString fixed = QStringLiteral("/usr/lib/postgresql/15/bin/") + name;
    return QFileInfo(fixed).isExecutable() ? fixed : QString();
}

// Runs a PostgreSQL tool against the test server; the error text, or "" when it succeeded.
QString runTool(const QString &name, QStringList args, QByteArray *out = nullptr)
{
    const QString tool = pgTool(name);
    if (tool.isEmpty()) {
        return QStringLiteral("%1 not found").arg(name);
    }
    const CDbParams p = CTestBook::serverParams();
    args = QStringList{QStringLiteral("-h"), p.host, QStringLiteral("-p"), QString::number(p.port),
                       QStringLiteral("-U"), p.user} +
        args;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    process.setProcessEnvironment(env);
    process.start(tool, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("%1: %2").arg(name, QString::fromUtf8(process.readAllStandardError()));
    }
    if (out) {
        *out = process.readAllStandardOutput();
    }
    return {};
}

// The schema of a database as pg_dump writes it, without comments and session lines.
QStringList schemaOf(const QString &database, QString *error)
{
    QByteArray out;
    *error = runTool(
        QStringLiteral("pg_dump"),
        {QStringLiteral("--schema-only"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), database},
        &out);
    QStringList lines;
    for (const QString &line : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1String("--")) || line.startsWith(QLatin1String("\\restrict")) ||
            line.startsWith(QLatin1String("\\unrestrict"))) {
            continue;
        }
        lines << line;
    }
    return lines;
}
} // namespace

class tst_CBookScriptUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void readsBatches_data();
    void readsBatches();
    void encodingsActAlike_data();
    void encodingsActAlike();
    void oneTransactionPerBook();
    void refusesScripts_data();
    void refusesScripts();
    void twoToolsApplyOnce();
    void closesDialog_data();
    void closesDialog();
    void skipsVanishedDatabase();
    void nothingToDo_data();
    void nothingToDo();
    void stopEndsWithoutSuccess();
    void upgradeHarness_data();
    void upgradeHarness();
    void shippedScripts();

private:
    void registerBooks(const QList<QPair<QString, QString>> &books); // name, database
    CBookScriptUpdate::FetchScript fetcher(const QString &script, QStringList *fetched = nullptr);
    static QString versionOf(const QString &database);
    static QVariant scalarIn(const QString &database, const QString &sql);
    // Restores a whole book dump, runs the scripts (by version) on it as the update tool does, one a
    // run until none applies, and compares its schema with that of the database expected: the first
    // differing line, "" when they agree.
    QString upgradeAndCompare(const QString &dumpPath, const QHash<QString, QString> &scripts, const QString &expected);

    QString m_register;
    CDbParams m_registerParams;
    QString m_version;
    QTemporaryDir m_dir;
};

void tst_CBookScriptUpdate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!CTestBook::haveServer()) {
        return;
    }
    m_register = CTestBook::uniqueName(QStringLiteral("tst_cbookscriptupdate"));
    CBookTemplate().ensureRegister(CTestBook::serverParams(), m_register);
    m_registerParams = CTestBook::serverParams(m_register);
    m_version = CBookTemplate().version();
    QVERIFY(!m_version.isEmpty());
}

void tst_CBookScriptUpdate::cleanupTestCase()
{
    if (!m_register.isEmpty()) {
        CDatabase server(CTestBook::serverParams());
        CBookTemplate::dropDatabase(server, m_register);
    }
}

void tst_CBookScriptUpdate::init()
{
    if (!m_register.isEmpty()) {
        registerBooks({});
    }
}

void tst_CBookScriptUpdate::registerBooks(const QList<QPair<QString, QString>> &books)
{
    CDatabase reg(m_registerParams);
    reg.execute(QStringLiteral("delete from qvjxcbookinfo"));
    int number = 0;
    for (const auto &[name, database] : books) {
        reg.execute(QStringLiteral("insert into qvjxcbookinfo (fnumber, fname, fdbname) values (?, ?, ?)"),
                    {QStringLiteral("%1").arg(++number, 2, 10, QLatin1Char('0')), name, database});
    }
}

CBookScriptUpdate::FetchScript tst_CBookScriptUpdate::fetcher(const QString &script, QStringList *fetched)
{
    // written now, so that runs on other threads only read it
    static int serial = 0;
    const QString path = m_dir.filePath(QStringLiteral("script_%1.sql").arg(++serial));
    if (!writeBytes(path, script.toUtf8())) {
        qFatal("cannot write the script");
    }
    return [path, fetched](const QString &version, QString *localPath) {
        if (fetched) {
            fetched->append(version);
        }
        *localPath = path;
        return true;
    };
}

QVariant tst_CBookScriptUpdate::scalarIn(const QString &database, const QString &sql)
{
    CDatabase db(CTestBook::serverParams(database));
    return db.scalar(sql);
}

QString tst_CBookScriptUpdate::versionOf(const QString &database)
{
    return scalarIn(database, QStringLiteral("select lsztxx_ver from lsztxx where lsztxx_bh = '01'")).toString();
}

void tst_CBookScriptUpdate::readsBatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("batches");

    QTest::newRow("the last batch counts without GO") << "a1\na2\nGO\nb" << QStringList{"a1\na2", "b"};
    QTest::newRow("any letter case") << "a\ngo\nb\nGo\n" << QStringList{"a", "b"};
    QTest::newRow("GO with a blank is text") << "a\nGO \n GO\nb" << QStringList{"a\nGO \n GO\nb"};
    QTest::newRow("empty batches dropped") << "GO\n\n  \nGO\na\nGO\nGO" << QStringList{"a"};
    QTest::newRow("comments keep their line") << "-- note\nselect 1\r\nGO\r\n" << QStringList{"-- note\nselect 1"};
}

void tst_CBookScriptUpdate::readsBatches()
{
    QFETCH(QString, text);
    QFETCH(QStringList, batches);
    const QString path = m_dir.filePath(QStringLiteral("batches.sql"));
    QVERIFY(writeBytes(path, text.toUtf8()));
    QStringList read;
    QVERIFY(CBookScriptUpdate::ReadScriptFile(path, &read));
    QCOMPARE(read, batches);
    QVERIFY(!CBookScriptUpdate::ReadScriptFile(m_dir.filePath(QStringLiteral("missing.sql")), &read));
}

void tst_CBookScriptUpdate::encodingsActAlike_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("GBK") << "GBK";
    QTest::newRow("UTF-8") << "UTF-8";
    QTest::newRow("UTF-16LE") << "UTF-16LE";
}

void tst_CBookScriptUpdate::encodingsActAlike()
{
    QV_REQUIRE_DB();
    QFETCH(QString, encoding);
    CTestBook book;
    book.create(QStringLiteral("tst_bsu"));
    registerBooks({{QStringLiteral("甲账套"), book.name()}});
    const QString script =
        withVersionUpdate(QStringLiteral("create table t_enc (s text)\r\n"
                                         "GO\r\n"
                                         "-- 中文注释; the next line still runs\r\n"
                                         "insert into t_enc values ('中文名称')\r\n"
                                         "go\r\n"
                                         "create function f_enc() returns text language plpgsql as $$\r\n"
                                         "begin\r\n"
                                         "    -- a semicolon; inside the body\r\n"
                                         "    return 'a;b';\r\n"
                                         "end\r\n"
                                         "$$"));
    const QString path = m_dir.filePath(QStringLiteral("enc.sql"));
    QVERIFY(writeBytes(path, encoded(script, encoding)));

    CTestRoad road;
    CBookScriptUpdate phase(road, m_registerParams);
    const auto outcome = phase.run({QStringLiteral("0.0.1"), m_version}, [&](const QString &, QString *local) {
        *local = path;
        return true;
    });
    QCOMPARE(road.prompts, QStringList());
    QCOMPARE(outcome, CBookScriptUpdate::Outcome::Updated);
    QCOMPARE(road.statusRows(), (QStringList{kPrepare, kRunning, kDone}));
    QCOMPARE(scalarIn(book.name(), QStringLiteral("select s from t_enc")).toString(), QStringLiteral("中文名称"));
    QCOMPARE(scalarIn(book.name(), QStringLiteral("select f_enc()")).toString(), QStringLiteral("a;b"));
    QCOMPARE(versionOf(book.name()), kNext);
}

void tst_CBookScriptUpdate::oneTransactionPerBook()
{
    QV_REQUIRE_DB();
    CTestBook first;
    CTestBook second;
    first.create(QStringLiteral("tst_bsu"));
    second.create(QStringLiteral("tst_bsu"));
    second.db().execute(QStringLiteral("create table t_dup (i integer)"));
    registerBooks({{QStringLiteral("甲账套"), first.name()}, {QStringLiteral("乙账套"), second.name()}});

    CTestRoad road;
    CBookScriptUpdate phase(road, m_registerParams);
    QStringList fetched;
    const auto outcome = phase.run(
        {m_version},
        fetcher(withVersionUpdate(QStringLiteral("create table t_new (i integer)\nGO\ncreate table t_dup (i integer)")),
                &fetched));
    QCOMPARE(outcome, CBookScriptUpdate::Outcome::Failed);
    QCOMPARE(fetched, QStringList{m_version});
    QCOMPARE(phase.committedBooks(), QStringList{QStringLiteral("甲账套")});
    QCOMPARE(versionOf(first.name()), kNext);
    QVERIFY(scalarIn(first.name(), QStringLiteral("select to_regclass('t_new') is not null")).toBool());
    QCOMPARE(versionOf(second.name()), m_version);
    QVERIFY(scalarIn(second.name(), QStringLiteral("select to_regclass('t_new') is null")).toBool());
    QCOMPARE(road.prompts.size(), 1);
    QVERIFY2(road.prompts.first().startsWith(QStringLiteral("乙账套: ")) && road.prompts.first().contains("t_dup"),
             qPrintable(road.prompts.first()));
    QCOMPARE(road.statusRows(), (QStringList{kPrepare, kRunning, QStringLiteral("已更新的账套: 甲账套"), kAborted}));
}

void tst_CBookScriptUpdate::refusesScripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");

    const QString txControl = QStringLiteral("脚本不能包含事务控制语句");
    QTest::newRow("commit") << withVersionUpdate("create table t_r (i integer)\nGO\ncommit") << txControl;
    QTest::newRow("commit and begin again")
        << withVersionUpdate("create table t_r (i integer);\ncommit;\nbegin") << txControl;
    QTest::newRow("rollback") << withVersionUpdate("rollback") << txControl;
    QTest::newRow("version not moved") << "create table t_r (i integer)"
                                       << QStringLiteral("脚本未更新数据库版本: %1").arg(CBookTemplate().version());
}

void tst_CBookScriptUpdate::refusesScripts()
{
    QV_REQUIRE_DB();
    QFETCH(QString, script);
    QFETCH(QString, message);
    CTestBook book;
    book.create(QStringLiteral("tst_bsu"));
    registerBooks({{QStringLiteral("甲账套"), book.name()}});

    CTestRoad road;
    CBookScriptUpdate phase(road, m_registerParams);
    QCOMPARE(phase.run({m_version}, fetcher(script)), CBookScriptUpdate::Outcome::Failed);
    QCOMPARE(road.prompts, QStringList{QStringLiteral("甲账套: ") + message});
    QCOMPARE(versionOf(book.name()), m_version);
    QCOMPARE(road.statusRows().last(), kAborted);
}

void tst_CBookScriptUpdate::twoToolsApplyOnce()
{
    QV_REQUIRE_DB();
    CTestBook first;
    CTestBook second;
    first.create(QStringLiteral("tst_bsu"));
    second.create(QStringLiteral("tst_bsu"));
    registerBooks({{QStringLiteral("甲账套"), first.name()}, {QStringLiteral("乙账套"), second.name()}});
    // a second run of this script on a book would fail on the existing table
    const auto fetch = fetcher(withVersionUpdate(
        QStringLiteral("create table t_once (i integer)\nGO\ninsert into t_once values (1);\nselect pg_sleep(0.3)")));

    struct Tool
    {
        CTestRoad road;
        CBookScriptUpdate::Outcome outcome = CBookScriptUpdate::Outcome::Failed;
        QStringList committed;
    };
    Tool tools[2];
    QList<QThread *> threads;
    for (Tool &tool : tools) {
        threads << QThread::create([&tool, &fetch, this] {
            CBookScriptUpdate phase(tool.road, m_registerParams);
            tool.outcome = phase.run({m_version}, fetch);
            tool.committed = phase.committedBooks();
        });
    }
    for (QThread *t : threads) {
        t->start();
    }
    for (QThread *t : threads) {
        QVERIFY(t->wait(60000));
        delete t;
    }
    QStringList committed;
    for (const Tool &tool : tools) {
        QVERIFY2(tool.outcome != CBookScriptUpdate::Outcome::Failed, qPrintable(tool.road.prompts.join('\n')));
        committed += tool.committed;
    }
    committed.sort();
    QCOMPARE(committed, (QStringList{QStringLiteral("乙账套"), QStringLiteral("甲账套")}));
    for (const CTestBook *book : {&first, &second}) {
        QCOMPARE(versionOf(book->name()), kNext);
        QCOMPARE(scalarIn(book->name(), QStringLiteral("select string_agg(i::text, ',') from t_once")).toString(),
                 QStringLiteral("1"));
    }
}

void tst_CBookScriptUpdate::closesDialog_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("message");
    QTest::newRow("unreachable server") << false
                                        << QStringLiteral("无法连接数据服务器进行数据库升级!请检查连接配置文件。");
    QTest::newRow("no register") << true << QStringLiteral("找不到账套信息表!更新将提前退出。");
}

void tst_CBookScriptUpdate::closesDialog()
{
    QV_REQUIRE_DB();
    QFETCH(bool, reachable);
    QFETCH(QString, message);
    CTestBook noRegister;
    noRegister.create(QStringLiteral("tst_bsu"));
    CDbParams params = noRegister.params();
    if (!reachable) {
        params.port = 1;
    }
    CTestRoad road;
    CBookScriptUpdate phase(road, params);
    QCOMPARE(phase.run({m_version}, fetcher(withVersionUpdate({}))), CBookScriptUpdate::Outcome::CloseDialog);
    QCOMPARE(road.prompts, QStringList{message});
    QVERIFY(road.closed);
    QCOMPARE(road.statusRows(), QStringList{kPrepare});
}

void tst_CBookScriptUpdate::skipsVanishedDatabase()
{
    QV_REQUIRE_DB();
    CTestBook book;
    book.create(QStringLiteral("tst_bsu"));
    registerBooks({{QStringLiteral("旧账套"), CTestBook::uniqueName(QStringLiteral("tst_bsu_gone"))},
                   {QStringLiteral("甲账套"), book.name()}});
    CTestRoad road;
    CBookScriptUpdate phase(road, m_registerParams);
    QCOMPARE(phase.run({m_version}, fetcher(withVersionUpdate({}))), CBookScriptUpdate::Outcome::Updated);
    QCOMPARE(road.prompts.size(), 1);
    QVERIFY2(road.prompts.first().startsWith(QStringLiteral("旧账套: ")), qPrintable(road.prompts.first()));
    QCOMPARE(phase.committedBooks(), QStringList{QStringLiteral("甲账套")});
}

void tst_CBookScriptUpdate::nothingToDo_data()
{
    QTest::addColumn<QStringList>("fitVersions");
    QTest::addColumn<bool>("fetchable");
    QTest::addColumn<QStringList>("rows");

    const QString version = CBookTemplate().version();
    QTest::newRow("no version listed") << QStringList{} << true << QStringList{};
    QTest::newRow("listed only with a blank") << QStringList{version + " "} << true << QStringList{kPrepare};
    QTest::newRow("script not fetched") << QStringList{version} << false << QStringList{kPrepare};
}

void tst_CBookScriptUpdate::nothingToDo()
{
    QV_REQUIRE_DB();
    QFETCH(QStringList, fitVersions);
    QFETCH(bool, fetchable);
    QFETCH(QStringList, rows);
    CTestBook book;
    book.create(QStringLiteral("tst_bsu"));
    registerBooks({{QStringLiteral("甲账套"), book.name()}});
    const auto fetch = fetcher(withVersionUpdate({}));
    CTestRoad road;
    CBookScriptUpdate phase(road, m_registerParams);
    const auto outcome = phase.run(
        fitVersions, [&](const QString &version, QString *local) { return fetchable && fetch(version, local); });
    QCOMPARE(outcome, CBookScriptUpdate::Outcome::NothingToDo);
    QCOMPARE(road.statusRows(), rows);
    QCOMPARE(versionOf(book.name()), m_version);
}

void tst_CBookScriptUpdate::stopEndsWithoutSuccess()
{
    QV_REQUIRE_DB();
    CTestBook book;
    book.create(QStringLiteral("tst_bsu"));
    registerBooks({{QStringLiteral("甲账套"), book.name()}});
    const auto fetch = fetcher(withVersionUpdate({}));
    CTestRoad road;
    CBookScriptUpdate phase(road, m_registerParams);
    const auto outcome = phase.run({m_version}, [&](const QString &version, QString *local) {
        road.requestStop();
        return fetch(version, local);
    });
    QCOMPARE(outcome, CBookScriptUpdate::Outcome::Failed);
    QCOMPARE(road.prompts, QStringList());
    QVERIFY(!road.statusRows().contains(kAborted));
    QCOMPARE(versionOf(book.name()), m_version);
}

QString tst_CBookScriptUpdate::upgradeAndCompare(const QString &dumpPath, const QHash<QString, QString> &scripts,
                                                 const QString &expected)
{
    CDatabase server(CTestBook::serverParams());
    QStringList made;
    const auto dropMade = qScopeGuard([&] {
        for (const QString &name : std::as_const(made)) {
            CBookTemplate::dropDatabase(server, name);
        }
    });
    const auto restore = [&](const QString &dump, QString *error) {
        const QString name = CTestBook::uniqueName(QStringLiteral("tst_bsu_restored"));
        CBookTemplate::createEmptyDatabase(server, name);
        made << name;
        *error = runTool(QStringLiteral("psql"),
                         {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                          QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), name, QStringLiteral("-f"), dump});
        return name;
    };
    QString error;
    const QString upgraded = restore(dumpPath, &error);
    if (!error.isEmpty()) {
        return error;
    }
    registerBooks({{QStringLiteral("升级账套"), upgraded}});
    for (int run = 0;; ++run) {
        CTestRoad road;
        CBookScriptUpdate phase(road, m_registerParams);
        const auto outcome = phase.run(scripts.keys(), [&](const QString &version, QString *local) {
            *local = scripts.value(version);
            return true;
        });
        if (outcome == CBookScriptUpdate::Outcome::NothingToDo && run > 0) {
            break;
        }
        if (outcome != CBookScriptUpdate::Outcome::Updated) {
            return QStringLiteral("not updated: ") + road.prompts.join(QLatin1Char('\n'));
        }
    }
    // The kept book went through pg_dump once, which writes some expressions differently from how
    // the scripts wrote them: the new book takes the same way before the two are compared.
    const QString expectedDump = m_dir.filePath(QStringLiteral("expected.sql"));
    error = runTool(QStringLiteral("pg_dump"),
                    {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("-f"),
                     expectedDump, expected});
    if (!error.isEmpty()) {
        return error;
    }
    const QString expectedCopy = restore(expectedDump, &error);
    if (!error.isEmpty()) {
        return error;
    }
    const QStringList got = schemaOf(upgraded, &error);
    if (!error.isEmpty()) {
        return error;
    }
    const QStringList want = schemaOf(expectedCopy, &error);
    if (!error.isEmpty()) {
        return error;
    }
    for (int i = 0; i < qMax(got.size(), want.size()); ++i) {
        if (got.value(i, QStringLiteral("<end>")) != want.value(i, QStringLiteral("<end>"))) {
            return QStringLiteral("line %1: upgraded \"%2\", new book \"%3\"")
                .arg(i + 1)
                .arg(got.value(i, QStringLiteral("<end>")), want.value(i, QStringLiteral("<end>")));
        }
    }
    return {};
}

void tst_CBookScriptUpdate::upgradeHarness_data()
{
    QTest::addColumn<bool>("complete");
    QTest::newRow("the script makes what the new book script makes") << true;
    QTest::newRow("a script that forgets the function is caught") << false;
}

// The comparison of shipped scripts, proven on a made-up next version: the new book is made from
// the book scripts plus one more, the update script carries that same addition.
void tst_CBookScriptUpdate::upgradeHarness()
{
    QV_REQUIRE_DB();
    QFETCH(bool, complete);
    const QString table = QStringLiteral("create table upgrade_probe (id integer primary key, "
                                         "name varchar(40) not null default '')");
    const QString function = QStringLiteral("create function upgrade_probe_name(p integer) returns varchar "
                                            "language sql as $$ select name from upgrade_probe where id = p $$");

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("book")));
    const CBookTemplate current;
    for (const QString &path : current.scripts(CBookTemplate::Scripts::Book)) {
        QVERIFY(QFile::copy(path, root.filePath(QStringLiteral("book/") + QFileInfo(path).fileName())));
    }
    QVERIFY(writeBytes(root.filePath(QStringLiteral("book/900_upgrade_probe.sql")),
                       QStringLiteral("-- version: %1\n%2;\n%3;\nupdate lsztxx set lsztxx_ver = '%1';\n")
                           .arg(kNext, table, function)
                           .toUtf8()));
    const CBookTemplate next(root.path());
    QCOMPARE(next.version(), kNext);
    const QString newBook = CTestBook::uniqueName(QStringLiteral("tst_bsu_new"));
    CDatabase server(CTestBook::serverParams());
    next.createBook(server, newBook, {});
    const auto dropNew = qScopeGuard([&] { CBookTemplate::dropDatabase(server, newBook); });

    CTestBook old;
    old.create(QStringLiteral("tst_bsu"));
    const QString dump = m_dir.filePath(QStringLiteral("old_book.sql"));
    QCOMPARE(runTool(QStringLiteral("pg_dump"),
                     {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("-f"), dump,
                      old.name()}),
             QString());
    const QString script = m_dir.filePath(QStringLiteral("upgrade.sql"));
    QVERIFY(
        writeBytes(script, withVersionUpdate(complete ? table + QStringLiteral("\nGO\n") + function : table).toUtf8()));

    const QString difference = upgradeAndCompare(dump, {{m_version, script}}, newBook);
    if (complete) {
        QCOMPARE(difference, QString());
    } else {
        QVERIFY2(difference.contains(QStringLiteral("upgrade_probe_name")), qPrintable(difference));
    }
}

// Every shipped db/update/<v>.sql, run on the kept dump of a book of version v (db/update/books/<v>.sql),
// gives the schema of a new book.
void tst_CBookScriptUpdate::shippedScripts()
{
    QV_REQUIRE_DB();
    const QDir dir(QStringLiteral(QV_SOURCE_DIR "/db/update"));
    static const QRegularExpression scriptName(QStringLiteral("^(\\d+(\\.\\d+)*)\\.sql$"));
    QStringList versions;
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = scriptName.match(file);
        if (m.hasMatch()) {
            versions << m.captured(1);
        }
    }
    if (versions.isEmpty()) {
        QSKIP("no update script is shipped");
    }
    QHash<QString, QString> scripts;
    for (const QString &version : std::as_const(versions)) {
        scripts.insert(version, dir.filePath(version + QStringLiteral(".sql")));
    }
    CTestBook fresh;
    fresh.create(QStringLiteral("tst_bsu"));
    // every kept book, brought up through the chain of scripts, ends as a new book
    for (const QString &version : std::as_const(versions)) {
        const QString dump = dir.filePath(QStringLiteral("books/%1.sql").arg(version));
        QVERIFY2(QFile::exists(dump), qPrintable(dump));
        QCOMPARE(upgradeAndCompare(dump, scripts, fresh.name()), QString());
    }
}

QTEST_GUILESS_MAIN(tst_CBookScriptUpdate)
#include "tst_CBookScriptUpdate.moc"
