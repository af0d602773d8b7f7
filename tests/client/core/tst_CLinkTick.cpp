#include "CFakeLinkServer.h"
#include "CLinkTick.h"
#include "CQVSoftApp.h"

#include <QElapsedTimer>
#include <QtTest>

// The link tick: status text, reconnects while the echoes stay away, re-login after a minute.
class tst_CLinkTick : public QObject
{
    Q_OBJECT
private slots:
    void echoesKeepTheLinkNormal();
    void silenceReconnectsAndAsksForRelogin();
    void timerDrivesTheTick();
};

void tst_CLinkTick::echoesKeepTheLinkNormal()
{
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    CQVSoftApp app;
    app.m_strServerIP = QStringLiteral("127.0.0.1");
    app.m_strServerPort = server.portText();
    QVERIFY(app.ConnectAppServer());
    CLinkTick tick(&app);
    QSignalSpy relogin(&tick, &CLinkTick::reloginRequested);
    for (int i = 0; i < 4; ++i) {
        tick.tick();
        QCOMPARE(app.m_strLinkStatus, QStringLiteral("正常"));
        QTRY_COMPARE(app.MissedHeartbeat(), 0);
    }
    QCOMPARE(server.heartbeats.load(), 4);
    QCOMPARE(tick.reconnects(), 0);
    QCOMPARE(relogin.size(), 0);
}

void tst_CLinkTick::silenceReconnectsAndAsksForRelogin()
{
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    CQVSoftApp app;
    app.m_strServerIP = QStringLiteral("127.0.0.1");
    app.m_strServerPort = server.portText();
    QVERIFY(app.ConnectAppServer());
    server.echoHeartbeats = false;
    CLinkTick tick(&app);
    QSignalSpy relogin(&tick, &CLinkTick::reloginRequested);
    QSignalSpy status(&tick, &CLinkTick::statusChanged);

    tick.tick();
    QCOMPARE(app.m_strLinkStatus, QStringLiteral("正常")); // 3: an echo may still come
    QElapsedTimer t;
    t.start();
    tick.tick();
    QVERIFY2(t.elapsed() < 300, "a reconnect does not wait for the answer");
    QCOMPARE(app.m_strLinkStatus, QStringLiteral("已断线 6 秒"));
    QCOMPARE(tick.reconnects(), 1);
    QTRY_COMPARE(server.clients.load(), 2); // announced again
    for (int i = 3; i <= 20; ++i) {
        tick.tick();
    }
    QCOMPARE(app.MissedHeartbeat(), 60);
    QCOMPARE(relogin.size(), 0);
    tick.tick();
    QCOMPARE(app.m_strLinkStatus, QStringLiteral("已断线 63 秒"));
    QCOMPARE(relogin.size(), 1);
    QVERIFY(status.size() >= 3);

    // the server comes back: the next echo makes the link normal again
    server.echoHeartbeats = true;
    QVERIFY(app.SendHeartbeat());
    QTRY_COMPARE(app.MissedHeartbeat(), 0);
    tick.tick();
    QCOMPARE(app.m_strLinkStatus, QStringLiteral("正常"));
}

void tst_CLinkTick::timerDrivesTheTick()
{
    CQVSoftApp app;
    CLinkTick tick(&app);
    tick.start(20);
    QVERIFY(tick.isActive());
    QTRY_VERIFY(app.MissedHeartbeat() >= 6);
    tick.stop();
    QVERIFY(!tick.isActive());
}

QTEST_GUILESS_MAIN(tst_CLinkTick)
#include "tst_CLinkTick.moc"
