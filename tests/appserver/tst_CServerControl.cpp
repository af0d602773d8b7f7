#include "CLinkServer.h"
#include "CServerConfig.h"
#include "CServerControl.h"

#include "CFakeTransferListener.h"
#include "CLinkTestClient.h"

#include <QSignalSpy>
#include <QtTest>

class tst_CServerControl : public QObject
{
    Q_OBJECT
private slots:
    void startOpensLinkAndLogsStartLine();
    void badPortTextIsRefused_data();
    void badPortTextIsRefused();
    void busyPortLeavesServerStopped();
    void retryAfterFailedLinkOpensOnlyTheLink();
    void transferFailureIsReportedLinkStillRuns();
    void stopEndsBothAndReleasesPort();

private:
    static QString joined(const QSignalSpy &spy);
};

QString tst_CServerControl::joined(const QSignalSpy &spy)
{
    QString all;
    for (const QList<QVariant> &args : spy) {
        all += args.at(0).toString();
    }
    return all;
}

void tst_CServerControl::startOpensLinkAndLogsStartLine()
{
    CServerConfig config;
    CServerControl control(config);
    QSignalSpy log(&control, &CServerControl::logLine);
    QSignalSpy state(&control, &CServerControl::stateChanged);
    const quint16 port = freeUdpPort();
    QVERIFY(control.start(QString::number(port) + QStringLiteral(".0")).isEmpty());
    QVERIFY(control.isRunning());
    QVERIFY(control.isLinkOpen());
    QCOMPARE(control.link().port(), port);
    QCOMPARE(state.count(), 1);
    QCOMPARE(log.count(), 1);
    const QString line = log.at(0).at(0).toString();
    QVERIFY2(line.startsWith(QStringLiteral("服务器: ")), qPrintable(line));
    QVERIFY(line.contains(QStringLiteral(", @IP地址: ") + CServerControl::localAddress() +
                          QStringLiteral(" 运行在端口 ") + QString::number(port) + QStringLiteral(".0\r\n")));
    QVERIFY(!line.contains(QStringLiteral("127.0.1.1")));
    CLinkTestClient client;
    QCOMPARE(client.exchange(CLinkTestClient::record("MSG-HEART"), port), CLinkTestClient::heartReply());
}

void tst_CServerControl::badPortTextIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << "0";
    QTest::newRow("above 16 bits") << "70000";
    QTest::newRow("unknown service") << "nosuchservice";
}

void tst_CServerControl::badPortTextIsRefused()
{
    QFETCH(QString, text);
    CServerConfig config;
    CServerControl control(config);
    QSignalSpy log(&control, &CServerControl::logLine);
    const QStringList failures = control.start(text);
    QCOMPARE(failures, QStringList{QStringLiteral("链路端口 %1 打开失败: 侦听端口无效").arg(text)});
    QVERIFY(!control.isRunning());
    QVERIFY(!control.isLinkOpen());
    QCOMPARE(joined(log), failures.at(0) + QStringLiteral("\r\n"));
}

void tst_CServerControl::busyPortLeavesServerStopped()
{
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    const QString port = QString::number(holder.localPort());
    CServerConfig config;
    CServerControl control(config);
    QSignalSpy log(&control, &CServerControl::logLine);
    QCOMPARE(control.start(port), QStringList{QStringLiteral("链路端口 %1 打开失败: 端口已被占用").arg(port)});
    QVERIFY(!control.isRunning());
    QVERIFY(!control.isLinkOpen());
    QVERIFY(!joined(log).contains(QStringLiteral("运行在端口")));
    QVERIFY(joined(log).contains(QStringLiteral("端口已被占用")));
}

// the transfer side runs although the link port was busy; 运行 again retries the link alone
void tst_CServerControl::retryAfterFailedLinkOpensOnlyTheLink()
{
    CFakeTransferListener transfer;
    CServerConfig config;
    CServerControl control(config);
    control.setTransferListener(&transfer);
    auto holder = std::make_unique<QUdpSocket>();
    QVERIFY(holder->bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    const quint16 port = holder->localPort();
    QCOMPARE(control.start(QString::number(port)).size(), 1);
    QVERIFY(control.isRunning());
    QVERIFY(!control.isLinkOpen());
    QCOMPARE(transfer.listenCalls, 1);
    holder.reset();
    QVERIFY(control.start(QString::number(port)).isEmpty());
    QVERIFY(control.isLinkOpen());
    QCOMPARE(transfer.listenCalls, 1);
    QCOMPARE(transfer.closeCalls, 0);
}

void tst_CServerControl::transferFailureIsReportedLinkStillRuns()
{
    CFakeTransferListener transfer;
    CServerConfig config;
    CServerControl control(config);
    transfer.failWith = QStringLiteral("Socket Listen Error");
    control.setTransferListener(&transfer);
    QCOMPARE(control.start(QString::number(freeUdpPort())), QStringList{QStringLiteral("Socket Listen Error")});
    QVERIFY(control.isRunning());
    QVERIFY(control.isLinkOpen());
}

void tst_CServerControl::stopEndsBothAndReleasesPort()
{
    CFakeTransferListener transfer;
    CServerConfig config;
    CServerControl control(config);
    control.setTransferListener(&transfer);
    const quint16 port = freeUdpPort();
    QVERIFY(control.start(QString::number(port)).isEmpty());
    CLinkTestClient client;
    client.exchange(CLinkTestClient::record("MSG-CLIENT"), port);
    control.stop();
    QVERIFY(!control.isRunning());
    QVERIFY(!control.isLinkOpen());
    QVERIFY(!transfer.listening);
    QCOMPARE(control.link().clients().usedCount(), 1);
    QVERIFY(client.exchange(CLinkTestClient::record("MSG-HEART"), port, 200).isNull());
    QUdpSocket taker;
    QVERIFY(taker.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
}

QTEST_GUILESS_MAIN(tst_CServerControl)
#include "tst_CServerControl.moc"
