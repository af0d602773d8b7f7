#include "CGbk.h"
#include "CPasswordService.h"
#include "CQVSoftApp.h"
#include "ShellTestBook.h"

#include <QtTest>

class tst_CPasswordService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void changes_data();
    void changes();
    void deletedUserIsNoSuccess();
    void unreadablePasswordStops();

private:
    QVariant storedOf(const QString &user);
    ShellTestBook m_book;
};

void tst_CPasswordService::init()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("pwd"));
    // another user's password must never move
    m_book.book.db().execute(QStringLiteral("update sysyhzd set sysyhzd_psw = ? where sysyhzd_bh = 'admin'"),
                             {CQVSoftApp::ShiftTextBack(QByteArrayLiteral("adminpw"))});
}

void tst_CPasswordService::cleanup()
{
    m_book.book.drop();
}

QVariant tst_CPasswordService::storedOf(const QString &user)
{
    return m_book.book.db().scalar(QStringLiteral("select sysyhzd_psw from sysyhzd where sysyhzd_bh = ?"), {user});
}

void tst_CPasswordService::changes_data()
{
    QTest::addColumn<QString>("current"); // "" = NULL in the table
    QTest::addColumn<QString>("oldTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("field"); // "" = done
    QTest::addColumn<QString>("message");
    const QString changed = QStringLiteral("密码已成功修改!");
    const QString tooLong = QStringLiteral("新密码不能超过31个字节(15个汉字)!");
    const QString chinese15 = QString(15, QChar(0x4E2D));
    QTest::newRow("no password yet, empty old") << ""
                                                << ""
                                                << "新密码1"
                                                << "新密码1"
                                                << "" << changed;
    QTest::newRow("quote and bracket kept") << "abc"
                                            << "abc"
                                            << "(x'y"
                                            << "(x'y"
                                            << "" << changed;
    QTest::newRow("31 bytes") << "abc"
                              << "abc" << chinese15 + "a" << chinese15 + "a"
                              << "" << changed;
    QTest::newRow("cleared") << "abc"
                             << "abc"
                             << ""
                             << ""
                             << "" << changed;
    QTest::newRow("wrong old") << "abc"
                               << "abd"
                               << "x"
                               << "x"
                               << "oldPassword"
                               << "旧密码不正确!";
    QTest::newRow("old is case-sensitive") << "abc"
                                           << "ABC"
                                           << "x"
                                           << "x"
                                           << "oldPassword"
                                           << "旧密码不正确!";
    QTest::newRow("empty old against a password") << "abc"
                                                  << ""
                                                  << "x"
                                                  << "x"
                                                  << "oldPassword"
                                                  << "旧密码不正确!";
    QTest::newRow("confirmation differs") << "abc"
                                          << "abc"
                                          << "x1"
                                          << "x2"
                                          << "confirmPassword"
                                          << "前后输入的新密码不一致!";
    // a longer password is refused, never cut: the cut one would fail at the next log-on
    QTest::newRow("32 letters") << "abc"
                                << "abc" << QString(32, QLatin1Char('a')) << QString(32, QLatin1Char('a'))
                                << "newPassword" << tooLong;
    QTest::newRow("16 Chinese") << "abc"
                                << "abc" << chinese15 + "中" << chinese15 + "中"
                                << "newPassword" << tooLong;
    QTest::newRow("letter then 16 Chinese") << ""
                                            << ""
                                            << "a" + chinese15 + "中"
                                            << "a" + chinese15 + "中"
                                            << "newPassword" << tooLong;
    QTest::newRow("outside GBK") << "abc"
                                 << "abc" << QString::fromUtf8("x\U0001F600") << QString::fromUtf8("x\U0001F600")
                                 << "newPassword"
                                 << "新密码只能使用简体中文字符集中的字符!";
}

void tst_CPasswordService::changes()
{
    QFETCH(QString, current);
    QFETCH(QString, oldTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, confirm);
    QFETCH(QString, field);
    QFETCH(QString, message);
    QByteArray currentStored;
    if (!current.isEmpty()) {
        QVERIFY(CQVSoftApp::StoredPassword(current, &currentStored));
        m_book.book.db().execute(QStringLiteral("update sysyhzd set sysyhzd_psw = ? where sysyhzd_bh = 'u1'"),
                                 {currentStored});
    }
    const QVariant before = storedOf(QStringLiteral("u1"));
    const QVariant adminBefore = storedOf(QStringLiteral("admin"));

    CPasswordService service(m_book.book.db());
    const CResult r = service.change(QStringLiteral("u1"), oldTyped, newTyped, confirm);
    QCOMPARE(r.ok, field.isEmpty());
    QCOMPARE(r.field, field);
    QCOMPARE(r.message, message);
    QVERIFY(!r.failure);

    const QVariant after = storedOf(QStringLiteral("u1"));
    if (r.ok && newTyped.isEmpty()) {
        QVERIFY(after.isNull());
    } else if (r.ok) {
        QCOMPARE(after.toByteArray(), CQVSoftApp::ShiftTextBack(CGbk::encode(newTyped)));
        QCOMPARE(CQVSoftApp::PasswordFromStored(after.toByteArray()), newTyped);
    } else {
        QCOMPARE(after, before); // nothing written
        QCOMPARE(after.isNull(), current.isEmpty());
    }
    QCOMPARE(storedOf(QStringLiteral("admin")), adminBefore);
}

void tst_CPasswordService::deletedUserIsNoSuccess()
{
    m_book.book.db().execute(QStringLiteral("delete from sysyhzd where sysyhzd_bh = 'u1'"));
    CPasswordService service(m_book.book.db());
    const CResult r = service.change(QStringLiteral("u1"), QString(), QStringLiteral("x"), QStringLiteral("x"));
    QVERIFY(!r.ok);
    QVERIFY(r.failure);
    QVERIFY(!r.message.contains(QStringLiteral("成功")));
    QCOMPARE(m_book.book.db().scalar(QStringLiteral("select count(*) from sysyhzd")).toInt(), 1);
}

void tst_CPasswordService::unreadablePasswordStops()
{
    // with the column gone the read fails: an empty old password must not pass as "none"
    m_book.book.db().execute(QStringLiteral("alter table sysyhzd rename column sysyhzd_psw to sysyhzd_psw_old"));
    CPasswordService service(m_book.book.db());
    const CResult r = service.change(QStringLiteral("u1"), QString(), QStringLiteral("x"), QStringLiteral("x"));
    QVERIFY(!r.ok);
    QVERIFY(r.failure);
    QVERIFY2(r.message.contains(QStringLiteral("sysyhzd_psw")), qPrintable(r.message));
    QVERIFY(m_book.book.db()
                .scalar(QStringLiteral("select sysyhzd_psw_old from sysyhzd where sysyhzd_bh = 'u1'"))
                .isNull());
}

QTEST_GUILESS_MAIN(tst_CPasswordService)
#include "tst_CPasswordService.moc"
