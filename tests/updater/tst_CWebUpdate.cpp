#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CGbk.h"
#include "CProfile.h"
#include "CTestBook.h"
#include "CUpdateHttpServer.h"
#include "CWebUpdate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

// The web road against the test web source: a served update/jxc/ folder and a program folder.
class tst_CWebUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsFetchesAndInstalls();
    void faultLeavesInstalledFile_data();
    void faultLeavesInstalledFile();
    void badIndexEntries_data();
    void badIndexEntries();
    void unusableIndex_data();
    void unusableIndex();
    void replacesItselfAndCloses();
    void updatesBooks_data();
    void updatesBooks();

private:
    struct Result
    {
        bool ok = false;
        QStringList prompts;
        QStringList statusRows;
        QHash<QString, QPair<QString, QString>> rows; // name -> status, action
        bool closeRequested = false;
    };

    static QByteArray program(const QString &version, const QByteArray &tail = "body");
    static void writeFile(const QString &path, const QByteArray &bytes);
    static QByteArray readFile(const QString &path);
    void serve(const QString &name, const QByteArray &bytes) { writeFile(m_jxc + name, bytes); }
    void install(const QString &name, const QByteArray &bytes) { writeFile(m_programs + name, bytes); }
    // The index is GBK, as the web source's INI files are.
    void writeIndex(const QByteArray &utf8)
    {
        writeFile(m_jxc + QStringLiteral("jxcupdate.ini"), CGbk::encode(QString::fromUtf8(utf8)));
    }
    QString configuredAddress() const;
    QStringList requests() const;
    Result runRoad(const QStringList &knobs = {}, const QString &baseSuffix = {});

    QTemporaryDir *m_dir = nullptr;
    QString m_jxc;
    QString m_programs;
    QString m_log;
    CUpdateSettings m_settings;
};

void tst_CWebUpdate::initTestCase()
{
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        qunsetenv(name);
    }
}

void tst_CWebUpdate::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_jxc = m_dir->path() + QStringLiteral("/web/update/jxc/");
    m_programs = m_dir->path() + QStringLiteral("/programs/");
    m_log = m_dir->path() + QStringLiteral("/requests.log");
    QVERIFY(QDir().mkpath(m_jxc));
    QVERIFY(QDir().mkpath(m_programs));
    m_settings = CUpdateSettings();
    m_settings.programFolder = m_programs;
    m_settings.runningProgram = m_programs + QStringLiteral("QvUpdate");
    m_settings.configPath = m_programs + QStringLiteral("qvConfig.vor");
    m_settings.pacing = false;
    m_settings.startReplacement = false;
    writeFile(m_settings.configPath, "[Server]\nSevName=db\n");
}

void tst_CWebUpdate::cleanup()
{
    QFile(m_programs).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    delete m_dir;
    m_dir = nullptr;
}

QByteArray tst_CWebUpdate::program(const QString &version, const QByteArray &tail)
{
    return QByteArray("\x7f"
                      "ELF stand-in\n") +
        "QVFILEVERSION=" + version.toLatin1() + '\0' + tail;
}

void tst_CWebUpdate::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray tst_CWebUpdate::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString tst_CWebUpdate::configuredAddress() const
{
    return CProfile(m_settings.configPath).readString(QStringLiteral("Update"), QStringLiteral("ADD"));
}

