#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CFakeLinkServer.h"
#include "CGbk.h"
#include "CLogOn.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CSysNetSet.h"
#include "CTestBook.h"
#include "CoreBookFixture.h"

#include "BtnXe.h"
#include "CControlResources.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The log-on dialog as a user drives it: the list fills once it is on screen, OK logs on,
// a wrong password keeps it open, and the settings button repairs a wrong port.
class tst_CLogOn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void userLogsOnThroughTheDialog();
    void settingsButtonRepairsTheAddress();
    void settingsAreOfferedAgainWhileTheRegisterFails();
    void listFillsByItselfOnceALateServerAnswers();
    void okOnAnEmptyListAsksTheServerAgain();
    void backgroundIsTheRegisteredPattern();

private:
    void writeConfig(quint16 port);
    // the register of this test and the configuration folder the dialog reads
    void useTestRegister(CQVSoftApp &app, CLogOn &dlg) const
    {
        app.m_strMasterDbName = m_master;
        dlg.service().setConfigFolder(m_dir.path());
    }
    static QString serverName(const CDbParams &p) { return p.host + QLatin1Char(',') + QString::number(p.port); }

    CTestBook m_book;
    QString m_master;
    QTemporaryDir m_dir;
};

void tst_CLogOn::writeConfig(quint16 port)
{
    QFile f(m_dir.filePath(QStringLiteral("qvConfig.vor")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(CGbk::encode(QStringLiteral("[CLIENT]\r\nSevIP=127.0.0.1\r\nSevPort=%1\r\n").arg(port)));
}

void tst_CLogOn::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_clogon_ui"));
    CoreBookFixture::addTables(m_book.db());
    CoreBookFixture::fill(m_book.db());
    CoreBookFixture::addUser(m_book.db(), QStringLiteral("admin"), QStringLiteral("系统管理员"), QStringLiteral("123"));
    m_master = CTestBook::uniqueName(QStringLiteral("tst_master_ui"));
    CDatabase server(CTestBook::serverParams());
    CBookTemplate::dropDatabase(server, m_master);
    server.execute(QStringLiteral("create database %1").arg(m_master));
    CDatabase master(CTestBook::serverParams(m_master));
    CBookTemplate().createRegister(master);
    master.execute(QStringLiteral("insert into qvjxcbookinfo (fnumber, fname, fdbname) values ('001', '演示账套', ?)"),
                   {m_book.name()});
}

void tst_CLogOn::cleanupTestCase()
{
    if (m_master.isEmpty()) {
        return;
    }
    CDatabase server(CTestBook::serverParams());
    CBookTemplate::dropDatabase(server, m_master);
}

void tst_CLogOn::userLogsOnThroughTheDialog()
{
    QV_REQUIRE_DB();
    const CDbParams p = CTestBook::serverParams();
    CFakeLinkServer link(serverName(p), p.user, p.password);
    writeConfig(link.port());
    CScriptedPrompts prompts;
    CQVSoftApp app;
    CLogOn dlg(app);
    useTestRegister(app, dlg);
    QCOMPARE(dlg.userEdit()->text(), QStringLiteral("admin"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTRY_COMPARE(dlg.bookCombo()->count(), 1);
    QCOMPARE(dlg.bookCombo()->currentText(), QStringLiteral("001(演示账套)"));

    QTest::keyClicks(dlg.passwordEdit(), QStringLiteral("999"));
    QTest::keyClick(dlg.passwordEdit(), Qt::Key_Return);
    QCOMPARE(prompts.lastText(), QStringLiteral("用户名或密码有误! "));
    QVERIFY(dlg.isVisible());

    dlg.passwordEdit()->clear();
    QTest::keyClicks(dlg.passwordEdit(), QStringLiteral("123"));
    QTest::keyClick(dlg.passwordEdit(), Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(app.m_strUserName, QStringLiteral("系统管理员"));
    QCOMPARE(app.m_dtBookDate.date(), QDate::currentDate());
    QVERIFY(app.InitInstance([] { return true; }));
    QCOMPARE(app.m_strMainTitle, QStringLiteral("岚沃企业管理软件"));
    QCOMPARE(app.m_nPriceDecimals, 4);
}

void tst_CLogOn::settingsButtonRepairsTheAddress()
{
    QV_REQUIRE_DB();
    const CDbParams p = CTestBook::serverParams();
    CFakeLinkServer link(serverName(p), p.user, p.password);
    link.answerClients = false;
    writeConfig(link.port());
    CFakeLinkServer other(serverName(p), p.user, p.password);
    CScriptedPrompts prompts;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *net = qobject_cast<CSysNetSet *>(d);
        if (!net) {
            return 0;
        }
        if (net->addressEdit()->text() != QLatin1String("127.0.0.1")) {
            return 0;
        }
        net->portEdit()->setText(other.portText());
        net->accept();
        return int(QDialog::Accepted);
    });
    CQVSoftApp app;
    CLogOn dlg(app);
    useTestRegister(app, dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTRY_COMPARE(prompts.lastText(), QStringLiteral("指定的网络应用服务器没有反应!"));
    QCOMPARE(dlg.bookCombo()->count(), 0);
    QTest::mouseClick(dlg.netSettingsButton(), Qt::LeftButton);
    QCOMPARE(dlg.bookCombo()->count(), 1);
    QCOMPARE(app.m_strServerPort, other.portText());
    QFile f(m_dir.filePath(QStringLiteral("qvConfig.vor")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(CGbk::decode(f.readAll()).contains(QStringLiteral("SevPort=%1").arg(other.port())));
}

void tst_CLogOn::settingsAreOfferedAgainWhileTheRegisterFails()
{
    QV_REQUIRE_DB();
    const CDbParams p = CTestBook::serverParams();
    const QString server = serverName(p);
    CFakeLinkServer badLogIn(server, p.user, QStringLiteral("not-the-password"));
    CFakeLinkServer good(server, p.user, p.password);
    writeConfig(badLogIn.port());
    CScriptedPrompts prompts;
    prompts.setDefaultAnswer(CPrompts::Answer::Yes);
    int offered = 0;
    prompts.setDialogHandler([&](QDialog *d) {
        auto *net = qobject_cast<CSysNetSet *>(d);
        if (!net) {
            return 0;
        }
        // first saved as it stands (still the wrong log-in), then repaired
        if (++offered == 2) {
            net->portEdit()->setText(good.portText());
        }
        net->accept();
        return int(QDialog::Accepted);
    });
    CQVSoftApp app;
    CLogOn dlg(app);
    useTestRegister(app, dlg);
    dlg.OnNetSettings();
    QCOMPARE(offered, 2);
    QCOMPARE(prompts.texts().count(QStringLiteral("数据库连接失败,是否重新配置数据库连接?")), 1);
    QCOMPARE(dlg.bookCombo()->count(), 1);
    QCOMPARE(app.m_strServerPort, good.portText());
}

void tst_CLogOn::listFillsByItselfOnceALateServerAnswers()
{
    QV_REQUIRE_DB();
    const CDbParams p = CTestBook::serverParams();
    CFakeLinkServer link(serverName(p), p.user, p.password);
    link.answerClients = false;
    writeConfig(link.port());
    CScriptedPrompts prompts;
    CQVSoftApp app;
    CLogOn dlg(app);
    useTestRegister(app, dlg);
    QCOMPARE(dlg.retryTimer()->interval(), CLogOn::RetryIntervalMs);
    dlg.retryTimer()->setInterval(100);
    // run as the program runs it: modal, through the prompts
    prompts.setDialogHandler([&](QDialog *d) {
        if (d != &dlg) {
            return 0;
        }
        dlg.show();
        [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QTRY_COMPARE(prompts.lastText(), QStringLiteral("指定的网络应用服务器没有反应!"));
            // the dialog keeps trying on its own, without a box each time
            QTRY_VERIFY(link.clients >= 4);
            QCOMPARE(prompts.count(CPrompts::Kind::Information), 1);
            QCOMPARE(dlg.bookCombo()->count(), 0);

            link.answerClients = true; // the operator clicks 运行
            QTRY_COMPARE(dlg.bookCombo()->count(), 1);
            QCOMPARE(dlg.bookCombo()->currentText(), QStringLiteral("001(演示账套)"));
            QCOMPARE(prompts.count(CPrompts::Kind::Information), 1);
            QTRY_VERIFY(!dlg.retryTimer()->isActive());
            const int sent = link.clients;
            QTest::qWait(300);
            QCOMPARE(int(link.clients), sent); // a listed book ends the retries
        }();
        return int(QDialog::Rejected);
    });
    QCOMPARE(CPrompts::instance().exec(&dlg), int(QDialog::Rejected));
    QCOMPARE(dlg.bookCombo()->count(), 1);
}

void tst_CLogOn::okOnAnEmptyListAsksTheServerAgain()
{
    QV_REQUIRE_DB();
    const CDbParams p = CTestBook::serverParams();
    CFakeLinkServer link(serverName(p), p.user, p.password);
    link.answerClients = false;
    writeConfig(link.port());
    CScriptedPrompts prompts;
    CQVSoftApp app;
    CLogOn dlg(app);
    useTestRegister(app, dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTRY_COMPARE(prompts.lastText(), QStringLiteral("指定的网络应用服务器没有反应!"));
    dlg.retryTimer()->stop();

    // still silent: said again, and no word of a missing book
    QTest::keyClick(dlg.passwordEdit(), Qt::Key_Return);
    QCOMPARE(prompts.entries().size(), 2);
    QCOMPARE(prompts.lastText(), QStringLiteral("指定的网络应用服务器没有反应!"));
    QVERIFY(dlg.isVisible());

    link.answerClients = true;
    QTest::keyClick(dlg.passwordEdit(), Qt::Key_Return);
    QCOMPARE(dlg.bookCombo()->count(), 1);
    QCOMPARE(prompts.entries().size(), 2);
    QVERIFY(!prompts.texts().contains(QStringLiteral("账套不存在!请与管理员联系。")));
    QVERIFY(dlg.isVisible()); // the user sees the book before logging on
    QTest::keyClick(dlg.passwordEdit(), Qt::Key_Return);
    QCOMPARE(prompts.lastText(), QStringLiteral("用户名或密码有误! ")); // admin's password is 123
}

void tst_CLogOn::backgroundIsTheRegisteredPattern()
{
    CScriptedPrompts prompts;
    CQVSoftApp app;
    CLogOn dlg(app);
    dlg.resize(300, 200);
    const QRgb plain = dlg.grab().toImage().pixel(2, 2);
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(qRgb(10, 200, 30));
    CControlResources::RegisterImage(CLogOn::BackgroundBitmap, QPixmap::fromImage(tile));
    const QImage patterned = dlg.grab().toImage();
    CControlResources::Unregister(CLogOn::BackgroundBitmap);
    QVERIFY(plain != qRgb(10, 200, 30));
    QCOMPARE(patterned.pixel(2, 2), qRgb(10, 200, 30));
    QCOMPARE(patterned.pixel(150, 195), qRgb(10, 200, 30)); // tiled over the whole dialog
    QCOMPARE(dlg.grab().toImage().pixel(2, 2), plain);
}

QTEST_MAIN(tst_CLogOn)
#include "tst_CLogOn.moc"
