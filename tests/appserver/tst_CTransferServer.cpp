#include "CFileReceiver.h"
#include "CFileSender.h"
#include "CLinkServer.h"
#include "CScriptedPrompts.h"
#include "CServerConfig.h"
#include "CServerTransferSocket.h"
#include "CTransferServer.h"
#include "CTransferWorker.h"

#include "CLinkTestClient.h"
#include "CTransferTestClient.h"
#include "CUnreadDataListener.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// The file transfer on loopback: a real server thread, real sockets, a temporary program folder.
class tst_CTransferServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void plainFilesAreServedByteIdentical();
    void requestNames_data();
    void requestNames();
    void busyWhileSendingThenServedAgain();
    void readyActsOnlyForTheFileAnnounced();
    void toolsBeyondTheLimitAreToldAndClosed();
    void oneHostHoldsAtMostTwoPlaces();
    void malformedMessageClosesOnlyThatConnection();
    void uploadLandsOnlyInUploadFolder_data();
    void uploadLandsOnlyInUploadFolder();
    void uploadIsTakenOnlyFromTheControlPeer();
    void uploadNeverGoesThroughALink_data();
    void uploadNeverGoesThroughALink();
    void uploadFolderSwappedForALinkLeadsNowhere_data();
    void uploadFolderSwappedForALinkLeadsNowhere();
    void uploadMustKeepAMinimumRate_data();
    void uploadMustKeepAMinimumRate();
    void uploadRateIsAveragedSinceTheConnection_data();
    void uploadRateIsAveragedSinceTheConnection();
    void silentPeerDoesNotHoldTheService_data();
    void silentPeerDoesNotHoldTheService();
    void stalledPeerDoesNotDelayAnotherDownload_data();
    void stalledPeerDoesNotDelayAnotherDownload();
    void stopReleasesEveryPort();

private:
    void restart(int idleMs); // listens again with another idle limit
    // True when a fresh update tool gets the file's announcement within timeoutMs.
    bool servedWithin(const QString &name, int timeoutMs);
    static QByteArray randomBytes(qsizetype size);
    static QByteArray sha(const QByteArray &bytes);
    void writeFile(const QString &name, const QByteArray &bytes);
    QString logText() const;
    void stallIn(const QString &stall, const QString &requested, CTransferTestClient &silent, CUnreadDataListener &data,
                 std::unique_ptr<QTcpSocket> &stream);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CTransferServer> m_server;
    std::unique_ptr<QSignalSpy> m_log;
    std::unique_ptr<CScriptedPrompts> m_prompts;
    quint16 m_dataPort = 0;
};

QByteArray tst_CTransferServer::randomBytes(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (qsizetype i = 0; i < size; ++i) {
        b[i] = char(gen.bounded(256));
    }
    return b;
}

QByteArray tst_CTransferServer::sha(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

void tst_CTransferServer::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(m_dir->filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QString tst_CTransferServer::logText() const
{
    QString all;
    for (const QList<QVariant> &args : *m_log) {
        all += args.at(0).toString();
    }
    return all;
}

void tst_CTransferServer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_prompts = std::make_unique<CScriptedPrompts>();
    m_dataPort = freeTcpPort();
    m_server = std::make_unique<CTransferServer>(m_dir->path(), 0, m_dataPort);
    m_server->setTimeouts(2000, CServerTransferSocket::IdleTimeout);
    m_log = std::make_unique<QSignalSpy>(m_server.get(), &CTransferServer::logLine);
    QString error;
    QVERIFY2(m_server->listen(&error), qPrintable(error));
    QVERIFY(m_server->port() != 0);
}

void tst_CTransferServer::restart(int idleMs)
{
    m_server->close();
    m_server->setTimeouts(2000, idleMs);
    QString error;
    QVERIFY2(m_server->listen(&error), qPrintable(error));
}

bool tst_CTransferServer::servedWithin(const QString &name, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        CTransferTestClient other;
        if (other.connectTo(m_server->port())) {
            other.send(CMessg::fromText(CMessg::RequestFile, name));
            const auto answer = other.receive(500);
            if (answer && answer->type == CMessg::FileInfo) {
                return true;
            }
        }
        QTest::qWait(50);
    }
    return false;
}

void tst_CTransferServer::cleanup()
{
    m_server.reset();
    m_log.reset();
    m_prompts.reset();
    m_dir.reset();
}

void tst_CTransferServer::plainFilesAreServedByteIdentical()
{
    const QByteArray content = randomBytes(3 * CFileSender::BlockSize + 17);
    writeFile(QStringLiteral("岚沃进销存.bin"), content);
    writeFile(QStringLiteral("empty.ini"), QByteArray());
    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    QTcpServer data;
    QVERIFY(data.listen(QHostAddress::LocalHost, m_dataPort));

    // two requests in a row on one connection, each with its own data connection
    for (const auto &[name, expected] :
         {std::pair{QStringLiteral("岚沃进销存.bin"), content}, std::pair{QStringLiteral("empty.ini"), QByteArray()}}) {
        client.send(CMessg::fromText(CMessg::RequestFile, name));
        const auto info = client.receive();
        QVERIFY(info);
        QCOMPARE(info->type, qint32(CMessg::FileInfo));
        QCOMPARE(info->name(), name);
        QCOMPARE(info->size, qint32(expected.size()));
        client.send(CMessg(CMessg::Ready, info->text, info->size));
        const auto got = CTransferTestClient::receiveFile(data);
        QVERIFY(got);
        QCOMPARE(sha(*got), sha(expected));
    }
    QTRY_VERIFY(logText().contains(QStringLiteral("文件发送完毕: 岚沃进销存.bin, %1 字节").arg(content.size())));
    QVERIFY(logText().contains(QStringLiteral("已连接准备更新操作。 \t")));
}

