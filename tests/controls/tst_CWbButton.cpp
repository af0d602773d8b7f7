#include "COffscreenDC.h"
#include "CTestColors.h"
#include "CWbButton.h"

#include <QtTest>
#include <QtWidgets>

class tst_CWbButton : public QObject
{
    Q_OBJECT

private:
    CTestColors m_colors;

    // four 60 x 30 frames: each frame's border pixels in one colour per part, the centre in another
    static QImage strip()
    {
        QImage s(240, 30, QImage::Format_RGB32);
        for (int f = 0; f < 4; ++f) {
            const int x0 = f * 60;
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 60; ++x) {
                    QColor c(10 * f, 100, 100); // centre
                    if (y < 8 || y >= 22 || x < 8 || x >= 43) {
                        c = QColor(10 * f, 200, 50); // margins
                    }
                    if (x < 8 && y < 8) {
                        c = QColor(10 * f, 0, 255); // top-left corner
                    }
                    s.setPixelColor(x0 + x, y, c);
                }
            }
        }
        s.setPixelColor(30, 15, QColor(255, 0, 255)); // a transparent dot in frame 0
        return s;
    }

private slots:
    void framesKeepCornersAndStretchTheCentre()
    {
        const QImage frame = CWbButton::CutFrame(strip(), 1, 4, QSize(100, 30), QMargins(8, 8, 17, 8));
        QCOMPARE(frame.size(), QSize(100, 30));
        QCOMPARE(frame.pixelColor(0, 0), QColor(10, 0, 255));
        QCOMPARE(frame.pixelColor(7, 7), QColor(10, 0, 255));
        QCOMPARE(frame.pixelColor(8, 7), QColor(10, 200, 50));    // top edge row stays 8 high
        QCOMPARE(frame.pixelColor(8, 8), QColor(10, 100, 100));   // centre from (8,8)
        QCOMPARE(frame.pixelColor(82, 21), QColor(10, 100, 100)); // centre runs 75 wide, 14 high
        QCOMPARE(frame.pixelColor(83, 21), QColor(10, 200, 50));  // the 17-pixel right column
        QCOMPARE(frame.pixelColor(82, 22), QColor(10, 200, 50));  // the 8-pixel bottom row
        QVERIFY(CWbButton::CutFrame(strip(), 0, 0, QSize(100, 30), QMargins()).isNull());
    }

    void paintsStateFramesOverTheFace()
    {
        QWidget w;
        CWbButton b(&w);
        b.setFocusPolicy(Qt::NoFocus);
        b.resize(60, 30);
        QVERIFY(!b.LoadBitmaps(strip(), 0));
        QVERIFY(b.LoadBitmaps(strip(), 4));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QImage img = b.grab().toImage();
        QCOMPARE(img.pixelColor(1, 1), QColor(0, 0, 255));                    // normal frame
        QCOMPARE(img.pixelColor(30, 15), m_colors.color(CSysColors::Face3D)); // magenta shows the face

        b.setEnabled(false);
        img = b.grab().toImage();
        QCOMPARE(img.pixelColor(1, 1), QColor(20, 0, 255)); // disabled frame is frame 2
    }

    void withoutBitmapsOnlyFaceAndCaption()
    {
        QWidget w;
        CWbButton b(&w);
        b.setFocusPolicy(Qt::NoFocus);
        b.resize(60, 30);
        b.setText(QStringLiteral("确定"));
        b.SetCaptionColor(QColor(200, 0, 0));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage img = b.grab().toImage();
        QCOMPARE(img.pixelColor(1, 1), m_colors.color(CSysColors::Face3D));
        int red = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                red += img.pixelColor(x, y).red() > 150 && img.pixelColor(x, y).green() < 80;
            }
        }
        QVERIFY(red > 5);
        QCOMPARE(b.CaptionFont().FaceName(), QStringLiteral("宋体"));
    }

    void offscreenPictureStartsWithTheFace()
    {
        QImage target(20, 10, QImage::Format_RGB32);
        target.fill(Qt::black);
        {
            QPainter p(&target);
            COffscreenDC dc(&p, QRect(0, 0, 20, 10));
            dc.painter()->fillRect(0, 0, 5, 5, Qt::white);
            QCOMPARE(target.pixelColor(10, 5), QColor(Qt::black)); // nothing shows before it ends
        }
        QCOMPARE(target.pixelColor(10, 5), m_colors.color(CSysColors::Face3D));
        QCOMPARE(target.pixelColor(2, 2), QColor(Qt::white));
    }
};

QTEST_MAIN(tst_CWbButton)
#include "tst_CWbButton.moc"
