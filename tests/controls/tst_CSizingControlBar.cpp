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

    void sizingEdgeFacesTheCentre_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QRect>("edge");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<QSize>("resized");
        // a 100 by 60 bar; the pointer moves by (+30, +20) from where the resize began
        QTest::newRow("top") << 0xE81B << QRect(0, 55, 100, 5) << QMargins(2, 2, 2, 7) << QPoint(30, 20)
                             << QSize(100, 80);
        QTest::newRow("bottom") << 0xE81E << QRect(0, 0, 100, 5) << QMargins(2, 7, 2, 2) << QPoint(30, 20)
                                << QSize(100, 40);
        QTest::newRow("left") << 0xE81C << QRect(95, 0, 5, 60) << QMargins(2, 2, 7, 2) << QPoint(30, 20)
                              << QSize(130, 60);
        QTest::newRow("right") << 0xE81D << QRect(0, 0, 5, 60) << QMargins(7, 2, 2, 2) << QPoint(30, 20)
                               << QSize(70, 60);
    }
    void sizingEdgeFacesTheCentre()
    {
        QFETCH(int, id);
        QFETCH(QRect, edge);
        QFETCH(QMargins, margins);
        QFETCH(QPoint, move);
        QFETCH(QSize, resized);
        const QRect bar(0, 0, 100, 60);
        QCOMPARE(CSizingControlBar::SizingEdgeRect(bar, id, false), edge);
        QVERIFY(CSizingControlBar::SizingEdgeRect(bar, id, true).isEmpty()); // floating: no edge
        QCOMPARE(CSizingControlBar::ContentMargins(id, false), margins);
        QCOMPARE(CSizingControlBar::ContentMargins(id, true), QMargins(2, 2, 2, 2));
        const QSize big(1000, 1000), min(32, 32);
        QCOMPARE(CSizingControlBar::ResizedSize(QSize(100, 60), move, id, min, big), resized);
        // far past either end: the minimum and then the maximum hold, the other dimension stays
        const QPoint grow = resized.width() > 100 || resized.height() > 60 ? move : -move;
        const QSize shrunk = CSizingControlBar::ResizedSize(QSize(100, 60), -grow * 100, id, min, big);
        const QSize capped = CSizingControlBar::ResizedSize(QSize(100, 60), grow * 100, id, min, QSize(150, 150));
        const bool horizontal = id == 0xE81B || id == 0xE81E;
        QCOMPARE(shrunk, horizontal ? QSize(100, 32) : QSize(32, 60));
        QCOMPARE(capped, horizontal ? QSize(100, 150) : QSize(150, 60));
    }

    void draggingTheEdgeResizesLiveAndCancelRestores()
    {
        QMainWindow frame;
        frame.setCentralWidget(new QWidget);
        auto *bar = new CSizingControlBar;
        bar->setWidget(new QWidget);
        QVERIFY(bar->Create(QStringLiteral("功能树"), &frame, QSize(150, 200), true, 100, Qt::LeftDockWidgetArea));
        frame.resize(800, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.resizeDocks({bar}, {150}, Qt::Horizontal);
        QTRY_COMPARE(bar->width(), 150);

        auto *edge = bar->findChild<QWidget *>(QStringLiteral("sizingEdge"));
        QVERIFY(edge);
        QVERIFY(edge->isVisible());
        QCOMPARE(edge->geometry(), QRect(145, 0, 5, bar->height()));
        QCOMPARE(edge->cursor().shape(), Qt::SplitHCursor);
        // the contents stay clear of the edge
        QVERIFY(bar->widget()->geometry().right() < edge->geometry().left());

        QTest::mousePress(edge, Qt::LeftButton, {}, QPoint(2, 50));
        QVERIFY(bar->IsTracking());
        QTest::mouseMove(edge, QPoint(42, 50));
        QTRY_COMPARE(bar->width(), 190); // live, while the button is still down
        QTest::mouseRelease(edge, Qt::LeftButton, {}, QPoint(42, 50));
        QVERIFY(!bar->IsTracking());
        QCOMPARE(bar->VerticalSize().width(), 190);
        QCOMPARE(bar->CalcDynamicLayout(false).width(), 190);
        QCOMPARE(bar->HorizontalSize(), QSize(150, 200)); // the other sides keep theirs

        // cancelled: the size it started from comes back
        const QPoint start = edge->mapToGlobal(QPoint(2, 50));
        bar->BeginResize(start);
        bar->ResizeTo(start + QPoint(-100, 0));
        QTRY_COMPARE(bar->width(), 90);
        bar->EndResize(true);
        QTRY_COMPARE(bar->width(), 190);

        // never below the minimum, never past the frame
        bar->BeginResize(start);
        bar->ResizeTo(start + QPoint(-500, 0));
        QCOMPARE(bar->VerticalSize().width(), 32);
        bar->ResizeTo(start + QPoint(5000, 0));
        QCOMPARE(bar->VerticalSize().width(), bar->MaxResizeSize().width());
        bar->EndResize(true);

        // docked at the bottom the edge is on top and resizes the height
        frame.addDockWidget(Qt::BottomDockWidgetArea, bar);
        QTRY_VERIFY(bar->IsDockedHorizontally());
        QTRY_COMPARE(edge->geometry(), QRect(0, 0, bar->width(), 5));
        QCOMPARE(edge->cursor().shape(), Qt::SplitVCursor);
        frame.resizeDocks({bar}, {150}, Qt::Vertical);
        QTRY_COMPARE(bar->height(), 150);
        const int height = bar->height();
        const QPoint top = edge->mapToGlobal(QPoint(50, 2));
        bar->BeginResize(top);
        bar->ResizeTo(top + QPoint(0, -30));
        bar->EndResize();
        QTRY_COMPARE(bar->height(), height + 30);
        QCOMPARE(bar->HorizontalSize().height(), height + 30);

        // a double click on the title band floats the bar; a floating bar has no edge and does
        // not start a resize
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(8, bar->height() / 2));
        QTRY_VERIFY(bar->isFloating());
        QCOMPARE(bar->size(), bar->FloatingSize());
        QTRY_VERIFY(!edge->isVisible());
        bar->BeginResize(top);
        QVERIFY(!bar->IsTracking());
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
