#include "CLinkServer.h"
#include "CServerConfig.h"

#include "CLinkTestClient.h"

#include <QSignalSpy>
#include <QThread>

#include <QtTest>
#include <atomic>
#include <thread>

class tst_CLinkServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clientGetsLoginInLinkRecord();
    void heartbeatIsEchoedAndEntersSilently();
    void badDatagramIsLoggedAndDropped_data();
    void badDatagramIsLoggedAndDropped();
    void shortAndLongRecordsAreAnswered_data();
    void shortAndLongRecordsAreAnswered();
    void fullTableStillAnswers();
    void appliedSettingsGoOutAtOnce();
    void busyPortIsRefused();
    void stopReleasesPortAndKeepsTable();
    void createdSocketAnswersOnceWatched();
    void floodLeavesServerAnswering();
    void stopIsPromptDuringFlood();

private:
    QString logText() const;
    CServerConfig m_config;
    std::unique_ptr<CLinkServer> m_server;
    std::unique_ptr<QSignalSpy> m_log;
};

void tst_CLinkServer::init()
{
    m_config.setValues({QStringLiteral("127.0.0.1,5433"), QStringLiteral("5000"), QStringLiteral("qvrole"),
                        QStringLiteral("口令 'x\"y"), QStringLiteral("只读pw")});
    m_server = std::make_unique<CLinkServer>(m_config);
    m_log = std::make_unique<QSignalSpy>(m_server.get(), &CLinkServer::logLine);
    QString error;
    QVERIFY2(m_server->open(0, &error), qPrintable(error));
    QVERIFY(m_server->port() != 0);
}

void tst_CLinkServer::cleanup()
{
    m_log.reset();
    m_server.reset();
}

QString tst_CLinkServer::logText() const
{
    QString all;
    for (const QList<QVariant> &args : *m_log) {
        all += args.at(0).toString();
    }
    return all;
}

void tst_CLinkServer::clientGetsLoginInLinkRecord()
{
    CLinkTestClient client;
    QVERIFY(client.isBound());
    const QByteArray reply =
        client.exchange(CLinkTestClient::record("MSG-CLIENT", QStringLiteral("库房一")), m_server->port());
    QCOMPARE(reply,
             CLinkTestClient::linkReply(QStringLiteral("127.0.0.1,5433"), QStringLiteral("qvrole"),
                                        QStringLiteral("口令 'x\"y"), QStringLiteral("qvrole_reader"),
                                        QStringLiteral("只读pw")));
    const CClientSlot s = m_server->clients().slotAt(0);
    QCOMPARE(s.address, QStringLiteral("127.0.0.1"));
    QCOMPARE(s.port, QString::number(client.port()));
    QCOMPARE(s.hostName, QStringLiteral("库房一"));
    QTRY_VERIFY(logText().contains(QStringLiteral("**127.0.0.1 (")));
    QVERIFY(logText().contains(QStringLiteral(") 接入 \r\n")));
    QVERIFY(!logText().contains(QStringLiteral("口令")));
    QVERIFY(!logText().contains(QStringLiteral("qvrole")));
    QVERIFY(!logText().contains(QStringLiteral("只读pw")));
}

void tst_CLinkServer::heartbeatIsEchoedAndEntersSilently()
{
    CLinkTestClient client;
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-HEART", QStringLiteral("ws")), m_server->port()),
             CLinkTestClient::heartReply());
    QCOMPARE(m_server->clients().usedCount(), 1);
    // a MSG-CLIENT from an address that holds a slot refreshes it without a log line
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-CLIENT"), m_server->port()).left(9),
             QByteArray("MSG-LINK\0", 9));
    QTest::qWait(50);
    QVERIFY(!logText().contains(QStringLiteral("接入")));
    QCOMPARE(m_server->clients().usedCount(), 1);
}

void tst_CLinkServer::badDatagramIsLoggedAndDropped_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("logged");
    QByteArray noNul = CLinkTestClient::record("MSG-HEART");
    noNul.replace(9, 11, QByteArray(11, 'X'));
    QByteArray oversize = CLinkTestClient::record("MSG-HEART");
    oversize.append(QByteArray(3000, '\0'));
    QTest::newRow("empty") << QByteArray() << QStringLiteral("无效消息(0 字节)");
    QTest::newRow("sixteen bytes") << QByteArray("MSG-HEART\0\0\0\0\0\0\0", 16) << QStringLiteral("零长度消息\r\n");
    QTest::newRow("above 2048 bytes") << oversize << QStringLiteral("无效消息(3281 字节)");
    QTest::newRow("unknown tag") << CLinkTestClient::record("MSG-BYE") << QStringLiteral("无效消息(281 字节)");
    QTest::newRow("reply tag") << CLinkTestClient::record("MSG-LINK") << QStringLiteral("无效消息(281 字节)");
    QTest::newRow("tag without NUL") << noNul << QStringLiteral("无效消息(281 字节)");
    QTest::newRow("short garbage") << QByteArray("MSG-H") << QStringLiteral("无效消息(5 字节)");
}

