#include "CSizingControlBar.h"

#include <QtTest>
#include <QtWidgets>

class tst_CSizingControlBar : public QObject
{
    Q_OBJECT

private slots:
    void dockSideIds_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("top") << int(Qt::TopDockWidgetArea) << 0xE81B << true;
        QTest::newRow("left") << int(Qt::LeftDockWidgetArea) << 0xE81C << false;
        QTest::newRow("right") << int(Qt::RightDockWidgetArea) << 0xE81D << false;
        QTest::newRow("bottom") << int(Qt::BottomDockWidgetArea) << 0xE81E << true;
    }
    void dockSideIds()
    {
        QFETCH(int, area);
        QFETCH(int, id);
        QFETCH(bool, horizontal);
        QCOMPARE(CSizingControlBar::DockBarIdFor(Qt::DockWidgetArea(area)), id);
        QCOMPARE(int(CSizingControlBar::AreaFor(id)), area);
        QMainWindow frame;
        frame.setCentralWidget(new QWidget);
        auto *bar = new CSizingControlBar;
        QVERIFY(bar->Create(QStringLiteral("功能树"), &frame, QSize(150, 120), true, 100, Qt::DockWidgetArea(area)));
        QCOMPARE(bar->IsDockedHorizontally(), horizontal);
        QCOMPARE(bar->IsDockedVertically(), !horizontal);
        QCOMPARE(bar->GripperSize(), 12);
    }

    void sizesPerSideNeverBelowTheMinimum()
    {
        QMainWindow frame;
        frame.setCentralWidget(new QWidget);
        auto *bar = new CSizingControlBar;
        QVERIFY(!bar->Create(QStringLiteral("x"), nullptr, QSize(10, 10), false, 1));
        QVERIFY(bar->Create(QStringLiteral("功能树"), &frame, QSize(10, 300), false, 100));
        QCOMPARE(bar->GripperSize(), 0);
        QCOMPARE(bar->VerticalSize(), QSize(32, 300));
        QCOMPARE(bar->CalcDynamicLayout(false), QSize(32, 300));
        QCOMPARE(bar->CalcDynamicLayout(true), QSize(32, 300));
        frame.resize(800, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.resizeDocks({bar}, {180}, Qt::Horizontal);
        QTRY_COMPARE(bar->VerticalSize().width(), 180);
        QCOMPARE(bar->HorizontalSize(), QSize(32, 300)); // the other sides keep theirs
        QCOMPARE(bar->FloatingSize(), QSize(32, 300));
    }
};

QTEST_MAIN(tst_CSizingControlBar)
#include "tst_CSizingControlBar.moc"
