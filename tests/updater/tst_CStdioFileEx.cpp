#include "CStdioFileEx.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

class tst_CStdioFileEx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reads_data();
    void reads();
    void writesWideText();
    void writesGbkText();
    void refusesContradictoryFlags();
    void gbkConversions();
    void detectsWideText();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    QByteArray readFile(const QString &path);
    QTemporaryDir m_dir;
};

namespace {
QByteArray gbk(const QString &text)
{
    return QStringEncoder("GBK").encode(text);
}

QByteArray utf16(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
}
} // namespace

void tst_CStdioFileEx::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString tst_CStdioFileEx::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

QByteArray tst_CStdioFileEx::readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void tst_CStdioFileEx::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QStringList>("lines");

    const QString chinese = QStringLiteral("insert into t values ('中文名称')");
    const QStringList twoLines{chinese, QStringLiteral("GO")};
    const int gbkEnc = int(CStdioFileEx::Encoding::Gbk);
    const int utf8Enc = int(CStdioFileEx::Encoding::Utf8);
    const int wideEnc = int(CStdioFileEx::Encoding::Utf16Le);
    QTest::newRow("GBK, CRLF") << gbk(chinese + "\r\nGO\r\n") << gbkEnc << twoLines;
    QTest::newRow("UTF-8, LF") << (chinese + "\nGO\n").toUtf8() << utf8Enc << twoLines;
    QTest::newRow("UTF-8 with its mark dropped")
        << QByteArray("\xEF\xBB\xBF") + (chinese + "\r\nGO").toUtf8() << utf8Enc << twoLines;
    QTest::newRow("UTF-16LE without the mark in the first line")
        << utf16(chinese + "\r\nGO\r\n") << wideEnc << twoLines;
    QTest::newRow("UTF-16 big-endian is not wide text")
        << QByteArray("\xFE\xFF\x00\x41", 4) << gbkEnc
        << QStringList{CStdioFileEx::AnsiToWide(QByteArray("\xFE\xFF\x00\x41", 4))};
    QTest::newRow("lone CR at the end goes") << QByteArray("a\r\nb\r") << utf8Enc << QStringList{"a", "b"};
    QTest::newRow("empty lines kept, no line after the last LF")
        << QByteArray("a\n\nb\n") << utf8Enc << QStringList{"a", "", "b"};
    QTest::newRow("inner CR stays") << QByteArray("a\rb\n") << utf8Enc << QStringList{"a\rb"};
    QTest::newRow("empty file") << QByteArray() << utf8Enc << QStringList{};
    const QString longLine = QString(5000, QChar(0x4E2D)) + "x";
    QTest::newRow("wide line over 4,095 characters")
        << utf16(longLine + "\r\nend") << wideEnc << QStringList{longLine, "end"};
}

void tst_CStdioFileEx::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QStringList, lines);

    const QString path = writeFile(QStringLiteral("read.txt"), bytes);
    CStdioFileEx file;
    QVERIFY2(file.Open(path, CStdioFileEx::modeRead), qPrintable(file.errorString()));
    QCOMPARE(int(file.encoding()), encoding);
    const bool wide = encoding == int(CStdioFileEx::Encoding::Utf16Le);
    QCOMPARE(file.isWideText(), wide);
    QCOMPARE(file.openFlags().testFlag(CStdioFileEx::typeBinary), wide);
    QStringList read;
    QString line;
    while (file.ReadString(line)) {
        read << line;
    }
    QCOMPARE(read, lines);
    QVERIFY(!file.ReadString(line));
}

void tst_CStdioFileEx::writesWideText()
{
    const QString path = m_dir.filePath(QStringLiteral("wide.txt"));
    {
        CStdioFileEx file;
        QVERIFY(file.Open(path, CStdioFileEx::modeCreate | CStdioFileEx::modeWrite | CStdioFileEx::modeWideWrite));
        QVERIFY(file.WriteString(QStringLiteral("第一行\r\n")));
        QVERIFY(file.WriteString(QStringLiteral("second")));
    }
    QCOMPARE(readFile(path), utf16(QStringLiteral("第一行\r\nsecond")));

    // writing a wide file keeps text mode: only reading switches
    CStdioFileEx again;
    QVERIFY(again.Open(path, CStdioFileEx::modeWrite | CStdioFileEx::modeNoTruncate | CStdioFileEx::typeText));
    QVERIFY(again.openFlags().testFlag(CStdioFileEx::typeText));
    QVERIFY(!again.isWideText());
}

void tst_CStdioFileEx::writesGbkText()
{
    const QString path = m_dir.filePath(QStringLiteral("gbk.txt"));
    {
        CStdioFileEx file;
        QVERIFY(file.Open(path, CStdioFileEx::modeCreate | CStdioFileEx::modeWrite));
        QVERIFY(file.WriteString(QStringLiteral("账套\n")));
    }
    QCOMPARE(readFile(path), gbk(QStringLiteral("账套\n")));
    CStdioFileEx file;
    QVERIFY(file.Open(path, CStdioFileEx::modeRead));
    QString line;
    QVERIFY(file.ReadString(line));
    QCOMPARE(line, QStringLiteral("账套"));
}

void tst_CStdioFileEx::refusesContradictoryFlags()
{
    const QString path = writeFile(QStringLiteral("flags.txt"), "x");
    CStdioFileEx file;
    QVERIFY(!file.Open(path, CStdioFileEx::modeRead | CStdioFileEx::modeWideWrite));
    QVERIFY(!file.errorString().isEmpty());
    QVERIFY(!file.Open(path, CStdioFileEx::modeCreate));
    QVERIFY(!file.Open(m_dir.filePath(QStringLiteral("missing.txt")), CStdioFileEx::modeRead));
    QVERIFY(!file.Open(m_dir.filePath(QStringLiteral("missing.txt")), CStdioFileEx::modeWrite));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.txt"))));
}

void tst_CStdioFileEx::gbkConversions()
{
    QCOMPARE(CStdioFileEx::WideToAnsi(QStringLiteral("a中😀b")), QByteArray("a") + gbk("中") + "#b");
    bool ok = false;
    QCOMPARE(CStdioFileEx::AnsiToWide(gbk(QStringLiteral("仓库")), &ok), QStringLiteral("仓库"));
    QVERIFY(ok);
    CStdioFileEx::AnsiToWide(QByteArray("\x81", 1), &ok);
    QVERIFY(!ok);
}

void tst_CStdioFileEx::detectsWideText()
{
    QVERIFY(CStdioFileEx::DetectWideText(writeFile(QStringLiteral("w.txt"), utf16(QStringLiteral("x")))));
    QVERIFY(!CStdioFileEx::DetectWideText(writeFile(QStringLiteral("n.txt"), "\xFE\xFFx")));
    QVERIFY(!CStdioFileEx::DetectWideText(m_dir.filePath(QStringLiteral("none.txt"))));
}

QTEST_GUILESS_MAIN(tst_CStdioFileEx)
#include "tst_CStdioFileEx.moc"
