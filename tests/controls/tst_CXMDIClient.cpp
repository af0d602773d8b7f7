#include "CXMDIClient.h"

#include <QtTest>
#include <QtWidgets>

class tst_CXMDIClient : public QObject
{
    Q_OBJECT

private slots:
    void pictureIsStretchedOverTheArea()
    {
        CXMDIClient area;
        QVERIFY(area.BackgroundPixmap().isNull()); // no picture 621: the default background
        const QBrush before = area.background();
        QCOMPARE(area.background(), before);

        QImage pic(2, 2, QImage::Format_RGB32);
        pic.setPixelColor(0, 0, Qt::red);
        pic.setPixelColor(1, 0, Qt::green);
        pic.setPixelColor(0, 1, Qt::blue);
        pic.setPixelColor(1, 1, Qt::yellow);
        area.resize(200, 100);
        area.SetBackgroundPixmap(QPixmap::fromImage(pic));
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QImage img = area.viewport()->grab().toImage();
        const QSize vs = area.viewport()->size();
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(img.pixelColor(vs.width() - 5, vs.height() - 5), QColor(Qt::yellow));

        area.resize(300, 200); // stretched again, not tiled
        QTRY_COMPARE(area.viewport()->size(), QSize(300, 200) - (area.size() - area.viewport()->size()));
        img = area.viewport()->grab().toImage();
        const QSize vs2 = area.viewport()->size();
        QCOMPARE(img.pixelColor(vs2.width() - 5, vs2.height() - 5), QColor(Qt::yellow));
        QCOMPARE(img.pixelColor(vs2.width() / 2 - 5, 5), QColor(Qt::red));
    }
};

QTEST_MAIN(tst_CXMDIClient)
#include "tst_CXMDIClient.moc"