void tst_CLinkServer::badDatagramIsLoggedAndDropped()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, logged);
    CLinkTestClient bad;
    CLinkTestClient good(QStringLiteral("127.0.0.2"));
    QVERIFY(good.isBound());
    bad.send(datagram, m_server->port());
    QTRY_VERIFY(logText().contains(logged));
    QVERIFY(bad.receive(100).isNull());
    QCOMPARE(m_server->clients().usedCount(), 0);
    QCOMPARE(m_server->counters().dropped, quint64(1));
    // the server goes on answering, the sender of the bad datagram too
    QCOMPARE(good.exchange(CLinkTestClient::record("MSG-HEART"), m_server->port()), CLinkTestClient::heartReply());
    QCOMPARE(bad.exchange(CLinkTestClient::record("MSG-HEART"), m_server->port()), CLinkTestClient::heartReply());
    QTRY_COMPARE(m_server->counters().answered, quint64(2));
}

void tst_CLinkServer::shortAndLongRecordsAreAnswered_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QByteArray padded = CLinkTestClient::record("MSG-HEART", QStringLiteral("ws"));
    padded.append(QByteArray(2048 - 281, 'Z'));
    QTest::newRow("tag only") << QByteArray("MSG-HEART\0", 10);
    QTest::newRow("tag without trailing NUL") << QByteArray("MSG-HEART");
    QTest::newRow("2048 bytes") << padded;
}

void tst_CLinkServer::shortAndLongRecordsAreAnswered()
{
    QFETCH(QByteArray, datagram);
    CLinkTestClient client;
    QCOMPARE(client.exchange(datagram, m_server->port()), CLinkTestClient::heartReply());
    QCOMPARE(m_server->clients().usedCount(), 1);
}

void tst_CLinkServer::fullTableStillAnswers()
{
    std::vector<std::unique_ptr<CLinkTestClient>> clients;
    for (int i = 1; i <= CClientTable::Capacity; ++i) {
        clients.push_back(std::make_unique<CLinkTestClient>(QStringLiteral("127.0.0.%1").arg(i)));
        QVERIFY(clients.back()->isBound());
        QVERIFY(!clients.back()->exchange(CLinkTestClient::record("MSG-CLIENT"), m_server->port()).isNull());
    }
    QCOMPARE(m_server->clients().usedCount(), CClientTable::Capacity);
    CLinkTestClient late(QStringLiteral("127.0.0.21"));
    QCOMPARE(late.exchange(CLinkTestClient::record("MSG-CLIENT"), m_server->port()),
             CLinkTestClient::linkReply(QStringLiteral("127.0.0.1,5433"), QStringLiteral("qvrole"),
                                        QStringLiteral("口令 'x\"y"), QStringLiteral("qvrole_reader"),
                                        QStringLiteral("只读pw")));
    QCOMPARE(late.exchange(CLinkTestClient::record("MSG-HEART"), m_server->port()), CLinkTestClient::heartReply());
    QTRY_VERIFY(logText().contains(QStringLiteral("**127.0.0.21 在线用户表已满,未登记\r\n")));
    QCOMPARE(m_server->clients().FindSlotByAddress(QStringLiteral("127.0.0.21")), -1);
    QCOMPARE(m_server->clients().slotAt(19).address, QStringLiteral("127.0.0.20"));
}

void tst_CLinkServer::appliedSettingsGoOutAtOnce()
{
    CLinkTestClient client;
    client.exchange(CLinkTestClient::record("MSG-CLIENT"), m_server->port());
    // a name of 11 Chinese characters (22 bytes) is cut to 9 characters: no half character is sent
    m_config.setValues(
        {QStringLiteral("数据服务器一二三四五六"), QStringLiteral("5000"), QStringLiteral("新用户"), QString(), QString()});
    // without its password no reader is handed out: the clients refuse free SQL rather than guess
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-CLIENT"), m_server->port()),
             CLinkTestClient::linkReply(QStringLiteral("数据服务器一二三四"), QStringLiteral("新用户"), QString()));
}

