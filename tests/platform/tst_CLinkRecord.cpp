#include "CGbk.h"
#include "CLinkRecord.h"

#include <QtTest>

// The 281-byte link record: layout, zero fill, cuts and tag matching.
class tst_CLinkRecord : public QObject
{
    Q_OBJECT
private slots:
    void heartbeatIsZeroExceptTagAndHost();
    void fieldsLandAtTheirOffsets();
    void longTextIsCutOnACharacterBoundary();
    void fieldWithoutNulStopsAtItsWidth();
    void tagMatchesOnlyWholeTag_data();
    void tagMatchesOnlyWholeTag();
};

void tst_CLinkRecord::heartbeatIsZeroExceptTagAndHost()
{
    CLinkRecord r;
    r.tag = QString::fromLatin1(CLinkRecord::TagHeart);
    r.hostName = QStringLiteral("pc1");
    const QByteArray b = r.toBytes();
    QCOMPARE(b.size(), 281);
    QCOMPARE(b.left(10), QByteArray("MSG-HEART\0", 10));
    QCOMPARE(b.mid(261, 4), QByteArray("pc1\0", 4));
    int nonZero = 0;
    for (int i = 0; i < b.size(); ++i) {
        nonZero += b.at(i) != '\0' ? 1 : 0;
    }
    QCOMPARE(nonZero, 9 + 3);
}

void tst_CLinkRecord::fieldsLandAtTheirOffsets()
{
    CLinkRecord r;
    r.tag = QStringLiteral("MSG-LINK");
    r.dbServer = QStringLiteral("127.0.0.1,55432");
    r.dbUser = QStringLiteral("qvjxc");
    r.dbPassword = QStringLiteral("口令pw");
    r.readerUser = QStringLiteral("qvjxc_reader");
    r.readerPassword = QString(50, QLatin1Char('r'));
    r.userCode = QStringLiteral("u1");
    const QByteArray b = r.toBytes();
    QCOMPARE(b.size(), 281);
    // the reader's log-in lies in the bytes an older record kept zero, before the owner's fields
    QCOMPARE(b.mid(20, 13), QByteArray("qvjxc_reader\0", 13));
    QCOMPARE(b.mid(70, 51), QByteArray(50, 'r') + QByteArray(1, '\0'));
    QCOMPARE(b.mid(121, 15), QByteArray("127.0.0.1,55432"));
    QCOMPARE(b.mid(141, 5), QByteArray("qvjxc"));
    QCOMPARE(b.mid(191, 6), CGbk::encode(QStringLiteral("口令pw")));
    QCOMPARE(b.mid(241, 2), QByteArray("u1"));
    const CLinkRecord back = CLinkRecord::fromBytes(b);
    QCOMPARE(back.dbServer, r.dbServer);
    QCOMPARE(back.dbPassword, r.dbPassword);
    QCOMPARE(back.readerUser, r.readerUser);
    QCOMPARE(back.readerPassword, r.readerPassword);
    QCOMPARE(back.userCode, r.userCode);
    // a record from a server that hands out no reader reads as none
    QByteArray older = b;
    older.replace(20, 101, QByteArray(101, '\0'));
    QVERIFY(CLinkRecord::fromBytes(older).readerUser.isEmpty());
    QCOMPARE(CLinkRecord::fromBytes(older).dbUser, r.dbUser);
}

void tst_CLinkRecord::longTextIsCutOnACharacterBoundary()
{
    CLinkRecord r;
    r.hostName = QStringLiteral("a") + QString(12, QChar(0x4E2D)); // 1 + 24 bytes
    const QByteArray b = r.toBytes();
    // 19 bytes at most: 'a' and nine characters; the tenth would be split
    QCOMPARE(CLinkRecord::fieldText(b, CLinkRecord::HostName), QStringLiteral("a") + QString(9, QChar(0x4E2D)));
    QCOMPARE(b.at(261 + 19), '\0');
    QVERIFY(!CLinkRecord::fits(r.hostName, CLinkRecord::HostName));
    QVERIFY(CLinkRecord::fits(QString(19, QLatin1Char('x')), CLinkRecord::HostName));
    QVERIFY(!CLinkRecord::fits(QString(20, QLatin1Char('x')), CLinkRecord::HostName));
}

void tst_CLinkRecord::fieldWithoutNulStopsAtItsWidth()
{
    QByteArray b(281, 'x');
    QCOMPARE(CLinkRecord::fieldText(b, CLinkRecord::DbServer), QString(20, QLatin1Char('x')));
    QCOMPARE(CLinkRecord::fieldText(QByteArray(10, 'x'), CLinkRecord::DbServer), QString());
}

void tst_CLinkRecord::tagMatchesOnlyWholeTag_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("isClient");
    QTest::newRow("exact") << QByteArray("MSG-CLIENT\0", 11) << true;
    QTest::newRow("longer tag") << QByteArray("MSG-CLIENTX\0", 12) << false;
    QTest::newRow("no terminator in 20 bytes") << QByteArray("MSG-CLIENTMSG-CLIENT") << false;
    QTest::newRow("other tag") << QByteArray("MSG-HEART\0", 10) << false;
}

void tst_CLinkRecord::tagMatchesOnlyWholeTag()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, isClient);
    QByteArray b = head;
    b.append(QByteArray(281 - b.size(), '\0'));
    QCOMPARE(CLinkRecord::hasTag(b, CLinkRecord::TagClient), isClient);
}

QTEST_APPLESS_MAIN(tst_CLinkRecord)
#include "tst_CLinkRecord.moc"
