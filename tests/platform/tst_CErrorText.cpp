#include "CErrorText.h"

#include <QMetaEnum>
#include <QRegularExpression>
#include <QtTest>

// Every error code of the system's sockets, files and processes reads as a Chinese sentence of
// its own: these texts reach the server's activity log and the message boxes.
class tst_CErrorText : public QObject
{
    Q_OBJECT
private slots:
    void everyCodeReadsInChinese_data();
    void everyCodeReadsInChinese();
};

void tst_CErrorText::everyCodeReadsInChinese_data()
{
    QTest::addColumn<QStringList>("texts");
    QStringList socket;
    const QMetaEnum socketErrors = QMetaEnum::fromType<QAbstractSocket::SocketError>();
    for (int i = 0; i < socketErrors.keyCount(); ++i) {
        socket << CErrorText::socket(QAbstractSocket::SocketError(socketErrors.value(i)));
    }
    QTest::newRow("socket") << socket;
    QStringList file;
    for (int e = QFileDevice::ReadError; e <= QFileDevice::CopyError; ++e) {
        file << CErrorText::file(QFileDevice::FileError(e));
    }
    QTest::newRow("file") << file;
    QStringList process;
    const QMetaEnum processErrors = QMetaEnum::fromType<QProcess::ProcessError>();
    for (int i = 0; i < processErrors.keyCount(); ++i) {
        process << CErrorText::process(QProcess::ProcessError(processErrors.value(i)));
    }
    QTest::newRow("process") << process;
}

void tst_CErrorText::everyCodeReadsInChinese()
{
    QFETCH(QStringList, texts);
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    for (const QString &text : texts) {
        QVERIFY2(text.contains(han), qPrintable(text));
        QVERIFY2(!QString(text).remove(QStringLiteral("SSL")).contains(english), qPrintable(text));
    }
    QCOMPARE(QSet<QString>(texts.cbegin(), texts.cend()).size(), texts.size()); // one sentence per code
}

QTEST_GUILESS_MAIN(tst_CErrorText)
#include "tst_CErrorText.moc"
