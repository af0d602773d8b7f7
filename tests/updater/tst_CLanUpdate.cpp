#include "CGbk.h"
#include "CLanUpdate.h"
#include "CProfile.h"
#include "CTransferServer.h"
#include "CTransferWorker.h"

#include "CFakeTransferServer.h"
#include "FreePort.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// The LAN road against the application server's file transfer on loopback (and against a
// scripted server for the faults a real one does not make on demand).
class tst_CLanUpdate : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fetchesOutdatedFilesThenInstallsThem();
    void allCurrentFetchesNothing();
    void foreignDataConnectionIsTurnedAway();
    void refusedNameInstallsNothing();
    void secondToolIsTurnedAway();
    void faultsEndTheRunWithNothingInstalled_data();
    void faultsEndTheRunWithNothingInstalled();
    void unreachableServerIsReported();
    void programOfAnotherVersionIsNotInstalled();
    void ownEntryReplacesTheToolAndEndsTheRun();
    void stopBetweenFilesInstallsNothing();

private:
    struct Run
    {
        std::unique_ptr<CLanUpdate> road;
        std::unique_ptr<QSignalSpy> prompts;
        std::unique_ptr<QSignalSpy> finished;
        QString firstPrompt() const
        {
            return prompts->isEmpty() ? QString() : prompts->at(0).at(1).toString().section(QLatin1Char('\n'), 0, 0);
        }
    };

    static QByteArray randomBytes(qsizetype size, quint32 seed);
    static QByteArray program(const QString &version, qsizetype size);
    static QByteArray sha(const QByteArray &bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }
    static QByteArray indexText(const QStringList &programs, const QStringList &files);
    static void writeFile(const QString &path, const QByteArray &bytes);
    static QByteArray readFile(const QString &path);
    QString prog(const QString &name) const { return m_prog->filePath(name); }
    QString served(const QString &name) const { return m_served->filePath(name); }
    CUpdateSettings settings(quint16 controlPort) const;
    void startServer();
    void start(Run &run, const CUpdateSettings &settings);
    void waitFinished(Run &run);

    std::unique_ptr<QTemporaryDir> m_prog;
    std::unique_ptr<QTemporaryDir> m_served;
    std::unique_ptr<CTransferServer> m_server;
    quint16 m_dataPort = 0;
};

QByteArray tst_CLanUpdate::randomBytes(qsizetype size, quint32 seed)
{
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (qsizetype i = 0; i < size; ++i) {
        b[i] = char(gen.bounded(256));
    }
    return b;
}

QByteArray tst_CLanUpdate::program(const QString &version, qsizetype size)
{
    return QByteArray("\x7f"
                      "ELF") +
        "QVFILEVERSION=" + version.toLatin1() + '\0' + randomBytes(size, 7);
}

QByteArray tst_CLanUpdate::indexText(const QStringList &programs, const QStringList &files)
{
    QString text = QStringLiteral("[exeUpdate]\r\n");
    for (int i = 0; i < programs.size(); ++i) {
        text += QStringLiteral("newestApp%1=%2\r\n").arg(i + 1).arg(programs.at(i));
    }
    text += QStringLiteral("[FileUpdate]\r\n");
    for (int i = 0; i < files.size(); ++i) {
        text += QStringLiteral("newestFile%1=%2\r\n").arg(i + 1).arg(files.at(i));
    }
    return CGbk::encode(text);
}

void tst_CLanUpdate::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray tst_CLanUpdate::readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

CUpdateSettings tst_CLanUpdate::settings(quint16 controlPort) const
{
    CUpdateSettings s;
    s.programFolder = m_prog->path() + QLatin1Char('/');
    s.runningProgram = prog(QStringLiteral("QvUpdate"));
    s.serverIp = QStringLiteral("127.0.0.1");
    s.controlPort = controlPort;
    s.dataPort = m_dataPort;
    s.pacing = false;
    s.tickMs = 20;
    s.indexTicks = 100;
    s.connectTimeoutMs = 2000;
    s.stallTimeoutMs = 2000;
    s.startReplacement = false;
    return s;
}

void tst_CLanUpdate::init()
{
    m_prog = std::make_unique<QTemporaryDir>();
    m_served = std::make_unique<QTemporaryDir>();
    QVERIFY(m_prog->isValid() && m_served->isValid());
    m_dataPort = freeTcpPort();
}

