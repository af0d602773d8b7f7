#include "CAppVersion.h"
#include "CDatabase.h"
#include "CLinkServer.h"
#include "CScriptedPrompts.h"
#include "CServerConfig.h"
#include "CServerControl.h"
#include "CSingleInstance.h"
#include "CTabCase.h"
#include "CTabPort.h"
#include "CTabUsers.h"
#include "CTestBook.h"
#include "CTransferServer.h"
#include "CVostrelApp.h"
#include "CVostrelDlg.h"

#include "CFakeTransferListener.h"
#include "CLinkTestClient.h"
#include "CTransferTestClient.h"

#include "BtnXe.h"
#include "TabSheet.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

class tst_CVostrelDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsStoppedWithPagesFromConfig();
    void statusBarShowsOnlyItself();
    void runServesClientsAndUsersPageAges();
    void unappliedPortIsUsedByNextRun();
    void busyPortWarnsAndStaysStopped();
    void failedLinkBesideRunningTransferIsRetriedFromMenu();
    void applySavesGbkAndNextLinkCarriesIt();
    void applyRefusesValuesThatDoNotFit_data();
    void applyRefusesValuesThatDoNotFit();
    void unwritableConfigWarnsButValuesHold();
    void connectionTestShowsResult_data();
    void connectionTestShowsResult();
    void closeWithoutTrayMinimisesAndKeepsServing();
    void closeWithTrayHidesAndKeepsServing();
    void escapeDoesNotClose();
    void aboutShowsBuildVersion();
    void missingHelpFileIsReported();
    void activityLogIsVerbatimAndBounded();
    void secondCopyIsRefused();
    void transferRunsBesideLinkAndExitReleasesIt();
    void socketErrorTextFollowsClassicCodes_data();
    void socketErrorTextFollowsClassicCodes();

private:
    static QByteArray gbk(const QString &text) { return CLinkTestClient::gbk(text); }
    static void click(CVostrelDlg &dlg, QAction *toolAction);
    QByteArray configBytes() const;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CScriptedPrompts> m_prompts;
    quint16 m_port = 0;
};

