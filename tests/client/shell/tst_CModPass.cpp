#include "CGbk.h"
#include "CModPass.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "ShellTestBook.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

#include <memory>

class tst_CModPass : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void entryKeepsEverythingTyped_data();
    void entryKeepsEverythingTyped();
    void newPassword_data();
    void newPassword();
    void noBookKeepsDialogOpen();

private:
    static void type(QLineEdit *edit, const QString &text);

    ShellTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CModPass::cleanup()
{
    m_app.reset();
    m_book.book.drop();
}

void tst_CModPass::type(QLineEdit *edit, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QInputMethodEvent ime; // Chinese comes through the input method
            ime.setCommitString(QString(c));
            QCoreApplication::sendEvent(edit, &ime);
        }
    }
}

void tst_CModPass::entryKeepsEverythingTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("32 letters") << QString(32, QLatin1Char('a'));
    QTest::newRow("letter then 16 Chinese") << "a" + QString(16, QChar(0x4E2D));
}

// the edits cut nothing: a silently cut password would not match at log-on
void tst_CModPass::entryKeepsEverythingTyped()
{
    QFETCH(QString, typed);
    CModPass dialog;
    for (QLineEdit *edit : {dialog.oldEdit(), dialog.newEdit(), dialog.confirmEdit()}) {
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        type(edit, typed);
        QCOMPARE(edit->text(), typed);
    }
}

void tst_CModPass::newPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::newRow("31 bytes") << QString(15, QChar(0x4E2D)) + "a" << true << "密码已成功修改!";
    QTest::newRow("32 letters") << QString(32, QLatin1Char('a')) << false << "新密码不能超过31个字节(15个汉字)!";
    QTest::newRow("16 Chinese") << QString(16, QChar(0x4E2D)) << false << "新密码不能超过31个字节(15个汉字)!";
}

void tst_CModPass::newPassword()
{
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("modpass"));
    m_app = std::make_unique<CQVSoftApp>();
    m_book.logOn(*m_app);
    const auto stored = [this] {
        return m_book.book.db().scalar(QStringLiteral("select sysyhzd_psw from sysyhzd where sysyhzd_bh = 'u1'"));
    };
    QVERIFY(stored().isNull());

    CScriptedPrompts prompts;
    CModPass dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    type(dialog.newEdit(), password);
    type(dialog.confirmEdit(), password);
    dialog.accept();

    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(prompts.count(CPrompts::Kind::Information), 1);
    QCOMPARE(prompts.lastText(), message);
    QCOMPARE(dialog.isVisible(), !accepted);
    if (accepted) {
        QCOMPARE(CQVSoftApp::PasswordFromStored(stored().toByteArray()), password);
    } else {
        QVERIFY(stored().isNull()); // nothing written
        QCOMPARE(dialog.focusWidget(), dialog.newEdit());
        QCOMPARE(dialog.newEdit()->text(), password); // the user mends his own input
    }
}

void tst_CModPass::noBookKeepsDialogOpen()
{
    CScriptedPrompts prompts;
    CModPass dialog;
    dialog.newEdit()->setText(QStringLiteral("x"));
    dialog.confirmEdit()->setText(QStringLiteral("x"));
    dialog.show();
    dialog.accept();
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
}

QTEST_MAIN(tst_CModPass)
#include "tst_CModPass.moc"
