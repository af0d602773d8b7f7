#include "CGbk.h"
#include "CProfile.h"

#include <QtTest>

// The INI profile: defaults, case-insensitive names, GBK, edits in place.
class tst_CProfile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readsLikeTheOldProfileCalls_data();
    void readsLikeTheOldProfileCalls();
    void missingFileReadsDefaultsAndSaysSo();
    void writeEditsInPlaceAndKeepsOtherLines();
    void writeCreatesSectionAndFileInGbk();
    void failedWriteIsReportedAndKeepsTheFile();
    void configFileIsFoundRegardlessOfCase();

private:
    QString write(const QByteArray &bytes);
    QTemporaryDir m_dir;
};

void tst_CProfile::init()
{
    QVERIFY(m_dir.isValid());
}

QString tst_CProfile::write(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("qvConfig.vor"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

void tst_CProfile::readsLikeTheOldProfileCalls_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "CLIENT"
                           << "SevIP"
                           << "192.168.1.5";
    QTest::newRow("names ignore case") << "client"
                                       << "SEVPORT"
                                       << "5000";
    QTest::newRow("present but empty") << "Server"
                                       << "logpwd"
                                       << "";
    QTest::newRow("missing key is the default") << "Server"
                                                << "nothere"
                                                << "Error";
    QTest::newRow("missing section is the default") << "Update"
                                                    << "ADD"
                                                    << "Error";
    QTest::newRow("gbk value") << "Server"
                               << "logname"
                               << "管理员";
    QTest::newRow("blanks around") << "Server"
                                   << "SevName"
                                   << "db1,5433";
}

void tst_CProfile::readsLikeTheOldProfileCalls()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString path = write("; comment\r\n[CLIENT]\r\nSevIP=192.168.1.5\r\nSevPort=5000\r\n\r\n[Server]\r\n"
                               "SevName =  db1,5433  \r\nlogname=" +
                               CGbk::encode(QStringLiteral("管理员")) + "\r\nlogpwd=\r\n");
    const CProfile p(path);
    QCOMPARE(p.readString(section, key, QStringLiteral("Error")), expected);
    QCOMPARE(p.status(), CProfile::Status::Ok);
}

void tst_CProfile::missingFileReadsDefaultsAndSaysSo()
{
    const CProfile p(m_dir.filePath(QStringLiteral("none.vor")));
    QCOMPARE(p.readString(QStringLiteral("CLIENT"), QStringLiteral("SevIP"), QStringLiteral("Error")),
             QStringLiteral("Error"));
    QCOMPARE(p.readInt(QStringLiteral("CLIENT"), QStringLiteral("SevPort"), 5000), 5000);
    QCOMPARE(p.status(), CProfile::Status::Missing);
    QVERIFY(p.statusText().contains(QStringLiteral("不存在")));
}

void tst_CProfile::writeEditsInPlaceAndKeepsOtherLines()
{
    const QString path = write("[client]\r\nSevIP=1.2.3.4\r\n; keep me\r\n[Update]\r\nADD=http://x\r\n");
    CProfile p(path);
    QVERIFY(p.writeString(QStringLiteral("CLIENT"), QStringLiteral("sevip"), QStringLiteral("10.0.0.9")));
    QVERIFY(p.writeString(QStringLiteral("CLIENT"), QStringLiteral("SevPort"), QStringLiteral("5001")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // the section and key keep their spelling, new keys join their section, CRLF stays
    QCOMPARE(f.readAll(),
             QByteArray("[client]\r\nSevIP=10.0.0.9\r\nSevPort=5001\r\n; keep me\r\n[Update]\r\nADD=http://x\r\n"));
}

void tst_CProfile::writeCreatesSectionAndFileInGbk()
{
    const QString path = m_dir.filePath(QStringLiteral("new.vor"));
    CProfile p(path);
    QVERIFY(p.writeStrings(
        QStringLiteral("Server"),
        {{QStringLiteral("SevName"), QStringLiteral("主机")}, {QStringLiteral("SevPort"), QStringLiteral("5000")}}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Server]\nSevName=") + CGbk::encode(QStringLiteral("主机")) + "\nSevPort=5000\n");
    QCOMPARE(p.readString(QStringLiteral("server"), QStringLiteral("sevname")), QStringLiteral("主机"));
}

void tst_CProfile::failedWriteIsReportedAndKeepsTheFile()
{
    const QString path = write("[Server]\nSevPort=5000\n");
    CProfile p(path);
    QVERIFY(!p.writeString(QStringLiteral("Server"), QStringLiteral("SevName"), QStringLiteral("😀")));
    QVERIFY(!p.errorString().isEmpty());
    QCOMPARE(p.readString(QStringLiteral("Server"), QStringLiteral("SevName"), QStringLiteral("none")),
             QStringLiteral("none"));

    CProfile nowhere(m_dir.filePath(QStringLiteral("no/such/dir/qvConfig.vor")));
    QVERIFY(!nowhere.writeString(QStringLiteral("Server"), QStringLiteral("SevPort"), QStringLiteral("1")));
    // the user reads which file and why, in Chinese (not the system call's English)
    QVERIFY2(nowhere.errorString().startsWith(QStringLiteral("无法保存 ") + QDir::toNativeSeparators(nowhere.path())),
             qPrintable(nowhere.errorString()));
    QVERIFY2(nowhere.errorString().endsWith(QStringLiteral(": 无法打开文件(文件不存在或没有访问权限)")),
             qPrintable(nowhere.errorString()));
}

void tst_CProfile::configFileIsFoundRegardlessOfCase()
{
    write("[CLIENT]\n");
    QFile::rename(m_dir.filePath(QStringLiteral("qvConfig.vor")), m_dir.filePath(QStringLiteral("QVCONFIG.VOR")));
    QCOMPARE(CProfile::configPath(m_dir.path()), m_dir.filePath(QStringLiteral("QVCONFIG.VOR")));
    QFile::remove(m_dir.filePath(QStringLiteral("QVCONFIG.VOR")));
    QCOMPARE(CProfile::configPath(m_dir.path()), m_dir.filePath(QStringLiteral("qvConfig.vor")));
}

QTEST_APPLESS_MAIN(tst_CProfile)
#include "tst_CProfile.moc"