void tst_CLinkServer::busyPortIsRefused()
{
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    CLinkServer other(m_config);
    QString error;
    QVERIFY(!other.open(holder.localPort(), &error));
    QCOMPARE(error, QStringLiteral("端口已被占用"));
    QVERIFY(!other.isOpen());
    // nor may a second server take the port of a running one
    QVERIFY(!other.open(m_server->port(), &error));
    QCOMPARE(error, QStringLiteral("端口已被占用"));
    CLinkTestClient client;
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-HEART"), m_server->port()), CLinkTestClient::heartReply());
}

void tst_CLinkServer::stopReleasesPortAndKeepsTable()
{
    CLinkTestClient client;
    client.exchange(CLinkTestClient::record("MSG-CLIENT"), m_server->port());
    const quint16 port = m_server->port();
    m_server->StopComm();
    QVERIFY(!m_server->isOpen());
    QVERIFY(client.exchange(CLinkTestClient::record("MSG-HEART"), port, 200).isNull());
    QCOMPARE(m_server->clients().usedCount(), 1);
    {
        QUdpSocket taker;
        QVERIFY(taker.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
    }
    QVERIFY(m_server->open(port));
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-HEART"), port), CLinkTestClient::heartReply());
}

void tst_CLinkServer::floodLeavesServerAnswering()
{
    CLinkTestClient flooder;
    const QByteArray heart = CLinkTestClient::record("MSG-HEART");
    // far beyond any real load, yet paced so that loopback keeps carrying other programs' datagrams
    for (int i = 0; i < 20000; ++i) {
        flooder.send(heart, m_server->port());
        if (i % 200 == 199) {
            QThread::usleep(500);
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_server->counters().received >= 1000, 5000);
    QTest::qWait(200);
    CLinkTestClient later(QStringLiteral("127.0.0.3"));
    QCOMPARE(later.exchange(heart, m_server->port()), CLinkTestClient::heartReply());
}

void tst_CLinkServer::stopIsPromptDuringFlood()
{
    std::atomic<bool> flooding{true};
    const quint16 port = m_server->port();
    std::thread flood([&flooding, port] {
        QUdpSocket socket;
        const QByteArray heart = CLinkTestClient::record("MSG-HEART");
        for (int i = 1; flooding; ++i) {
            socket.writeDatagram(heart, QHostAddress::LocalHost, port);
            if (i % 200 == 0) {
                QThread::usleep(500);
            }
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(m_server->counters().received >= 1000, 5000);
    QElapsedTimer t;
    t.start();
    m_server->StopComm();
    const qint64 took = t.elapsed();
    flooding = false;
    flood.join();
    QVERIFY(!m_server->isOpen());
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
}

// records that arrive between binding and watching wait in the socket and are answered then
void tst_CLinkServer::createdSocketAnswersOnceWatched()
{
    CLinkServer server(m_config);
    QVERIFY(!server.WatchComm());
    QString error;
    QVERIFY2(server.CreateSocket(0, &error), qPrintable(error));
    QVERIFY(server.isOpen());
    QVERIFY(!server.isWatching());
    CLinkTestClient early;
    early.send(CLinkTestClient::record("MSG-CLIENT", QStringLiteral("ws-early")), server.port());
    QVERIFY(early.receive(200).isNull());
    QCOMPARE(server.clients().usedCount(), 0);
    QVERIFY(server.WatchComm());
    QVERIFY(!server.WatchComm());
    QCOMPARE(early.receive(),
             CLinkTestClient::linkReply(QStringLiteral("127.0.0.1,5433"), QStringLiteral("qvrole"),
                                        QStringLiteral("口令 'x\"y"), QStringLiteral("qvrole_reader"),
                                        QStringLiteral("只读pw")));
    QCOMPARE(server.clients().slotAt(0).hostName, QStringLiteral("ws-early"));
    // a second CreateSocket on a running link is refused and leaves it answering
    QVERIFY(!server.CreateSocket(0, &error));
    QCOMPARE(early.exchange(CLinkTestClient::record("MSG-HEART"), server.port()), CLinkTestClient::heartReply());
    server.StopComm();
    QVERIFY(!server.isOpen());
    QVERIFY(!server.isWatching());
}

QTEST_GUILESS_MAIN(tst_CLinkServer)
#include "tst_CLinkServer.moc"