void tst_CVostrelDlg::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompts = std::make_unique<CScriptedPrompts>();
    m_port = freeUdpPort();
    QFile f(m_dir->filePath(QStringLiteral("qvConfig.vor")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(gbk(QStringLiteral("[Server]\r\nSevName=127.0.0.1,5433\r\nSevPort=%1\r\nlogname=qvrole\r\nlogpwd=口令\r\n"
                               "[CLIENT]\r\nSevIP=127.0.0.1\r\nSevPort=%1\r\n")
                    .arg(m_port)));
}

void tst_CVostrelDlg::cleanup()
{
    m_prompts.reset();
    m_dir.reset();
}

QByteArray tst_CVostrelDlg::configBytes() const
{
    QFile f(m_dir->filePath(QStringLiteral("qvConfig.vor")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void tst_CVostrelDlg::click(CVostrelDlg &dlg, QAction *toolAction)
{
    auto *bar = dlg.findChild<QToolBar *>(QStringLiteral("serverToolBar"));
    QVERIFY(bar);
    QWidget *button = bar->widgetForAction(toolAction);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_CVostrelDlg::statusBarShowsOnlyItself()
{
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (const QSize size : {QSize(560, 420), QSize(760, 560), QSize(420, 300)}) {
        dlg.resize(size);
        QCoreApplication::processEvents();
        for (int page = 0; page < dlg.pages()->count(); ++page) {
            dlg.pages()->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const QRect bar = dlg.statusBar()->geometry();
            QCOMPARE(bar.bottom(), dlg.height() - 1);
            // along the whole bar, what shows is the bar or what it holds, never a piece of a page
            for (int x = 1; x < bar.width() - 1; x += 7) {
                for (const int y : {bar.top(), bar.center().y(), bar.bottom()}) {
                    QWidget *at = dlg.childAt(x, y);
                    QVERIFY2(at == dlg.statusBar() || dlg.statusBar()->isAncestorOf(at),
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(
                                 at ? QString::fromLatin1(at->metaObject()->className()) : QStringLiteral("nothing"))
                                            .arg(x)
                                            .arg(y)));
                }
            }
        }
    }
}

void tst_CVostrelDlg::startsStoppedWithPagesFromConfig()
{
    CVostrelDlg dlg(m_dir->path()); // offscreen has no tray
    QVERIFY(!dlg.hasTray());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("岚沃应用服务器"));
    QCOMPARE(dlg.pages()->count(), 3);
    QCOMPARE(dlg.pages()->tabText(0), QStringLiteral("属性"));
    QCOMPARE(dlg.pages()->tabText(1), QStringLiteral("在线用户"));
    QCOMPARE(dlg.pages()->tabText(2), QStringLiteral("活动日志"));
    QCOMPARE(dlg.portPage()->portEdit()->text(), QString::number(m_port));
    QCOMPARE(dlg.portPage()->serverEdit()->text(), QStringLiteral("127.0.0.1,5433"));
    QCOMPARE(dlg.portPage()->userEdit()->text(), QStringLiteral("qvrole"));
    QCOMPARE(dlg.portPage()->passwordEdit()->text(), QStringLiteral("口令"));
    QCOMPARE(dlg.portPage()->passwordEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(dlg.portPage()->readerLabel()->text(), QStringLiteral("qvrole_reader"));
    QCOMPARE(dlg.portPage()->readerPasswordEdit()->text(), QString());
    QCOMPARE(dlg.portPage()->readerPasswordEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(dlg.portPage()->applyButton()->toolTip(), QStringLiteral("保存当前设置，并在下一次启用时生效。"));
    QCOMPARE(dlg.pages()->TemplateId(0), 130);
    QCOMPARE(dlg.pages()->TemplateId(1), 131);
    QCOMPARE(dlg.pages()->TemplateId(2), 132);

    // the users list: five columns in this order, the first four at fixed widths, the last fills
    QTableWidget *users = dlg.usersPage()->table();
    QStringList headers;
    for (int c = 0; c < users->columnCount(); ++c) {
        headers << users->horizontalHeaderItem(c)->text();
    }
    QCOMPARE(headers,
             (QStringList{QStringLiteral("客户机"), QStringLiteral("外网地址"), QStringLiteral("内网地址"),
                          QStringLiteral("端口"), QStringLiteral("状态")}));
    const int widths[] = {40, 90, 90, 50};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(users->columnWidth(c), widths[c]);
    }
    QVERIFY(users->horizontalHeader()->stretchLastSection());
    QCOMPARE(users->rowCount(), 0);

    // 运行 and 停止 sit side by side at one size, text beside the picture
    auto *bar = dlg.findChild<QToolBar *>(QStringLiteral("serverToolBar"));
    QVERIFY(bar);
    QCOMPARE(bar->actions(), (QList<QAction *>{dlg.toolRunAction(), dlg.toolStopAction()}));
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(bar->widgetForAction(dlg.toolRunAction())->size(), bar->widgetForAction(dlg.toolStopAction())->size());
    QCOMPARE(dlg.toolRunAction()->text(), QStringLiteral("运行"));
    QCOMPARE(dlg.toolStopAction()->text(), QStringLiteral("停止"));

    QStringList menus;
    for (QAction *a : dlg.menuBar()->actions()) {
        menus << a->text();
    }
    QCOMPARE(menus, (QStringList{QStringLiteral("服务器(&P)"), QStringLiteral("账套管理"), QStringLiteral("关于")}));
    QStringList serverItems;
    for (QAction *a : dlg.menuBar()->actions().at(0)->menu()->actions()) {
        if (!a->isSeparator()) {
            serverItems << a->text();
        }
    }
    QCOMPARE(serverItems,
             (QStringList{QStringLiteral("运行 (&S)"), QStringLiteral("停止 (&T)"), QStringLiteral("退出 (&E)")}));
    QCOMPARE(dlg.menuBar()->actions().at(2)->menu()->actions(),
             (QList<QAction *>{dlg.helpAction(), dlg.aboutAction()}));
    QCOMPARE(dlg.helpAction()->text(), QStringLiteral("帮助文件"));
    QCOMPARE(dlg.aboutAction()->text(), QStringLiteral("关于"));
    QVERIFY(dlg.booksAction()->isEnabled());
    QVERIFY(dlg.toolRunAction()->isEnabled());
    QVERIFY(!dlg.toolStopAction()->isEnabled());
    QVERIFY(dlg.menuRunAction()->isEnabled());
    QVERIFY(!dlg.menuStopAction()->isEnabled());
    QVERIFY(!dlg.control().isLinkOpen());
    QVERIFY(dlg.logPage()->text().isEmpty());
    QCOMPARE(dlg.stateLabel()->text(), QStringLiteral("已停止"));
    // the client table ages every 3 s from the start, whether or not the server runs
    bool ageing = false;
    for (QTimer *t : dlg.findChildren<QTimer *>()) {
        ageing = ageing || (t->isActive() && t->interval() == 3000);
    }
    QVERIFY(ageing);
}

void tst_CVostrelDlg::runServesClientsAndUsersPageAges()
{
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    click(dlg, dlg.toolRunAction());
    QVERIFY(dlg.control().isLinkOpen());
    QVERIFY(!dlg.toolRunAction()->isEnabled());
    QVERIFY(dlg.toolStopAction()->isEnabled());
    QVERIFY(!dlg.menuRunAction()->isEnabled());
    QVERIFY(dlg.menuStopAction()->isEnabled());
    QVERIFY(dlg.logPage()->text().contains(QStringLiteral(" 运行在端口 %1\n").arg(m_port)));
    QVERIFY(m_prompts->entries().isEmpty());
    // without a tray the window itself tells the state, and a status tip passing over the
    // toolbar or a menu does not take its place
    const QString running = QStringLiteral("运行中, 链路端口 %1").arg(m_port);
    QCOMPARE(dlg.stateLabel()->text(), running);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QStatusTipEvent tip(dlg.toolStopAction()->statusTip());
    QApplication::sendEvent(&dlg, &tip);
    QCOMPARE(dlg.statusBar()->currentMessage(), dlg.toolStopAction()->statusTip());
    QCOMPARE(dlg.stateLabel()->text(), running);
    QVERIFY(dlg.stateLabel()->isVisible());
    QStatusTipEvent noTip{QString()};
    QApplication::sendEvent(&dlg, &noTip);
    QCOMPARE(dlg.stateLabel()->text(), running);

    CLinkTestClient client;
    QCOMPARE(
        client.exchange(CLinkTestClient::record("MSG-CLIENT", QStringLiteral("ws-01")), m_port),
        CLinkTestClient::linkReply(QStringLiteral("127.0.0.1,5433"), QStringLiteral("qvrole"), QStringLiteral("口令")));
    QTRY_VERIFY(dlg.logPage()->text().contains(QStringLiteral(") 接入 \n")));
    QVERIFY(!dlg.logPage()->text().contains(QStringLiteral("口令")));

    QTableWidget *table = dlg.usersPage()->table();
    dlg.OnTimer();
    QCOMPARE(table->rowCount(), 1);
    const QStringList expected{QStringLiteral("ws-01"), QString(), QStringLiteral("127.0.0.1"),
                               QString::number(client.port()), QStringLiteral("正常")};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(table->item(0, c)->text(), expected.at(c));
    }
    dlg.OnTimer();
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("脱机"));
    for (int tick = 3; tick <= 10; ++tick) {
        dlg.OnTimer();
    }
    QCOMPARE(table->rowCount(), 1);
    dlg.OnTimer(); // 33 s after the last record
    QCOMPARE(table->rowCount(), 0);

    click(dlg, dlg.toolStopAction());
    QVERIFY(!dlg.control().isLinkOpen());
    QCOMPARE(dlg.stateLabel()->text(), QStringLiteral("已停止"));
    QVERIFY(dlg.toolRunAction()->isEnabled());
    QVERIFY(dlg.menuRunAction()->isEnabled());
    QVERIFY(client.exchange(CLinkTestClient::record("MSG-HEART"), m_port, 200).isNull());
}

void tst_CVostrelDlg::unappliedPortIsUsedByNextRun()
{
    const quint16 other = freeUdpPort();
    {
        CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
        const QByteArray before = configBytes();
        dlg.portPage()->portEdit()->setText(QString::number(other));
        dlg.menuRunAction()->trigger();
        QCOMPARE(dlg.control().link().port(), other);
        CLinkTestClient client;
        QCOMPARE(client.exchange(CLinkTestClient::record("MSG-HEART"), other), CLinkTestClient::heartReply());
        QCOMPARE(configBytes(), before);
        QCOMPARE(dlg.config().values().sevPort, QString::number(m_port));
    }
    // the window's end stops the link it left running
    QUdpSocket taker;
    QVERIFY(taker.bind(QHostAddress::AnyIPv4, other, QAbstractSocket::DontShareAddress));
}

void tst_CVostrelDlg::busyPortWarnsAndStaysStopped()
{
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    auto holder = std::make_unique<QUdpSocket>();
    QVERIFY(holder->bind(QHostAddress::AnyIPv4, m_port, QAbstractSocket::DontShareAddress));
    click(dlg, dlg.toolRunAction());
    QCOMPARE(m_prompts->entries().size(), 1);
    QCOMPARE(m_prompts->entries().at(0).kind, CPrompts::Kind::Warning);
    QCOMPARE(m_prompts->entries().at(0).title, QStringLiteral("警告"));
    QCOMPARE(m_prompts->lastText(), QStringLiteral("链路端口 %1 打开失败: 端口已被占用").arg(m_port));
    QVERIFY(dlg.logPage()->text().contains(m_prompts->lastText()));
    QVERIFY(!dlg.control().isRunning());
    QVERIFY(dlg.toolRunAction()->isEnabled());
    QVERIFY(!dlg.toolStopAction()->isEnabled());
    QVERIFY(dlg.menuRunAction()->isEnabled());
    holder.reset();
    dlg.menuRunAction()->trigger();
    QVERIFY(dlg.control().isLinkOpen());
    QCOMPARE(m_prompts->entries().size(), 1);
}

// the file-transfer side listens although the link port was busy: the toolbar shows the server
// running, the menu offers 运行 again, and that retries the link alone
void tst_CVostrelDlg::failedLinkBesideRunningTransferIsRetriedFromMenu()
{
    CFakeTransferListener transfer;
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    dlg.setTransferListener(&transfer);
    auto holder = std::make_unique<QUdpSocket>();
    QVERIFY(holder->bind(QHostAddress::AnyIPv4, m_port, QAbstractSocket::DontShareAddress));
    click(dlg, dlg.toolRunAction());
    QCOMPARE(m_prompts->entries().size(), 1);
    QCOMPARE(m_prompts->lastText(), QStringLiteral("链路端口 %1 打开失败: 端口已被占用").arg(m_port));
    QVERIFY(dlg.control().isRunning());
    QVERIFY(transfer.listening);
    QVERIFY(!dlg.toolRunAction()->isEnabled());
    QVERIFY(dlg.toolStopAction()->isEnabled());
    QVERIFY(dlg.menuRunAction()->isEnabled());
    QVERIFY(!dlg.menuStopAction()->isEnabled());
    QVERIFY(!dlg.logPage()->text().contains(QStringLiteral("运行在端口")));

    holder.reset();
    dlg.menuRunAction()->trigger();
    QVERIFY(dlg.control().isLinkOpen());
    QCOMPARE(transfer.listenCalls, 1);
    QCOMPARE(transfer.closeCalls, 0);
    QCOMPARE(m_prompts->entries().size(), 1);
    QVERIFY(!dlg.menuRunAction()->isEnabled());
    QVERIFY(dlg.menuStopAction()->isEnabled());
    QVERIFY(dlg.logPage()->text().contains(QStringLiteral(" 运行在端口 %1\n").arg(m_port)));
    CLinkTestClient client;
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-HEART"), m_port), CLinkTestClient::heartReply());

    click(dlg, dlg.toolStopAction());
    QVERIFY(!transfer.listening);
    QVERIFY(!dlg.control().isLinkOpen());
    QVERIFY(!dlg.control().isRunning());
    QVERIFY(dlg.toolRunAction()->isEnabled());
    QVERIFY(!dlg.toolStopAction()->isEnabled());
    QVERIFY(dlg.menuRunAction()->isEnabled());
    QVERIFY(!dlg.menuStopAction()->isEnabled());
    dlg.setTransferListener(nullptr);
}

void tst_CVostrelDlg::applySavesGbkAndNextLinkCarriesIt()
{
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.menuRunAction()->trigger();
    CTabPort *page = dlg.portPage();
    page->serverEdit()->setText(QStringLiteral("db2,5433"));
    page->userEdit()->setText(QStringLiteral("新角色"));
    page->passwordEdit()->setText(QStringLiteral("新 口令"));
    page->readerPasswordEdit()->setText(QStringLiteral("只读 口令"));
    QCOMPARE(page->readerLabel()->text(), QStringLiteral("新角色_reader"));
    page->portEdit()->setText(QStringLiteral("5010"));
    QTest::mouseClick(page->applyButton(), Qt::LeftButton);
    QVERIFY2(m_prompts->entries().isEmpty(), qPrintable(m_prompts->lastText()));
    QCOMPARE(configBytes(),
             gbk(QStringLiteral("[Server]\r\nSevName=db2,5433\r\nSevPort=5010\r\nlogname=新角色\r\nlogpwd=新 口令\r\n"
                                "readerpwd=只读 口令\r\n[CLIENT]\r\nSevIP=127.0.0.1\r\nSevPort=%1\r\n")
                     .arg(m_port)));
    // the database values go out at once, the running link keeps its port
    CLinkTestClient client;
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-CLIENT"), m_port),
             CLinkTestClient::linkReply(QStringLiteral("db2,5433"), QStringLiteral("新角色"), QStringLiteral("新 口令"),
                                        QStringLiteral("新角色_reader"), QStringLiteral("只读 口令")));
    QCOMPARE(dlg.control().link().port(), m_port);
}

void tst_CVostrelDlg::applyRefusesValuesThatDoNotFit_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("server of 20 bytes") << "192.168.100.200,5432"
                                        << "5000"
                                        << "qvrole"
                                        << "数据服务器名不能超过19字节";
    QTest::newRow("user of 50 bytes") << "db"
                                      << "5000" << QString(50, QLatin1Char('u')) << "用户名和口令不能超过49字节";
    QTest::newRow("port above 65535") << "db"
                                      << "70000"
                                      << "qvrole"
                                      << "侦听端口无效";
}

