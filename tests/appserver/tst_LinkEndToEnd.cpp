#include "CClientTable.h"
#include "CGbk.h"
#include "CLinkServer.h"
#include "CLinkTick.h"
#include "CQVSoftApp.h"
#include "CServerConfig.h"

#include <QtTest>

// The client's link against the application server's link, both real, on loopback.
class tst_LinkEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void logOnHandshakeHandsOutTheLogIn();
    void heartbeatsKeepTheClientOnLineAndTheLinkNormal();
    void stoppedServerIsNoticedAndTheClientReconnects();

private:
    static void configure(CServerConfig &config)
    {
        config.setValues({QStringLiteral("127.0.0.1,55432"), QStringLiteral("0"), QStringLiteral("qvjxc"),
                          QStringLiteral("口令'pw"), QStringLiteral("读pw")});
    }
    static void linkTo(CQVSoftApp &app, const CLinkServer &server)
    {
        app.m_strServerIP = QStringLiteral("127.0.0.1");
        app.m_strServerPort = QString::number(server.port());
    }
};

void tst_LinkEndToEnd::logOnHandshakeHandsOutTheLogIn()
{
    CServerConfig config;
    configure(config);
    CLinkServer server(config);
    QString error;
    QVERIFY2(server.open(0, &error), qPrintable(error));
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(app.ConnectAppServer());
    QCOMPARE(app.m_strDbServer(), QStringLiteral("127.0.0.1,55432"));
    QCOMPARE(app.m_strDbUser(), QStringLiteral("qvjxc"));
    QCOMPARE(app.m_strDbPassword(), QStringLiteral("口令'pw"));
    CDbParams params;
    QVERIFY(app.ServerParams(QStringLiteral("qvsample"), &params));
    QCOMPARE(params.host, QStringLiteral("127.0.0.1"));
    QCOMPARE(params.port, 55432);
    // the reader's log-in comes with the owner's, for free SQL on the same server and book
    CDbParams reader;
    QVERIFY(app.m_linkState.readerParams(params, &reader));
    QCOMPARE(reader.user, QStringLiteral("qvjxc_reader"));
    QCOMPARE(reader.password, QStringLiteral("读pw"));
    QCOMPARE(reader.database, QStringLiteral("qvsample"));
    // the server entered the client under the computer name the client sent
    QTRY_COMPARE(server.clients().usedCount(), 1);
    const int slot = server.clients().FindSlotByAddress(QStringLiteral("127.0.0.1"));
    QVERIFY(slot >= 0);
    QVERIFY(!app.m_strHostName.isEmpty());
    QCOMPARE(server.clients().slotAt(slot).hostName, CGbk::cut(app.m_strHostName, 19));
    app.ExitInstance();
    server.StopComm();
}

void tst_LinkEndToEnd::heartbeatsKeepTheClientOnLineAndTheLinkNormal()
{
    CServerConfig config;
    configure(config);
    CLinkServer server(config);
    QVERIFY(server.open(0));
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(app.ConnectAppServer());
    CLinkTick tick(&app);
    for (int i = 0; i < 3; ++i) {
        tick.tick();                            // ages the client's counter and sends a heartbeat
        QTRY_COMPARE(app.MissedHeartbeat(), 0); // the server's echo resets it
        server.ageClients();
    }
    QCOMPARE(tick.statusText(), QStringLiteral("正常"));
    const int slot = server.clients().FindSlotByAddress(QStringLiteral("127.0.0.1"));
    QCOMPARE(server.clients().slotAt(slot).status, CClientTable::StatusOnline);
    app.ExitInstance();
    server.StopComm();
}

void tst_LinkEndToEnd::stoppedServerIsNoticedAndTheClientReconnects()
{
    CServerConfig config;
    configure(config);
    CLinkServer server(config);
    QVERIFY(server.open(0));
    const quint16 port = server.port();
    CQVSoftApp app;
    linkTo(app, server);
    QVERIFY(app.ConnectAppServer());
    CLinkTick tick(&app);
    server.StopComm();
    tick.tick();
    tick.tick(); // two ticks without an echo: 6 s silent
    QCOMPARE(tick.statusText(), QStringLiteral("已断线 6 秒"));
    QVERIFY(tick.reconnects() >= 1);
    // the operator starts the server again on the same port: the next tick's reconnect finds it
    QVERIFY(server.open(port));
    tick.tick();
    QTRY_COMPARE(app.MissedHeartbeat(), 0);
    tick.tick();
    QCOMPARE(tick.statusText(), QStringLiteral("正常"));
    app.ExitInstance();
    server.StopComm();
}

QTEST_GUILESS_MAIN(tst_LinkEndToEnd)
#include "tst_LinkEndToEnd.moc"
