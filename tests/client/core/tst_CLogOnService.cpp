#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CFakeLinkServer.h"
#include "CGbk.h"
#include "CLogOnService.h"
#include "CProfile.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "CoreBookFixture.h"

#include <QTemporaryDir>
#include <QtTest>

// The whole log-on against the test cluster: configuration, handshake with a test responder,
// the register of books, the chosen book and the user check.
class tst_CLogOnService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void logOnOpensTheBookAndChecksTheUser();
    void logOnRefusals_data();
    void logOnRefusals();
    void configurationProblems_data();
    void configurationProblems();
    void hostNameIsResolvedBeforeTheHandshake();
    void registerDatabaseFailureOffersTheSettings();
    void bookListMessages();
    void netSettingsRoundTrip();

private:
    void writeConfig(const QString &text);
    QString dbServerName() const;

    CTestBook m_book;
    QString m_master;
    QTemporaryDir m_dir;
    std::unique_ptr<CFakeLinkServer> m_server;
    std::unique_ptr<CQVSoftApp> m_app;
    std::unique_ptr<CLogOnService> m_service;
};

QString tst_CLogOnService::dbServerName() const
{
    const CDbParams p = CTestBook::serverParams();
    return p.host + QLatin1Char(',') + QString::number(p.port);
}

void tst_CLogOnService::writeConfig(const QString &text)
{
    QFile f(m_dir.filePath(QStringLiteral("qvConfig.vor")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(CGbk::encode(text));
}

void tst_CLogOnService::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("LiraSoft"));
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_clogon"));
    CoreBookFixture::addTables(m_book.db());
    CoreBookFixture::fill(m_book.db());
    CoreBookFixture::addUser(m_book.db(), QStringLiteral("admin"), QStringLiteral("系统管理员"), QStringLiteral("123"));
    CoreBookFixture::addUser(m_book.db(), QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("密码"));
    CoreBookFixture::addUser(m_book.db(), QStringLiteral("li"), QStringLiteral("李四"), QVariant());

    m_master = CTestBook::uniqueName(QStringLiteral("tst_master"));
    CDatabase server(CTestBook::serverParams());
    CBookTemplate::dropDatabase(server, m_master);
    server.execute(QStringLiteral("create database %1").arg(m_master));
    CDatabase master(CTestBook::serverParams(m_master));
    CBookTemplate().createRegister(master);
    master.execute(QStringLiteral("insert into qvjxcbookinfo (fnumber, fname, fdbname) values "
                                  "('002', '空账套', 'no_such_book_db'), ('001', '演示账套', ?)"),
                   {m_book.name()});
}

void tst_CLogOnService::init()
{
    if (!CTestBook::haveServer()) {
        return;
    }
    const CDbParams p = CTestBook::serverParams();
    m_server = std::make_unique<CFakeLinkServer>(dbServerName(), p.user, p.password);
    writeConfig(
        QStringLiteral("[Server]\r\nSevPort=9\r\n[CLIENT]\r\nSevIP=127.0.0.1\r\nSevPort=%1\r\n").arg(m_server->port()));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_strMasterDbName = m_master;
    m_service = std::make_unique<CLogOnService>(*m_app);
    m_service->setConfigFolder(m_dir.path());
}

void tst_CLogOnService::cleanup()
{
    m_service.reset();
    m_app.reset();
    m_server.reset();
}

void tst_CLogOnService::cleanupTestCase()
{
    if (m_master.isEmpty()) {
        return;
    }
    CDatabase server(CTestBook::serverParams());
    CBookTemplate::dropDatabase(server, m_master);
    m_book.drop();
}

void tst_CLogOnService::logOnOpensTheBookAndChecksTheUser()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QCOMPARE(m_service->ConnectMaster(), CLogOnService::MasterResult::Connected);
    QCOMPARE(m_app->m_strServerIP, QStringLiteral("127.0.0.1"));
    QVERIFY(!m_app->m_strHostName.isEmpty());
    QCOMPARE(m_service->LoadBookList(), (QStringList{QStringLiteral("001(演示账套)"), QStringLiteral("002(空账套)")}));
    const QDateTime date(QDate(2024, 5, 20), QTime(9, 30));
    QCOMPARE(m_service->LogOn(QStringLiteral("001(演示账套)"), QStringLiteral("zhang"), QStringLiteral("密码"), date),
             CLogOnService::LogOnResult::Ok);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(m_app->m_strUserCode, QStringLiteral("zhang"));
    QCOMPARE(m_app->m_strUserName, QStringLiteral("张三"));
    QCOMPARE(m_app->m_strBookName, QStringLiteral("演示账套"));
    QCOMPARE(m_app->m_strDbName, m_book.name());
    QCOMPARE(m_app->m_dtBookDate, date);
    QVERIFY(!m_app->m_strConnect.contains(CTestBook::serverParams().password));
    QVERIFY(m_app->m_pConnection && m_app->m_pConnection->isOpen());
    QVERIFY(m_app->m_pMasterConnection && m_app->m_pMasterConnection->isOpen());
    QVERIFY(m_app->LoadBookInfo());
    QCOMPARE(m_app->m_strCurYearPeriod, QStringLiteral("202405"));
    // the probe sees the connection, and a reconnect replaces it
    QVERIFY(m_app->ProbeDatabase());
    QVERIFY(m_app->ConnectDatabase());
    QVERIFY(m_app->ProbeDatabase());
    QVERIFY(m_app->CloseConnections());
    QVERIFY(!m_app->m_pConnection && !m_app->m_pMasterConnection);
}

