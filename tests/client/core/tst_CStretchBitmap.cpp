#include "CStretchBitmap.h"

#include <QPainter>
#include <QWidget>
#include <QtTest>

// The bitmap is stretched over the whole window, whatever its size, under the window's own painting.
class tst_CStretchBitmap : public QObject
{
    Q_OBJECT
private slots:
    void bitmapCoversTheWindowStretched();
    void windowPaintsOverTheBitmap();
    void removingRestoresThePlainBackground();
    void shownWindowRepaintsAtOnce();
};

namespace {
// Two pixels: red then blue. Tiled it would alternate; stretched it is two halves.
QPixmap halves()
{
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 0, 255));
    return QPixmap::fromImage(img);
}

QRgb pixel(QWidget &w, int x, int y)
{
    return w.grab().toImage().pixel(x, y);
}

class CMarkedWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, 10, 10), Qt::green);
    }
};

class CPaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};
} // namespace

void tst_CStretchBitmap::bitmapCoversTheWindowStretched()
{
    QWidget w;
    w.resize(100, 40);
    CStretchBitmap *s = CStretchBitmap::install(&w, halves());
    QVERIFY(s);
    QCOMPARE(CStretchBitmap::of(&w), s);
    QCOMPARE(CStretchBitmap::install(&w, halves()), s); // one per window
    QCOMPARE(pixel(w, 5, 20), qRgb(255, 0, 0));
    QCOMPARE(pixel(w, 45, 20), qRgb(255, 0, 0));
    QCOMPARE(pixel(w, 55, 39), qRgb(0, 0, 255));
    QCOMPARE(pixel(w, 99, 0), qRgb(0, 0, 255));
    w.resize(300, 40);
    QCOMPARE(pixel(w, 140, 20), qRgb(255, 0, 0));
    QCOMPARE(pixel(w, 160, 20), qRgb(0, 0, 255));
}

void tst_CStretchBitmap::windowPaintsOverTheBitmap()
{
    CMarkedWidget w;
    w.resize(100, 40);
    CStretchBitmap::install(&w, halves());
    QCOMPARE(pixel(w, 5, 5), qRgb(0, 255, 0));
    QCOMPARE(pixel(w, 5, 20), qRgb(255, 0, 0));
}

void tst_CStretchBitmap::removingRestoresThePlainBackground()
{
    QWidget w;
    w.resize(100, 40);
    const QRgb plain = pixel(w, 5, 20);
    CStretchBitmap::install(&w, halves());
    QCOMPARE(pixel(w, 5, 20), qRgb(255, 0, 0));
    CStretchBitmap::remove(&w);
    QVERIFY(!CStretchBitmap::of(&w));
    QCOMPARE(pixel(w, 5, 20), plain);
    CStretchBitmap::remove(&w); // nothing left to remove
    QVERIFY(!CStretchBitmap::install(nullptr, halves()));
}

void tst_CStretchBitmap::shownWindowRepaintsAtOnce()
{
    // a window on screen shows a newly installed bitmap without waiting for another repaint
    CPaintCounter w;
    w.resize(100, 40);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CStretchBitmap::remove(&w);
    QCoreApplication::processEvents();
    w.paints = 0;
    CStretchBitmap::install(&w, halves());
    QTRY_VERIFY(w.paints > 0);
}

QTEST_MAIN(tst_CStretchBitmap)
#include "tst_CStretchBitmap.moc"
