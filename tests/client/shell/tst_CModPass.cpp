#include "CGbk.h"
#include "CModPass.h"
#include "CScriptedPrompts.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

class tst_CModPass : public QObject
{
    Q_OBJECT
private slots:
    void entryKeepsThirtyOneBytes_data();
    void entryKeepsThirtyOneBytes();
    void noBookKeepsDialogOpen();
};

void tst_CModPass::entryKeepsThirtyOneBytes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("31 letters") << QString(31, QLatin1Char('a')) << QString(31, QLatin1Char('a'));
    QTest::newRow("32 letters") << QString(32, QLatin1Char('a')) << QString(31, QLatin1Char('a'));
    // a Chinese character takes two bytes and is never split
    QTest::newRow("16 Chinese") << QString(16, QChar(0x4E2D)) << QString(15, QChar(0x4E2D));
    QTest::newRow("letter then 16 Chinese") << "a" + QString(16, QChar(0x4E2D)) << "a" + QString(15, QChar(0x4E2D));
}

void tst_CModPass::entryKeepsThirtyOneBytes()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    CModPass dialog;
    for (QLineEdit *edit : {dialog.oldEdit(), dialog.newEdit(), dialog.confirmEdit()}) {
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        for (const QChar c : typed) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, c.toLatin1());
            } else {
                QInputMethodEvent ime;                  // Chinese comes through the input method
                ime.setCommitString(QString(c));
                QCoreApplication::sendEvent(edit, &ime);
            }
        }
        QCOMPARE(edit->text(), kept);
        QVERIFY(CGbk::byteLength(edit->text()) <= 31);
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
