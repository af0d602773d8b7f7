#include "CUpdateHttpServer.h"
#include "CWebDownloader.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class tst_CWebDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void urlsKeepTheLayout_data();
    void urlsKeepTheLayout();
    void unreachableSourceKeepsEarlierCopy();
    void targetThatCannotBeCreated();

private:
    static void writeFile(const QString &path, const QByteArray &bytes);
    static QByteArray readFile(const QString &path);
    QString sourceDir() const { return QStringLiteral(QV_SOURCE_DIR); }

    QTemporaryDir m_web;
    QString m_jxc;
    QByteArray m_body;
};

void tst_CWebDownloader::initTestCase()
{
    // The loopback source is reached directly, whatever proxy the machine names.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        qunsetenv(name);
    }
    QVERIFY(m_web.isValid());
    m_jxc = m_web.path() + QStringLiteral("/update/jxc/");
    QVERIFY(QDir().mkpath(m_jxc));
    // Larger than one read block and than the socket buffers, so that a cut body arrives in parts.
    m_body.resize(3 * 1024 * 1024 + 17);
    for (qsizetype i = 0; i < m_body.size(); ++i) {
        m_body[i] = char((i * 131) >> 3);
    }
    writeFile(m_jxc + QStringLiteral("data.bin"), m_body);
    writeFile(m_jxc + QStringLiteral("帮助 说明.txt"), m_body.left(1000));
}

void tst_CWebDownloader::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray tst_CWebDownloader::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void tst_CWebDownloader::answers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("knobs");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("heading"); // the first line of the message: the host answered

    const QString path = QStringLiteral("/update/jxc/data.bin");
    const int none = int(CWebDownloader::Failure::None);
    const int http = int(CWebDownloader::Failure::HttpError);
    QTest::newRow("whole body") << "data.bin" << QStringList() << true << none << "";
    QTest::newRow("name with Chinese and a blank") << "帮助 说明.txt" << QStringList() << true << none << "";
    QTest::newRow("redirect followed") << "moved.bin"
                                       << QStringList{QStringLiteral("--redirect"),
                                                      QStringLiteral("/update/jxc/moved.bin=") + path}
                                       << true << none << "";
    QTest::newRow("missing on the source") << "absent.bin" << QStringList() << false << http << "服务器返回错误 404!";
    QTest::newRow("server error") << "data.bin"
                                  << QStringList{QStringLiteral("--status"), path + QStringLiteral("=500")} << false
                                  << http << "服务器返回错误 500!";
    QTest::newRow("body cut short") << "data.bin" << QStringList{QStringLiteral("--short"), path} << false
                                    << int(CWebDownloader::Failure::Incomplete) << "下载未完成!";
}

void tst_CWebDownloader::answers()
{
    QFETCH(QString, name);
    QFETCH(QStringList, knobs);
    QFETCH(bool, ok);
    QFETCH(int, failure);
    QFETCH(QString, heading);

    CUpdateHttpServer server(sourceDir());
    QVERIFY2(server.start(m_web.path(), knobs), qPrintable(server.error()));
    QTemporaryDir local;
    const QString target = local.path() + QStringLiteral("/copy");
    const QByteArray earlier("the earlier copy");
    writeFile(target, earlier);

    CWebDownloader downloader;
    const QUrl url = CWebDownloader::fileUrl(CWebDownloader::rootOf(server.base()), name);
    // a failure names its cause, so a rare one under load can be told from a fault
    QVERIFY2(downloader.DownloadFile(url, target) == ok, qPrintable(downloader.lastError()));
    if (ok) {
        const QString served = m_jxc + (name == QLatin1String("moved.bin") ? QStringLiteral("data.bin") : name);
        QVERIFY(readFile(target) == readFile(served));
        QCOMPARE(downloader.lastFailure(), CWebDownloader::Failure::None);
    } else {
        QCOMPARE(readFile(target), earlier);
        QCOMPARE(int(downloader.lastFailure()), failure);
        QCOMPARE(downloader.failureText().section(QLatin1Char('\n'), 0, 0), heading);
        QVERIFY2(downloader.failureText().contains(url.toDisplayString()), qPrintable(downloader.failureText()));
    }
    // Nothing of the transfer is left beside the target.
    QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("copy")});
}

