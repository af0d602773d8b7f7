#include "CControlValue.h"
#include "CFormLayout.h"

#include <QFrame>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

namespace {
enum : int {
    IdA = 1001,
    IdB = 1002,
    IdC = 1003,
    IdNested = 1004,
    IdMissing = 1999,
};

QWidget *control(QWidget *parent, int id, const QRect &geometry)
{
    auto *w = new QPushButton(parent);
    w->setProperty(CControlValue::kControlIdProperty, id);
    w->setGeometry(geometry);
    return w;
}

// A 400 x 300 form: A is 80 x 24 at (200, 100), B 50 x 30 near the corner, C anywhere, and one
// control inside a frame at (20, 20).
struct Form
{
    QWidget window;
    QWidget *a = control(&window, IdA, QRect(200, 100, 80, 24));
    QWidget *b = control(&window, IdB, QRect(10, 10, 50, 30));
    QWidget *c = control(&window, IdC, QRect(0, 0, 10, 10));
    QFrame *frame = new QFrame(&window);
    QWidget *nested = nullptr;

    Form()
    {
        window.resize(400, 300);
        frame->setGeometry(20, 20, 300, 200);
        nested = control(frame, IdNested, QRect(5, 5, 60, 20));
    }
};
} // namespace

// Moving a form's controls when its window is resized.
class tst_CFormLayout : public QObject
{
    Q_OBJECT
private slots:
    void placeBeside_data();
    void placeBeside();
    void anchorToCorner_data();
    void anchorToCorner();
    void fitBetweenSpansTheWidth();
    void nestedControlsMoveInParentCoordinates();
    void missingControlDoesNothing();
    void toolbarTakesSmallIcons();
};

void tst_CFormLayout::placeBeside_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QRect>("expected");
    // side 0 takes A's size: right edge 10 px left of A, 80 x 24 whatever B was
    QTest::newRow("0: left of A, A's size") << 0 << 10 << QRect(110, 100, 80, 24);
    QTest::newRow("1: below A, left edges aligned") << 1 << 10 << QRect(200, 134, 50, 30);
    QTest::newRow("2: right of A, bottom edges aligned") << 2 << 10 << QRect(290, 94, 50, 30);
    QTest::newRow("3: above A, left edges aligned") << 3 << 10 << QRect(200, 60, 50, 30);
    QTest::newRow("no gap") << 2 << 0 << QRect(280, 94, 50, 30);
    QTest::newRow("other sides leave B") << 4 << 10 << QRect(10, 10, 50, 30);
}

void tst_CFormLayout::placeBeside()
{
    QFETCH(int, side);
    QFETCH(int, gap);
    QFETCH(QRect, expected);
    Form form;
    QVERIFY(CFormLayout::PlaceControlBeside(IdA, IdB, side, gap, &form.window));
    QCOMPARE(form.b->geometry(), expected);
    QCOMPARE(form.a->geometry(), QRect(200, 100, 80, 24));
}

void tst_CFormLayout::anchorToCorner_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("0 top-left") << 0 << QPoint(10, 10);
    QTest::newRow("1 bottom-left") << 1 << QPoint(10, 260);
    // bottom-right corner 10 px inside P's bottom-right corner
    QTest::newRow("2 bottom-right") << 2 << QPoint(340, 260);
    QTest::newRow("3 top-right") << 3 << QPoint(340, 10);
}

void tst_CFormLayout::anchorToCorner()
{
    QFETCH(int, corner);
    QFETCH(QPoint, topLeft);
    Form form;
    QVERIFY(CFormLayout::AnchorControl(IdB, corner, 10, 10, &form.window));
    QCOMPARE(form.b->geometry(), QRect(topLeft, QSize(50, 30)));
}

void tst_CFormLayout::fitBetweenSpansTheWidth()
{
    Form form;
    form.b->setGeometry(10, 250, 50, 30);
    QVERIFY(CFormLayout::FitControlBetween(IdA, IdB, IdC, &form.window));
    QCOMPARE(form.c->geometry(), QRect(5, 129, 390, 116)); // 5 below A's bottom, 5 above B's top

    form.window.resize(600, 300); // the window grows: so does C
    QVERIFY(CFormLayout::FitControlBetween(IdA, IdB, IdC, &form.window));
    QCOMPARE(form.c->geometry(), QRect(5, 129, 590, 116));
}

void tst_CFormLayout::nestedControlsMoveInParentCoordinates()
{
    Form form;
    QCOMPARE(CFormLayout::rectIn(&form.window, form.nested), QRect(25, 25, 60, 20));
    QVERIFY(CFormLayout::AnchorControl(IdNested, 2, 10, 10, &form.window));
    QCOMPARE(CFormLayout::rectIn(&form.window, form.nested), QRect(330, 270, 60, 20));
    QCOMPARE(form.nested->geometry(), QRect(310, 250, 60, 20));

    QVERIFY(CFormLayout::PlaceControlBeside(IdNested, IdB, 3, 10, &form.window));
    QCOMPARE(form.b->geometry(), QRect(330, 230, 50, 30));
}

void tst_CFormLayout::missingControlDoesNothing()
{
    Form form;
    const QRect a = form.a->geometry();
    const QRect b = form.b->geometry();
    const QRect c = form.c->geometry();
    QVERIFY(!CFormLayout::PlaceControlBeside(IdMissing, IdB, 0, 10, &form.window));
    QVERIFY(!CFormLayout::PlaceControlBeside(IdA, IdMissing, 0, 10, &form.window));
    QVERIFY(!CFormLayout::FitControlBetween(IdA, IdMissing, IdC, &form.window));
    QVERIFY(!CFormLayout::FitControlBetween(IdA, IdB, IdMissing, &form.window));
    QVERIFY(!CFormLayout::AnchorControl(IdMissing, 2, 10, 10, &form.window));
    QVERIFY(!CFormLayout::AnchorControl(IdA, 2, 10, 10, nullptr));
    QCOMPARE(form.a->geometry(), a);
    QCOMPARE(form.b->geometry(), b);
    QCOMPARE(form.c->geometry(), c);
}

void tst_CFormLayout::toolbarTakesSmallIcons()
{
    QToolBar toolbar;
    toolbar.setIconSize(QSize(32, 32));
    QCOMPARE(CFormLayout::AddToolbarBitmap(&toolbar), 0);
    QCOMPARE(toolbar.iconSize(), QSize(16, 16));
    QCOMPARE(CFormLayout::AddToolbarBitmap(nullptr), -1);
}

QTEST_MAIN(tst_CFormLayout)
#include "tst_CFormLayout.moc"
