#include "CGbk.h"
#include "CLinkRecord.h"

#include <QtTest>

// GBK conversion and the cuts that byte limits make.
class tst_CGbk : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void byteLengthCountsGbkBytes_data();
    void byteLengthCountsGbkBytes();
    void cutNeverSplitsACharacter_data();
    void cutNeverSplitsACharacter();
    void unmappableCharacterIsReported();
    void cutBytesKeepsWholeCharacters();
};

void tst_CGbk::roundTrip()
{
    const QString text = QStringLiteral("当前出现负库存，操作将被取消 A001号 镕");
    bool ok = false;
    const QByteArray bytes = CGbk::encode(text, &ok);
    QVERIFY(ok);
    QCOMPARE(CGbk::encode(QStringLiteral("中文")), QByteArray::fromHex("d6d0cec4"));
    QCOMPARE(CGbk::decode(bytes), text);
}

void tst_CGbk::byteLengthCountsGbkBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("chinese") << QStringLiteral("当前出现负库存，操作将被取消") << 28;
    QTest::newRow("mixed") << QStringLiteral("A001号商品 x2") << 13;
    QTest::newRow("gbk only, not gb2312") << QStringLiteral("镕") << 2;
    QTest::newRow("empty") << QString() << 0;
}

void tst_CGbk::byteLengthCountsGbkBytes()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(CGbk::byteLength(text), bytes);
}

void tst_CGbk::cutNeverSplitsACharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("limit inside a character") << QStringLiteral("ab中文") << 3 << QStringLiteral("ab");
    QTest::newRow("limit at a boundary") << QStringLiteral("ab中文") << 4 << QStringLiteral("ab中");
    QTest::newRow("fits") << QStringLiteral("ab中文") << 19 << QStringLiteral("ab中文");
    QTest::newRow("nineteen bytes of chinese") << QString(12, QChar(0x4E2D)) << 19 << QString(9, QChar(0x4E2D));
    QTest::newRow("zero") << QStringLiteral("abc") << 0 << QString();
}

void tst_CGbk::cutNeverSplitsACharacter()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    const QString cut = CGbk::cut(text, limit);
    QCOMPARE(cut, expected);
    QVERIFY(CGbk::byteLength(cut) <= limit);
    QCOMPARE(CGbk::decode(CGbk::encode(cut)), cut);
}

void tst_CGbk::unmappableCharacterIsReported()
{
    bool ok = true;
    CGbk::encode(QStringLiteral("库存😀"), &ok);
    QVERIFY(!ok);
    QVERIFY(!CGbk::canEncode(QStringLiteral("😀")));
    QVERIFY(CGbk::canEncode(QStringLiteral("库存")));
}

void tst_CGbk::cutBytesKeepsWholeCharacters()
{
    const QByteArray bytes = CGbk::encode(QStringLiteral("a中文")); // 61 d6d0 cec4
    QCOMPARE(CGbk::cutBytes(bytes, 2), QByteArray("a"));
    QCOMPARE(CGbk::cutBytes(bytes, 4), QByteArray::fromHex("61d6d0"));
    QCOMPARE(CGbk::cutBytes(bytes, 100), bytes);
}

QTEST_APPLESS_MAIN(tst_CGbk)
#include "tst_CGbk.moc"