QStringList tst_CWebUpdate::requests() const
{
    QStringList names;
    for (const QString &line : QString::fromUtf8(readFile(m_log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        names << QUrl::fromPercentEncoding(line.section(QLatin1Char('/'), -1).toUtf8());
    }
    return names;
}

tst_CWebUpdate::Result tst_CWebUpdate::runRoad(const QStringList &knobs, const QString &baseSuffix)
{
    Result result;
    CUpdateHttpServer server(QStringLiteral(QV_SOURCE_DIR));
    if (!server.start(m_dir->path() + QStringLiteral("/web"), QStringList{QStringLiteral("--log"), m_log} + knobs)) {
        qWarning("web source did not start: %s", qPrintable(server.error()));
        return result;
    }
    CUpdateSettings settings = m_settings;
    settings.webBase = server.base() + baseSuffix;
    CWebUpdate road(settings);
    QSignalSpy finished(&road, &CUpdateRoad::finished);
    QSignalSpy prompts(&road, &CUpdateRoad::promptRequested);
    QSignalSpy close(&road, &CUpdateRoad::closeRequested);
    road.run();
    if (!road.isFinished() || finished.size() != 1) {
        qWarning("the road did not finish once");
        return result;
    }
    result.ok = finished.at(0).at(0).toBool();
    for (const QList<QVariant> &args : std::as_const(prompts)) {
        result.prompts << args.at(1).toString();
    }
    result.statusRows = road.statusRows();
    for (int row = 0; row < road.rowCount(); ++row) {
        if (road.rowStatus(row).isEmpty()) {
            continue; // a status row
        }
        result.rows.insert(road.rowName(row), {road.rowStatus(row), road.rowAction(row)});
    }
    result.closeRequested = !close.isEmpty();
    return result;
}

void tst_CWebUpdate::listsFetchesAndInstalls()
{
    writeIndex("[exeUpdate]\nnewestApp1=LiraSoft,1.0.10.0\nnewestApp2=Vostrel,1.0.1.0\n"
               "[FileUpdate]\nnewestFile1=report.dat,2026010100\nnewestFile2=说明.txt,2026010100\n"
               "newestFile3=same.dat,2026010105\n");
    serve(QStringLiteral("LiraSoft"), program(QStringLiteral("1.0.10.0"), "new client"));
    serve(QStringLiteral("Vostrel"), program(QStringLiteral("1.0.1.0"), "server, not fetched"));
    serve(QStringLiteral("report.dat"), "new report");
    serve(QStringLiteral("说明.txt"), "新的说明");
    serve(QStringLiteral("same.dat"), "not fetched");
    install(QStringLiteral("LiraSoft"), program(QStringLiteral("1.0.9.0"), "old client")); // 9 < 10 as numbers
    install(QStringLiteral("Vostrel"), program(QStringLiteral("1.0.1.0"), "server"));
    install(QStringLiteral("report.dat"), "old report");
    install(QStringLiteral("same.dat"), "same");
    const QDateTime lastYear(QDate(2025, 6, 1), QTime(8, 0));
    const QDateTime sameHour(QDate(2026, 1, 1), QTime(5, 59));
    QFile report(m_programs + QStringLiteral("report.dat"));
    QVERIFY(report.open(QIODevice::ReadWrite) && report.setFileTime(lastYear, QFileDevice::FileModificationTime));
    report.close();
    QFile same(m_programs + QStringLiteral("same.dat"));
    QVERIFY(same.open(QIODevice::ReadWrite) && same.setFileTime(sameHour, QFileDevice::FileModificationTime));
    same.close();

    const Result first = runRoad();
    QVERIFY2(first.ok, qPrintable((first.statusRows + first.prompts).join(QLatin1Char('|'))));
    const QHash<QString, QPair<QString, QString>> expected{
        {QStringLiteral("LiraSoft"), {QStringLiteral("更新"), QStringLiteral("更新成功")}},
        {QStringLiteral("Vostrel"), {QStringLiteral("不需更新"), QString()}},
        {QStringLiteral("report.dat"), {QStringLiteral("更新"), QStringLiteral("更新成功")}},
        {QStringLiteral("说明.txt"), {QStringLiteral("新增"), QStringLiteral("更新成功")}},
        {QStringLiteral("same.dat"), {QStringLiteral("不需更新"), QString()}},
    };
    QCOMPARE(first.rows, expected);
    QCOMPARE(first.statusRows, QStringList{QStringLiteral("升级完成!")});
    QVERIFY2(first.prompts.isEmpty(), qPrintable(first.prompts.join(QLatin1Char('|'))));
    for (const QString &name : {QStringLiteral("LiraSoft"), QStringLiteral("report.dat"), QStringLiteral("说明.txt")}) {
        QCOMPARE(readFile(m_programs + name), readFile(m_jxc + name));
    }
    QCOMPARE(readFile(m_programs + QStringLiteral("Vostrel")), program(QStringLiteral("1.0.1.0"), "server"));
    QVERIFY(QFileInfo(m_programs + QStringLiteral("LiraSoft")).permissions() & QFile::ExeOwner);
    QVERIFY(!requests().contains(QStringLiteral("Vostrel")));
    QVERIFY(!requests().contains(QStringLiteral("same.dat")));
    const QString address = configuredAddress();
    QVERIFY(address.startsWith(QStringLiteral("http://127.0.0.1:")));

    // Everything is current now: nothing is fetched and the remembered address stays as it was.
    QFile::remove(m_log);
    const Result second = runRoad({}, QStringLiteral("/"));
    QVERIFY(second.ok);
    QCOMPARE(second.statusRows, QStringList{QStringLiteral("当前已是最新版本!")});
    QCOMPARE(requests(), QStringList{QStringLiteral("jxcupdate.ini")});
    QCOMPARE(configuredAddress(), address);
}

void tst_CWebUpdate::faultLeavesInstalledFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("knobs");
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("heading"); // of the box, for a failed download

    const QString path = QStringLiteral("/update/jxc/LiraSoft");
    const QByteArray fresh = program(QStringLiteral("1.1.0.0"), "new client");
    QTest::newRow("not found") << "LiraSoft" << QStringList{QStringLiteral("--status"), path + QStringLiteral("=404")}
                               << fresh << "下载失败" << "服务器返回错误 404!";
    QTest::newRow("server error") << "LiraSoft"
                                  << QStringList{QStringLiteral("--status"), path + QStringLiteral("=500")} << fresh
                                  << "下载失败" << "服务器返回错误 500!";
    QTest::newRow("body cut short") << "LiraSoft" << QStringList{QStringLiteral("--short"), path} << fresh
                                    << "下载失败" << "下载未完成!";
    QTest::newRow("error page served as the program")
        << "LiraSoft" << QStringList{QStringLiteral("--page"), path} << fresh << "校验失败" << "";
    QTest::newRow("program of another version")
        << "LiraSoft" << QStringList() << program(QStringLiteral("1.0.9.0"), "older client") << "校验失败" << "";
    QTest::newRow("program folder not writable") << "LiraSoft" << QStringList() << fresh << "更新失败" << "";
    QTest::newRow("a folder where the file belongs")
        << "report.dat" << QStringList() << QByteArray("new report") << "更新失败" << "";
}

void tst_CWebUpdate::faultLeavesInstalledFile()
{
    QFETCH(QString, name);
    QFETCH(QStringList, knobs);
    QFETCH(QByteArray, served);
    QFETCH(QString, action);
    QFETCH(QString, heading);

    const bool unwritable = QTest::currentDataTag() == QLatin1String("program folder not writable");
    if (unwritable && ::geteuid() == 0) {
        QSKIP("root writes into any folder");
    }
    writeIndex("[exeUpdate]\nnewestApp1=LiraSoft,1.1.0.0\n[FileUpdate]\nnewestFile1=report.dat,2099010100\n");
    serve(QStringLiteral("LiraSoft"), name == QLatin1String("LiraSoft") ? served : program(QStringLiteral("1.1.0.0")));
    serve(QStringLiteral("report.dat"), name == QLatin1String("report.dat") ? served : QByteArray("report"));
    const QByteArray old = program(QStringLiteral("1.0.0.0"), "old client");
    install(QStringLiteral("LiraSoft"), old);
    if (name == QLatin1String("report.dat")) {
        QVERIFY(QDir().mkpath(m_programs + name + QStringLiteral("/keep")));
        // The other entry is installed already, so that only the fault is left to do.
        install(QStringLiteral("LiraSoft"), program(QStringLiteral("1.1.0.0")));
    } else {
        install(QStringLiteral("report.dat"), "report");
    }
    const QByteArray before = readFile(m_programs + QStringLiteral("LiraSoft"));
    if (unwritable) {
        QVERIFY(QDir().mkpath(m_programs + QStringLiteral("update")));
        QVERIFY(QFile(m_programs).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    }

    const Result result = runRoad(knobs);
    QVERIFY(!result.ok);
    QCOMPARE(result.rows.value(name).second, action);
    QVERIFY2(result.statusRows.contains(QStringLiteral("升级未完成!")),
             qPrintable(result.statusRows.join(QLatin1Char('|'))));
    QVERIFY(!result.statusRows.contains(QStringLiteral("升级完成!")));
    if (action == QLatin1String("下载失败")) {
        QCOMPARE(result.prompts.size(), 1);
        // the host answered: the box says what went wrong there, not that it could not be reached
        QCOMPARE(result.prompts.first().section(QLatin1Char('\n'), 0, 0), heading);
    }
    QCOMPARE(readFile(m_programs + QStringLiteral("LiraSoft")), before);
    if (name == QLatin1String("report.dat")) {
        QVERIFY(QFileInfo(m_programs + QStringLiteral("report.dat/keep")).isDir());
    }
    QVERIFY(configuredAddress().isEmpty());
}

void tst_CWebUpdate::badIndexEntries_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QStringList>("statusRows");
    QTest::addColumn<QStringList>("fetched");

    QTest::newRow("names that are not plain")
        << QByteArray("[exeUpdate]\nnewestApp1=../LiraSoft,1.0.0.0\n[FileUpdate]\nnewestFile1=sub/x.dat,2099010100\n"
                      "newestFile2=,2099010100\nnewestFile3=ok.dat,2099010100\n")
        << QStringList{QStringLiteral("文件名无效: ../LiraSoft"), QStringLiteral("文件名无效: sub/x.dat"),
                       QStringLiteral("文件名无效: "), QStringLiteral("升级完成!")}
        << QStringList{QStringLiteral("jxcupdate.ini"), QStringLiteral("ok.dat")};
    QTest::newRow("script entry without a comma")
        << QByteArray("[FileUpdate]\nnewestFile1=ok.dat,2099010100\n[SqlUpdate]\nfitversion1=1.0.1,x\n"
                      "fitversion2=1.0.2\n")
        << QStringList{QStringLiteral("升级列表格式错误: 1.0.2")} << QStringList{QStringLiteral("jxcupdate.ini")};
}

void tst_CWebUpdate::badIndexEntries()
{
    QFETCH(QByteArray, index);
    QFETCH(QStringList, statusRows);
    QFETCH(QStringList, fetched);

    writeIndex(index);
    serve(QStringLiteral("ok.dat"), "ok");
    const Result result = runRoad();
    QCOMPARE(result.statusRows, statusRows);
    QCOMPARE(requests(), fetched);
    QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/LiraSoft")));
}

void tst_CWebUpdate::unusableIndex_data()
{
    QTest::addColumn<QStringList>("knobs");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("heading"); // the first line of the box

    const QString index = QStringLiteral("/update/jxc/jxcupdate.ini");
    QTest::newRow("source unreachable") << QStringList() << false << "无法连接到远程主机!";
    QTest::newRow("index not found") << QStringList{QStringLiteral("--status"), index + QStringLiteral("=404")} << true
                                     << "服务器返回错误 404!";
    QTest::newRow("index cut short") << QStringList{QStringLiteral("--short"), index} << true << "下载未完成!";
}

void tst_CWebUpdate::unusableIndex()
{
    QFETCH(QStringList, knobs);
    QFETCH(bool, reachable);
    QFETCH(QString, heading);

    writeIndex("[FileUpdate]\nnewestFile1=ok.dat,2099010100\n");
    serve(QStringLiteral("ok.dat"), "ok");
    // An index left by an earlier run must not be taken for the source's.
    install(QStringLiteral("jxcupdate.ini"), "[FileUpdate]\nnewestFile1=old.dat,2099010100\n");
    Result result;
    if (reachable) {
        result = runRoad(knobs);
    } else {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        CUpdateSettings settings = m_settings;
        settings.webBase = QStringLiteral("http://127.0.0.1:%1").arg(port);
        CWebUpdate road(settings);
        QSignalSpy prompts(&road, &CUpdateRoad::promptRequested);
        road.run();
        QVERIFY(road.isFinished());
        result.statusRows = road.statusRows();
        QCOMPARE(road.rowCount(), 0);
        for (const QList<QVariant> &args : std::as_const(prompts)) {
            result.prompts << args.at(1).toString();
        }
    }
    QVERIFY(!result.ok);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.prompts.size(), 1);
    QCOMPARE(result.prompts.first().section(QLatin1Char('\n'), 0, 0), heading);
    QVERIFY(!QFile::exists(m_programs + QStringLiteral("ok.dat")));
    QVERIFY(configuredAddress().isEmpty());
}

