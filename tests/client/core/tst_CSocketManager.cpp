#include "CFakeLinkServer.h"
#include "CLinkRecord.h"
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

// The link handler's window notices and its record display.
class tst_CSocketManager : public QObject
{
    Q_OBJECT
private slots:
    void droppedLinkIsToldToTheMessageWindow();
    void displayDataShowsTheLogInName();
};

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
    QCOMPARE(window.thread, QThread::currentThreadId());   // delivered on the window's thread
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
    QCOMPARE(app.m_link.GetMessageWindow(), nullptr);     // a closed window is forgotten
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
    CSocketManager::DisplayData(r.toBytes().left(200));   // not a record: nothing to show
    QCOMPARE(prompts.entries().size(), 1);
}

QTEST_GUILESS_MAIN(tst_CSocketManager)
#include "tst_CSocketManager.moc"
