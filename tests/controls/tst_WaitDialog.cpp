#include "WaitDialog.h"

#include <QtTest>
#include <QtWidgets>

class tst_WaitDialog : public QObject
{
    Q_OBJECT

private slots:
    void dotsFollowTheTicks()
    {
        QWidget owner;
        owner.resize(400, 300);
        WaitDialog dlg(&owner);
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        const QStringList expected{QStringLiteral("正在刷新,请稍后..."), QStringLiteral("正在刷新,请稍后."),
                                   QStringLiteral("正在刷新,请稍后.."), QStringLiteral("正在刷新,请稍后...")};
        for (const QString &text : expected) {
            dlg.OnTimer();
            QCOMPARE(dlg.Text(), text);
        }
        QCOMPARE(dlg.Ticks(), 4);
    }

    void centredOverItsOwnerAndClosedByCancel()
    {
        QWidget owner;
        owner.setGeometry(100, 100, 400, 300);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        WaitDialog dlg(&owner);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(qAbs(dlg.geometry().center().x() - owner.geometry().center().x()) <= 1);
        QVERIFY(qAbs(dlg.geometry().center().y() - owner.geometry().center().y()) <= 1);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
    }
};

QTEST_MAIN(tst_WaitDialog)
#include "tst_WaitDialog.moc"
