#include "CDbError.h"
#include "CGbk.h"
#include "CQvUpdateApp.h"
#include "CTestBook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_CQvUpdateApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readConfigDefaultsWhenMissing();
    void readConfigTakesValuesInFull_data();
    void readConfigTakesValuesInFull();
    void serverAddressIsTheRememberedOneElseTheClients_data();
    void serverAddressIsTheRememberedOneElseTheClients();
    void removeLeftoverTakesOnlyTheCopy();
    void registerParamsFollowServerKeys_data();
    void registerParamsFollowServerKeys();
    void fieldValueWhereBindsTheKey_data();
    void fieldValueWhereBindsTheKey();
    void fieldValueWhereRefusesBadNames_data();
    void fieldValueWhereRefusesBadNames();

private:
    CTestBook m_book;
};

void tst_CQvUpdateApp::initTestCase()
{
    if (!CTestBook::haveServer()) {
        return; // the database cases skip (or fail under CI) on their own
    }
    m_book.create(QStringLiteral("qvupdapp"));
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_gsmc = ? where lsztxx_bh = '01'"),
                        {QStringLiteral("岚沃机械")});
}

void tst_CQvUpdateApp::cleanupTestCase()
{
    m_book.drop();
}

void tst_CQvUpdateApp::readConfigDefaultsWhenMissing()
{
    QTemporaryDir dir;
    CQvUpdateApp app;
    app.m_strSevName = QStringLiteral("stale");
    app.ReadConfig(dir.filePath(QStringLiteral("qvConfig.vor")));
    QCOMPARE(app.m_strSevName, QStringLiteral("填入主机名"));
    QCOMPARE(app.m_strLogName, QStringLiteral("sa"));
    QCOMPARE(app.m_strLogPwd, QString());
    QCOMPARE(app.m_strUpdateAddress, CQvUpdateApp::defaultWebAddress());
    QVERIFY(!CQvUpdateApp::defaultWebAddress().isEmpty());
}

void tst_CQvUpdateApp::readConfigTakesValuesInFull_data()
{
    QTest::addColumn<QString>("text");       // the file, written in GBK
    QTest::addColumn<QStringList>("values"); // SevName, logname, logpwd, ADD

    const QString server = QStringLiteral("db-server-of-branch-07,55"); // 25 characters
    const QString url = QStringLiteral("http://update.lanwo-software.example.cn/downloads/jxc/branch-office/") +
        QStringLiteral("stable/0123"); // 80 characters
    QTest::newRow("every key") << QStringLiteral(
                                      "[Server]\r\nSevName=%1\r\nlogname=财务主管\r\nlogpwd=密码 with spaces\r\n"
                                      "[Update]\r\nADD=%2\r\n")
                                      .arg(server, url)
                               << QStringList{server, QStringLiteral("财务主管"), QStringLiteral("密码 with spaces"),
                                              url};
    QTest::newRow("only the web source") << QStringLiteral("[update]\nadd=http://10.1.1.1/\n")
                                         << QStringList{QStringLiteral("填入主机名"), QStringLiteral("sa"), QString(),
                                                        QStringLiteral("http://10.1.1.1/")};
    QTest::newRow("empty keys stay empty") << QStringLiteral("[Server]\nSevName=\nlogname=\n[Update]\nADD=\n")
                                           << QStringList{QString(), QString(), QString(), QString()};
    QTest::newRow("other sections do not count") << QStringLiteral("[CLIENT]\nSevName=client-host\nADD=http://wrong/\n")
                                                 << QStringList{QStringLiteral("填入主机名"), QStringLiteral("sa"),
                                                                QString(), CQvUpdateApp::defaultWebAddress()};
}

void tst_CQvUpdateApp::readConfigTakesValuesInFull()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qvConfig.vor"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(CGbk::encode(text));
    file.close();

    CQvUpdateApp app;
    app.ReadConfig(path);
    QCOMPARE((QStringList{app.m_strSevName, app.m_strLogName, app.m_strLogPwd, app.m_strUpdateAddress}), values);
}

void tst_CQvUpdateApp::serverAddressIsTheRememberedOneElseTheClients_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::newRow("remembered by the tool") << "[CLIENT]\nSevIP=10.0.0.9\n[Update]\nSevIP=10.0.0.5\n"
                                            << "10.0.0.5";
    QTest::newRow("the client's server") << "[client]\nsevip=10.0.0.9\n"
                                         << "10.0.0.9";
    QTest::newRow("none") << "[Server]\nSevName=db\n"
                          << "";
}

void tst_CQvUpdateApp::serverAddressIsTheRememberedOneElseTheClients()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qvConfig.vor"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(CGbk::encode(text));
    file.close();
    CQvUpdateApp app;
    app.ReadConfig(path);
    QCOMPARE(app.m_strServerIp, address);
}

