#include "CMdiArea.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>
#include <QtTest>

class tst_CMdiArea : public QObject
{
    Q_OBJECT
private slots:
    void emptyAreaShowsNameAtLowerRight();
    void nameFollowsTheCorner();
};

namespace {
const QColor kGround(133, 157, 241);

// The bounding box of every pixel that is not the blue ground.
QRect markedPixels(const QImage &img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) != kGround) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QImage paintArea(const QSize &size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    CMdiArea::OnEraseMDIClientBackground(p, img.rect(), QFont());
    return img;
}
} // namespace

void tst_CMdiArea::emptyAreaShowsNameAtLowerRight()
{
    const QImage img = paintArea(QSize(600, 400));
    const QRect text = markedPixels(img);
    QVERIFY(!text.isEmpty());
    // the name sits 80 pixels from the right and 20 from the bottom; the rest is the ground
    QVERIFY2(text.right() <= 600 - 80 && text.right() > 600 - 80 - 20, qPrintable(QString::number(text.right())));
    QVERIFY(text.bottom() <= 400 - 20);
    QVERIFY(text.top() > 400 / 2 && text.left() > 600 / 2);
    bool dark = false, light = false;
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            dark = dark || img.pixelColor(x, y) == QColor(0, 45, 85);
            light = light || img.pixelColor(x, y) == QColor(255, 254, 240);
        }
    }
    QVERIFY(dark && light); // shadow and the name over it
}

void tst_CMdiArea::nameFollowsTheCorner()
{
    const QRect small = markedPixels(paintArea(QSize(600, 400)));
    const QRect large = markedPixels(paintArea(QSize(900, 700)));
    QCOMPARE(large.size(), small.size());
    QCOMPARE(large.topLeft() - small.topLeft(), QPoint(300, 300));

    // a widget keeps it there: the library's client repaints whole on a resize
    CMdiArea area;
    area.resize(500, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const QRect shown = markedPixels(area.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.right() <= area.viewport()->width() - 80);
    QVERIFY(shown.right() > area.viewport()->width() - 100);
}

QTEST_MAIN(tst_CMdiArea)
#include "tst_CMdiArea.moc"
