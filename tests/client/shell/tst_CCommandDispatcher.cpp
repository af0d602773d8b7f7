#include "CCommandDispatcher.h"
#include "CCommandTable.h"

#include <QSignalSpy>
#include <QtTest>

// The gate with a rights check that records what it was asked; the database side of the check
// is exercised with the main window.
class tst_CCommandDispatcher : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void gateOrder_data();
    void gateOrder();
    void bookStateRules_data();
    void bookStateRules();
    void disabledCommandSaysWhy_data();
    void disabledCommandSaysWhy();
    void helpKeyAsksUnderEmptyName();
    void unknownNameRunsNothing();
    void postedCommandPassesGateLater();

private:
    QStringList m_asked;
    QSet<QString> m_denied;
    bool m_bookOpened = false;
    std::unique_ptr<CCommandDispatcher> make();
};

std::unique_ptr<CCommandDispatcher> tst_CCommandDispatcher::make()
{
    return std::make_unique<CCommandDispatcher>(
        CCommandTable::instance(),
        [this](const QString &key) {
            m_asked << key;
            return !m_denied.contains(key);
        },
        [this] { return m_bookOpened; });
}

void tst_CCommandDispatcher::init()
{
    m_asked.clear();
    m_denied.clear();
    m_bookOpened = false;
}

void tst_CCommandDispatcher::gateOrder_data()
{
    QTest::addColumn<bool>("denied");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("extraEnabled");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("runs");
    using R = CCommandDispatcher::Result;
    QTest::newRow("allowed and enabled") << false << true << true << int(R::Done) << 1;
    QTest::newRow("refused before anything") << true << true << true << int(R::Refused) << 0;
    QTest::newRow("refused though unwired") << true << false << true << int(R::Refused) << 0;
    QTest::newRow("allowed but unwired") << false << false << true << int(R::Disabled) << 0;
    QTest::newRow("allowed but disabled") << false << true << false << int(R::Disabled) << 0;
}

void tst_CCommandDispatcher::gateOrder()
{
    QFETCH(bool, denied);
    QFETCH(bool, handled);
    QFETCH(bool, extraEnabled);
    QFETCH(int, result);
    QFETCH(int, runs);
    auto d = make();
    if (denied) {
        m_denied << QStringLiteral("用户及权限管理");
    }
    int ran = 0;
    if (handled) {
        d->setHandler(
            32845, [&ran] { ++ran; }, [extraEnabled] { return extraEnabled; });
    }
    QSignalSpy refused(d.get(), &CCommandDispatcher::refused);
    QCOMPARE(int(d->execute(32845)), result);
    QCOMPARE(ran, runs);
    QCOMPARE(m_asked, QStringList{QStringLiteral("用户及权限管理")});
    QCOMPARE(refused.count(), denied ? 1 : 0);
}

void tst_CCommandDispatcher::bookStateRules_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("runs");
    QTest::newRow("provisional receipt before opening") << 32922 << false << true;
    QTest::newRow("provisional receipt after opening") << 32922 << true << false;
    QTest::newRow("end initialisation after opening") << 32924 << true << false;
    QTest::newRow("undo initialisation before opening") << 32925 << false << false;
    QTest::newRow("undo initialisation after opening") << 32925 << true << true;
    QTest::newRow("ordinary document either way") << 1135 << true << true;
}

void tst_CCommandDispatcher::bookStateRules()
{
    QFETCH(int, id);
    QFETCH(bool, opened);
    QFETCH(bool, runs);
    auto d = make();
    m_bookOpened = opened;
    int ran = 0;
    d->setHandler(id, [&ran] { ++ran; });
    QCOMPARE(d->isEnabled(id), runs);
    d->execute(id);
    QCOMPARE(ran, runs ? 1 : 0);
    QCOMPARE(m_asked.size(), 1); // asked whatever the state
}

void tst_CCommandDispatcher::disabledCommandSaysWhy_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("handled"); // a handler whose screen is there
    QTest::addColumn<QString>("reason");
    QTest::newRow("opening document after opening")
        << 32922 << true << true
        << "账套已结束初始化:「期初暂估单」属于期初录入,只能在结束初始化之前使用;如需补录期初数据,请先反初始化。";
    QTest::newRow("opening import after opening") << 33107 << true << true
                                                  << "账套已结束初始化:「基础资料导入」属于期初录入,只能在结束初始化"
                                                     "之前使用;如需补录期初数据,请先反初始化。";
    QTest::newRow("end initialisation twice") << 32924 << true << true << "账套已经结束初始化,不能再次结束。";
    QTest::newRow("undo initialisation before opening") << 32925 << false << true
                                                        << "账套尚未结束初始化,不需要反初始化。";
    QTest::newRow("screen not there") << 32922 << false << false << "「期初暂估单」的界面尚未提供。";
    QTest::newRow("enabled: no reason") << 32922 << false << true << "";
}

void tst_CCommandDispatcher::disabledCommandSaysWhy()
{
    QFETCH(int, id);
    QFETCH(bool, opened);
    QFETCH(bool, handled);
    QFETCH(QString, reason);
    auto d = make();
    m_bookOpened = opened;
    d->setHandler(id, [] {}, [handled] { return handled; });
    QCOMPARE(d->isEnabled(id), reason.isEmpty());
    QCOMPARE(d->disabledReason(id), reason);
}

void tst_CCommandDispatcher::helpKeyAsksUnderEmptyName()
{
    auto d = make();
    int ran = 0;
    d->setHandler(CCommandTable::HelpKeyCommand, [&ran] { ++ran; });
    QCOMPARE(d->execute(CCommandTable::HelpKeyCommand), CCommandDispatcher::Result::Done);
    QCOMPARE(m_asked, QStringList{QString()});
    QCOMPARE(ran, 1);
}

void tst_CCommandDispatcher::unknownNameRunsNothing()
{
    auto d = make();
    int ran = 0;
    d->setHandler(32967, [&ran] { ++ran; });
    QCOMPARE(d->executeByName(QStringLiteral("往来")), CCommandDispatcher::Result::Unknown);
    QVERIFY(m_asked.isEmpty());
    QCOMPARE(d->executeByName(QStringLiteral(" 往来户 ")), CCommandDispatcher::Result::Done);
    QCOMPARE(m_asked, QStringList{QStringLiteral("往来户")});
    QCOMPARE(ran, 1);
}

void tst_CCommandDispatcher::postedCommandPassesGateLater()
{
    auto d = make();
    int ran = 0;
    d->setHandler(32855, [&ran] { ++ran; });
    d->post(32855);
    QVERIFY(m_asked.isEmpty()); // nothing before the event loop runs
    QCoreApplication::processEvents();
    QCOMPARE(m_asked, QStringList{QStringLiteral("重新登录")});
    QCOMPARE(ran, 1);
}

QTEST_GUILESS_MAIN(tst_CCommandDispatcher)
#include "tst_CCommandDispatcher.moc"
