#include "CControlFieldTable.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QSet>
#include <QtTest>

// The control-to-field table that binds the forms' controls.
class tst_CControlFieldTable : public QObject
{
    Q_OBJECT
private slots:
    void tableIsComplete();
    void lookupsBothWays_data();
    void lookupsBothWays();
    void entriesOfTableFollowTheirPrefix();
    void bookSettingsFieldsExistInTheBook();
};

void tst_CControlFieldTable::tableIsComplete()
{
    const auto entries = CControlFieldTable::entries();
    QCOMPARE(entries.size(), std::size_t(236));
    QSet<int> ids;
    for (const auto &e : entries) {
        QVERIFY2(!ids.contains(e.controlId), qPrintable(QString::number(e.controlId)));
        ids.insert(e.controlId);
        QVERIFY(QString::fromLatin1(e.fieldName).contains(QLatin1Char('_')));
    }
}

void tst_CControlFieldTable::lookupsBothWays_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("idOfField"); // what a form binds for the field
    QTest::newRow("header field") << 1491 << "KCRKD1_PJLX" << 1491;
    QTest::newRow("filter control") << 1544 << "F_QSRQ" << 1544;
    QTest::newRow("id that is also a menu command") << 33120 << "YFKD1_JSRBH" << 33120;
    QTest::newRow("transfer memo, first control") << 1561 << "KCYKD1_ZY" << 1681;
    QTest::newRow("transfer memo, later control") << 1681 << "KCYKD1_ZY" << 1681;
    QTest::newRow("conversion memo, first control") << 1538 << "KCYXD1_ZY" << 1682;
    QTest::newRow("conversion memo, later control") << 1682 << "KCYXD1_ZY" << 1682;
    QTest::newRow("unbound control") << 1000 << "" << 0;
}

void tst_CControlFieldTable::lookupsBothWays()
{
    QFETCH(int, id);
    QFETCH(QString, field);
    QFETCH(int, idOfField);
    QCOMPARE(CControlFieldTable::fieldName(id), field);
    if (!field.isEmpty()) {
        QCOMPARE(CControlFieldTable::controlId(field), idOfField);
        // the dictionary may spell the field in any case
        QCOMPARE(CControlFieldTable::controlId(field.toLower()), idOfField);
    }
    QCOMPARE(CControlFieldTable::controlId(QStringLiteral("NOSUCH_FIELD")), 0);
    QCOMPARE(CControlFieldTable::controlId(QString()), 0);
}

void tst_CControlFieldTable::entriesOfTableFollowTheirPrefix()
{
    const auto settings = CControlFieldTable::entriesOfTable(QStringLiteral("lsztxx"));
    QCOMPARE(settings.size(), 20);
    for (const auto &e : settings) {
        QVERIFY(QString::fromLatin1(e.fieldName).startsWith(QLatin1String("LSZTXX_")));
    }
    // F_ is a prefix of its own, not of FKD1_
    QCOMPARE(CControlFieldTable::entriesOfTable(QStringLiteral("F")).size(), 15);
    QCOMPARE(CControlFieldTable::entriesOfTable(QStringLiteral("FKD1")).size(), 13);
    QVERIFY(CControlFieldTable::entriesOfTable(QStringLiteral("NOSUCH")).isEmpty());
}

void tst_CControlFieldTable::bookSettingsFieldsExistInTheBook()
{
    // the options pages bind these controls straight to the parameter row
    QV_REQUIRE_DB();
    CTestBook book;
    book.create(QStringLiteral("tst_ccontrolfieldtable"));
    QStringList missing;
    for (const auto &e : CControlFieldTable::entriesOfTable(QStringLiteral("LSZTXX"))) {
        const int n = book.db()
                          .scalar(QStringLiteral("select count(*) from information_schema.columns where "
                                                 "table_name = 'lsztxx' and column_name = lower(?)"),
                                  {QString::fromLatin1(e.fieldName)})
                          .toInt();
        if (n != 1) {
            missing << QString::fromLatin1(e.fieldName);
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(','))));
}

QTEST_GUILESS_MAIN(tst_CControlFieldTable)
#include "tst_CControlFieldTable.moc"