void tst_CTransferServer::requestNames_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("served");
    const auto gbk = [](const char *s) { return CMessg::fromText(0, QString::fromUtf8(s)).text; };
    QTest::newRow("plain file") << gbk("plain.txt") << true;
    QTest::newRow("link to a file of the folder") << gbk("inner-link") << true;
    QTest::newRow("case differs") << gbk("PLAIN.txt") << false;
    QTest::newRow("parent folder") << gbk("..") << false;
    QTest::newRow("parent path") << gbk("../outside.txt") << false;
    QTest::newRow("absolute path") << gbk("/etc/hostname") << false;
    QTest::newRow("backslash") << gbk("sub\\inner.txt") << false;
    QTest::newRow("into a subfolder") << gbk("sub/inner.txt") << false;
    QTest::newRow("hidden file") << gbk(".hidden") << false;
    QTest::newRow("dot") << gbk(".") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("control character") << QByteArray("plain.txt\x01", 10) << false;
    QTest::newRow("folder") << gbk("sub") << false;
    QTest::newRow("vanished file") << gbk("gone.txt") << false;
    QTest::newRow("link out of the folder") << gbk("outer-link") << false;
    QTest::newRow("configuration") << gbk("qvConfig.vor") << false;
    QTest::newRow("configuration, other case") << gbk("QVCONFIG.VOR") << false;
    QTest::newRow("2 GB") << gbk("huge.bin") << false;
    QTest::newRow("not GBK") << QByteArray::fromHex("81ff2e747874") << false;
}

void tst_CTransferServer::requestNames()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, served);
    writeFile(QStringLiteral("plain.txt"), "plain");
    writeFile(QStringLiteral(".hidden"), "hidden");
    writeFile(QStringLiteral("qvConfig.vor"), "[Server]\nlogpass=secret\n");
    writeFile(QStringLiteral("QVCONFIG.VOR"), "[Server]\n");
    writeFile(QStringLiteral("gone.txt"), "soon gone");
    QFile huge(m_dir->filePath(QStringLiteral("huge.bin")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(qint64(1) << 31)); // sparse: the length does not fit the size field
    huge.close();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("sub")));
    writeFile(QStringLiteral("sub/inner.txt"), "inner");
    QTemporaryDir outside;
    QFile outsideFile(outside.filePath(QStringLiteral("outside.txt")));
    QVERIFY(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.write("outside");
    outsideFile.close();
    QVERIFY(QFile::link(outsideFile.fileName(), m_dir->filePath(QStringLiteral("outer-link"))));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("plain.txt")), m_dir->filePath(QStringLiteral("inner-link"))));

    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    // the file vanishes after the server started: found by name, gone on disk
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("gone.txt"))));
    client.send(CMessg(CMessg::RequestFile, text, 77));
    const auto answer = client.receive();
    QVERIFY(answer);
    QCOMPARE(answer->text, text); // the very bytes come back
    if (served) {
        QCOMPARE(answer->type, qint32(CMessg::FileInfo));
        QCOMPARE(answer->size, 5);
    } else {
        QCOMPARE(answer->type, qint32(CMessg::NotFound));
        QCOMPARE(answer->size, 77);
        QTRY_VERIFY(logText().contains(QStringLiteral("被拒绝")));
    }
    // the connection still serves
    client.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("plain.txt")));
    const auto next = client.receive();
    QVERIFY(next);
    QCOMPARE(next->type, qint32(CMessg::FileInfo));
}