void tst_CVostrelDlg::applyRefusesValuesThatDoNotFit()
{
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, user);
    QFETCH(QString, refusal);
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QByteArray before = configBytes();
    const CServerConfig::Values values = dlg.config().values();
    dlg.portPage()->serverEdit()->setText(server);
    dlg.portPage()->portEdit()->setText(port);
    dlg.portPage()->userEdit()->setText(user);
    QTest::mouseClick(dlg.portPage()->applyButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->entries().size(), 1);
    QCOMPARE(m_prompts->entries().at(0).title, QStringLiteral("警告"));
    QCOMPARE(m_prompts->lastText(), refusal);
    QCOMPARE(configBytes(), before);
    QCOMPARE(dlg.config().values(), values);
}

void tst_CVostrelDlg::unwritableConfigWarnsButValuesHold()
{
    CVostrelDlg dlg(m_dir->filePath(QStringLiteral("gone")), CVostrelDlg::TrayMode::Off);
    QVERIFY(dlg.logPage()->text().contains(QStringLiteral("不存在")));
    QCOMPARE(dlg.portPage()->serverEdit()->text(), QStringLiteral("填入主机名"));
    QCOMPARE(dlg.portPage()->portEdit()->text(), QStringLiteral("5000"));
    QCOMPARE(dlg.portPage()->userEdit()->text(), QStringLiteral("sa"));
    dlg.portPage()->serverEdit()->setText(QStringLiteral("db3"));
    dlg.portPage()->applyButton()->click();
    QCOMPARE(m_prompts->entries().size(), 1);
    QCOMPARE(m_prompts->entries().at(0).kind, CPrompts::Kind::Warning);
    QVERIFY(m_prompts->lastText().startsWith(QStringLiteral("配置文件写入失败: ")));
    QVERIFY(m_prompts->lastText().contains(QStringLiteral("只在本次运行中有效")));
    QVERIFY(dlg.logPage()->text().contains(QStringLiteral("配置文件写入失败")));
    QCOMPARE(dlg.config().values().sevName, QStringLiteral("db3"));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("gone"))));
}