void tst_CWebUpdate::replacesItselfAndCloses()
{
    writeIndex("[exeUpdate]\nnewestApp1=QvUpdate,1.2.0.0\nnewestApp2=LiraSoft,1.2.0.0\n");
    const QByteArray fresh = program(QStringLiteral("1.2.0.0"), "new tool");
    const QByteArray old = program(QStringLiteral("1.0.0.0"), "old tool");
    serve(QStringLiteral("QvUpdate"), fresh);
    serve(QStringLiteral("LiraSoft"), program(QStringLiteral("1.2.0.0")));
    install(QStringLiteral("QvUpdate"), old);

    const Result result = runRoad();
    QVERIFY(result.ok);
    QVERIFY(result.closeRequested);
    QVERIFY(result.prompts.contains(QStringLiteral("升级工具将关闭进行更新。")));
    QCOMPARE(readFile(m_programs + QStringLiteral("QvUpdate")), fresh);
    QCOMPARE(readFile(m_programs + QStringLiteral("QvUpdate.tmp")), old);
    // The run ends with the replacement: later rows wait for the new copy's run.
    QVERIFY(!requests().contains(QStringLiteral("LiraSoft")));
    QVERIFY(!QFile::exists(m_programs + QStringLiteral("LiraSoft")));
}

void tst_CWebUpdate::updatesBooks_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("statusRows");
    const QString prepare = QStringLiteral("准备更新SQL...");
    const QString running = QStringLiteral("正在更新SQL...");
    QTest::newRow("script runs") << QStringLiteral("create table t_web (s text)\nGO\ninsert into t_web values ('网')")
                                 << true
                                 << QStringList{prepare, running, QStringLiteral("SQL已更新!"),
                                                QStringLiteral("升级完成!")};
    QTest::newRow("script fails") << QStringLiteral("create table t_web (s text)\nGO\nselect * from no_such_table")
                                  << false << QStringList{prepare, running, QStringLiteral("数据库更新因错误中止!")};
}