void tst_CTransferServer::busyWhileSendingThenServedAgain()
{
    // a stalled send is given up only after a minute, however long a loaded machine takes here
    restart(60000);
    // more than the socket buffers hold, so the send waits on a data connection nobody reads
    const QByteArray content = randomBytes(24 * 1024 * 1024);
    writeFile(QStringLiteral("big.bin"), content);
    writeFile(QStringLiteral("small.txt"), "small");
    CServerConfig config;
    CLinkServer link(config);
    QVERIFY(link.open(0));

    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    CUnreadDataListener data;
    QVERIFY(data.listen(QHostAddress::LocalHost, m_dataPort));
    client.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("big.bin")));
    const auto info = client.receive();
    QVERIFY(info && info->type == CMessg::FileInfo);
    client.send(CMessg(CMessg::Ready, info->text, info->size));
    QTRY_VERIFY(data.hasPendingConnections() || data.waitForNewConnection(10));
    std::unique_ptr<QTcpSocket> stream(data.nextPendingConnection());
    QVERIFY(stream);

    // the send is held up: requests and uploads are answered busy with their own text and size
    const QList<CMessg> asks = {CMessg::fromText(CMessg::RequestFile, QStringLiteral("small.txt"), 3),
                                CMessg::fromText(CMessg::FileInfo, QStringLiteral("up.bin"), 10)};
    for (const CMessg &ask : asks) {
        client.send(ask);
        const auto busy = client.receive();
        QVERIFY(busy);
        QCOMPARE(*busy, CMessg(CMessg::Busy, ask.text, ask.size));
    }
    // a reconnecting tool is still told busy: the send belongs to the server, not the connection
    client.socket().disconnectFromHost();
    // before the server has seen the old connection go, a new one would be a second tool and closed
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("更新连接已断开")), 30000);
    CTransferTestClient again;
    QVERIFY(again.connectTo(m_server->port()));
    again.send(asks.at(0));
    const auto busy = again.receive();
    QVERIFY2(busy, qPrintable(logText()));
    QVERIFY2(*busy == CMessg(CMessg::Busy, asks.at(0).text, asks.at(0).size), qPrintable(logText()));
    // the link answers its heartbeats meanwhile
    CLinkTestClient heart;
    QCOMPARE(heart.exchange(CLinkTestClient::record("MSG-HEART"), link.port()), CLinkTestClient::heartReply());

    stream->setReadBufferSize(0);
    QByteArray all;
    while (stream->state() == QAbstractSocket::ConnectedState && stream->waitForReadyRead(5000)) {
        all += stream->readAll();
    }
    all += stream->readAll();
    QCOMPARE(sha(all), sha(content));
    QTRY_VERIFY(logText().contains(QStringLiteral("文件发送完毕: big.bin")));
    again.send(asks.at(0));
    const auto served = again.receive();
    QVERIFY(served);
    QCOMPARE(served->type, qint32(CMessg::FileInfo));
}

void tst_CTransferServer::readyActsOnlyForTheFileAnnounced()
{
    writeFile(QStringLiteral("a.txt"), "aaaa");
    writeFile(QStringLiteral("b.txt"), "bbbb");
    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    QTcpServer data;
    QVERIFY(data.listen(QHostAddress::LocalHost, m_dataPort));

    // no announcement, then one for another file: nothing is sent
    client.send(CMessg::fromText(CMessg::Ready, QStringLiteral("a.txt"), 4));
    client.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("a.txt")));
    QVERIFY(client.receive());
    client.send(CMessg::fromText(CMessg::Ready, QStringLiteral("b.txt"), 4));
    QTRY_VERIFY(logText().count(QStringLiteral("不予处理")) == 2);
    QVERIFY(!data.waitForNewConnection(300));

    // the announced one is sent once
    client.send(CMessg::fromText(CMessg::Ready, QStringLiteral("a.txt"), 4));
    QCOMPARE(CTransferTestClient::receiveFile(data).value_or("none"), QByteArray("aaaa"));
    client.send(CMessg::fromText(CMessg::Ready, QStringLiteral("a.txt"), 4));
    QTRY_VERIFY(logText().count(QStringLiteral("不予处理")) == 3);

    // a data port nobody listens on: the send fails, is logged, and the next request is served
    data.close();
    client.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("b.txt")));
    QVERIFY(client.receive());
    client.send(CMessg::fromText(CMessg::Ready, QStringLiteral("b.txt"), 4));
    QTRY_VERIFY(logText().contains(QStringLiteral("文件发送失败: b.txt")));
    client.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("b.txt")));
    const auto next = client.receive();
    QVERIFY(next);
    QCOMPARE(next->type, qint32(CMessg::FileInfo));
    QVERIFY(m_prompts->entries().isEmpty());
}

void tst_CTransferServer::toolsBeyondTheLimitAreToldAndClosed()
{
    writeFile(QStringLiteral("a.txt"), "aaaa");
    // tools connected side by side are each served, two from each host
    std::vector<std::unique_ptr<CTransferTestClient>> tools;
    for (int i = 0; i < CTransferWorker::MaxPeers; ++i) {
        tools.push_back(std::make_unique<CTransferTestClient>());
        const QString host = QStringLiteral("127.0.0.%1").arg(10 + i / CTransferWorker::MaxPeersPerHost);
        QVERIFY(tools.back()->connectTo(m_server->port(), host));
    }
    QTRY_COMPARE(logText().count(QStringLiteral("已连接准备更新操作")), int(CTransferWorker::MaxPeers));
    for (const auto &tool : tools) {
        tool->send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("a.txt")));
        const auto info = tool->receive();
        QVERIFY(info);
        QCOMPARE(info->type, qint32(CMessg::FileInfo));
    }
    // one more is told and let go
    CTransferTestClient extra;
    QVERIFY(extra.connectTo(m_server->port(), QStringLiteral("127.0.0.30")));
    const auto told = extra.receive();
    QVERIFY(told);
    QCOMPARE(told->type, qint32(CMessg::ConnectedElsewhere));
    QVERIFY(extra.waitClosed());
    // once one has gone, the next tool is served
    tools.front()->socket().disconnectFromHost();
    QTRY_VERIFY(logText().contains(QStringLiteral("更新连接已断开")));
    CTransferTestClient next;
    QVERIFY(next.connectTo(m_server->port(), QStringLiteral("127.0.0.30")));
    next.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("a.txt")));
    const auto served = next.receive();
    QVERIFY(served);
    QCOMPARE(served->type, qint32(CMessg::FileInfo));
}

