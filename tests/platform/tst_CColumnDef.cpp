#include "CColumnDef.h"

#include <QtTest>

// What the type and alignment codes of the dictionary mean to the grids and builders.
class tst_CColumnDef : public QObject
{
    Q_OBJECT
private slots:
    void typeCodes_data();
    void typeCodes();
    void generalAlignmentFollowsTheType_data();
    void generalAlignmentFollowsTheType();
};

void tst_CColumnDef::typeCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("summable");
    QTest::addColumn<bool>("negated");
    QTest::addColumn<int>("decimals"); // with 1 aux-quantity, 3 quantity and 4 price decimals
    QTest::newRow("text") << "S" << true << false << false << false << -1;
    QTest::newRow("date") << "D" << true << false << false << false << -1;
    QTest::newRow("check box") << "C" << true << false << false << false << -1;
    QTest::newRow("plain number: numeric, no decimals") << "N" << true << true << false << false << -1;
    QTest::newRow("aux quantity") << "NF" << true << true << true << true << 1;
    QTest::newRow("quantity, blanks cut") << " NZ " << true << true << true << true << 3;
    QTest::newRow("price: not negated") << "ND" << true << true << true << false << 4;
    QTest::newRow("amount") << "NJ" << true << true << true << true << 2;
    QTest::newRow("percentage") << "NB" << true << true << true << false << 2;
    QTest::newRow("lower case") << "nz" << false << false << false << false << -1;
    QTest::newRow("empty") << "" << false << false << false << false << -1;
    QTest::newRow("unknown N code") << "NX" << false << false << false << false << -1;
}

void tst_CColumnDef::typeCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, known);
    QFETCH(bool, numeric);
    QFETCH(bool, summable);
    QFETCH(bool, negated);
    QFETCH(int, decimals);
    CColumnDef c;
    QCOMPARE(CColumnDef::typeFromCode(code, &c.type), known);
    if (!known) {
        return;
    }
    QCOMPARE(CColumnDef::codeOf(c.type), code.trimmed());
    QCOMPARE(c.isNumeric(), numeric);
    QCOMPARE(c.isSummable(), summable);
    QCOMPARE(c.isNegatedOnReversal(), negated);
    QCOMPARE(c.decimals(1, 3, 4), decimals);
}

void tst_CColumnDef::generalAlignmentFollowsTheType_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("expected");
    const int vcentre = Qt::AlignVCenter;
    QTest::newRow("general text: left") << "S" << 9 << int(Qt::AlignLeft | vcentre);
    QTest::newRow("general date: left") << "D" << 9 << int(Qt::AlignLeft | vcentre);
    QTest::newRow("general number: right") << "N" << 9 << int(Qt::AlignRight | vcentre);
    QTest::newRow("general amount: right") << "NJ" << 9 << int(Qt::AlignRight | vcentre);
    QTest::newRow("left top") << "NJ" << 0 << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("centre (captions)") << "S" << 4 << int(Qt::AlignHCenter | vcentre);
    QTest::newRow("right bottom") << "S" << 8 << int(Qt::AlignRight | Qt::AlignBottom);
    QTest::newRow("beyond general") << "S" << 10 << -1;
    QTest::newRow("negative") << "S" << -1 << -1;
}

void tst_CColumnDef::generalAlignmentFollowsTheType()
{
    QFETCH(QString, code);
    QFETCH(int, alignment);
    QFETCH(int, expected);
    CColumnDef c;
    QVERIFY(CColumnDef::typeFromCode(code, &c.type));
    QCOMPARE(CColumnDef::alignmentFromCode(alignment, &c.alignment), expected >= 0);
    if (expected >= 0) {
        QCOMPARE(int(c.qtAlignment()), expected);
    }
}

QTEST_APPLESS_MAIN(tst_CColumnDef)
#include "tst_CColumnDef.moc"
