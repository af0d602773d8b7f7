#include "CFakeLinkServer.h"
#include "CLinkRecord.h"
#include "CLinkSink.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CSocketManager.h"

#include <QtTest>

// Receives the link events of a manager, as a message window would.
class CEventWindow : public QObject
{
    Q_OBJECT
public:
    QList<int> codes;
    Qt::HANDLE thread = nullptr;

public slots:
    void socketEvent(int code)
    {
        codes << code;
        thread = QThread::currentThreadId();
    }
};

// Records what a link handler hands on, from the receive thread.
class CRecordingSink : public CLinkSink
{
public:
    void TakeLinkAnswer(const CLinkRecord &answer) override
    {
        QMutexLocker lock(&m_lock);
        m_servers << answer.dbServer;
    }
    void TakeHeartbeatEcho() override { ++m_echoes; }
    QStringList servers() const
    {
        QMutexLocker lock(&m_lock);
        return m_servers;
    }
    int echoes() const { return m_echoes; }

private:
    mutable QMutex m_lock;
    QStringList m_servers;
    std::atomic_int m_echoes{0};
};

// The link handler's sink and window notices, and its record display.
class tst_CSocketManager : public QObject
{
    Q_OBJECT
private slots:
    void answersAndEchoesReachTheSink();
    void droppedLinkIsToldToTheMessageWindow();
    void displayDataShowsTheLogInName();
};

void tst_CSocketManager::answersAndEchoesReachTheSink()
{
    CFakeLinkServer server(QStringLiteral("sink-db"), QStringLiteral("u"), QStringLiteral("p"));
    CRecordingSink sink;
    CSocketManager manager(&sink);
    QVERIFY(manager.ConnectTo(QStringLiteral("127.0.0.1"), server.portText(), AF_INET, SOCK_DGRAM));
    QVERIFY(manager.WatchComm());
    CLinkRecord hello;
    hello.tag = QString::fromLatin1(CLinkRecord::TagClient);
    QVERIFY(manager.WriteComm(hello.toBytes()));
    QTRY_COMPARE(sink.servers(), QStringList{QStringLiteral("sink-db")});
    CLinkRecord heart;
    heart.tag = QString::fromLatin1(CLinkRecord::TagHeart);
    QVERIFY(manager.WriteComm(heart.toBytes()));
    QTRY_COMPARE(sink.echoes(), 1);
    // a datagram that is no whole record reaches nobody
    CLinkRecord cut;
    cut.tag = QString::fromLatin1(CLinkRecord::TagLink);
    cut.dbServer = QStringLiteral("evil-db");
    server.sendToLastPeer(cut.toBytes().left(100));
    QTest::qWait(150);
    QCOMPARE(sink.servers().size(), 1);
    QCOMPARE(sink.echoes(), 1);
    manager.StopComm();
}

void tst_CSocketManager::droppedLinkIsToldToTheMessageWindow()
{
    quint16 deadPort = 0;
    {
        CFakeLinkServer gone(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
        deadPort = gone.port();
    }
    CQVSoftApp app;
    CEventWindow window;
    app.m_link.SetMessageWindow(&window);
    app.m_strServerIP = QStringLiteral("127.0.0.1");
    app.m_strServerPort = QString::number(deadPort);
    // the refused announcement ends the receive thread with "connection dropped"
    QVERIFY(!app.ConnectAppServer(200));
    QTRY_COMPARE(window.codes, QList<int>{CSocketComm::EventConnectionDropped});
    QCOMPARE(window.thread, QThread::currentThreadId()); // delivered on the window's thread
    // stopping the link on purpose tells nothing
    CFakeLinkServer server(QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("p"));
    app.m_strServerPort = server.portText();
    QVERIFY(app.ConnectAppServer());
    app.m_link.StopComm();
    QTest::qWait(150);
    QCOMPARE(window.codes.size(), 1);
    {
        CEventWindow closed;
        app.m_link.SetMessageWindow(&closed);
    }
    QCOMPARE(app.m_link.GetMessageWindow(), nullptr); // a closed window is forgotten
}

void tst_CSocketManager::displayDataShowsTheLogInName()
{
    CScriptedPrompts prompts;
    CLinkRecord r;
    r.tag = QString::fromLatin1(CLinkRecord::TagLink);
    r.dbServer = QStringLiteral("db");
    r.dbUser = QStringLiteral("财务sa");
    r.dbPassword = QStringLiteral("secret");
    CSocketManager::DisplayData(r.toBytes());
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("财务sa")});
    CSocketManager::DisplayData(r.toBytes().left(200)); // not a record: nothing to show
    QCOMPARE(prompts.entries().size(), 1);
}

QTEST_GUILESS_MAIN(tst_CSocketManager)
#include "tst_CSocketManager.moc"