// A host that opens connection after connection takes two places; the others stay for other hosts.
void tst_CTransferServer::oneHostHoldsAtMostTwoPlaces()
{
    writeFile(QStringLiteral("a.txt"), "aaaa");
    const auto served = [this](CTransferTestClient &tool) {
        tool.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("a.txt")));
        const auto answer = tool.receive();
        return answer && answer->type == CMessg::FileInfo;
    };
    const QString greedy = QStringLiteral("127.0.0.1");
    std::vector<std::unique_ptr<CTransferTestClient>> held;
    for (int i = 0; i < CTransferWorker::MaxPeersPerHost; ++i) {
        held.push_back(std::make_unique<CTransferTestClient>());
        QVERIFY(held.back()->connectTo(m_server->port(), greedy));
        QVERIFY(served(*held.back()));
    }
    // the third is told the server is busy and let go, whatever it says
    CTransferTestClient third;
    QVERIFY(third.connectTo(m_server->port(), greedy));
    third.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("a.txt")));
    const auto told = third.receive();
    QVERIFY(told);
    QCOMPARE(told->type, qint32(CMessg::Busy));
    QVERIFY(third.waitClosed());
    QTRY_VERIFY(logText().contains(QStringLiteral("此主机已有 2 个连接, 拒绝此连接")));
    // another host is served meanwhile
    CTransferTestClient other;
    QVERIFY(other.connectTo(m_server->port(), QStringLiteral("127.0.0.3")));
    QVERIFY(served(other));
    // a place given back is the host's again
    held.front()->socket().disconnectFromHost();
    QTRY_VERIFY(logText().contains(QStringLiteral("更新连接已断开")));
    CTransferTestClient again;
    QVERIFY(again.connectTo(m_server->port(), greedy));
    QVERIFY(served(again));
}

void tst_CTransferServer::malformedMessageClosesOnlyThatConnection()
{
    writeFile(QStringLiteral("a.txt"), "aaaa");
    CTransferTestClient bad;
    QVERIFY(bad.connectTo(m_server->port()));
    // a harmless message of no meaning, then a text far over the limit
    bad.send(CMessg(7, "x", 1));
    bad.send(CMessg(0, "", 0));
    bad.sendRaw(QByteArray::fromHex("03000000ff0060") + QByteArray(200, 'a'));
    QVERIFY(bad.waitClosed());
    QTRY_VERIFY(logText().contains(QStringLiteral("协议错误")));
    CTransferTestClient good;
    QVERIFY(good.connectTo(m_server->port()));
    good.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("a.txt")));
    const auto info = good.receive();
    QVERIFY(info);
    QCOMPARE(info->type, qint32(CMessg::FileInfo));
}

void tst_CTransferServer::uploadLandsOnlyInUploadFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("announced");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("answer");
    QTest::newRow("whole file") << QStringLiteral("新程序.bin") << 300000 << 300000 << int(CMessg::Ready);
    QTest::newRow("empty file") << QStringLiteral("empty.bin") << 0 << 0 << int(CMessg::Ready);
    QTest::newRow("short count") << QStringLiteral("keep.bin") << 300000 << 299999 << int(CMessg::Ready);
    QTest::newRow("long count") << QStringLiteral("keep.bin") << 1000 << 300000 << int(CMessg::Ready);
    QTest::newRow("out of the folder") << QStringLiteral("../evil.bin") << 10 << 0 << int(CMessg::NotFound);
    QTest::newRow("configuration") << QStringLiteral("QvConfig.vor") << 10 << 0 << int(CMessg::NotFound);
}

