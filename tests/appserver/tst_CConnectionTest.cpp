#include "CConnectionTest.h"
#include "CDatabase.h"
#include "CTestBook.h"

#include <QSqlDatabase>
#include <QtTest>

class tst_CConnectionTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void succeedsWithGoodLogin();
    void failsWithServerMessage_data();
    void failsWithServerMessage();

private:
    QString serverName() const;
    QString m_database;
};

void tst_CConnectionTest::initTestCase()
{
    QV_REQUIRE_DB();
    m_database = CTestBook::uniqueName(QStringLiteral("qvcontest"));
    CDatabase server(CTestBook::serverParams());
    server.execute(QStringLiteral("create database %1").arg(m_database));
}

void tst_CConnectionTest::cleanupTestCase()
{
    if (m_database.isEmpty()) {
        return;
    }
    CDatabase server(CTestBook::serverParams());
    server.execute(QStringLiteral("drop database if exists %1").arg(m_database));
}

QString tst_CConnectionTest::serverName() const
{
    const CDbParams p = CTestBook::serverParams();
    return p.host + QLatin1Char(',') + QString::number(p.port);
}

void tst_CConnectionTest::succeedsWithGoodLogin()
{
    const CDbParams p = CTestBook::serverParams();
    const CResult r = CConnectionTest::run(serverName(), p.user, p.password, m_database);
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(r.message.isEmpty());
    // nothing stays open behind the test
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QVERIFY2(!name.startsWith(QLatin1String("qv_contest_")), qPrintable(name));
    }
}

void tst_CConnectionTest::failsWithServerMessage_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field"); // "" = the server refused: a failure
    const CDbParams p = CTestBook::serverParams();
    const QString name = p.host + QLatin1Char(',') + QString::number(p.port);
    QTest::newRow("wrong password") << name << "not " + p.password << QString()
                                    << "password authentication failed for user"
                                    << "";
    QTest::newRow("password with quote and blank")
        << name << "a' b" << QString() << "password authentication failed for user"
        << "";
    QTest::newRow("no such database") << name << p.password << "qv_no_such_db"
                                      << "database \"qv_no_such_db\" does not exist"
                                      << "";
    QTest::newRow("malformed server name") << p.host + ",abc" << p.password << QString() << "数据服务器名无效"
                                           << "serverEdit";
}

void tst_CConnectionTest::failsWithServerMessage()
{
    QFETCH(QString, server);
    QFETCH(QString, password);
    QFETCH(QString, database);
    QFETCH(QString, message);
    QFETCH(QString, field);
    const CResult r = CConnectionTest::run(server, CTestBook::serverParams().user, password,
                                           database.isEmpty() ? m_database : database);
    QVERIFY(!r.ok);
    QCOMPARE(r.field, field);
    QCOMPARE(r.failure, field.isEmpty());
    QVERIFY2(r.message.contains(message), qPrintable(r.message));
    QVERIFY2(!r.message.contains(QLatin1String("FATAL")), qPrintable(r.message));
    QVERIFY(!r.message.contains(QLatin1Char('\n')));
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QVERIFY2(!name.startsWith(QLatin1String("qv_contest_")), qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(tst_CConnectionTest)
#include "tst_CConnectionTest.moc"
