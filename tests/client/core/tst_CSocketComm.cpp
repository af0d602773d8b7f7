#include "CFakeLinkServer.h"
#include "CGbk.h"
#include "CLinkRecord.h"
#include "CQVSoftApp.h"
#include "CSocketComm.h"

#include <QElapsedTimer>
#include <QtTest>

// The client's link over real loopback UDP against a small responder: handshake, waits,
// reconnects, heartbeats and datagrams that must be dropped.
class tst_CSocketComm : public QObject
{
    Q_OBJECT
private slots:
    void portNumbers_data();
    void portNumbers();
    void addresses();
    void handshakeTakesTheLogIn();
    void handshakeWithoutAnswerFailsWithinTheWait();
    void storedLogInDoesNotCountAsAnswer();
    void lateAnswerIsTakenWhenItComes();
    void reconnectOpensANewSocket();
    void strayDatagramsAreDropped_data();
    void strayDatagramsAreDropped();
    void datagramsFromOtherSendersAreDropped();
    void heartbeatEchoResetsTheCounter();
    void serverDownGivesNoAnswerAndNoHang();
    void unusableAddressesFailAtOnce_data();
    void unusableAddressesFailAtOnce();

private:
    static void linkTo(CQVSoftApp &app, const CFakeLinkServer &server)
    {
        app.m_strServerIP = QStringLiteral("127.0.0.1");
        app.m_strServerPort = server.portText();
    }
};

void tst_CSocketComm::portNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::newRow("plain") << "5000" << 5000;
    QTest::newRow("fraction dropped") << "5000.9" << 5000;
    QTest::newRow("blanks") << " 5001 " << 5001;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("highest") << "65535" << 65535;
    QTest::newRow("beyond 16 bits is not cut to another port") << "70536" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown service") << "no-such-service-x" << 0;
}

void tst_CSocketComm::portNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QCOMPARE(int(CSocketComm::GetPortNumber(text)), port);
}

void tst_CSocketComm::addresses()
{
    QCOMPARE(CSocketComm::GetIPAddress(QStringLiteral("127.0.0.1")), quint32(0x7f000001));
    QCOMPARE(CSocketComm::GetIPAddress(QStringLiteral("192.168.100.200")), quint32(0xc0a864c8));
    QCOMPARE(CSocketComm::GetIPAddress(QStringLiteral("localhost")), quint32(0x7f000001));
    QCOMPARE(CSocketComm::GetIPAddress(QString()), quint32(0xffffffff));
    QCOMPARE(CSocketComm::GetIPAddress(QStringLiteral("no-such-host.invalid")), quint32(0xffffffff));
    QVERIFY(!CSocketComm::GetLocalName().isEmpty());
}

void tst_CSocketComm::handshakeTakesTheLogIn()
{
    CFakeLinkServer server(QStringLiteral("127.0.0.1,55432"), QStringLiteral("qvuser"), QStringLiteral("密码pw"));
    CQVSoftApp app;
    linkTo(app, server);
    QElapsedTimer t;
    t.start();
    QVERIFY(app.ConnectAppServer());
    QVERIFY2(t.elapsed() < 400, "the answer ends the wait at once");
    {
        QMutexLocker lock(&app.m_csLink);
        QCOMPARE(app.m_strDbServer, QStringLiteral("127.0.0.1,55432"));
        QCOMPARE(app.m_strDbUser, QStringLiteral("qvuser"));
        QCOMPARE(app.m_strDbPassword, QStringLiteral("密码pw"));
    }
    QVERIFY(app.m_link.IsOpen() && app.m_link.IsStarted());
    // the announcement: tag and host name, zero everywhere else
    const QByteArray sent = server.lastDatagram();
    QCOMPARE(sent.size(), CLinkRecord::Size);
    QVERIFY(CLinkRecord::hasTag(sent, CLinkRecord::TagClient));
    QCOMPARE(CLinkRecord::fieldText(sent, CLinkRecord::HostName), CGbk::cut(app.m_strHostName, 19));
    QByteArray rest = sent;
    rest.replace(0, CLinkRecord::Tag.width, QByteArray(CLinkRecord::Tag.width, '\0'));
    rest.replace(CLinkRecord::HostName.offset, CLinkRecord::HostName.width, QByteArray(CLinkRecord::HostName.width, '\0'));
    QCOMPARE(rest, QByteArray(CLinkRecord::Size, '\0'));
}