void tst_CTransferServer::uploadLandsOnlyInUploadFolder()
{
    QFETCH(QString, name);
    QFETCH(int, announced);
    QFETCH(int, sent);
    QFETCH(int, answer);
    const QDir upload(m_dir->filePath(QStringLiteral("upload")));
    QVERIFY(upload.mkpath(QStringLiteral(".")));
    // an older upload of that name stays when the new one fails
    QFile old(upload.filePath(QStringLiteral("keep.bin")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    const CMessg info = CMessg::fromText(CMessg::FileInfo, name, announced);
    client.send(info);
    const auto reply = client.receive();
    QVERIFY(reply);
    QCOMPARE(*reply, CMessg(answer, info.text, info.size));
    const QByteArray content = randomBytes(sent);
    if (answer == CMessg::Ready) {
        QVERIFY(CTransferTestClient::sendFile(m_dataPort, content));
        QTRY_VERIFY(logText().contains(QStringLiteral("文件接收")));
    }
    const bool whole = answer == CMessg::Ready && sent == announced;
    QFile landed(upload.filePath(name));
    if (whole) {
        QVERIFY(logText().contains(QStringLiteral("文件接收成功: %1, %2 字节").arg(name).arg(sent)));
        QVERIFY(landed.open(QIODevice::ReadOnly));
        QCOMPARE(sha(landed.readAll()), sha(content));
    } else if (answer == CMessg::Ready) {
        QVERIFY(landed.open(QIODevice::ReadOnly));
        QCOMPARE(landed.readAll(), QByteArray("old"));
        QVERIFY2(logText().contains(QStringLiteral("文件接收失败: keep.bin")), qPrintable(logText()));
    }
    // the activity log tells; no box waits on the server's screen for anybody to close it
    QVERIFY2(m_prompts->entries().isEmpty(), qPrintable(m_prompts->texts().join(QLatin1Char('|'))));
    // nothing lands in the served folder or beside it, and no temporary file is left
    const QStringList served = QDir(m_dir->path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    QVERIFY2(served.isEmpty(), qPrintable(served.join(QLatin1Char(','))));
    QVERIFY(!QFileInfo::exists(QFileInfo(m_dir->path()).dir().filePath(QStringLiteral("evil.bin"))));
    QStringList expected{QStringLiteral("keep.bin")};
    if (whole) {
        expected << name;
    }
    expected.sort();
    QCOMPARE(upload.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void tst_CTransferServer::uploadIsTakenOnlyFromTheControlPeer()
{
    restart(2000);
    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    client.send(CMessg::fromText(CMessg::FileInfo, QStringLiteral("x.bin"), 3));
    const auto ready = client.receive();
    QVERIFY(ready && ready->type == CMessg::Ready);
    // another address is turned away, the control peer is taken
    CTransferTestClient::sendFile(m_dataPort, "bad", QStringLiteral("127.0.0.2"));
    QTest::qWait(200);
    QVERIFY(!logText().contains(QStringLiteral("文件接收")));
    QVERIFY(CTransferTestClient::sendFile(m_dataPort, "abc"));
    QTRY_VERIFY(logText().contains(QStringLiteral("文件接收成功: x.bin, 3 字节")));
    QFile landed(m_dir->filePath(QStringLiteral("upload/x.bin")));
    QVERIFY(landed.open(QIODevice::ReadOnly));
    QCOMPARE(landed.readAll(), QByteArray("abc"));

    // nobody comes: the server gives up and can take the next upload
    client.send(CMessg::fromText(CMessg::FileInfo, QStringLiteral("y.bin"), 3));
    QVERIFY(client.receive());
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("文件接收失败: y.bin")), 5000);
    client.send(CMessg::fromText(CMessg::FileInfo, QStringLiteral("y.bin"), 3));
    const auto again = client.receive();
    QVERIFY(again);
    QCOMPARE(again->type, qint32(CMessg::Ready));
    QVERIFY(m_prompts->entries().isEmpty());
}

void tst_CTransferServer::uploadNeverGoesThroughALink_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link in upload/ to a file outside") << "file link";
    QTest::newRow("link in upload/ to a name not yet made") << "dangling link";
    QTest::newRow("upload/ a link out of the program folder") << "folder link";
    QTest::newRow("upload/ a link to the program folder itself") << "folder link inside";
}

void tst_CTransferServer::uploadNeverGoesThroughALink()
{
    QFETCH(QString, kind);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString victim = outside.filePath(QStringLiteral("victim.txt"));
    QFile original(victim);
    QVERIFY(original.open(QIODevice::WriteOnly));
    original.write("untouched");
    original.close();
    const QString upload = m_dir->filePath(QStringLiteral("upload"));
    if (kind == QLatin1String("folder link")) {
        QVERIFY(QFile::link(outside.path(), upload));
    } else if (kind == QLatin1String("folder link inside")) {
        QVERIFY(QFile::link(m_dir->path(), upload));
    } else {
        QVERIFY(QDir().mkpath(upload));
        const QString to = kind == QLatin1String("file link") ? victim : outside.filePath(QStringLiteral("new.txt"));
        QVERIFY(QFile::link(to, QDir(upload).filePath(QStringLiteral("victim.txt"))));
    }

    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    const CMessg info = CMessg::fromText(CMessg::FileInfo, QStringLiteral("victim.txt"), 4);
    client.send(info);
    const auto reply = client.receive();
    QVERIFY(reply);
    QCOMPARE(*reply, CMessg(CMessg::NotFound, info.text, info.size));
    QTRY_VERIFY(logText().contains(QStringLiteral("上传 victim.txt 被拒绝")));
    // a data connection anyway finds nobody listening
    QVERIFY(!CTransferTestClient::sendFile(m_dataPort, "evil"));

    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), QByteArray("untouched"));
    QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("victim.txt")});
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("victim.txt"))));
    // the connection still serves
    client.send(CMessg::fromText(CMessg::FileInfo, QStringLiteral("victim.txt"), 4));
    QVERIFY(client.receive());
}