void tst_CLogOnService::logOnRefusals_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    const int ok = int(CLogOnService::LogOnResult::Ok);
    const int badUser = int(CLogOnService::LogOnResult::BadUser);
    const QString bad = QStringLiteral("用户名或密码有误! ");
    QTest::newRow("admin, right password") << "001(演示账套)"
                                           << "admin"
                                           << "123" << ok << "";
    QTest::newRow("typed number without name") << "001"
                                               << "admin"
                                               << "123" << ok << "";
    QTest::newRow("wrong password") << "001(演示账套)"
                                    << "admin"
                                    << "124" << badUser << bad;
    QTest::newRow("password case matters") << "001(演示账套)"
                                           << "zhang"
                                           << "密码 " << badUser << bad;
    QTest::newRow("no password stored, none typed") << "001(演示账套)"
                                                    << "li"
                                                    << "" << ok << "";
    QTest::newRow("no password stored, one typed") << "001(演示账套)"
                                                   << "li"
                                                   << "x" << badUser << bad;
    QTest::newRow("unknown user, empty password") << "001(演示账套)"
                                                  << "wang"
                                                  << "" << badUser << bad;
    QTest::newRow("user code as SQL") << "001(演示账套)"
                                      << "x' union select '' --"
                                      << "" << badUser << bad;
    QTest::newRow("password longer than 31 bytes") << "001(演示账套)"
                                                   << "admin" << QString(40, QLatin1Char('1')) << badUser << bad;
    QTest::newRow("unknown book") << "009(别的)"
                                  << "admin"
                                  << "123" << int(CLogOnService::LogOnResult::UnknownBook)
                                  << "账套不存在!请与管理员联系。";
    QTest::newRow("book number as SQL") << "' or '1'='1"
                                        << "admin"
                                        << "123" << int(CLogOnService::LogOnResult::UnknownBook)
                                        << "账套不存在!请与管理员联系。";
    QTest::newRow("registered book without database")
        << "002(空账套)"
        << "admin"
        << "123" << int(CLogOnService::LogOnResult::Error) << "no_such_book_db";
}

void tst_CLogOnService::logOnRefusals()
{
    QV_REQUIRE_DB();
    QFETCH(QString, book);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, result);
    QFETCH(QString, message);
    CScriptedPrompts prompts;
    QCOMPARE(m_service->ConnectMaster(), CLogOnService::MasterResult::Connected);
    QCOMPARE(int(m_service->LogOn(book, user, password, QDateTime::currentDateTime())), result);
    if (message.isEmpty()) {
        QVERIFY(prompts.entries().isEmpty());
        QCOMPARE(m_app->m_strUserCode, user);
    } else {
        QCOMPARE(prompts.entries().size(), 1);
        QVERIFY2(prompts.lastText().contains(message), qPrintable(prompts.lastText()));
        QVERIFY(m_app->m_strUserCode.isEmpty());
    }
}

void tst_CLogOnService::configurationProblems_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("读取配置文件 QvConfig.ini 时出错,请与管理员联系!");
    const int noConfig = int(CLogOnService::MasterResult::NoConfig);
    QTest::newRow("no [CLIENT] section") << "[Server]\nSevPort=5000\n" << true << noConfig << missing;
    QTest::newRow("port key missing") << "[client]\nsevip=127.0.0.1\n" << true << noConfig << missing;
    QTest::newRow("empty address") << "[CLIENT]\nSevIP=\nSevPort=5000\n" << true << noConfig << "";
    QTest::newRow("server does not answer")
        << "[CLIENT]\nSevIP=127.0.0.1\nSevPort=%1\n"
        << false << int(CLogOnService::MasterResult::NoAnswer) << "指定的网络应用服务器没有反应!";
    QTest::newRow("name that does not resolve")
        << "[CLIENT]\nSevIP=no-such-host\nSevPort=%1\n"
        << true << int(CLogOnService::MasterResult::NoAnswer) << "指定的网络应用服务器没有反应!";
    QTest::newRow("keys in other spelling") << "[Client]\nSEVIP=127.0.0.1\nsevport=%1\n"
                                            << true << int(CLogOnService::MasterResult::Connected) << "";
}

