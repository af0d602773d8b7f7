#include "CControlResources.h"
#include "CMenuButton.h"
#include "CMenuTemplate.h"
#include "CTestColors.h"

#include <QtTest>
#include <QtWidgets>

class tst_CMenuButton : public QObject
{
    Q_OBJECT

private:
    CTestColors m_colors;

private slots:
    void initTestCase()
    {
        CControlResources::RegisterMenu(8100,
                                        CMenuTemplate()
                                            .BeginPopup(QStringLiteral("更多"))
                                            .Item(QStringLiteral("导出(&E)"), 301)
                                            .Item(QStringLiteral("打印(&P)"), 302)
                                            .EndPopup()
                                            .ToBytes());
    }

    void partsSplitTheButton()
    {
        QCOMPARE(CMenuButton::MainPart(QRect(0, 0, 100, 24)), QRect(0, 0, 79, 24));
        QCOMPARE(CMenuButton::ArrowPart(QRect(0, 0, 100, 24)), QRect(80, 0, 20, 24));
    }

    void paintsEdgesArrowAndElidedCaption()
    {
        QWidget w;
        CMenuButton b(&w);
        b.resize(100, 24);
        b.SetBackColor(QColor(220, 232, 248));
        b.SetText(QStringLiteral("一个非常非常非常长的按钮标题文字"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b, &leave);
        QImage img = b.grab().toImage();
        QCOMPARE(img.pixelColor(0, 5), m_colors.color(CSysColors::Light3D)); // raised outer edge
        QCOMPARE(img.pixelColor(78, 5), m_colors.color(CSysColors::DkShadow3D));
        QCOMPARE(img.pixelColor(79, 5), QColor(220, 232, 248)); // the gap between the parts
        QCOMPARE(img.pixelColor(90, 11), QColor(Qt::black));    // the arrow
        QCOMPARE(img.pixelColor(84, 5), QColor(220, 232, 248));

        QEnterEvent enter(QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)), b.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&b, &enter);
        QCOMPARE(b.CurrentState(), int(CMenuButton::Hover));
        img = b.grab().toImage();
        QCOMPARE(img.pixelColor(40, 0), QColor(199, 199, 199));
        QCOMPARE(img.pixelColor(0, 5), m_colors.color(CSysColors::Hilight3D)); // raised inner edge
    }

    void everyArrowClickOpensTheMenu()
    {
        QWidget w;
        CMenuButton b(&w);
        b.resize(100, 24);
        b.SetMenuId(8100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy picked(&b, &CMenuButton::menuCommand);
        int opened = 0;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(90, 12));
            QTRY_VERIFY2(b.Popup() && b.Popup()->isVisible(), qPrintable(QString::number(i)));
            ++opened;
            QCOMPARE(b.CurrentState(), int(CMenuButton::ArrowPressed));
            b.Popup()->close();
            QTRY_VERIFY(!b.ShownMenu()); // the loaded menu goes once the pop-up closes
        }
        QCOMPARE(opened, 3);
        QCOMPARE(picked.count(), 0);

        QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(90, 12));
        QTRY_VERIFY(b.Popup()->isVisible());
        QTest::keyClick(b.Popup(), Qt::Key_P);
        QVERIFY(picked.wait(1000));
        QCOMPARE(picked.first().first().toInt(), 302);
    }

    void withoutMenuTheArrowOnlyClicks()
    {
        QWidget w;
        CMenuButton b(&w);
        b.resize(100, 24);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy clicked(&b, &QAbstractButton::clicked);
        QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(90, 12));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!QApplication::activePopupWidget());
        QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
        QVERIFY(b.IsPressed());
        QCOMPARE(b.CurrentState(), int(CMenuButton::MainPressed));
        QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
    }

    void leavingEndsTheHover()
    {
        QWidget w;
        CMenuButton b(&w);
        b.resize(100, 24);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QEnterEvent enter(QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)), b.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&b, &enter);
        QCOMPARE(b.CurrentState(), int(CMenuButton::Hover));
        QMouseEvent out(QEvent::MouseMove, QPointF(150, 5), b.mapToGlobal(QPointF(150, 5)), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&b, &out);
        QCOMPARE(b.CurrentState(), int(CMenuButton::Normal));
        QVERIFY(!b.IsPressed());
    }
};

QTEST_MAIN(tst_CMenuButton)
#include "tst_CMenuButton.moc"