void tst_CTransferServer::uploadFolderSwappedForALinkLeadsNowhere_data()
{
    QTest::addColumn<QString>("swap");
    QTest::newRow("upload/ moved aside and a link put there before the data") << "moved";
    QTest::newRow("upload/ removed and a link put there before the data") << "removed";
    QTest::newRow("upload/ moved aside and a link put there while the data flows") << "moved while flowing";
}

// Between the announcement and the data, upload/ becomes a link to a folder outside: the upload
// fails, and nothing of it appears outside, in the program folder or in the folder moved aside.
void tst_CTransferServer::uploadFolderSwappedForALinkLeadsNowhere()
{
    QFETCH(QString, swap);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString upload = m_dir->filePath(QStringLiteral("upload"));
    const QString aside = m_dir->filePath(QStringLiteral("upload.old"));
    QVERIFY(QDir().mkpath(upload));
    const auto swapFolder = [&] {
        if (swap == QLatin1String("removed")) {
            QVERIFY(QDir().rmdir(upload));
        } else {
            QVERIFY(QDir().rename(upload, aside));
        }
        QVERIFY(QFile::link(outside.path(), upload));
    };
    const QByteArray content = randomBytes(200000);

    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    const CMessg info = CMessg::fromText(CMessg::FileInfo, QStringLiteral("x.bin"), int(content.size()));
    client.send(info);
    const auto ready = client.receive();
    QVERIFY(ready);
    QCOMPARE(*ready, CMessg(CMessg::Ready, info.text, info.size));
    if (swap == QLatin1String("moved while flowing")) {
        QTcpSocket data;
        data.connectToHost(QHostAddress::LocalHost, m_dataPort);
        QVERIFY(data.waitForConnected(3000));
        data.write(content.left(1000));
        QVERIFY(data.waitForBytesWritten(3000));
        // the server has its temporary file in upload/ when the folder is swapped
        QTRY_VERIFY(!QDir(upload).entryList(QDir::Files | QDir::Hidden).isEmpty());
        swapFolder();
        data.write(content.mid(1000));
        while (data.bytesToWrite() > 0 && data.waitForBytesWritten(3000)) { }
        data.disconnectFromHost();
        if (data.state() != QAbstractSocket::UnconnectedState) {
            data.waitForDisconnected(3000);
        }
    } else {
        swapFolder();
        QVERIFY(CTransferTestClient::sendFile(m_dataPort, content));
    }
    QTRY_VERIFY(logText().contains(QStringLiteral("文件接收")));
    QVERIFY2(logText().contains(QStringLiteral("文件接收失败: x.bin")), qPrintable(logText()));

    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    if (QFileInfo::exists(aside)) {
        // the folder that was announced to keeps no part of the failed file either
        QCOMPARE(QDir(aside).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // while upload/ is a link, announcements are refused
    client.send(info);
    const auto refused = client.receive();
    QVERIFY(refused);
    QCOMPARE(refused->type, qint32(CMessg::NotFound));
    QVERIFY(m_prompts->entries().isEmpty());
}

void tst_CTransferServer::uploadMustKeepAMinimumRate_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<bool>("kept");
    // the rule below asks 10,000 bytes a second after half a second
    QTest::newRow("a byte at a time is cut") << 1000 << 1 << false;
    QTest::newRow("slow but steady lands") << 100000 << 10000 << true;
    // six tenths of the rate would be done within 1.2 s, long before bytes and grace together ran out
    QTest::newRow("six tenths of the rate is cut at the grace") << 7200 << 600 << false;
}

// The server's rule: from 30 s after its data connection on, an upload averages 32 KiB a second
// since that connection, or it is cut; the grace is no credit on top of the bytes.
void tst_CTransferServer::uploadRateIsAveragedSinceTheConnection_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("at"); // ms since the data connection
    QTest::addColumn<bool>("cut");
    constexpr qint64 rate = CServerTransferSocket::MinUploadRate;
    constexpr qint64 grace = CServerTransferSocket::UploadGrace;
    QTest::newRow("nothing yet, just inside the grace") << qint64(0) << grace - 1 << false;
    QTest::newRow("nothing at the grace") << qint64(0) << grace << true;
    QTest::newRow("half the rate at the grace") << rate / 2 * grace / 1000 << grace << true;
    QTest::newRow("half the rate, a minute on") << rate / 2 * 59 << qint64(59000) << true;
    QTest::newRow("the rate exactly at the grace") << rate * grace / 1000 << grace << false;
    QTest::newRow("a byte short at the grace") << rate * grace / 1000 - 1 << grace << true;
    QTest::newRow("a minute's bytes at 60 s") << rate * 60 << qint64(60000) << false;
    QTest::newRow("a minute's bytes a millisecond later") << rate * 60 << qint64(60001) << true;
    QTest::newRow("fast at first, stalled since") << rate * 60 << qint64(90000) << true;
}

void tst_CTransferServer::uploadRateIsAveragedSinceTheConnection()
{
    QFETCH(qint64, received);
    QFETCH(qint64, at);
    QFETCH(bool, cut);
    const qint64 due = CFileReceiver::rateDeadline(received, CServerTransferSocket::MinUploadRate,
                                                   CServerTransferSocket::UploadGrace);
    QCOMPARE(at >= due, cut);
}