void tst_CQvUpdateApp::removeLeftoverTakesOnlyTheCopy()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("QvUpdate"));
    const QStringList kept{program, program + QStringLiteral(".exe.tmp"), dir.filePath(QStringLiteral("LiraSoft.tmp"))};
    for (const QString &path : kept + QStringList{program + QStringLiteral(".tmp")}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    CQvUpdateApp::RemoveLeftover(program);
    QVERIFY(!QFile::exists(program + QStringLiteral(".tmp")));
    for (const QString &path : kept) {
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }
    // nothing left over: nothing to do
    CQvUpdateApp::RemoveLeftover(program);
    QVERIFY(QFile::exists(program));
}

void tst_CQvUpdateApp::registerParamsFollowServerKeys_data()
{
    QTest::addColumn<QString>("sevName");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("host only") << "dbserver"
                               << "dbserver" << 5432;
    QTest::newRow("host and port") << "10.0.0.5,5433"
                                   << "10.0.0.5" << 5433;
}

void tst_CQvUpdateApp::registerParamsFollowServerKeys()
{
    QFETCH(QString, sevName);
    QFETCH(QString, host);
    QFETCH(int, port);
    CQvUpdateApp app;
    app.m_strSevName = sevName;
    app.m_strLogName = QStringLiteral("qvrole");
    app.m_strLogPwd = QStringLiteral("口令");
    app.m_strRegisterDb = QStringLiteral("qv_register_test");
    const CDbParams params = app.registerParams();
    QCOMPARE(params.host, host);
    QCOMPARE(params.port, port);
    QCOMPARE(params.database, QStringLiteral("qv_register_test"));
    QCOMPARE(params.user, QStringLiteral("qvrole"));
    QCOMPARE(params.password, QStringLiteral("口令"));
    QCOMPARE(params.connectTimeout, 4);
    QCOMPARE(params.applicationName, QStringLiteral("QvUpdate"));
    QCOMPARE(CQvUpdateApp().registerParams().database, QStringLiteral("master"));
}

void tst_CQvUpdateApp::fieldValueWhereBindsTheKey_data()
{
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("value");
    QTest::newRow("by key") << "lsztxx_bh"
                            << "01"
                            << ""
                            << "岚沃机械";
    QTest::newRow("no such key") << "lsztxx_bh"
                                 << "02"
                                 << ""
                                 << "";
    QTest::newRow("quote in the key is a value") << "lsztxx_bh"
                                                 << "01' or '1'='1"
                                                 << ""
                                                 << "";
    QTest::newRow("any row") << "1"
                             << "1"
                             << ""
                             << "岚沃机械";
    QTest::newRow("any-row column with another key") << "1"
                                                     << "2"
                                                     << ""
                                                     << "";
    QTest::newRow("extra condition holds") << "lsztxx_bh"
                                           << "01"
                                           << "and lsztxx_qsqj >= 1"
                                           << "岚沃机械";
    QTest::newRow("extra condition fails") << "1"
                                           << "1"
                                           << "and lsztxx_gsmc = ''"
                                           << "";
}

void tst_CQvUpdateApp::fieldValueWhereBindsTheKey()
{
    QV_REQUIRE_DB();
    QFETCH(QString, keyColumn);
    QFETCH(QString, key);
    QFETCH(QString, extra);
    QFETCH(QString, value);
    QCOMPARE(CQvUpdateApp::GetFieldValueWhere(m_book.db(), QStringLiteral("lsztxx"), keyColumn, key,
                                              QStringLiteral("lsztxx_gsmc"), extra),
             value);
}

void tst_CQvUpdateApp::fieldValueWhereRefusesBadNames_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("resultColumn");
    QTest::newRow("table with a statement") << "lsztxx; drop table lsztxx"
                                            << "lsztxx_bh"
                                            << "lsztxx_gsmc";
    QTest::newRow("key column with a condition") << "lsztxx"
                                                 << "lsztxx_bh = lsztxx_bh or true"
                                                 << "lsztxx_gsmc";
    QTest::newRow("result column as expression") << "lsztxx"
                                                 << "lsztxx_bh"
                                                 << "(select current_user)";
    QTest::newRow("empty table") << ""
                                 << "lsztxx_bh"
                                 << "lsztxx_gsmc";
}

void tst_CQvUpdateApp::fieldValueWhereRefusesBadNames()
{
    QV_REQUIRE_DB();
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QString, resultColumn);
    QVERIFY_THROWS_EXCEPTION(
        CDbError, CQvUpdateApp::GetFieldValueWhere(m_book.db(), table, keyColumn, QStringLiteral("01"), resultColumn));
    // the table is still there and whole
    QCOMPARE(CQvUpdateApp::GetFieldValueWhere(m_book.db(), QStringLiteral("lsztxx"), QStringLiteral("lsztxx_bh"),
                                              QStringLiteral("01"), QStringLiteral("lsztxx_gsmc")),
             QStringLiteral("岚沃机械"));
}

QTEST_GUILESS_MAIN(tst_CQvUpdateApp)
#include "tst_CQvUpdateApp.moc"
