#include "MenuPaintBuffer.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

class tst_MenuPaintBuffer : public QObject
{
    Q_OBJECT

private slots:
    void screenPictureIsCopiedInOneGo()
    {
        QImage target(40, 30, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter p(&target);
        {
            MenuPaintBuffer buffer(&p, QRect(10, 5, 20, 10), QColor(200, 200, 200));
            QVERIFY(buffer.IsMemory());
            QVERIFY(buffer.painter() != &p);
            // drawn in the target's coordinates, nothing reaches the target before the end
            buffer.painter()->fillRect(QRect(12, 6, 3, 3), Qt::red);
            buffer.painter()->fillRect(QRect(0, 0, 5, 5), Qt::blue); // outside the rectangle
            QCOMPARE(target.pixelColor(13, 7), QColor(Qt::white));
        }
        p.end();
        QCOMPARE(target.pixelColor(13, 7), QColor(Qt::red));
        QCOMPARE(target.pixelColor(25, 12), QColor(200, 200, 200)); // the fill
        QCOMPARE(target.pixelColor(9, 5), QColor(Qt::white));       // left of the rectangle
        QCOMPARE(target.pixelColor(2, 2), QColor(Qt::white));       // clipped away
    }

    void printingTargetIsPaintedDirectly()
    {
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("m.pdf")));
        QPainter p(&pdf);
        MenuPaintBuffer buffer(&p, QRect(0, 0, 50, 20), Qt::gray);
        QVERIFY(!buffer.IsMemory());
        QCOMPARE(buffer.painter(), &p);
    }
};

QTEST_MAIN(tst_MenuPaintBuffer)
#include "tst_MenuPaintBuffer.moc"