// A peer that trickles its upload cannot hold the server's one data port; a slow real one passes.
void tst_CTransferServer::uploadMustKeepAMinimumRate()
{
    QFETCH(int, size);
    QFETCH(int, chunk);
    QFETCH(bool, kept);
    m_server->setUploadRate(10000, 500);
    restart(CServerTransferSocket::IdleTimeout); // the stall limit is far off: bytes keep coming
    const QByteArray content = randomBytes(size);
    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    client.send(CMessg::fromText(CMessg::FileInfo, QStringLiteral("t.bin"), size));
    const auto ready = client.receive();
    QVERIFY(ready && ready->type == CMessg::Ready);

    QElapsedTimer clock;
    clock.start();
    QTcpSocket data;
    data.connectToHost(QHostAddress::LocalHost, m_dataPort);
    QVERIFY(data.waitForConnected(3000));
    // one chunk every 100 ms, for at most 5 s: a byte at a time would take 100 s
    for (int sent = 0; sent < size && data.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 5000;
         sent += chunk) {
        data.write(content.mid(sent, chunk));
        data.waitForBytesWritten(1000);
        data.waitForDisconnected(100);
    }
    data.disconnectFromHost();
    if (data.state() != QAbstractSocket::UnconnectedState) {
        data.waitForDisconnected(3000);
    }
    QTRY_VERIFY(logText().contains(QStringLiteral("文件接收")));
    QFile landed(m_dir->filePath(QStringLiteral("upload/t.bin")));
    if (kept) {
        QVERIFY2(logText().contains(QStringLiteral("文件接收成功: t.bin")), qPrintable(logText()));
        QVERIFY(landed.open(QIODevice::ReadOnly));
        QCOMPARE(sha(landed.readAll()), sha(content));
    } else {
        QVERIFY2(logText().contains(QStringLiteral("传输过慢")), qPrintable(logText()));
        // cut soon after the grace, long before the stall limit or the end of the file
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QVERIFY(!landed.exists());
    }
    // the data port is free for the next upload
    client.send(CMessg::fromText(CMessg::FileInfo, QStringLiteral("next.bin"), 3));
    const auto next = client.receive();
    QVERIFY(next);
    QCOMPARE(next->type, qint32(CMessg::Ready));
    QVERIFY(CTransferTestClient::sendFile(m_dataPort, "abc"));
    QTRY_VERIFY(logText().contains(QStringLiteral("文件接收成功: next.bin, 3 字节")));
}

void tst_CTransferServer::silentPeerDoesNotHoldTheService_data()
{
    QTest::addColumn<QString>("stall");
    QTest::newRow("connects and says nothing") << "nothing";
    QTest::newRow("half a message") << "half";
    QTest::newRow("announces an upload that never connects") << "no upload";
    QTest::newRow("upload connects and stops half-way") << "half upload";
    QTest::newRow("takes a send's data connection and never reads") << "unread send";
}

void tst_CTransferServer::silentPeerDoesNotHoldTheService()
{
    QFETCH(QString, stall);
    // long enough that a loaded machine still plays the peer's part before the limit ends it
    constexpr int idle = 2000;
    restart(idle);
    writeFile(QStringLiteral("a.txt"), "aaaa");
    CUnreadDataListener data;
    CTransferTestClient silent;
    std::unique_ptr<QTcpSocket> stream;
    QElapsedTimer stalled;
    stalled.start();
    stallIn(stall, QStringLiteral("a.txt"), silent, data, stream);
    if (QTest::currentTestFailed()) {
        return;
    }
    // the silent peer keeps every socket open; another tool is served all the same, and soon
    QVERIFY2(servedWithin(QStringLiteral("a.txt"), 20 * idle), qPrintable(logText()));
    // within the one idle limit, whatever part of the exchange the peer stalls in: a transfer
    // that fails for the stall gives it no second limit
    QVERIFY2(stalled.elapsed() < idle * 3 / 2, qPrintable(QStringLiteral("%1 ms").arg(stalled.elapsed())));
    QVERIFY(silent.waitClosed());
    QVERIFY(logText().contains(QStringLiteral("毫秒内没有完整的消息, 连接已断开")));
    if (stall == QLatin1String("unread send")) {
        // given up for the stall, not sent whole
        QVERIFY2(logText().contains(QStringLiteral("文件发送失败: big.bin")), qPrintable(logText()));
    }
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("upload/u.bin"))));
    QVERIFY(m_prompts->entries().isEmpty());
}

