#include "CClientTable.h"

#include <QtTest>

class tst_CClientTable : public QObject
{
    Q_OBJECT
private slots:
    void ageingMarksOfflineThenFrees();
    void recordResetsAge();
    void listShowsHighestSlotFirst();
    void sameAddressSharesOneSlot();
    void fullTableRefusesNewAddressUntilOneIsFreed();
};

// one tick: still 正常; from the second: 脱机; the eleventh (33 s) frees the slot
void tst_CClientTable::ageingMarksOfflineThenFrees()
{
    CClientTable table;
    QCOMPARE(table.touch(QStringLiteral("10.0.0.7"), 4000, QStringLiteral("ws7")), CClientTable::Touch::Entered);
    QList<CClientSlot> rows = table.age();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).status, QStringLiteral("正常"));
    QCOMPARE(rows.at(0).hostName, QStringLiteral("ws7"));
    QCOMPARE(rows.at(0).port, QStringLiteral("4000"));
    QVERIFY(rows.at(0).wanAddress.isEmpty());
    for (int tick = 2; tick <= 10; ++tick) {
        rows = table.age();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).status, QStringLiteral("脱机"));
    }
    QCOMPARE(table.slotAt(0).age, 30);
    QVERIFY(table.age().isEmpty());
    QCOMPARE(table.usedCount(), 0);
    QVERIFY(table.slotAt(0).isFree());
}

void tst_CClientTable::recordResetsAge()
{
    CClientTable table;
    table.touch(QStringLiteral("10.0.0.7"), 4000, QString());
    for (int i = 0; i < 9; ++i) {
        table.age();
    }
    QCOMPARE(table.touch(QStringLiteral("10.0.0.7"), 4000, QString()), CClientTable::Touch::Refreshed);
    const QList<CClientSlot> rows = table.age();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).age, 3);
    QCOMPARE(rows.at(0).status, QStringLiteral("正常"));
}

void tst_CClientTable::listShowsHighestSlotFirst()
{
    CClientTable table;
    for (int i = 1; i <= 3; ++i) {
        table.touch(QStringLiteral("10.0.0.%1").arg(i), quint16(4000 + i), QString());
    }
    const QList<CClientSlot> rows = table.age();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).address, QStringLiteral("10.0.0.3"));
    QCOMPARE(rows.at(2).address, QStringLiteral("10.0.0.1"));
}

void tst_CClientTable::sameAddressSharesOneSlot()
{
    CClientTable table;
    table.touch(QStringLiteral("10.0.0.9"), 4001, QStringLiteral("a"));
    QCOMPARE(table.touch(QStringLiteral("10.0.0.9"), 4002, QStringLiteral("b")), CClientTable::Touch::Refreshed);
    QCOMPARE(table.usedCount(), 1);
    QCOMPARE(table.slotAt(0).port, QStringLiteral("4002"));
    QCOMPARE(table.slotAt(0).hostName, QStringLiteral("b"));
}

void tst_CClientTable::fullTableRefusesNewAddressUntilOneIsFreed()
{
    CClientTable table;
    for (int i = 0; i < CClientTable::Capacity; ++i) {
        QCOMPARE(table.touch(QStringLiteral("10.0.1.%1").arg(i), 5000, QString()), CClientTable::Touch::Entered);
    }
    QCOMPARE(table.touch(QStringLiteral("10.0.2.1"), 5000, QString()), CClientTable::Touch::Full);
    QCOMPARE(table.FindSlotByAddress(QStringLiteral("10.0.2.1")), -1);
    QCOMPARE(table.FindFreeSlot(), -1);
    // every slot but the sixth keeps talking; the sixth is freed after 33 s
    for (int tick = 0; tick < 11; ++tick) {
        for (int i = 0; i < CClientTable::Capacity; ++i) {
            if (i != 5) {
                table.touch(QStringLiteral("10.0.1.%1").arg(i), 5000, QString());
            }
        }
        table.age();
    }
    QCOMPARE(table.usedCount(), CClientTable::Capacity - 1);
    QCOMPARE(table.FindFreeSlot(), 5);
    QCOMPARE(table.touch(QStringLiteral("10.0.2.1"), 5000, QString()), CClientTable::Touch::Entered);
    QCOMPARE(table.FindSlotByAddress(QStringLiteral("10.0.2.1")), 5);
    QCOMPARE(table.slotAt(4).address, QStringLiteral("10.0.1.4"));
}

QTEST_GUILESS_MAIN(tst_CClientTable)
#include "tst_CClientTable.moc"