void tst_CWebUpdate::updatesBooks()
{
    QV_REQUIRE_DB();
    QFETCH(QString, body);
    QFETCH(bool, ok);
    QFETCH(QStringList, statusRows);
    const QString registerDb = CTestBook::uniqueName(QStringLiteral("tst_cwebupdate"));
    CBookTemplate().ensureRegister(CTestBook::serverParams(), registerDb);
    const auto dropRegister = qScopeGuard([&registerDb] {
        CDatabase server(CTestBook::serverParams());
        CBookTemplate::dropDatabase(server, registerDb);
    });
    CTestBook book;
    book.create(QStringLiteral("tst_webbook"));
    {
        CDatabase reg(CTestBook::serverParams(registerDb));
        reg.execute(QStringLiteral("insert into qvjxcbookinfo (fnumber, fname, fdbname) values (?, ?, ?)"),
                    {QStringLiteral("01"), QStringLiteral("甲账套"), book.name()});
    }
    const auto versionOfBook = [&book] {
        CDatabase db(CTestBook::serverParams(book.name()));
        return db.scalar(QStringLiteral("select lsztxx_ver from lsztxx where lsztxx_bh = '01'")).toString();
    };
    const QString version = versionOfBook();
    QVERIFY(!version.isEmpty());
    const QString next = QStringLiteral("9.9.9");
    writeIndex(QStringLiteral("[SqlUpdate]\nfitversion1=%1,to %2\n").arg(version, next).toUtf8());
    serve(version + QStringLiteral(".sql"),
          (body + QStringLiteral("\nGO\nupdate lsztxx set lsztxx_ver = '%1' where lsztxx_bh = '01'\n").arg(next))
              .toUtf8());
    m_settings.registerParams = CTestBook::serverParams(registerDb);

    const Result result = runRoad();
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.statusRows, statusRows);
    QCOMPARE(versionOfBook(), ok ? next : version);
    QCOMPARE(configuredAddress().isEmpty(), !ok);
}

QTEST_GUILESS_MAIN(tst_CWebUpdate)
#include "tst_CWebUpdate.moc"