void tst_CSocketComm::handshakeWithoutAnswerFailsWithinTheWait()
{
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    server.answerClients = false;
    CQVSoftApp app;
    linkTo(app, server);
    QElapsedTimer t;
    t.start();
    QVERIFY(!app.ConnectAppServer());
    QVERIFY2(t.elapsed() >= 450 && t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(server.clients.load(), 1);
}

void tst_CSocketComm::storedLogInDoesNotCountAsAnswer()
{
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(app.ConnectAppServer());
    server.answerClients = false;
    QVERIFY(!app.ConnectAppServer());
    // a preset server name (a resolved host name) is no answer either
    CQVSoftApp fresh;
    linkTo(fresh, server);
    fresh.m_strDbServer = QStringLiteral("127.0.0.1");
    QVERIFY(!fresh.ConnectAppServer());
}

void tst_CSocketComm::lateAnswerIsTakenWhenItComes()
{
    CFakeLinkServer server(QStringLiteral("late-db"), QStringLiteral("u"), QStringLiteral("p"));
    server.answerDelayMs = 700;
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(!app.ConnectAppServer());
    QTRY_COMPARE_WITH_TIMEOUT([&] { QMutexLocker l(&app.m_csLink); return app.m_strDbServer; }(), QStringLiteral("late-db"), 2000);
}

void tst_CSocketComm::reconnectOpensANewSocket()
{
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(app.ConnectAppServer());
    const quint16 first = app.m_link.GetLocalPort();
    QCOMPARE(server.lastPeerPort(), first);
    QVERIFY(app.ConnectAppServer());
    const quint16 second = app.m_link.GetLocalPort();
    QVERIFY(second != 0 && second != first);
    QCOMPARE(server.lastPeerPort(), second);
    QCOMPARE(server.clients.load(), 2);
    app.m_link.StopComm();
    QVERIFY(!app.m_link.IsOpen() && !app.m_link.IsStarted());
}

void tst_CSocketComm::strayDatagramsAreDropped_data()
{
    QTest::addColumn<QByteArray>("datagram");
    CLinkRecord link;
    link.tag = QString::fromLatin1(CLinkRecord::TagLink);
    link.dbServer = QStringLiteral("evil-db");
    const QByteArray whole = link.toBytes();
    QTest::newRow("short MSG-LINK") << whole.left(200);
    QTest::newRow("long MSG-LINK") << whole + QByteArray(19, '\0');
    QByteArray foreign = whole;
    foreign.replace(0, 9, "MSG-OTHER");
    QTest::newRow("unknown tag") << foreign;
    QByteArray glued = whole;
    glued[8] = 'X';             // "MSG-LINKX": the tag must end within its field
    QTest::newRow("tag without terminator") << glued;
    QTest::newRow("one byte") << QByteArray(1, 'M');
}

void tst_CSocketComm::strayDatagramsAreDropped()
{
    QFETCH(QByteArray, datagram);
    CFakeLinkServer server(QStringLiteral("good-db"), QStringLiteral("u"), QStringLiteral("p"));
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(app.ConnectAppServer());
    {
        QMutexLocker lock(&app.m_csLink);
        app.m_nMissedHeartbeat = 9;
    }
    server.sendToLastPeer(datagram);
    CLinkRecord heart;
    heart.tag = QString::fromLatin1(CLinkRecord::TagHeart);
    server.sendToLastPeer(heart.toBytes().left(100));   // a short echo resets nothing either
    QTest::qWait(250);
    QMutexLocker lock(&app.m_csLink);
    QCOMPARE(app.m_strDbServer, QStringLiteral("good-db"));
    QCOMPARE(app.m_nMissedHeartbeat, 9);
}

void tst_CSocketComm::datagramsFromOtherSendersAreDropped()
{
    CFakeLinkServer server(QStringLiteral("good-db"), QStringLiteral("u"), QStringLiteral("p"));
    CFakeLinkServer intruder(QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"));
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(app.ConnectAppServer());
    // the intruder learns the client's port by being sent to once, then answers with its own log-in
    CSocketComm probe;
    QVERIFY(probe.ConnectTo(QStringLiteral("127.0.0.1"), intruder.portText(), AF_INET, SOCK_DGRAM));
    QVERIFY(probe.WriteComm(QByteArray(CLinkRecord::Size, '\0')));
    QTRY_COMPARE(intruder.others.load(), 1);
    CLinkRecord fake;
    fake.tag = QString::fromLatin1(CLinkRecord::TagLink);
    fake.dbServer = QStringLiteral("evil-db");
    {
        // aim it at the client's link socket
        int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(app.m_link.GetLocalPort());
        const QByteArray bytes = fake.toBytes();
        ::sendto(fd, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
        ::close(fd);
    }
    QTest::qWait(250);
    QMutexLocker lock(&app.m_csLink);
    QCOMPARE(app.m_strDbServer, QStringLiteral("good-db"));
}

void tst_CSocketComm::heartbeatEchoResetsTheCounter()
{
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(app.ConnectAppServer());
    {
        QMutexLocker lock(&app.m_csLink);
        app.m_nMissedHeartbeat = 30;
    }
    QVERIFY(app.SendHeartbeat());
    QTRY_COMPARE(app.MissedHeartbeat(), 0);
    const QByteArray sent = server.lastDatagram();
    QVERIFY(CLinkRecord::hasTag(sent, CLinkRecord::TagHeart));
    QCOMPARE(CLinkRecord::fieldText(sent, CLinkRecord::UserCode), QString());
    // an echo that no heartbeat asked for resets it as well
    {
        QMutexLocker lock(&app.m_csLink);
        app.m_nMissedHeartbeat = 12;
    }
    CLinkRecord echo;
    echo.tag = QString::fromLatin1(CLinkRecord::TagHeart);
    server.sendToLastPeer(echo.toBytes());
    QTRY_COMPARE(app.MissedHeartbeat(), 0);
    QVERIFY(!app.SendRecord(QByteArray(100, '\0'), 0, app.m_strServerIP, app.m_strServerPort));
}

void tst_CSocketComm::serverDownGivesNoAnswerAndNoHang()
{
    quint16 deadPort = 0;
    {
        CFakeLinkServer gone(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
        deadPort = gone.port();
    }
    CQVSoftApp app;
    app.m_strServerIP = QStringLiteral("127.0.0.1");
    app.m_strServerPort = QString::number(deadPort);
    QElapsedTimer t;
    t.start();
    QVERIFY(!app.ConnectAppServer());
    QVERIFY(!app.ConnectAppServer());
    QVERIFY(t.elapsed() < 2000);
    QVERIFY(app.m_link.IsOpen());     // the refused port ends the receive thread, not the socket
    app.ExitInstance();
    QVERIFY(!app.m_link.IsOpen());
}

void tst_CSocketComm::unusableAddressesFailAtOnce_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::newRow("no address") << "" << "5000";
    QTest::newRow("no port") << "127.0.0.1" << "";
    QTest::newRow("port 0") << "127.0.0.1" << "0";
    QTest::newRow("port beyond 16 bits") << "127.0.0.1" << "70000";
    QTest::newRow("unresolved name") << "no-such-host.invalid" << "5000";
}

void tst_CSocketComm::unusableAddressesFailAtOnce()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    CQVSoftApp app;
    app.m_strServerIP = address;
    app.m_strServerPort = port;
    QElapsedTimer t;
    t.start();
    QVERIFY(!app.ConnectAppServer());
    QVERIFY(t.elapsed() < 450);
    QVERIFY(!app.m_link.IsOpen());
}

QTEST_GUILESS_MAIN(tst_CSocketComm)
#include "tst_CSocketComm.moc"