void tst_CVostrelDlg::connectionTestShowsResult_data()
{
    QTest::addColumn<bool>("goodPassword");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("good log-in") << true << "确认"
                                 << "连接正常!    ";
    QTest::newRow("wrong password") << false << "未能通过连接测试"
                                    << "password authentication failed";
}

void tst_CVostrelDlg::connectionTestShowsResult()
{
    QV_REQUIRE_DB();
    QFETCH(bool, goodPassword);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const CDbParams p = CTestBook::serverParams();
    const QString database = CTestBook::uniqueName(QStringLiteral("qvporttest"));
    CDatabase server(p);
    server.execute(QStringLiteral("create database %1").arg(database));
    {
        CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QByteArray before = configBytes();
        dlg.portPage()->setTestDatabase(database);
        dlg.portPage()->serverEdit()->setText(p.host + QLatin1Char(',') + QString::number(p.port));
        dlg.portPage()->userEdit()->setText(p.user);
        dlg.portPage()->passwordEdit()->setText(goodPassword ? p.password : QStringLiteral("x") + p.password);
        QTest::mouseClick(dlg.portPage()->testButton(), Qt::LeftButton);
        QCOMPARE(m_prompts->entries().size(), 1);
        QCOMPARE(m_prompts->entries().at(0).kind, CPrompts::Kind::Information);
        QCOMPARE(m_prompts->entries().at(0).title, title);
        QVERIFY2(m_prompts->lastText().contains(text), qPrintable(m_prompts->lastText()));
        // a test changes nothing
        QCOMPARE(configBytes(), before);
        QCOMPARE(dlg.config().values().logName, QStringLiteral("qvrole"));
    }
    server.execute(QStringLiteral("drop database %1").arg(database));
}

