#include "BtnXe.h"
#include "CControlResources.h"
#include "CMenuTemplate.h"
#include "CTestColors.h"
#include "OdMenu.h"

#include <QtTest>
#include <QtWidgets>

class tst_BtnXe : public QObject
{
    Q_OBJECT

private:
    static QColor pixel(QWidget *w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }
    static QColor kIn() { return QColor(220, 0, 0); }
    static QColor kOut() { return QColor(0, 200, 0); }
    static QColor kFocus() { return QColor(0, 0, 230); }
    static void setFaces(BtnXe &b)
    {
        b.setFocusPolicy(Qt::NoFocus);
        b.SetColor(BtnXe::FaceIn, kIn());
        b.SetColor(BtnXe::FaceOut, kOut());
        b.SetColor(BtnXe::FaceFocus, kFocus());
    }
    static void enter(QWidget *w)
    {
        QEnterEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(w, &e);
    }
    static void showCold(QWidget *window, BtnXe &b)
    {
        b.setFocusPolicy(Qt::NoFocus);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        leave(&b);
    }
    static void leave(QWidget *w)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
    static QPixmap solid(const QColor &c, int size = 16)
    {
        QPixmap p(size, size);
        p.fill(c);
        return p;
    }
    CTestColors m_colors;

private slots:
    void defaultsFollowSystemColours()
    {
        BtnXe b;
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(b.GetStateColor(i),
                     i % 2 ? m_colors.color(CSysColors::BtnText) : m_colors.color(CSysColors::BtnFace));
        }
        QVERIFY(b.HoverStyle());
        QCOMPARE(b.ImagePlacementValue(), int(BtnXe::ImageLeft));
    }

    void colourIndicesAboveFiveAreIgnored()
    {
        BtnXe b;
        b.SetColor(6, Qt::red);
        QVERIFY(!b.GetStateColor(6).isValid());
        QVERIFY(!b.GetStateColor(-1).isValid());
        b.SetColor(3, Qt::red);
        QCOMPARE(b.GetStateColor(3), QColor(Qt::red));
        b.ResetColors();
        QCOMPARE(b.GetStateColor(3), m_colors.color(CSysColors::BtnText));
    }

    void shadeKeepsChannelsInRange_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("shade");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("cut to the headroom of red") << QColor(250, 10, 10) << 20 << QColor(255, 15, 15);
        QTest::newRow("darker, cut to the smallest channel") << QColor(100, 5, 50) << -20 << QColor(95, 0, 45);
        QTest::newRow("plain") << QColor(100, 100, 100) << 30 << QColor(130, 130, 130);
    }
    void shadeKeepsChannelsInRange()
    {
        QFETCH(QColor, color);
        QFETCH(int, shade);
        QFETCH(QColor, expected);
        BtnXe b;
        b.SetColor(2, color);
        b.ShadeColor(2, shade);
        QCOMPARE(b.GetStateColor(2), expected);
        b.ShadeColor(2, 300); // out of range: ignored
        QCOMPARE(b.GetStateColor(2), expected);
    }

    void hoverPaintsHotFaceAndRaisedBorder()
    {
        QWidget w;
        BtnXe b(&w);
        b.setGeometry(10, 10, 60, 24);
        setFaces(b);
        showCold(&w, b);
        QCOMPARE(pixel(&b, 30, 12), kOut());
        QCOMPARE(pixel(&b, 0, 0), kOut()); // no border while not hot

        enter(&b);
        QVERIFY(b.IsHot());
        QCOMPARE(pixel(&b, 30, 12), kIn());
        QCOMPARE(pixel(&b, 0, 0), m_colors.color(CSysColors::Hilight3D));
        QCOMPARE(pixel(&b, 59, 23), m_colors.color(CSysColors::BtnShadow));

        b.SetDrawFlag(false); // the log-on dialog's button: no hover border
        QCOMPARE(pixel(&b, 0, 0), kIn());

        leave(&b);
        QVERIFY(!b.IsHot());
        QCOMPARE(pixel(&b, 30, 12), kOut());
    }

    void draggingOntoTheButtonDoesNotMakeItHot()
    {
        QWidget w;
        BtnXe b(&w);
        b.resize(60, 24);
        showCold(&w, b);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&b, &move);
        QVERIFY(!b.IsHot());
        QMouseEvent free(QEvent::MouseMove, QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&b, &free);
        QVERIFY(b.IsHot());
    }

    void pressedShowsSunkenBorder()
    {
        QWidget w;
        BtnXe b(&w);
        b.resize(60, 24);
        setFaces(b);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        b.setDown(true);
        QVERIFY(b.IsPressedLook());
        QCOMPARE(pixel(&b, 30, 12), kIn());
        QCOMPARE(pixel(&b, 0, 0), m_colors.color(CSysColors::BtnShadow));
        QCOMPARE(pixel(&b, 59, 23), m_colors.color(CSysColors::Hilight3D));
        b.setDown(false);
    }

    void classicLookDrawsFourEdgeLinesAndDefaultFrame()
    {
        QWidget w;
        BtnXe b(&w);
        b.resize(60, 24);
        b.SetHoverStyle(false);
        showCold(&w, b);
        QCOMPARE(pixel(&b, 0, 5), m_colors.color(CSysColors::Hilight3D));
        QCOMPARE(pixel(&b, 5, 0), m_colors.color(CSysColors::Hilight3D));
        QCOMPARE(pixel(&b, 1, 5), m_colors.color(CSysColors::Light3D));
        QCOMPARE(pixel(&b, 5, 23), m_colors.color(CSysColors::DkShadow3D));
        QCOMPARE(pixel(&b, 59, 5), m_colors.color(CSysColors::DkShadow3D));
        QCOMPARE(pixel(&b, 5, 22), m_colors.color(CSysColors::BtnShadow));
        QCOMPARE(pixel(&b, 58, 5), m_colors.color(CSysColors::BtnShadow));

        b.setDefault(true);
        QVERIFY(b.IsDefault());
        QCOMPARE(pixel(&b, 0, 5), QColor(Qt::black));
        QCOMPARE(pixel(&b, 1, 5), m_colors.color(CSysColors::Hilight3D));
    }

    void greyCopyShowsWhileMouseIsElsewhere()
    {
        QWidget w;
        BtnXe b(&w);
        b.resize(40, 24);
        b.SetIcon(solid(QColor(200, 40, 40)), BtnXe::GreyCopy);
        showCold(&w, b);
        // no caption: the image is centred
        const int g = int(0.299 * 200 + 0.587 * 40 + 0.114 * 40);
        QCOMPARE(pixel(&b, 20, 12), QColor(g, g, g));
        enter(&b);
        QCOMPARE(pixel(&b, 20, 12), QColor(200, 40, 40));
        leave(&b);
        b.setDown(true);
        QCOMPARE(pixel(&b, 13, 5), QColor(200, 40, 40)); // moved one pixel right and down
        b.setDown(false);
    }

    void greyIconKeepsBlackAndAlpha()
    {
        QImage icon(2, 1, QImage::Format_ARGB32);
        icon.setPixel(0, 0, qRgba(0, 0, 0, 255));
        icon.setPixel(1, 0, qRgba(0, 0, 255, 128));
        const QImage grey = BtnXe::MakeGreyIcon(icon);
        QCOMPARE(grey.pixel(0, 0), qRgba(0, 0, 0, 255));
        QCOMPARE(qAlpha(grey.pixel(1, 0)), 128);
        QCOMPARE(qRed(grey.pixel(1, 0)), int(0.114 * 255));
    }

    void imagePlacementMovesImageAndCaption_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<QPoint>("imageAt");
        QTest::newRow("left") << 0 << QPoint(3, 4);
        QTest::newRow("above") << 1 << QPoint(42, 3);
        QTest::newRow("right") << 2 << QPoint(81, 4);
    }
    void imagePlacementMovesImageAndCaption()
    {
        QFETCH(int, placement);
        QFETCH(QPoint, imageAt);
        QWidget w;
        BtnXe b(QStringLiteral("确定"), &w);
        b.resize(100, 24);
        b.SetIcon(solid(QColor(0, 0, 250)), QPixmap());
        b.SetImagePlacement(placement);
        b.SetImagePlacement(7); // ignored
        QCOMPARE(b.ImagePlacementValue(), placement);
        showCold(&w, b);
        const QImage img = b.grab().toImage();
        QCOMPARE(img.pixelColor(imageAt), QColor(0, 0, 250));
        QCOMPARE(img.pixelColor(imageAt + QPoint(15, 10)), QColor(0, 0, 250));
        QVERIFY(img.pixelColor(imageAt - QPoint(1, 1)) != QColor(0, 0, 250));
    }

    void disabledButtonShowsEngravedTextAndGivesUpFocus()
    {
        QWidget w;
        auto *b = new BtnXe(QStringLiteral("登录"), &w);
        auto *other = new QPushButton(QStringLiteral("取消"), &w);
        b->setGeometry(0, 0, 80, 30);
        other->setGeometry(0, 40, 80, 30);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        b->setFocus();
        QVERIFY(b->hasFocus());
        b->setEnabled(false);
        QVERIFY(!b->hasFocus());
        const QImage img = b->grab().toImage();
        // engraved: light strokes (254) and shadow strokes (120), nothing near the caption colour
        int light = 0, dark = 0, text = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const int g = qGray(img.pixel(x, y));
                light += g >= 240;
                dark += g >= 115 && g <= 125;
                text += g < 60;
            }
        }
        QVERIFY(light > 5);
        QVERIFY(dark > 5);
        QCOMPARE(text, 0);
    }

    void checkBoxModeTogglesOnEveryClick()
    {
        QWidget w;
        BtnXe b(QStringLiteral("粗体"), &w, BtnXe::AutoCheckBox);
        b.resize(60, 24);
        setFaces(b);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(b.IsCheckBoxMode());
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(b.IsChecked());
        leave(&b);
        QCOMPARE(pixel(&b, 3, 3), kIn()); // checked looks pressed
        QTest::mouseDClick(&b, Qt::LeftButton);
        QVERIFY(b.IsChecked()); // a double click toggles twice
        b.SetChecked(false);
        QVERIFY(!b.IsChecked());

        BtnXe plain;
        plain.SetChecked(true); // not a check box: ignored
        QVERIFY(!plain.IsChecked());
    }

    void mnemonicKeyClicksTheButton()
    {
        QWidget w;
        auto *b = new BtnXe(QStringLiteral("登录(&L)"), &w);
        b->resize(80, 24);
        QSignalSpy clicked(b, &QAbstractButton::clicked);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(b->shortcut(), QKeySequence(Qt::ALT | Qt::Key_L));
        QTest::keyClick(w.windowHandle(), Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(clicked.count(), 1); // the button animates its press first
        QVERIFY(b->hasFocus());
    }

    void tooltipCursorAndLink()
    {
        BtnXe b;
        QVERIFY(b.toolTip().isEmpty());
        b.SetTipText(QStringLiteral("设置网络连接"), true);
        QCOMPARE(b.toolTip(), QStringLiteral("设置网络连接"));
        b.EnableTooltip(false);
        QVERIFY(b.toolTip().isEmpty());
        b.EnableTooltip(true);
        QCOMPARE(b.toolTip(), QStringLiteral("设置网络连接"));
        b.SetTipText(99999); // no such string: nothing changes
        QCOMPARE(b.toolTip(), QStringLiteral("设置网络连接"));

        b.SetHoverCursor(CControlResources::CursorHand);
        QCOMPARE(b.cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(b.cursor().hotSpot(), QPoint(5, 0));
        b.SetHoverCursor(0);
        QCOMPARE(b.cursor().shape(), Qt::ArrowCursor);

        b.SetLink(QString(300, QLatin1Char('a')));
        QCOMPARE(b.Link().size(), 259);
    }

    void libraryArtworkLoads()
    {
        QCOMPARE(CControlResources::Pixmap(CControlResources::IconNetworkSettings).size(), QSize(32, 32));
        QCOMPARE(CControlResources::Pixmap(CControlResources::IconApply).size(), QSize(16, 16));
        BtnXe b;
        b.SetIcon(CControlResources::IconNetworkSettings, BtnXe::GreyCopy);
        QVERIFY(b.HasImage());
        b.SetIcon(CControlResources::IconNetworkSettings, 424242); // failing out icon clears both
        QVERIFY(!b.HasImage());
    }

    void bitmapTransparentColourShowsTheFace()
    {
        QWidget w;
        BtnXe b(&w);
        b.resize(40, 24);
        setFaces(b);
        QPixmap bmp(16, 16);
        bmp.fill(QColor(255, 0, 255));
        {
            QPainter p(&bmp);
            p.fillRect(4, 4, 8, 8, QColor(0, 0, 128));
        }
        b.SetBitmapPair(bmp, QColor(255, 0, 255));
        showCold(&w, b);
        QCOMPARE(pixel(&b, 12 + 1, 4 + 1), kOut()); // transparent corner of the bitmap
        QCOMPARE(pixel(&b, 20, 12), QColor(0, 0, 128));
    }

    void parentBackgroundCopiesTheParent()
    {
        QWidget w;
        QPalette pal = w.palette();
        pal.setColor(QPalette::Window, QColor(255, 0, 255));
        w.setPalette(pal);
        w.setAutoFillBackground(true);
        BtnXe b(&w);
        b.setGeometry(10, 10, 40, 24);
        b.SetParentBackground();
        showCold(&w, b);
        QCOMPARE(pixel(&b, 20, 12), QColor(255, 0, 255));
    }

    void menuOpensBelowAndDeliversTheCommand()
    {
        CControlResources::RegisterMenu(9001,
                                        CMenuTemplate()
                                            .BeginPopup(QStringLiteral("网络"))
                                            .Item(QStringLiteral("设置(&S)"), 501)
                                            .Separator()
                                            .Item(QStringLiteral("测试(&T)"), 502)
                                            .EndPopup()
                                            .ToBytes());
        QWidget w;
        BtnXe b(QStringLiteral("网络"), &w);
        b.resize(80, 24);
        setFaces(b);
        b.AttachMenu(9001, &w);
        QVERIFY(b.Menu());
        showCold(&w, b);
        QSignalSpy picked(&b, &BtnXe::menuCommand);

        bool openLooksPressed = false;
        QTimer::singleShot(50, [&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(popup);
            openLooksPressed = b.IsMenuOpen() && pixel(&b, 3, 3) == kIn();
            QTest::keyClick(popup, Qt::Key_T); // the entry's mnemonic
        });
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(openLooksPressed);
        QVERIFY(!b.IsMenuOpen());
        QVERIFY(picked.wait(1000));
        QCOMPARE(picked.first().first().toInt(), 502);

        // closing the menu without a choice posts nothing
        picked.clear();
        QTimer::singleShot(50, [] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                popup->close();
            }
        });
        QTest::mouseClick(&b, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(picked.count(), 0);

        b.AttachMenu(0, nullptr);
        QVERIFY(!b.Menu());
        CControlResources::Unregister(9001);
    }
};

QTEST_MAIN(tst_BtnXe)
#include "tst_BtnXe.moc"