void tst_CLanUpdate::cleanup()
{
    m_server.reset();
    m_prog.reset();
    m_served.reset();
}

void tst_CLanUpdate::startServer()
{
    m_server = std::make_unique<CTransferServer>(m_served->path(), 0, m_dataPort);
    m_server->setTimeouts(2000, 2000);
    QString error;
    QVERIFY2(m_server->listen(&error), qPrintable(error));
}

void tst_CLanUpdate::start(Run &run, const CUpdateSettings &settings)
{
    run.road = std::make_unique<CLanUpdate>(settings);
    run.prompts = std::make_unique<QSignalSpy>(run.road.get(), &CUpdateRoad::promptRequested);
    run.finished = std::make_unique<QSignalSpy>(run.road.get(), &CUpdateRoad::finished);
    run.road->run();
}

void tst_CLanUpdate::waitFinished(Run &run)
{
    QTRY_VERIFY_WITH_TIMEOUT(run.road->isFinished(), 20000);
}

void tst_CLanUpdate::fetchesOutdatedFilesThenInstallsThem()
{
    writeFile(prog(QStringLiteral("a.dat")), "old a");
    writeFile(prog(QStringLiteral("c.dat")), "current c");
    const QStringList names{QStringLiteral("Vostrel"), QStringLiteral("a.dat"),     QStringLiteral("b.dat"),
                            QStringLiteral("c.dat"),   QStringLiteral("empty.dat"), QStringLiteral("岚沃说明.txt")};
    writeFile(served(names[0]), program(QStringLiteral("1.0.2.0"), 300000));
    writeFile(served(names[1]), randomBytes(250000, 1));
    writeFile(served(names[2]), randomBytes(1000, 2));
    writeFile(served(names[3]), "newer c that is not wanted");
    writeFile(served(names[4]), QByteArray());
    writeFile(served(names[5]), CGbk::encode(QStringLiteral("说明")));
    const QByteArray index =
        indexText({QStringLiteral("Vostrel,1.0.2.0")},
                  {QStringLiteral("a.dat,2099010100"), QStringLiteral("b.dat,2099010100"),
                   QStringLiteral("../x.dat,2099010100"), QStringLiteral("c.dat,2000010100"),
                   QStringLiteral("empty.dat,2099010100"), QStringLiteral("岚沃说明.txt,2099010100")});
    writeFile(served(QStringLiteral("jxcupdate.ini")), index);
    startServer();

    Run run;
    CUpdateSettings s = settings(m_server->port());
    s.configPath = prog(QStringLiteral("qvConfig.vor"));
    writeFile(s.configPath, "[CLIENT]\r\nSevIP=10.9.9.9\r\n");
    start(run, s);
    waitFinished(run);

    QCOMPARE(run.finished->at(0).at(0).toBool(), true);
    // the address that answered is offered at the next start; the client's own key stays
    QCOMPARE(CProfile(s.configPath).readString(QStringLiteral("Update"), QStringLiteral("SevIP")),
             QStringLiteral("127.0.0.1"));
    QCOMPARE(CProfile(s.configPath).readString(QStringLiteral("CLIENT"), QStringLiteral("SevIP")),
             QStringLiteral("10.9.9.9"));
    QCOMPARE(run.road->statusRows(),
             QStringList({QStringLiteral("文件名无效: ../x.dat"), QStringLiteral("升级已结束!")}));
    QCOMPARE(run.road->receivedNames(),
             QStringList({QStringLiteral("jxcupdate.ini"), names[0], names[1], names[2], names[4], names[5]}));
    QCOMPARE(readFile(prog(QStringLiteral("jxcupdate.ini"))), index);
    const QStringList statuses{QStringLiteral("新增"),     QStringLiteral("更新"), QStringLiteral("新增"),
                               QStringLiteral("不需更新"), QStringLiteral("新增"), QStringLiteral("新增")};
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(run.road->rowName(i), names[i]);
        QCOMPARE(run.road->rowStatus(i), statuses[i]);
        const bool fetched = names[i] != QStringLiteral("c.dat");
        QCOMPARE(run.road->rowAction(i), fetched ? QStringLiteral("已更新...") : QString());
        if (fetched) {
            QCOMPARE(sha(readFile(prog(names[i]))), sha(readFile(served(names[i]))));
        }
    }
    QCOMPARE(readFile(prog(QStringLiteral("c.dat"))), QByteArray("current c"));
    QVERIFY(QFileInfo(prog(names[0])).permissions().testFlag(QFileDevice::ExeOwner));
}