void tst_CVostrelDlg::closeWithoutTrayMinimisesAndKeepsServing()
{
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    QSignalSpy exited(&dlg, &CVostrelDlg::exited);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.menuRunAction()->trigger();
    QVERIFY(dlg.control().isLinkOpen());
    QVERIFY(!dlg.close());
    QVERIFY(dlg.isMinimized());
    QVERIFY(!dlg.isHidden());
    QCOMPARE(exited.count(), 0);
    QVERIFY(dlg.control().isLinkOpen());
    CLinkTestClient client;
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-HEART"), m_port), CLinkTestClient::heartReply());

    // 退出 alone ends it
    dlg.exitAction()->trigger();
    QCOMPARE(exited.count(), 1);
    QVERIFY(!dlg.control().isLinkOpen());
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.close());
    QUdpSocket taker;
    QVERIFY(taker.bind(QHostAddress::AnyIPv4, m_port, QAbstractSocket::DontShareAddress));
}

void tst_CVostrelDlg::closeWithTrayHidesAndKeepsServing()
{
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::On);
    QVERIFY(dlg.hasTray());
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    QCOMPARE(dlg.trayIcon()->toolTip(), QStringLiteral("岚沃应用服务器"));
    QSignalSpy exited(&dlg, &CVostrelDlg::exited);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.menuRunAction()->trigger();
    QVERIFY(!dlg.close());
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.trayIcon()->isVisible());
    QVERIFY(!exited.count());
    QVERIFY(dlg.control().isLinkOpen());
    CLinkTestClient client;
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-HEART"), m_port), CLinkTestClient::heartReply());

    emit dlg.trayIcon()->activated(QSystemTrayIcon::Context); // the menu, not the window
    QVERIFY(!dlg.isVisible());
    emit dlg.trayIcon()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(dlg.isVisible());

    QMenu *menu = dlg.trayIcon()->contextMenu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("退出"));
    menu->actions().at(0)->trigger();
    QCOMPARE(exited.count(), 1);
    QVERIFY(!dlg.control().isLinkOpen());
    QVERIFY(!dlg.trayIcon()->isVisible());
    QVERIFY(!dlg.isVisible());
    QVERIFY(client.exchange(CLinkTestClient::record("MSG-HEART"), m_port, 200).isNull());
    QApplication::setQuitOnLastWindowClosed(true);
}

