#include "CProfile.h"
#include "CServerConfig.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

class tst_CServerConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void missingFileGivesDefaults();
    void loadReadsValuesInFull();
    void saveKeepsOtherSectionsAndSpelling();
    void newSectionIsWrittenAsServer();
    void valuesKeepBlanksAndQuotes();
    void unwritableFileSaysWhy();
    void validate_data();
    void validate();
    void readerValuesAreChecked_data();
    void readerValuesAreChecked();
    void parsePort_data();
    void parsePort();

private:
    QByteArray gbk(const QString &text) { return QStringEncoder("GBK").encode(text); }
    QByteArray readFile() const;
    void writeFile(const QByteArray &bytes) const;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_CServerConfig::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("qvConfig.vor"));
}

QByteArray tst_CServerConfig::readFile() const
{
    QFile f(m_path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void tst_CServerConfig::writeFile(const QByteArray &bytes) const
{
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void tst_CServerConfig::missingFileGivesDefaults()
{
    CServerConfig config;
    const QStringList warnings = config.load(CProfile(m_path));
    QCOMPARE(
        config.values(),
        (CServerConfig::Values{QStringLiteral("填入主机名"), QStringLiteral("5000"), QStringLiteral("sa"), QString(),
                               QString()}));
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.at(0).contains(QStringLiteral("不存在")));
}

// values are not cut to 19 characters; one that does not fit its record field is kept and reported
void tst_CServerConfig::loadReadsValuesInFull()
{
    writeFile(gbk(QStringLiteral("[CLIENT]\r\nSevIP=10.0.0.1\r\n[SERVER]\r\nSEVNAME=pg-server-in-the-back-room\r\n"
                                 "sevport=5001\r\nLogName=管理员\r\nlogpwd=\r\nPgBin=/opt/pg 15/bin\r\n")));
    CServerConfig config;
    const QStringList warnings = config.load(CProfile(m_path));
    const CServerConfig::Values v = config.values();
    QCOMPARE(v.sevName, QStringLiteral("pg-server-in-the-back-room"));
    QCOMPARE(v.sevPort, QStringLiteral("5001"));
    QCOMPARE(v.logName, QStringLiteral("管理员"));
    QCOMPARE(v.logPwd, QString()); // present and empty: not the default
    QCOMPARE(config.pgBin(), QStringLiteral("/opt/pg 15/bin"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.at(0).contains(QStringLiteral("SevName")));
}

void tst_CServerConfig::saveKeepsOtherSectionsAndSpelling()
{
    const QByteArray before =
        gbk(QStringLiteral("; 岚沃配置\r\n[CLIENT]\r\nSevIP=10.0.0.1\r\nSevPort=5000\r\n"
                           "[server]\r\nsevname=old\r\nsevport=4000\r\n[Update]\r\nADD=http://x/\r\n"));
    writeFile(before);
    CServerConfig config;
    config.setValues({QStringLiteral("db1,5433"), QStringLiteral("5002"), QStringLiteral("qvrole"), QStringLiteral("密码"),
                      QStringLiteral("只读")});
    QString error;
    QVERIFY2(config.save(*std::make_unique<CProfile>(m_path), &error), qPrintable(error));
    const QByteArray after = readFile();
    QCOMPARE(after,
             gbk(QStringLiteral("; 岚沃配置\r\n[CLIENT]\r\nSevIP=10.0.0.1\r\nSevPort=5000\r\n"
                                "[server]\r\nsevname=db1,5433\r\nsevport=5002\r\nlogname=qvrole\r\nlogpwd=密码\r\n"
                                "readerpwd=只读\r\n[Update]\r\nADD=http://x/\r\n")));
    CServerConfig again;
    QVERIFY(again.load(CProfile(m_path)).isEmpty());
    QCOMPARE(again.values(), config.values());
}

void tst_CServerConfig::newSectionIsWrittenAsServer()
{
    writeFile("[CLIENT]\nSevIP=127.0.0.1\n");
    CServerConfig config;
    CProfile profile(m_path);
    QVERIFY(config.save(profile, nullptr));
    QCOMPARE(readFile(),
             gbk(QStringLiteral(
                 "[CLIENT]\nSevIP=127.0.0.1\n\n[Server]\nSevName=填入主机名\nSevPort=5000\nlogname=sa\nlogpwd=\n"
                 "readerpwd=\n")));
}

void tst_CServerConfig::valuesKeepBlanksAndQuotes()
{
    CServerConfig config;
    const CServerConfig::Values v{QStringLiteral("db1"), QStringLiteral("5000"), QStringLiteral("\"quoted\""),
                                  QStringLiteral(" pass word "), QStringLiteral(" 读 ")};
    config.setValues(v);
    CProfile profile(m_path);
    QVERIFY(config.save(profile, nullptr));
    CServerConfig again;
    again.load(CProfile(m_path));
    QCOMPARE(again.values(), v);
}

void tst_CServerConfig::unwritableFileSaysWhy()
{
    CServerConfig config;
    CProfile profile(m_dir->filePath(QStringLiteral("gone/qvConfig.vor")));
    QString error;
    QVERIFY(!config.save(profile, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("gone"))));
}

void tst_CServerConfig::validate_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    const QString tooLongServer = QStringLiteral("数据服务器名不能超过19字节");
    const QString tooLongLog = QStringLiteral("用户名和口令不能超过49字节");
    const QString badPort = QStringLiteral("侦听端口无效");
    QTest::newRow("fine") << "127.0.0.1,55432"
                          << "5000"
                          << "qvjxc"
                          << ""
                          << "";
    QTest::newRow("server with port of 20 bytes") << "192.168.100.200,5432"
                                                  << "5000"
                                                  << "u"
                                                  << "p" << tooLongServer;
    QTest::newRow("server without the default port") << "192.168.100.200"
                                                     << "5000"
                                                     << "u"
                                                     << "p"
                                                     << "";
    QTest::newRow("server of 10 Chinese characters") << "数据服务器一二三四五"
                                                     << "5000"
                                                     << "u"
                                                     << "p" << tooLongServer;
    QTest::newRow("server of 19 bytes") << "数据服务器一二三四a"
                                        << "5000"
                                        << "u"
                                        << "p"
                                        << "";
    QTest::newRow("empty server") << ""
                                  << "5000"
                                  << "u"
                                  << "p"
                                  << "数据服务器名无效, 应为 主机名 或 主机名,端口";
    QTest::newRow("server with bad port") << "db,99999"
                                          << "5000"
                                          << "u"
                                          << "p"
                                          << "数据服务器名无效, 应为 主机名 或 主机名,端口";
    QTest::newRow("user of 49 bytes") << "db"
                                      << "5000" << QString(49, QLatin1Char('u')) << ""
                                      << "";
    QTest::newRow("user of 50 bytes") << "db"
                                      << "5000" << QString(50, QLatin1Char('u')) << "" << tooLongLog;
    QTest::newRow("password of 50 bytes") << "db"
                                          << "5000"
                                          << "u" << QString(25, QChar(0x53e3)) << tooLongLog;
    QTest::newRow("port 0") << "db"
                            << "0"
                            << "u"
                            << "p" << badPort;
    QTest::newRow("port above 65535") << "db"
                                      << "70000"
                                      << "u"
                                      << "p" << badPort;
    QTest::newRow("port text unknown") << "db"
                                       << "nosuchport"
                                       << "u"
                                       << "p" << badPort;
    QTest::newRow("no GBK code") << "db"
                                 << "5000"
                                 << "u" << QStringLiteral("p\U0001F600") << "设置中含有无法保存的字符";
}

void tst_CServerConfig::validate()
{
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    QCOMPARE(CServerConfig::validate({server, port, user, password, QString()}), refusal);
}

// The reader is named after the owner's log-in; both its name and its password must fit the record.
void tst_CServerConfig::readerValuesAreChecked_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("readerPassword");
    QTest::addColumn<bool>("fine");
    QTest::newRow("none") << QString(49, QLatin1Char('u')) << "" << true;
    QTest::newRow("name of 49 bytes") << QString(42, QLatin1Char('u')) << "p" << true;
    QTest::newRow("name of 50 bytes") << QString(43, QLatin1Char('u')) << "p" << false;
    QTest::newRow("password of 50 bytes") << "qvjxc" << QString(50, QLatin1Char('p')) << true;
    QTest::newRow("password of 51 bytes") << "qvjxc" << QString(51, QLatin1Char('p')) << false;
}