void tst_CLanUpdate::allCurrentFetchesNothing()
{
    writeFile(prog(QStringLiteral("Vostrel")), program(QStringLiteral("1.0.2.0"), 100));
    writeFile(prog(QStringLiteral("c.dat")), "current c");
    writeFile(served(QStringLiteral("jxcupdate.ini")),
              indexText({QStringLiteral("Vostrel,1.0.2.0")}, {QStringLiteral("c.dat,2000010100")}));
    startServer();

    Run run;
    start(run, settings(m_server->port()));
    waitFinished(run);

    QCOMPARE(run.finished->at(0).at(0).toBool(), true);
    QCOMPARE(run.road->receivedNames(), QStringList{QStringLiteral("jxcupdate.ini")});
    QCOMPARE(run.road->rowStatus(0), QStringLiteral("不需更新"));
    QCOMPARE(run.road->rowStatus(1), QStringLiteral("不需更新"));
    QCOMPARE(run.road->statusRows(), QStringList{QStringLiteral("升级已结束!")});
    QVERIFY(run.prompts->isEmpty());
}

void tst_CLanUpdate::foreignDataConnectionIsTurnedAway()
{
    const QByteArray content = randomBytes(2000000, 3);
    writeFile(served(QStringLiteral("big.dat")), content);
    writeFile(served(QStringLiteral("jxcupdate.ini")), indexText({}, {QStringLiteral("big.dat,2099010100")}));
    startServer();

    Run run;
    QTcpSocket foreign;
    bool intruderConnected = false;
    const CUpdateSettings s = settings(m_server->port());
    start(run, s);
    // the intruder is at the data port before the server has been told to send
    connect(run.road.get(), &CLanUpdate::dataPortListening, this, [&](const QString &name) {
        if (name == QStringLiteral("big.dat")) {
            foreign.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
            foreign.connectToHost(QHostAddress::LocalHost, s.dataPort);
            intruderConnected = foreign.waitForConnected(2000);
        }
    });
    waitFinished(run);

    QVERIFY(intruderConnected);
    QTRY_COMPARE(foreign.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(run.finished->at(0).at(0).toBool(), true);
    QCOMPARE(sha(readFile(prog(QStringLiteral("big.dat")))), sha(content));
}

void tst_CLanUpdate::refusedNameInstallsNothing()
{
    writeFile(prog(QStringLiteral("a.dat")), "old a");
    writeFile(served(QStringLiteral("a.dat")), "new a");
    writeFile(served(QStringLiteral("jxcupdate.ini")),
              indexText({}, {QStringLiteral("a.dat,2099010100"), QStringLiteral("missing.dat,2099010100")}));
    startServer();

    Run run;
    start(run, settings(m_server->port()));
    waitFinished(run);

    QCOMPARE(run.firstPrompt(), QStringLiteral("请求被拒绝"));
    QCOMPARE(run.prompts->at(0).at(0).toInt(), int(CUpdateRoad::Prompt::Warning));
    QCOMPARE(run.road->statusRows().last(), QStringLiteral("升级已中止!"));
    QCOMPARE(run.finished->at(0).at(0).toBool(), false);
    QCOMPARE(readFile(prog(QStringLiteral("a.dat"))), QByteArray("old a"));
    QCOMPARE(readFile(prog(QStringLiteral("update/a.dat"))), QByteArray("new a"));
}

void tst_CLanUpdate::secondToolIsTurnedAway()
{
    writeFile(served(QStringLiteral("jxcupdate.ini")), indexText({}, {QStringLiteral("a.dat,2099010100")}));
    startServer();
    QSignalSpy log(m_server.get(), &CTransferServer::logLine);
    // the server holds as many tools' connections as it serves side by side, from other hosts
    std::vector<std::unique_ptr<QTcpSocket>> tools;
    for (int i = 0; i < CTransferWorker::MaxPeers; ++i) {
        tools.push_back(std::make_unique<QTcpSocket>());
        tools.back()->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i / CTransferWorker::MaxPeersPerHost)));
        tools.back()->connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(tools.back()->waitForConnected(2000));
    }
    QTRY_VERIFY(log.size() >= CTransferWorker::MaxPeers);

    Run run;
    start(run, settings(m_server->port()));
    waitFinished(run);

    QCOMPARE(run.firstPrompt(), QStringLiteral("服务器已经和另外的客户端建立连接，请等一下再连接。"));
    QCOMPARE(run.road->statusRows().last(), QStringLiteral("升级已中止!"));
    QVERIFY(!QFile::exists(prog(QStringLiteral("a.dat"))));
}

