#include "CPlainFileName.h"

#include <QtTest>

// The plain-name rule that guards every file name arriving from outside.
class tst_CPlainFileName : public QObject
{
    Q_OBJECT
private slots:
    void onlyPlainNamesPass_data();
    void onlyPlainNamesPass();
};

void tst_CPlainFileName::onlyPlainNamesPass_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("program") << "LiraSoft" << true;
    QTest::newRow("Chinese data file") << "数据字典.dat" << true;
    QTest::newRow("dots inside and at the end") << "a..b." << true;
    QTest::newRow("blank inside") << "a b.txt" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("up and out") << "../x" << false;
    QTest::newRow("subfolder") << "a/b" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("hidden") << ".x" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("line end") << "a\n" << false;
    QTest::newRow("escape") << QStringLiteral("a\x1b") << false;
}

void tst_CPlainFileName::onlyPlainNamesPass()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QString reason;
    QCOMPARE(CPlainFileName::check(name, &reason), plain);
    QCOMPARE(reason.isEmpty(), plain);
    QCOMPARE(CPlainFileName::check(name), plain);
}

QTEST_GUILESS_MAIN(tst_CPlainFileName)
#include "tst_CPlainFileName.moc"