void tst_CVostrelDlg::escapeDoesNotClose()
{
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.hasExited());
}

void tst_CVostrelDlg::aboutShowsBuildVersion()
{
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    QString shown;
    m_prompts->setDialogHandler([&shown](QDialog *d) {
        if (auto *label = d->findChild<QLabel *>(QStringLiteral("versionLabel"))) {
            shown = label->text();
        }
        return int(QDialog::Accepted);
    });
    dlg.aboutAction()->trigger();
    QCOMPARE(shown, QStringLiteral("岚沃应用管理器 V") + CAppVersion::current());
    QVERIFY(!CAppVersion::current().isEmpty());
}

void tst_CVostrelDlg::missingHelpFileIsReported()
{
    const QString help = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("应用服务器帮助.html"));
    if (QFile::exists(help)) {
        QSKIP("a help file sits beside the test program");
    }
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    dlg.helpAction()->trigger();
    QCOMPARE(m_prompts->entries().size(), 1);
    QCOMPARE(m_prompts->entries().at(0).kind, CPrompts::Kind::Warning);
    QVERIFY(m_prompts->lastText().contains(QStringLiteral("应用服务器帮助.html")));
}

void tst_CVostrelDlg::activityLogIsVerbatimAndBounded()
{
    CTabCase page;
    page.appendText(QStringLiteral("零长度消息"));
    page.appendText(QStringLiteral("甲\r\n"));
    page.appendText(QStringLiteral("乙\r\n"));
    QCOMPARE(page.text(), QStringLiteral("零长度消息甲\n乙\n"));
    for (int i = 0; i < CTabCase::MaxLines + 500; ++i) {
        page.appendText(QStringLiteral("line %1\r\n").arg(i));
    }
    QVERIFY(page.editor()->document()->blockCount() <= CTabCase::MaxLines);
    QVERIFY(page.text().endsWith(QStringLiteral("line %1\n").arg(CTabCase::MaxLines + 499)));
    QVERIFY(!page.text().contains(QStringLiteral("零长度消息")));
    QVERIFY(page.editor()->isReadOnly());
}

