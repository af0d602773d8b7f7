#include "CAppVersion.h"
#include "CDbParams.h"
#include "CProcessLauncher.h"
#include "CScriptedPrompts.h"
#include "CSingleInstance.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QtTest>

// Versions, server names, the single-instance lock, process start and the prompts double.
class tst_CPlatformHelpers : public QObject
{
    Q_OBJECT
private slots:
    void versionsCompareNumerically_data();
    void versionsCompareNumerically();
    void serverNames_data();
    void serverNames();
    void secondInstanceIsRefused();
    void missingProgramDoesNotStart();
    void scriptedPromptsRecordAndAnswer();
    void untitledPromptShowsTheProgramTitle();
};

void tst_CPlatformHelpers::versionsCompareNumerically_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("field by field") << "2.0.0.5"
                                    << "1.9.9.9" << 1;
    QTest::newRow("not as text") << "1.0.10"
                                 << "1.0.9" << 1;
    QTest::newRow("missing fields are zero") << "1.0"
                                             << "1.0.0.0" << 0;
    QTest::newRow("older") << "1.0.0.4"
                           << "1.0.1" << -1;
    QTest::newRow("third field decides") << "1.0.0.7"
                                         << "1.0.1.0" << -1;
    QTest::newRow("one field") << "5"
                               << "5.0.0.0" << 0;
    QTest::newRow("leading digits of a field") << "3rc1"
                                               << "3" << 0;
    QTest::newRow("field without digits") << "rc.1"
                                          << "0.1" << 0;
    QTest::newRow("empty is zero") << ""
                                   << "0.0.0.0" << 0;
    QTest::newRow("empty is older") << ""
                                    << "0.0.0.1" << -1;
    QTest::newRow("huge field") << "99999999999999999999999"
                                << "1" << 1;
}

void tst_CPlatformHelpers::versionsCompareNumerically()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(CAppVersion::compare(a, b), order);
    QCOMPARE(CAppVersion::compare(b, a), -order);
}

void tst_CPlatformHelpers::serverNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("host only") << "db1" << true << "db1" << 5432;
    QTest::newRow("host and port") << "127.0.0.1,55432" << true << "127.0.0.1" << 55432;
    QTest::newRow("blanks") << " db1 , 5433 " << true << "db1" << 5433;
    QTest::newRow("empty") << "" << false << "" << 0;
    QTest::newRow("port zero") << "db1,0" << false << "" << 0;
    QTest::newRow("port too big") << "db1,70000" << false << "" << 0;
    QTest::newRow("port not a number") << "db1,abc" << false << "" << 0;
}

void tst_CPlatformHelpers::serverNames()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);
    CDbParams p;
    QCOMPARE(p.setServerName(text), ok);
    if (ok) {
        QCOMPARE(p.host, host);
        QCOMPARE(p.port, port);
    }
}

void tst_CPlatformHelpers::secondInstanceIsRefused()
{
    const QString name = QStringLiteral("qvtest-%1").arg(QCoreApplication::applicationPid());
    CSingleInstance first(name);
    QVERIFY(first.tryLock());
    CSingleInstance second(name);
    QVERIFY(!second.tryLock());
    first.unlock();
    QVERIFY(second.tryLock());
    second.unlock();
}

void tst_CPlatformHelpers::missingProgramDoesNotStart()
{
    QString error;
    QVERIFY(!CProcessLauncher::startDetached(QStringLiteral("/no/such/program"), {}, &error));
    QVERIFY(!error.isEmpty());
}

void tst_CPlatformHelpers::scriptedPromptsRecordAndAnswer()
{
    CScriptedPrompts prompts;
    prompts.answerYes();
    QVERIFY(CPrompts::instance().question(QStringLiteral("确定退出系统吗?"), QStringLiteral("用户确认")));
    QVERIFY(!CPrompts::instance().question(QStringLiteral("again"))); // script ran out: default No
    CPrompts::instance().error(QStringLiteral("事务执行失败!"), QStringLiteral("运行错误"));
    QCOMPARE(prompts.count(CPrompts::Kind::Question), 2);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("运行错误"));
    QCOMPARE(prompts.lastText(), QStringLiteral("事务执行失败!"));
}

// A box without a title of its own is titled with the name users know the program by, never
// with the program's file name.
void tst_CPlatformHelpers::untitledPromptShowsTheProgramTitle()
{
    const QString fileName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("LiraSoft"));
    CPrompts::setProgramTitle(QStringLiteral("岚沃进销存"));
    const auto restore = qScopeGuard([&fileName] {
        CPrompts::setProgramTitle(QString());
        QCoreApplication::setApplicationName(fileName);
    });
    CScriptedPrompts prompts;
    CPrompts::instance().information(QStringLiteral("表格已导出"));
    CPrompts::instance().question(QStringLiteral("确定吗?"));
    CPrompts::instance().error(QStringLiteral("出错"), QStringLiteral("运行错误"));
    QCOMPARE(prompts.entries().at(0).title, QStringLiteral("岚沃进销存"));
    QCOMPARE(prompts.entries().at(1).title, QStringLiteral("岚沃进销存"));
    QCOMPARE(prompts.entries().at(2).title, QStringLiteral("运行错误"));
}

QTEST_GUILESS_MAIN(tst_CPlatformHelpers)
#include "tst_CPlatformHelpers.moc"