void tst_CLanUpdate::faultsEndTheRunWithNothingInstalled_data()
{
    QTest::addColumn<QString>("faultAt");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    const QString index = QStringLiteral("jxcupdate.ini");
    const QString b = QStringLiteral("b.dat");
    const int error = int(CUpdateRoad::Prompt::Error);
    const QString failed = QStringLiteral("文件接收失败");
    QTest::newRow("index never answered")
        << index << int(CFakeTransferServer::Silent) << QStringLiteral("获取配置文件超时!操作被取消")
        << int(CUpdateRoad::Prompt::Information);
    QTest::newRow("busy") << b << int(CFakeTransferServer::Busy) << QStringLiteral("服务器忙,请稍候再试!") << error;
    QTest::newRow("connected elsewhere") << b << int(CFakeTransferServer::Elsewhere)
                                         << QStringLiteral("服务器已经和另外的客户端建立连接，请等一下再连接。")
                                         << error;
    QTest::newRow("peer closed") << b << int(CFakeTransferServer::PeerClosed) << QStringLiteral("对方已经关闭")
                                 << error;
    QTest::newRow("control connection closed")
        << b << int(CFakeTransferServer::Close) << QStringLiteral("与服务器的连接已断开") << error;
    QTest::newRow("short file") << b << int(CFakeTransferServer::Short) << failed << error;
    QTest::newRow("no data connection") << b << int(CFakeTransferServer::NoData) << failed << error;
    QTest::newRow("stalled data connection") << b << int(CFakeTransferServer::Stall) << failed << error;
    QTest::newRow("another file announced") << b << int(CFakeTransferServer::OtherName) << failed << error;
    // the codec refuses a negative length as a broken stream
    QTest::newRow("negative size") << b << int(CFakeTransferServer::NegativeSize)
                                   << QStringLiteral("与服务器的连接已断开") << error;
    QTest::newRow("short index") << index << int(CFakeTransferServer::Short) << failed << error;
}

void tst_CLanUpdate::faultsEndTheRunWithNothingInstalled()
{
    QFETCH(QString, faultAt);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(int, kind);
    writeFile(prog(QStringLiteral("a.dat")), "old a");
    CFakeTransferServer server(m_dataPort);
    QVERIFY(server.listen());
    server.setFile(QStringLiteral("jxcupdate.ini"),
                   indexText({}, {QStringLiteral("a.dat,2099010100"), QStringLiteral("b.dat,2099010100")}));
    server.setFile(QStringLiteral("a.dat"), "new a");
    server.setFile(QStringLiteral("b.dat"), "new b");
    server.setAnswer(faultAt, CFakeTransferServer::Answer(answer));

    Run run;
    CUpdateSettings s = settings(server.port());
    // long enough that a loaded machine still brings the first file across before the fault
    s.stallTimeoutMs = 2000;
    start(run, s);
    waitFinished(run);

    QCOMPARE(run.firstPrompt(), message);
    QCOMPARE(run.prompts->at(0).at(0).toInt(), kind);
    QCOMPARE(run.road->statusRows().last(), QStringLiteral("升级已中止!"));
    QCOMPARE(run.finished->at(0).at(0).toBool(), false);
    QCOMPARE(readFile(prog(QStringLiteral("a.dat"))), QByteArray("old a"));
    QVERIFY(!QFile::exists(prog(QStringLiteral("b.dat"))));
    QVERIFY(!QFile::exists(prog(QStringLiteral("update/b.dat"))));
    if (faultAt == QStringLiteral("b.dat")) {
        // what had arrived waits in the update folder for a complete run
        QCOMPARE(readFile(prog(QStringLiteral("update/a.dat"))), QByteArray("new a"));
        QCOMPARE(run.road->rowAction(0), QStringLiteral("下载完成"));
        QCOMPARE(run.road->rowAction(1), QStringLiteral("下载失败"));
    }
}