void tst_CServerConfig::readerValuesAreChecked()
{
    QFETCH(QString, user);
    QFETCH(QString, readerPassword);
    QFETCH(bool, fine);
    const CServerConfig::Values v{QStringLiteral("db"), QStringLiteral("5000"), user, QString(), readerPassword};
    QCOMPARE(v.readerName(), user + QStringLiteral("_reader"));
    QCOMPARE(CServerConfig::validate(v).isEmpty(), fine);
}

void tst_CServerConfig::parsePort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("port");
    QTest::newRow("decimal") << "5000" << true << 5000;
    QTest::newRow("fraction dropped") << "5000.9" << true << 5000;
    QTest::newRow("blanks around") << " 5001 " << true << 5001;
    QTest::newRow("highest") << "65535" << true << 65535;
    QTest::newRow("above 16 bits") << "65536" << false << 0;
    QTest::newRow("many digits") << "99999999999999999999" << false << 0;
    QTest::newRow("zero") << "0" << false << 0;
    QTest::newRow("negative") << "-5" << false << 0;
    QTest::newRow("service name") << "tftp" << true << 69;
    QTest::newRow("unknown service") << "nosuchservice" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("full-width digits") << "５０００" << false << 0;
}

void tst_CServerConfig::parsePort()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, port);
    quint16 got = 0;
    QCOMPARE(CServerConfig::parsePort(text, &got), ok);
    QCOMPARE(int(got), port);
}

QTEST_GUILESS_MAIN(tst_CServerConfig)
#include "tst_CServerConfig.moc"