void tst_CVostrelDlg::secondCopyIsRefused()
{
    const QString lockName = CTestBook::uniqueName(QStringLiteral("qvserver_lock"));
    CSingleInstance first(lockName);
    QVERIFY(first.tryLock());
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QVERIFY(app);
    QCOMPARE(CVostrelApp::InitInstance(*app, m_dir->path(), lockName), 0);
    QCOMPARE(m_prompts->entries().size(), 1);
    const CScriptedPrompts::Entry box = m_prompts->entries().at(0);
    QCOMPARE(box.kind, CPrompts::Kind::Information);
    // titled with the program's name, and saying who holds which lock
    QCOMPARE(box.title, QStringLiteral("岚沃应用服务器"));
    QCOMPARE(CPrompts::programTitle(), QStringLiteral("岚沃应用服务器"));
    QVERIFY2(box.text.startsWith(QStringLiteral("程序已运行!\n本机已有一个岚沃应用服务器在运行(")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("进程号 %1").arg(QCoreApplication::applicationPid())), qPrintable(box.text));
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(first.lockPath())), qPrintable(box.text));
    first.unlock();
}

// the real file-transfer server wired as the application wires it
void tst_CVostrelDlg::transferRunsBesideLinkAndExitReleasesIt()
{
    const quint16 control = freeTcpPort();
    CTransferServer transfer(m_dir->path(), control, freeTcpPort());
    CVostrelDlg dlg(m_dir->path(), CVostrelDlg::TrayMode::Off);
    connect(&transfer, &CTransferServer::logLine, &dlg.control(), &CServerControl::logLine);
    dlg.setTransferListener(&transfer);

    // a control port that is taken: 运行 names the reason, the link runs all the same
    auto holder = std::make_unique<QTcpServer>();
    QVERIFY(holder->listen(QHostAddress::AnyIPv4, control));
    click(dlg, dlg.toolRunAction());
    QCOMPARE(m_prompts->entries().size(), 1);
    QVERIFY2(m_prompts->lastText().startsWith(QStringLiteral("Socket Create Error: ")),
             qPrintable(m_prompts->lastText()));
    QVERIFY(dlg.control().isLinkOpen());
    QVERIFY(!transfer.isListening());
    holder.reset();
    click(dlg, dlg.toolStopAction());

    click(dlg, dlg.toolRunAction());
    QCOMPARE(m_prompts->entries().size(), 1);
    QVERIFY(transfer.isListening());
    CTransferTestClient tool;
    QVERIFY(tool.connectTo(control));
    QTRY_VERIFY(dlg.logPage()->text().contains(
        QStringLiteral("127.0.0.1:%1已连接准备更新操作。").arg(tool.socket().localPort())));

    dlg.OnExit();
    QVERIFY(!transfer.isListening());
    QVERIFY(tool.waitClosed());
    QTcpServer probe;
    QVERIFY2(probe.listen(QHostAddress::AnyIPv4, control), qPrintable(probe.errorString()));
}