// Leaves the peer silent stalled in the part of the exchange that stall names ("half": half a
// request for requested; see the test table), holding stream when the stall needs a data connection.
void tst_CTransferServer::stallIn(const QString &stall, const QString &requested, CTransferTestClient &silent,
                                  CUnreadDataListener &data, std::unique_ptr<QTcpSocket> &stream)
{
    if (stall == QLatin1String("unread send")) {
        // more than the socket buffers hold, so the send waits on the reader
        writeFile(QStringLiteral("big.bin"), QByteArray(24 * 1024 * 1024, 'b'));
        QVERIFY(data.listen(QHostAddress::LocalHost, m_dataPort));
    }
    QVERIFY(silent.connectTo(m_server->port()));
    if (stall == QLatin1String("half")) {
        silent.sendRaw(CMessg::fromText(CMessg::RequestFile, requested).encode().left(5));
    } else if (stall == QLatin1String("no upload") || stall == QLatin1String("half upload")) {
        silent.send(CMessg::fromText(CMessg::FileInfo, QStringLiteral("u.bin"), 1000));
        const auto ready = silent.receive();
        QVERIFY(ready && ready->type == CMessg::Ready);
        if (stall == QLatin1String("half upload")) {
            stream = std::make_unique<QTcpSocket>();
            stream->connectToHost(QHostAddress::LocalHost, m_dataPort);
            QVERIFY(stream->waitForConnected(3000));
            stream->write(QByteArray(500, 'u'));
            QVERIFY(stream->waitForBytesWritten(3000));
        }
    } else if (stall == QLatin1String("unread send")) {
        silent.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("big.bin")));
        const auto info = silent.receive();
        QVERIFY(info && info->type == CMessg::FileInfo);
        silent.send(CMessg(CMessg::Ready, info->text, info->size));
        QTRY_VERIFY(data.hasPendingConnections() || data.waitForNewConnection(10));
        stream.reset(data.nextPendingConnection());
        QVERIFY(stream);
    }
}

void tst_CTransferServer::stalledPeerDoesNotDelayAnotherDownload_data()
{
    silentPeerDoesNotHoldTheService_data();
}

// One peer stalls in each part of the exchange; another host's tool downloads meanwhile, at once.
void tst_CTransferServer::stalledPeerDoesNotDelayAnotherDownload()
{
    QFETCH(QString, stall);
    restart(CServerTransferSocket::IdleTimeout);
    const QByteArray content = randomBytes(2 * 1024 * 1024);
    writeFile(QStringLiteral("a.bin"), content);
    CUnreadDataListener data;
    CTransferTestClient silent;
    std::unique_ptr<QTcpSocket> stream;
    stallIn(stall, QStringLiteral("a.bin"), silent, data, stream);
    if (QTest::currentTestFailed()) {
        return;
    }

    // the other tool is another host: its own data port, its own download
    QElapsedTimer clock;
    clock.start();
    const QString host = QStringLiteral("127.0.0.2");
    CTransferTestClient other;
    QVERIFY(other.connectTo(m_server->port(), host));
    QTcpServer otherData;
    QVERIFY2(otherData.listen(QHostAddress(host), m_dataPort), qPrintable(otherData.errorString()));
    other.send(CMessg::fromText(CMessg::RequestFile, QStringLiteral("a.bin")));
    const auto info = other.receive();
    QVERIFY2(info && info->type == CMessg::FileInfo, qPrintable(logText()));
    other.send(CMessg(CMessg::Ready, info->text, info->size));
    const auto got = CTransferTestClient::receiveFile(otherData);
    QVERIFY2(got, qPrintable(logText()));
    QCOMPARE(sha(*got), sha(content));
    QVERIFY2(clock.elapsed() < CServerTransferSocket::IdleTimeout / 4, qPrintable(QString::number(clock.elapsed())));
    // the stalled peer is still held, and let go in its own time
    QVERIFY(silent.socket().state() == QAbstractSocket::ConnectedState);
    QVERIFY(silent.waitClosed(2 * CServerTransferSocket::IdleTimeout));
    QVERIFY(m_prompts->entries().isEmpty());
}

void tst_CTransferServer::stopReleasesEveryPort()
{
    writeFile(QStringLiteral("big.bin"), randomBytes(16 * 1024 * 1024));
    CTransferTestClient client;
    QVERIFY(client.connectTo(m_server->port()));
    const quint16 control = m_server->port();
    // an upload listening on the data port and a connection open, then 停止
    client.send(CMessg::fromText(CMessg::FileInfo, QStringLiteral("u.bin"), 10));
    const auto ready = client.receive();
    QVERIFY2(ready && ready->type == CMessg::Ready, qPrintable(logText()));
    m_server->close();
    QVERIFY(!m_server->isListening());
    QVERIFY(client.waitClosed());
    for (const quint16 port : {control, m_dataPort}) {
        QTcpServer probe;
        QVERIFY2(probe.listen(QHostAddress::AnyIPv4, port), qPrintable(probe.errorString()));
    }
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("upload/u.bin"))));

    // listening again works; a port that is taken is refused with the socket's reason
    QString error;
    QVERIFY2(m_server->listen(&error), qPrintable(error));
    CTransferServer second(m_dir->path(), m_server->port(), m_dataPort);
    QVERIFY(!second.listen(&error));
    QVERIFY2(error.startsWith(QStringLiteral("Socket Create Error: ")), qPrintable(error));
    QVERIFY(!second.isListening());
}

QTEST_MAIN(tst_CTransferServer)
#include "tst_CTransferServer.moc"