void tst_CWebDownloader::urlsKeepTheLayout_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("requested");

    QTest::newRow("index") << ""
                           << ""
                           << "/update/jxc/jxcupdate.ini";
    QTest::newRow("file after two slashes") << ""
                                            << "data.bin"
                                            << "/update/jxc//data.bin";
    QTest::newRow("base ending in a slash") << "/"
                                            << "data.bin"
                                            << "//update/jxc//data.bin";
    QTest::newRow("name encoded as UTF-8") << ""
                                           << "帮助 说明.txt"
                                           << "/update/jxc//%E5%B8%AE%E5%8A%A9%20%E8%AF%B4%E6%98%8E.txt";
}

void tst_CWebDownloader::urlsKeepTheLayout()
{
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    QFETCH(QString, requested);

    QTemporaryDir local;
    const QString log = local.path() + QStringLiteral("/requests.log");
    writeFile(m_jxc + QStringLiteral("jxcupdate.ini"), "[exeUpdate]\n");
    CUpdateHttpServer server(sourceDir());
    QVERIFY(server.start(m_web.path(), {QStringLiteral("--log"), log}));
    const QString root = CWebDownloader::rootOf(server.base() + suffix);
    const QUrl url = name.isEmpty() ? CWebDownloader::indexUrl(root) : CWebDownloader::fileUrl(root, name);

    CWebDownloader downloader;
    QVERIFY2(downloader.DownloadFile(url, local.path() + QStringLiteral("/got")), qPrintable(downloader.lastError()));
    QCOMPARE(url.path(QUrl::FullyEncoded), requested);
    // Servers fold the leading slashes of a request; the file is found all the same.
    QString sent = QString::fromUtf8(readFile(log)).trimmed();
    while (sent.startsWith(QLatin1String("//"))) {
        sent.remove(0, 1);
    }
    QCOMPARE(sent, requested.mid(requested.indexOf(QLatin1String("/update"))));
}

void tst_CWebDownloader::unreachableSourceKeepsEarlierCopy()
{
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    QTemporaryDir local;
    const QString target = local.path() + QStringLiteral("/jxcupdate.ini");
    writeFile(target, "old index");

    CWebDownloader downloader;
    const QString root = CWebDownloader::rootOf(QStringLiteral("http://127.0.0.1:%1").arg(port));
    QVERIFY(!downloader.DownloadFile(CWebDownloader::indexUrl(root), target));
    QCOMPARE(downloader.lastFailure(), CWebDownloader::Failure::Unreachable);
    QVERIFY(downloader.failureText().startsWith(QStringLiteral("无法连接到远程主机!\n")));
    QCOMPARE(readFile(target), QByteArray("old index"));

    QVERIFY(!downloader.DownloadFile(CWebDownloader::indexUrl(CWebDownloader::rootOf(QStringLiteral("not a url"))),
                                     target));
    QCOMPARE(downloader.lastFailure(), CWebDownloader::Failure::Unreachable);
    QCOMPARE(readFile(target), QByteArray("old index"));
}

void tst_CWebDownloader::targetThatCannotBeCreated()
{
    CUpdateHttpServer server(sourceDir());
    QVERIFY(server.start(m_web.path()));
    QTemporaryDir local;
    CWebDownloader downloader;
    const QUrl url = CWebDownloader::fileUrl(CWebDownloader::rootOf(server.base()), QStringLiteral("data.bin"));
    QVERIFY(!downloader.DownloadFile(url, local.path() + QStringLiteral("/no such folder/data.bin")));
    QCOMPARE(downloader.lastFailure(), CWebDownloader::Failure::TargetNotCreatable);
    QVERIFY(downloader.failureText().startsWith(QStringLiteral("列表文件不存在!")));
}

QTEST_GUILESS_MAIN(tst_CWebDownloader)
#include "tst_CWebDownloader.moc"
