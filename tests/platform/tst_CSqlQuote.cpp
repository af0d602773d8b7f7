#include "CDbError.h"
#include "CSqlQuote.h"

#include <QtTest>

// The names we write unquoted and the quoting of the rest.
class tst_CSqlQuote : public QObject
{
    Q_OBJECT
private slots:
    void identifiers_data();
    void identifiers();
    void quoting();
};

void tst_CSqlQuote::identifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("table") << "KCRKD1" << true;
    QTest::newRow("column") << "kcrkd1_lsbh" << true;
    QTest::newRow("user code") << "u01" << true;
    QTest::newRow("digit first") << "1abc" << false;
    QTest::newRow("hyphen") << "a-b" << false;
    QTest::newRow("blank") << "a b" << false;
    QTest::newRow("quote") << "a'b" << false;
    QTest::newRow("reserved word") << "select" << false;
    QTest::newRow("returns the session role") << "user" << false;
    QTest::newRow("type name") << "int" << false;
    QTest::newRow("unreserved keyword is fine") << "admin" << true;
    QTest::newRow("chinese") << "表名" << false;
    QTest::newRow("too long") << QString(64, QLatin1Char('a')) << false;
    QTest::newRow("empty") << "" << false;
}

void tst_CSqlQuote::identifiers()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(CSqlQuote::isIdentifier(name), plain);
    if (!plain) {
        QVERIFY_THROWS_EXCEPTION(CDbError, CSqlQuote::identifier(name));
    }
}

void tst_CSqlQuote::quoting()
{
    QCOMPARE(CSqlQuote::literal(QStringLiteral("it's")), QStringLiteral("'it''s'"));
    QCOMPARE(CSqlQuote::literal(QStringLiteral("a\\b")), QStringLiteral("'a\\b'"));
    QCOMPARE(CSqlQuote::quoted(QStringLiteral("物料\"ID")), QStringLiteral("\"物料\"\"ID\""));
    QVERIFY_THROWS_EXCEPTION(CDbError, CSqlQuote::literal(QString(QChar(0))));
}

QTEST_APPLESS_MAIN(tst_CSqlQuote)
#include "tst_CSqlQuote.moc"
