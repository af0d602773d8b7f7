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
    QTest::addColumn<QString>("current");         // "" = NULL in the table
    QTest::addColumn<QString>("oldTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    using O = CPasswordService::Outcome;
    QTest::newRow("no password yet, empty old") << "" << "" << "新密码1" << "新密码1" << int(O::Changed) << "密码已成功修改!";
    QTest::newRow("quote and bracket kept") << "abc" << "abc" << "(x'y" << "(x'y" << int(O::Changed) << "密码已成功修改!";
    QTest::newRow("31 bytes") << "abc" << "abc" << QString(15, QChar(0x4E2D)) + "a" << QString(15, QChar(0x4E2D)) + "a"
                              << int(O::Changed) << "密码已成功修改!";
    QTest::newRow("cleared") << "abc" << "abc" << "" << "" << int(O::Changed) << "密码已成功修改!";
    QTest::newRow("wrong old") << "abc" << "abd" << "x" << "x" << int(O::WrongOld) << "旧密码不正确!";
    QTest::newRow("old is case-sensitive") << "abc" << "ABC" << "x" << "x" << int(O::WrongOld) << "旧密码不正确!";
    QTest::newRow("empty old against a password") << "abc" << "" << "x" << "x" << int(O::WrongOld) << "旧密码不正确!";
    QTest::newRow("confirmation differs") << "abc" << "abc" << "x1" << "x2" << int(O::Mismatch) << "前后输入的新密码不一致!";
    QTest::newRow("32 bytes") << "abc" << "abc" << QString(16, QChar(0x4E2D)) << QString(16, QChar(0x4E2D))
                              << int(O::TooLong) << "新密码最长31个字节(一个汉字占两个字节)!";
}

void tst_CPasswordService::changes()
{
    QFETCH(QString, current);
    QFETCH(QString, oldTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, confirm);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QByteArray currentStored;
    if (!current.isEmpty()) {
        QVERIFY(CQVSoftApp::StoredPassword(current, &currentStored));
        m_book.book.db().execute(QStringLiteral("update sysyhzd set sysyhzd_psw = ? where sysyhzd_bh = 'u1'"),
                                 {currentStored});
    }
    const QVariant adminBefore = storedOf(QStringLiteral("admin"));

    CPasswordService service(m_book.book.db());
    const CPasswordService::Result r = service.change(QStringLiteral("u1"), oldTyped, newTyped, confirm);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(r.message, message);

    const QVariant after = storedOf(QStringLiteral("u1"));
    if (r.ok() && newTyped.isEmpty()) {
        QVERIFY(after.isNull());
    } else if (r.ok()) {
        QCOMPARE(after.toByteArray(), CQVSoftApp::ShiftTextBack(CGbk::encode(newTyped)));
        QCOMPARE(CQVSoftApp::PasswordFromStored(after.toByteArray()), newTyped);
    } else {
        QCOMPARE(after.toByteArray(), currentStored);     // nothing written
    }
    QCOMPARE(storedOf(QStringLiteral("admin")), adminBefore);
}

void tst_CPasswordService::deletedUserIsNoSuccess()
{
    m_book.book.db().execute(QStringLiteral("delete from sysyhzd where sysyhzd_bh = 'u1'"));
    CPasswordService service(m_book.book.db());
    const CPasswordService::Result r = service.change(QStringLiteral("u1"), QString(), QStringLiteral("x"), QStringLiteral("x"));
    QCOMPARE(r.outcome, CPasswordService::Outcome::Failed);
    QVERIFY(!r.message.contains(QStringLiteral("成功")));
    QCOMPARE(m_book.book.db().scalar(QStringLiteral("select count(*) from sysyhzd")).toInt(), 1);
}

void tst_CPasswordService::unreadablePasswordStops()
{
    // with the column gone the read fails: an empty old password must not pass as "none"
    m_book.book.db().execute(QStringLiteral("alter table sysyhzd rename column sysyhzd_psw to sysyhzd_psw_old"));
    CPasswordService service(m_book.book.db());
    const CPasswordService::Result r = service.change(QStringLiteral("u1"), QString(), QStringLiteral("x"), QStringLiteral("x"));
    QCOMPARE(r.outcome, CPasswordService::Outcome::Failed);
    QVERIFY2(r.message.contains(QStringLiteral("sysyhzd_psw")), qPrintable(r.message));
    QVERIFY(m_book.book.db().scalar(QStringLiteral("select sysyhzd_psw_old from sysyhzd where sysyhzd_bh = 'u1'")).isNull());
}

QTEST_GUILESS_MAIN(tst_CPasswordService)
#include "tst_CPasswordService.moc"