void tst_CVostrelDlg::socketErrorTextFollowsClassicCodes_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    using S = QAbstractSocket;
    QTest::newRow("address in use") << int(S::AddressInUseError) << 10048 << QStringLiteral("特定的地址已在使用中");
    QTest::newRow("closed by host") << int(S::RemoteHostClosedError) << 10054 << QStringLiteral("与主机的连接被关闭");
    QTest::newRow("refused") << int(S::ConnectionRefusedError) << 10061 << QStringLiteral("连接的尝试被拒绝");
    QTest::newRow("not a socket") << int(S::UnsupportedSocketOperationError) << 10038
                                  << QStringLiteral("在一个非套接字上尝试了一个操作");
    QTest::newRow("temporary") << int(S::TemporaryError) << 10035 << QStringLiteral("对方已经关闭");
    QTest::newRow("anything else") << int(S::SocketTimeoutError) << 0 << QStringLiteral("一般性错误");
}

void tst_CVostrelDlg::socketErrorTextFollowsClassicCodes()
{
    QFETCH(int, error);
    QFETCH(int, code);
    QFETCH(QString, text);
    const auto e = QAbstractSocket::SocketError(error);
    QCOMPARE(CVostrelDlg::SocketErrorCode(e), code);
    QCOMPARE(CVostrelDlg::SocketErrorText(e), text);
    QCOMPARE(CVostrelDlg::SocketErrorText(10057), QStringLiteral("对方没有启动"));
    QCOMPARE(CVostrelDlg::SocketErrorText(10093), QStringLiteral("初始化错误"));
}

QTEST_MAIN(tst_CVostrelDlg)
#include "tst_CVostrelDlg.moc"
