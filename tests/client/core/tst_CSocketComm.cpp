#include "CFakeLinkServer.h"
#include "CGbk.h"
#include "CLinkRecord.h"
#include "CQVSoftApp.h"
#include "CSocketComm.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QtTest>

#include <cerrno>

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
    void fractionalPortTextAddressesTheSamePort();
    void strayDatagramsAreDropped_data();
    void strayDatagramsAreDropped();
    void datagramsFromOtherSendersAreDropped();
    void heartbeatEchoResetsTheCounter();
    void serverDownGivesNoAnswerAndNoHang();
    void unusableAddressesFailAtOnce_data();
    void unusableAddressesFailAtOnce();

    void smartAddressingTalksToEveryPeer();
    void peerListKeepsEachAddressOnce();
    void broadcastDestinationLeavesTheSocketUnconnected();
    void listeningSocketAcceptsConnections();
    void localNameIntoABuffer();
    void addressFromHostAndService_data();
    void addressFromHostAndService();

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
    QCOMPARE(app.m_strDbServer(), QStringLiteral("127.0.0.1,55432"));
    QCOMPARE(app.m_strDbUser(), QStringLiteral("qvuser"));
    QCOMPARE(app.m_strDbPassword(), QStringLiteral("密码pw"));
    QVERIFY(app.m_link.IsOpen() && app.m_link.IsStarted());
    // the announcement: tag and host name, zero everywhere else
    const QByteArray sent = server.lastDatagram();
    QCOMPARE(sent.size(), CLinkRecord::Size);
    QVERIFY(CLinkRecord::hasTag(sent, CLinkRecord::TagClient));
    QCOMPARE(CLinkRecord::fieldText(sent, CLinkRecord::HostName), CGbk::cut(app.m_strHostName, 19));
    QByteArray rest = sent;
    rest.replace(0, CLinkRecord::Tag.width, QByteArray(CLinkRecord::Tag.width, '\0'));
    rest.replace(CLinkRecord::HostName.offset, CLinkRecord::HostName.width,
                 QByteArray(CLinkRecord::HostName.width, '\0'));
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
    fresh.m_linkState.setDbServer(QStringLiteral("127.0.0.1"));
    QVERIFY(!fresh.ConnectAppServer());
}