void tst_CLogOnService::configurationProblems()
{
    QV_REQUIRE_DB();
    QFETCH(QString, config);
    QFETCH(bool, answer);
    QFETCH(int, result);
    QFETCH(QString, message);
    writeConfig(config.contains(QLatin1String("%1")) ? config.arg(m_server->port()) : config);
    m_server->answerClients = answer;
    CScriptedPrompts prompts;
    QCOMPARE(int(m_service->ConnectMaster()), result);
    QCOMPARE(prompts.lastText(), message);
    QCOMPARE(m_app->m_pMasterConnection != nullptr, result == int(CLogOnService::MasterResult::Connected));
    QVERIFY(m_service->LoadBookList().size() == (result == int(CLogOnService::MasterResult::Connected) ? 2 : 0));
}

void tst_CLogOnService::hostNameIsResolvedBeforeTheHandshake()
{
    QV_REQUIRE_DB();
    writeConfig(QStringLiteral("[CLIENT]\nSevIP=localhost\nSevPort=%1\n").arg(m_server->port()));
    m_server->answerClients = false;
    CScriptedPrompts prompts;
    QCOMPARE(m_service->ConnectMaster(), CLogOnService::MasterResult::NoAnswer);
    QCOMPARE(m_app->m_strServerIP, QStringLiteral("127.0.0.1"));
    QCOMPARE(m_app->m_strDbServer(), QStringLiteral("127.0.0.1")); // preset, but no answer
    m_server->answerClients = true;
    QCOMPARE(m_service->ConnectMaster(), CLogOnService::MasterResult::Connected);
    QCOMPARE(m_app->m_strDbServer(), dbServerName()); // the answer overwrites it
}

void tst_CLogOnService::registerDatabaseFailureOffersTheSettings()
{
    QV_REQUIRE_DB();
    m_server.reset();
    m_server =
        std::make_unique<CFakeLinkServer>(dbServerName(), CTestBook::serverParams().user, QStringLiteral("wrong"));
    writeConfig(QStringLiteral("[CLIENT]\nSevIP=127.0.0.1\nSevPort=%1\n").arg(m_server->port()));
    CScriptedPrompts prompts;
    prompts.answerNo();
    prompts.answerYes();
    QCOMPARE(m_service->ConnectMaster(), CLogOnService::MasterResult::DbFailed);
    QCOMPARE(m_service->ConnectMaster(), CLogOnService::MasterResult::Reconfigure);
    QCOMPARE(prompts.count(CPrompts::Kind::Question), 2);
    QCOMPARE(prompts.lastText(), QStringLiteral("数据库连接失败,是否重新配置数据库连接?"));
    QVERIFY(!m_app->m_pMasterConnection);
}

void tst_CLogOnService::bookListMessages()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QCOMPARE(m_service->ConnectMaster(), CLogOnService::MasterResult::Connected);
    CDatabase master(CTestBook::serverParams(m_master));
    master.execute(QStringLiteral("alter table qvjxcbookinfo rename to qvjxcbookinfo_keep"));
    master.execute(QStringLiteral("create table qvjxcbookinfo (like qvjxcbookinfo_keep)"));
    const QStringList empty = m_service->LoadBookList();
    master.execute(QStringLiteral("drop table qvjxcbookinfo"));
    const QStringList none = m_service->LoadBookList();
    master.execute(QStringLiteral("alter table qvjxcbookinfo_keep rename to qvjxcbookinfo"));
    QVERIFY(empty.isEmpty() && none.isEmpty());
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("系统显示账套数为0,请使用【应用服务器】中的【账套管理】功能添加账套!"),
                          QStringLiteral("不能获取账套信息列表,请使用【应用服务器】中的【账套管理】功能添加账套!")}));
    QCOMPARE(m_service->LoadBookList().size(), 2);
}

void tst_CLogOnService::netSettingsRoundTrip()
{
    QV_REQUIRE_DB();
    CScriptedPrompts prompts;
    QString address, port;
    QVERIFY(m_service->ReadNetSettings(&address, &port));
    QCOMPARE(address, QStringLiteral("127.0.0.1"));
    QVERIFY(m_service->WriteNetSettings(QStringLiteral("192.168.1.20 "), QStringLiteral("5000")));
    QVERIFY(m_service->ReadNetSettings(&address, &port));
    QCOMPARE(address, QStringLiteral("192.168.1.20"));
    QCOMPARE(port, QStringLiteral("5000"));
    const CProfile profile(m_service->configPath());
    QCOMPARE(profile.readString(QStringLiteral("Server"), QStringLiteral("SevPort")), QStringLiteral("9"));
    // a value longer than the old buffers is read cut to 19 bytes on a character boundary
    writeConfig(QStringLiteral("[CLIENT]\nSevIP=服务器服务器服务器服务器\nSevPort=5000\n"));
    QVERIFY(m_service->ReadNetSettings(&address, &port));
    QCOMPARE(address, QStringLiteral("服务器服务器服务器"));
    QVERIFY(prompts.entries().isEmpty());
    // without the keys the dialog cannot start, and it does not create them
    writeConfig(QStringLiteral("[Server]\nSevPort=9\n"));
    QVERIFY(!m_service->ReadNetSettings(&address, &port));
    QCOMPARE(prompts.lastText(), QStringLiteral("读取配置文件出错!"));
}

QTEST_GUILESS_MAIN(tst_CLogOnService)
#include "tst_CLogOnService.moc"