void tst_CLanUpdate::unreachableServerIsReported()
{
    Run run;
    CUpdateSettings s = settings(freeTcpPort());
    s.configPath = prog(QStringLiteral("qvConfig.vor"));
    start(run, s);
    waitFinished(run);

    QCOMPARE(run.firstPrompt(), QStringLiteral("套接字连接失败,请确认地址正确性同时应用服务器必须开启!"));
    QCOMPARE(run.finished->at(0).at(0).toBool(), false);
    QVERIFY(!QFile::exists(s.configPath)); // an address that did not answer is not remembered
}

void tst_CLanUpdate::programOfAnotherVersionIsNotInstalled()
{
    const QByteArray installed = program(QStringLiteral("1.0.0.0"), 100);
    writeFile(prog(QStringLiteral("Vostrel")), installed);
    writeFile(served(QStringLiteral("Vostrel")), program(QStringLiteral("1.0.1.0"), 100));
    writeFile(served(QStringLiteral("a.dat")), "new a");
    writeFile(served(QStringLiteral("jxcupdate.ini")),
              indexText({QStringLiteral("Vostrel,1.0.2.0")}, {QStringLiteral("a.dat,2099010100")}));
    startServer();

    Run run;
    start(run, settings(m_server->port()));
    waitFinished(run);

    QCOMPARE(run.finished->at(0).at(0).toBool(), false);
    QCOMPARE(run.road->rowAction(0), QStringLiteral("覆盖失败"));
    QCOMPARE(run.road->rowAction(1), QStringLiteral("已更新..."));
    QCOMPARE(run.road->statusRows(), QStringList{QStringLiteral("升级未完成!")});
    QCOMPARE(readFile(prog(QStringLiteral("Vostrel"))), installed);
}

void tst_CLanUpdate::ownEntryReplacesTheToolAndEndsTheRun()
{
    const QByteArray running = program(QStringLiteral("1.0.0.0"), 100);
    const QByteArray newer = program(QStringLiteral("1.0.2.0"), 200);
    writeFile(prog(QStringLiteral("QvUpdate")), running);
    writeFile(served(QStringLiteral("QvUpdate")), newer);
    writeFile(served(QStringLiteral("a.dat")), "new a");
    writeFile(served(QStringLiteral("jxcupdate.ini")),
              indexText({QStringLiteral("QvUpdate,1.0.2.0")}, {QStringLiteral("a.dat,2099010100")}));
    startServer();

    Run run;
    start(run, settings(m_server->port()));
    QSignalSpy close(run.road.get(), &CUpdateRoad::closeRequested);
    waitFinished(run);

    QCOMPARE(run.firstPrompt(), QStringLiteral("升级工具将关闭进行更新。"));
    QVERIFY(!close.isEmpty());
    QCOMPARE(readFile(prog(QStringLiteral("QvUpdate"))), newer);
    QCOMPARE(readFile(prog(QStringLiteral("QvUpdate.tmp"))), running);
    // the rest waits in the update folder for the new copy's run
    QVERIFY(!QFile::exists(prog(QStringLiteral("a.dat"))));
    QCOMPARE(readFile(prog(QStringLiteral("update/a.dat"))), QByteArray("new a"));
}

void tst_CLanUpdate::stopBetweenFilesInstallsNothing()
{
    writeFile(served(QStringLiteral("a.dat")), "new a");
    writeFile(served(QStringLiteral("b.dat")), "new b");
    writeFile(served(QStringLiteral("jxcupdate.ini")),
              indexText({}, {QStringLiteral("a.dat,2099010100"), QStringLiteral("b.dat,2099010100")}));
    startServer();

    Run run;
    start(run, settings(m_server->port()));
    connect(run.road.get(), &CLanUpdate::dataPortListening, this, [&run](const QString &name) {
        if (name == QStringLiteral("b.dat")) {
            run.road->requestStop();
        }
    });
    waitFinished(run);

    QCOMPARE(run.finished->at(0).at(0).toBool(), false);
    QCOMPARE(run.road->statusRows().last(), QStringLiteral("升级已中止!"));
    QVERIFY(!QFile::exists(prog(QStringLiteral("a.dat"))));
    QVERIFY(!QFile::exists(prog(QStringLiteral("b.dat"))));
}

QTEST_GUILESS_MAIN(tst_CLanUpdate)
#include "tst_CLanUpdate.moc"