void tst_CSocketComm::lateAnswerIsTakenWhenItComes()
{
    CFakeLinkServer server(QStringLiteral("late-db"), QStringLiteral("u"), QStringLiteral("p"));
    server.answerDelayMs = 700;
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(!app.ConnectAppServer());
    QTRY_COMPARE_WITH_TIMEOUT(app.m_strDbServer(), QStringLiteral("late-db"), 2000);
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

void tst_CSocketComm::fractionalPortTextAddressesTheSamePort()
{
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    CQVSoftApp app;
    app.m_strServerIP = QStringLiteral("127.0.0.1");
    app.m_strServerPort = server.portText() + QStringLiteral(".9");
    QVERIFY(app.ConnectAppServer());
    QVERIFY(app.SendHeartbeat());
    QTRY_COMPARE(server.heartbeats.load(), 1);
    QCOMPARE(server.clients.load(), 1);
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
    glued[8] = 'X'; // "MSG-LINKX": the tag must end within its field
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
    app.m_linkState.setMissedSeconds(9);
    server.sendToLastPeer(datagram);
    CLinkRecord heart;
    heart.tag = QString::fromLatin1(CLinkRecord::TagHeart);
    server.sendToLastPeer(heart.toBytes().left(100)); // a short echo resets nothing either
    QTest::qWait(250);
    QCOMPARE(app.m_strDbServer(), QStringLiteral("good-db"));
    QCOMPARE(app.m_nMissedHeartbeat(), 9);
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
    QCOMPARE(app.m_strDbServer(), QStringLiteral("good-db"));
}

void tst_CSocketComm::heartbeatEchoResetsTheCounter()
{
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(app.ConnectAppServer());
    app.m_linkState.setMissedSeconds(30);
    QVERIFY(app.SendHeartbeat());
    QTRY_COMPARE(app.MissedHeartbeat(), 0);
    const QByteArray sent = server.lastDatagram();
    QVERIFY(CLinkRecord::hasTag(sent, CLinkRecord::TagHeart));
    QCOMPARE(CLinkRecord::fieldText(sent, CLinkRecord::UserCode), QString());
    // an echo that no heartbeat asked for resets it as well
    app.m_linkState.setMissedSeconds(12);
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
    QVERIFY(app.m_link.IsOpen()); // the refused port ends the receive thread, not the socket
    app.ExitInstance();
    QVERIFY(!app.m_link.IsOpen());
}

void tst_CSocketComm::unusableAddressesFailAtOnce_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::newRow("no address") << ""
                                << "5000";
    QTest::newRow("no port") << "127.0.0.1"
                             << "";
    QTest::newRow("port 0") << "127.0.0.1"
                            << "0";
    QTest::newRow("port beyond 16 bits") << "127.0.0.1"
                                         << "70000";
    QTest::newRow("unresolved name") << "no-such-host.invalid"
                                     << "5000";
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

namespace {
sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// Collects what the receive thread reads.
class CRecordingComm : public CSocketComm
{
public:
    std::atomic_int received{0};

protected:
    void OnDataReceived(const char *, qint64) override { ++received; }
};
} // namespace

void tst_CSocketComm::smartAddressingTalksToEveryPeer()
{
    CFakeLinkServer first(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    CFakeLinkServer second(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    CRecordingComm comm;
    QVERIFY(comm.SetSmartAddressing(true));
    QVERIFY(comm.ConnectTo(QStringLiteral("127.0.0.1"), first.portText(), AF_INET, SOCK_DGRAM));
    QVERIFY(!comm.SetSmartAddressing(false)); // not while open
    QVERIFY(comm.AddToList(loopback(second.port())));
    QVERIFY(comm.WatchComm());

    CLinkRecord heart;
    heart.tag = QString::fromLatin1(CLinkRecord::TagHeart);
    QCOMPARE(comm.SendToPeers(heart.toBytes()), 2);
    QTRY_COMPARE(first.heartbeats.load(), 1);
    QTRY_COMPARE(second.heartbeats.load(), 1);
    // both echo; an unconnected socket takes datagrams from any sender
    QTRY_COMPARE(comm.received.load(), 2);

    // a third party that speaks first becomes a peer and hears the next write
    CSocketComm talker;
    QVERIFY(talker.ConnectTo(QStringLiteral("127.0.0.1"), QString::number(comm.GetLocalPort()), AF_INET, SOCK_DGRAM));
    QVERIFY(talker.WriteComm(QByteArray(10, 'x')));
    QTRY_COMPARE(comm.Peers().size(), size_t(3));
    QVERIFY(comm.WriteComm(heart.toBytes()));
    char buffer[2048];
    QCOMPARE(talker.ReadComm(buffer, sizeof buffer, 1000), qint64(CLinkRecord::Size));

    comm.StopComm();
    QVERIFY(comm.Peers().empty());
    QVERIFY(comm.IsSmartAddressing()); // the mode outlives the socket
    QCOMPARE(comm.SendToPeers(heart.toBytes()), 0);
}

void tst_CSocketComm::peerListKeepsEachAddressOnce()
{
    CSocketComm comm;
    QVERIFY(comm.AddToList(loopback(5000)));
    QVERIFY(!comm.AddToList(loopback(5000)));
    QVERIFY(comm.AddToList(loopback(5001)));
    QVERIFY(comm.RemoveFromList(loopback(5000)));
    QVERIFY(!comm.RemoveFromList(loopback(5000)));
    QCOMPARE(comm.Peers().size(), size_t(1));
    QCOMPARE(ntohs(comm.Peers().front().sin_port), quint16(5001));
    // the connected mode ignores the list: it writes to its one peer only
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(comm.ConnectTo(QStringLiteral("127.0.0.1"), server.portText(), AF_INET, SOCK_DGRAM));
    QVERIFY(comm.WriteComm(QByteArray(CLinkRecord::Size, '\0')));
    QTRY_COMPARE(server.others.load(), 1);
}

void tst_CSocketComm::broadcastDestinationLeavesTheSocketUnconnected()
{
    CSocketComm comm;
    QVERIFY(comm.ConnectTo(QStringLiteral("255.255.255.255"), QStringLiteral("5000"), AF_INET, SOCK_DGRAM));
    QVERIFY(comm.IsBroadcast());
    QCOMPARE(comm.Peers().size(), size_t(1));
    QCOMPARE(comm.Peers().front().sin_addr.s_addr, htonl(INADDR_BROADCAST));
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    QVERIFY(::getpeername(comm.GetSocket(), reinterpret_cast<sockaddr *>(&peer), &len) != 0); // not connected
    comm.StopComm();
    QVERIFY(!comm.IsBroadcast());
}

void tst_CSocketComm::listeningSocketAcceptsConnections()
{
    CSocketComm listener;
    QVERIFY(!listener.CreateSocket(QStringLiteral("no-such-service-x"), AF_INET, SOCK_STREAM));
    QVERIFY(listener.CreateSocket(QStringLiteral("0"), AF_INET, SOCK_STREAM));
    sockaddr_in own{};
    QVERIFY(listener.GetSockName(&own));
    QVERIFY(own.sin_port != 0);
    QCOMPARE(listener.GetLocalPort(), ntohs(own.sin_port));

    QElapsedTimer t;
    t.start();
    QCOMPARE(listener.WaitForConnection(100), -1);
    QVERIFY(t.elapsed() >= 90 && t.elapsed() < 1000);

    CSocketComm client;
    QVERIFY(
        client.ConnectTo(QStringLiteral("127.0.0.1"), QString::number(listener.GetLocalPort()), AF_INET, SOCK_STREAM));
    const int accepted = listener.WaitForConnection(1000);
    QVERIFY(accepted >= 0);
    QVERIFY(client.WriteComm(QByteArray("hello")));
    char buffer[16] = {};
    QCOMPARE(::recv(accepted, buffer, sizeof buffer, 0), ssize_t(5));
    QCOMPARE(QByteArray(buffer), QByteArray("hello"));
    ::close(accepted);
    listener.StopComm();
    QVERIFY(!listener.GetSockName(&own));
}

void tst_CSocketComm::localNameIntoABuffer()
{
    const QByteArray name = CSocketComm::GetLocalName().toLocal8Bit();
    QVERIFY(!name.isEmpty());
    QByteArray buffer(name.size() + 1, 'x');
    errno = 0;
    QVERIFY(!CSocketComm::GetLocalName(nullptr, 10));
    QCOMPARE(errno, EINVAL);
    QVERIFY(!CSocketComm::GetLocalName(buffer.data(), 0));
    QCOMPARE(errno, EINVAL);
    QVERIFY(!CSocketComm::GetLocalName(buffer.data(), int(name.size()))); // no room for the NUL
    QCOMPARE(errno, ERANGE);
    QCOMPARE(buffer, QByteArray(name.size() + 1, 'x')); // untouched
    QVERIFY(CSocketComm::GetLocalName(buffer.data(), int(buffer.size())));
    QCOMPARE(QByteArray(buffer.constData()), name);

    const QString dotted = CSocketComm::GetLocalAddress();
    QVERIFY(!dotted.isEmpty());
    QCOMPARE(QHostAddress(dotted).protocol(), QAbstractSocket::IPv4Protocol);
    QCOMPARE(CSocketComm::GetIPAddress(dotted), CSocketComm::GetIPAddress(QString::fromLocal8Bit(name)));
}

void tst_CSocketComm::addressFromHostAndService_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("ip");
    QTest::addColumn<int>("port");
    QTest::newRow("dotted and number") << "192.168.1.20"
                                       << "5000" << true << quint32(0xc0a80114) << 5000;
    QTest::newRow("fraction dropped") << "127.0.0.1"
                                      << "5000.9" << true << quint32(0x7f000001) << 5000;
    QTest::newRow("host name") << "localhost"
                               << "5050" << true << quint32(0x7f000001) << 5050;
    QTest::newRow("broadcast") << "255.255.255.255"
                               << "5000" << true << quint32(0xffffffff) << 5000;
    QTest::newRow("unknown host") << "no-such-host.invalid"
                                  << "5000" << false << quint32(0) << 0;
    QTest::newRow("no port") << "127.0.0.1"
                             << "" << false << quint32(0) << 0;
    QTest::newRow("port beyond 16 bits") << "127.0.0.1"
                                         << "65536" << false << quint32(0) << 0;
}

void tst_CSocketComm::addressFromHostAndService()
{
    QFETCH(QString, host);
    QFETCH(QString, service);
    QFETCH(bool, ok);
    QFETCH(quint32, ip);
    QFETCH(int, port);
    sockaddr_in a{};
    a.sin_port = htons(1);
    QCOMPARE(CSocketComm::GetAddressFromName(host, service, &a), ok);
    if (!ok) {
        QCOMPARE(ntohs(a.sin_port), quint16(1)); // left as it was
        return;
    }
    QCOMPARE(a.sin_family, sa_family_t(AF_INET));
    QCOMPARE(ntohl(a.sin_addr.s_addr), ip);
    QCOMPARE(int(ntohs(a.sin_port)), port);
}

QTEST_GUILESS_MAIN(tst_CSocketComm)
#include "tst_CSocketComm.moc"
