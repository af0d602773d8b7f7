#include "CMessg.h"
#include "CMessgDecoder.h"

#include <QtTest>

class tst_CMessg : public QObject
{
    Q_OBJECT
private slots:
    void requestHasItsByteForm();
    void roundTrips_data();
    void roundTrips();
    void coalescedAndSplitReadsYieldEveryMessage();
    void malformedStreamIsRefused_data();
    void malformedStreamIsRefused();
    void nonGbkTextIsKeptAndFlagged();

private:
    static QByteArray le32(qint32 v);
    static QList<CMessg> decodeAll(const QByteArray &stream, int chunk, QString *error);
};

QByteArray tst_CMessg::le32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) {
        b[i] = char((quint32(v) >> (8 * i)) & 0xff);
    }
    return b;
}

// Feeds the stream in pieces of chunk bytes (0: all at once) and collects what comes out.
QList<CMessg> tst_CMessg::decodeAll(const QByteArray &stream, int chunk, QString *error)
{
    CMessgDecoder decoder;
    QList<CMessg> out;
    const int step = chunk > 0 ? chunk : int(qMax<qsizetype>(stream.size(), 1));
    for (qsizetype at = 0; at < stream.size(); at += step) {
        decoder.feed(stream.mid(at, step));
        CMessg m;
        for (;;) {
            const auto status = decoder.next(&m);
            if (status == CMessgDecoder::Status::Message) {
                out << m;
                continue;
            }
            if (status == CMessgDecoder::Status::Error) {
                *error = decoder.error();
                return out;
            }
            break;
        }
    }
    return out;
}

void tst_CMessg::requestHasItsByteForm()
{
    const QByteArray bytes = CMessg::fromText(CMessg::RequestFile, QStringLiteral("jxcupdate.ini")).encode();
    QCOMPARE(bytes, QByteArray::fromHex("030000000d") + "jxcupdate.ini" + QByteArray(4, '\0'));
    QCOMPARE(bytes.size(), 22);
    // 255 bytes take the long prefix, a file info carries its size little-endian
    const QByteArray longer = CMessg(CMessg::FileInfo, QByteArray(255, 'a'), 0x01020304).encode();
    QCOMPARE(longer.left(7), QByteArray::fromHex("04000000ffff00"));
    QCOMPARE(longer.right(4), QByteArray::fromHex("04030201"));
}

void tst_CMessg::roundTrips_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0 << QString() << 0;
    QTest::newRow("chinese name") << int(CMessg::FileInfo) << QStringLiteral("岚沃进销存.exe") << 123456;
    QTest::newRow("254 bytes, short prefix") << 3 << QString(254, QLatin1Char('x')) << 0;
    QTest::newRow("255 bytes, long prefix") << 6 << QString(255, QLatin1Char('y')) << -5;
    QTest::newRow("at the limit") << 8 << QString(CMessg::MaxText, QLatin1Char('z')) << 2147483647;
    QTest::newRow("unknown type") << -77 << QStringLiteral("a") << 1;
}

void tst_CMessg::roundTrips()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, size);
    const CMessg sent = CMessg::fromText(type, text, size);
    QString error;
    const QList<CMessg> got = decodeAll(sent.encode(), 0, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.at(0), sent);
    QCOMPARE(got.at(0).name(), text);
}

void tst_CMessg::coalescedAndSplitReadsYieldEveryMessage()
{
    const QList<CMessg> sent = {CMessg::fromText(3, QStringLiteral("a.ini")),
                                CMessg::fromText(5, QStringLiteral("文件"), 9), CMessg(4, QByteArray(600, 'q'), 600),
                                CMessg(0, QByteArray(), 0)};
    QByteArray stream;
    for (const CMessg &m : sent) {
        stream += m.encode();
    }
    for (int chunk : {0, 1, 2, 3, 7, 4096}) {
        QString error;
        QCOMPARE(decodeAll(stream, chunk, &error), sent);
        QVERIFY(error.isEmpty());
    }
}

void tst_CMessg::malformedStreamIsRefused_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("before"); // good messages yielded before the error
    const QByteArray good = CMessg::fromText(3, QStringLiteral("a")).encode();
    QTest::newRow("text over the limit, 2-byte length")
        << good + le32(3) + QByteArray::fromHex("ff0104") + QByteArray(1025, 'a') + le32(0) << 1;
    // refused on the prefix alone, before any text arrives
    QTest::newRow("huge 4-byte length") << le32(3) + QByteArray::fromHex("ffffffffffff7f") << 0;
    QTest::newRow("wide-text marker") << le32(3) + QByteArray::fromHex("fffeff") + QByteArray(8, 'a') << 0;
    QTest::newRow("negative size in a file info") << good + le32(4) + QByteArray::fromHex("0161") + le32(-1) << 1;
}

void tst_CMessg::malformedStreamIsRefused()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, before);
    for (int chunk : {0, 1, 5}) {
        QString error;
        const QList<CMessg> got = decodeAll(stream + CMessg(3, "after").encode(), chunk, &error);
        QVERIFY2(!error.isEmpty(), qPrintable(QStringLiteral("chunk %1").arg(chunk)));
        QCOMPARE(got.size(), before); // nothing after the error is read
    }
    // a negative size is only wrong where it is a file's length
    QString error;
    QCOMPARE(decodeAll(CMessg(6, "x", -1).encode(), 0, &error).size(), 1);
    QVERIFY(error.isEmpty());
}

void tst_CMessg::nonGbkTextIsKeptAndFlagged()
{
    const QByteArray raw = QByteArray::fromHex("81ff41");
    QString error;
    const QList<CMessg> got = decodeAll(CMessg(3, raw).encode(), 0, &error);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.at(0).text, raw); // an echo returns the very bytes
    bool ok = true;
    got.at(0).name(&ok);
    QVERIFY(!ok);
    CMessg::fromText(3, QStringLiteral("账套")).name(&ok);
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(tst_CMessg)
#include "tst_CMessg.moc"
