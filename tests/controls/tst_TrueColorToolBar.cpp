#include "TrueColorToolBar.h"

#include <QtEndian>
#include <QtTest>
#include <QtWidgets>

namespace {
const QColor kFace(10, 120, 30);
const QColor kTop(255, 0, 255);
const QColor kBottom(255, 255, 255);
const QColor kGreyedNever(200, 100, 50); // greying gives equal red, green and blue

// Two 16-pixel images over kFace; the corners that a reader may take for the key colour
// (top-left kTop, bottom-left kBottom) are repeated inside the second image.
QImage strip(int width = 32, int height = 4)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kFace);
    image.setPixelColor(0, 0, kTop);
    image.setPixelColor(0, height - 1, kBottom);
    if (width > 21) {
        image.setPixelColor(20, 1, kTop);
        image.setPixelColor(21, 1, kBottom);
    }
    return image;
}

// A 24-bit BMP written by hand, so that the row order is the test's choice.
QByteArray bmp(const QImage &image, bool topDown)
{
    const int stride = (image.width() * 3 + 3) & ~3;
    const int bits = stride * image.height();
    QByteArray b(54 + bits, '\0');
    char *p = b.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(b.size()), p + 2);
    qToLittleEndian<quint32>(54, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(image.width(), p + 18);
    qToLittleEndian<qint32>(topDown ? -image.height() : image.height(), p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(24, p + 28);
    for (int row = 0; row < image.height(); ++row) {
        const int y = topDown ? row : image.height() - 1 - row;
        char *line = p + 54 + row * stride;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            line[3 * x] = char(c.blue());
            line[3 * x + 1] = char(c.green());
            line[3 * x + 2] = char(c.red());
        }
    }
    return b;
}

bool opaque(const QPixmap &pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y).alpha() == 255;
}

QImage plain(const QColor &color)
{
    QImage image(48, 16, QImage::Format_RGB32);
    image.fill(color);
    for (int x = 0; x < 48; x += 16) {
        image.setPixelColor(x, 15, Qt::black); // the key, at the bottom-left of every image
    }
    return image;
}
} // namespace

class tst_TrueColorToolBar : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            return {};
        }
        return path;
    }

    static QAction *command(TrueColorToolBar &bar, int id, const QString &text)
    {
        QAction *a = bar.addAction(text);
        a->setData(id);
        return a;
    }

private slots:
    void keyColourIsTheFirstStoredPixel_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QColor>("key");
        QTest::newRow("bottom-up BMP: bottom-left") << QStringLiteral("bottom-up") << kBottom;
        QTest::newRow("top-down BMP: top-left") << QStringLiteral("top-down") << kTop;
        QTest::newRow("image: as a bottom-up bitmap") << QStringLiteral("image") << kBottom;
        QTest::newRow("PNG with alpha: no key") << QStringLiteral("alpha png") << QColor();
    }
    void keyColourIsTheFirstStoredPixel()
    {
        QFETCH(QString, source);
        QFETCH(QColor, key);
        TrueColorToolBar bar;
        bool loaded = false;
        if (source == QLatin1String("image")) {
            loaded = bar.LoadImageList(TrueColorToolBar::NormalList, strip(), 16);
        } else if (source == QLatin1String("alpha png")) {
            QImage image = strip().convertToFormat(QImage::Format_ARGB32);
            image.setPixelColor(5, 2, Qt::transparent);
            const QString path = m_dir.filePath(QStringLiteral("alpha.png"));
            QVERIFY(image.save(path));
            loaded = bar.LoadImageList(TrueColorToolBar::NormalList, path, 16);
        } else {
            const bool topDown = source == QLatin1String("top-down");
            const QString path = write(source + QStringLiteral(".bmp"), bmp(strip(), topDown));
            QCOMPARE(TrueColorToolBar::KeyColor(path, QImage(path)), key);
            loaded = bar.LoadImageList(TrueColorToolBar::NormalList, path, 16);
        }
        QVERIFY(loaded);
        const QList<QPixmap> images = bar.Images(TrueColorToolBar::NormalList);
        QCOMPARE(images.size(), 2);
        // every pixel of the key colour goes, wherever it stands; no other does
        QCOMPARE(opaque(images.at(0), 0, 0), key != kTop);
        QCOMPARE(opaque(images.at(1), 4, 1), key != kTop);
        QCOMPARE(opaque(images.at(0), 0, 3), key != kBottom);
        QCOMPARE(opaque(images.at(1), 5, 1), key != kBottom);
        QVERIFY(opaque(images.at(0), 8, 2));
        QCOMPARE(images.at(1).toImage().pixelColor(8, 2), kFace);
    }

    void wholeImagesOnly_data()
    {
        QTest::addColumn<int>("stripWidth");
        QTest::addColumn<int>("images");
        QTest::newRow("exact multiple") << 48 << 3;
        QTest::newRow("15 pixels over") << 63 << 3;
        QTest::newRow("narrower than one image") << 15 << 0;
    }
    void wholeImagesOnly()
    {
        QFETCH(int, stripWidth);
        QFETCH(int, images);
        TrueColorToolBar bar;
        for (int i = 0; i < 4; ++i) {
            command(bar, 100 + i, QString::number(i));
        }
        QCOMPARE(bar.LoadImageList(TrueColorToolBar::NormalList, strip(stripWidth, 16), 16), images > 0);
        QCOMPARE(bar.Images(TrueColorToolBar::NormalList).size(), images);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(bar.actions().at(i)->icon().isNull(), i >= images); // buttons past the strip stay bare
        }
        if (images > 0) {
            QCOMPARE(bar.iconSize(), QSize(16, 16));
        }
    }

    // Which lists a load sets: a hot list of none still lets the disabled list through.
    void listsOfALoad_data()
    {
        QTest::addColumn<bool>("hot");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("all three") << true << true;
        QTest::newRow("no hot, disabled") << false << true;
        QTest::newRow("hot, no disabled") << true << false;
        QTest::newRow("normal only") << false << false;
    }
    void listsOfALoad()
    {
        QFETCH(bool, hot);
        QFETCH(bool, disabled);
        const QImage normalStrip = plain(Qt::red);
        const QImage hotStrip = hot ? plain(Qt::green) : QImage();
        const QImage disabledStrip = disabled ? plain(kGreyedNever) : QImage();
        TrueColorToolBar bar;
        QAction *first = command(bar, 201, QStringLiteral("确定"));
        bar.addSeparator();
        QVERIFY(bar.LoadTrueColorToolBar(16, normalStrip, hotStrip, disabledStrip));
        QAction *later = command(bar, 202, QStringLiteral("取消")); // images follow buttons added afterwards

        QCOMPARE(bar.Images(TrueColorToolBar::HotList).isEmpty(), !hot);
        QCOMPARE(bar.Images(TrueColorToolBar::DisabledList).isEmpty(), !disabled);
        for (QAction *a : {first, later}) {
            const QIcon icon = a->icon();
            QCOMPARE(icon.pixmap(16, 16, QIcon::Normal).toImage().pixelColor(8, 8), QColor(Qt::red));
            QCOMPARE(icon.pixmap(16, 16, QIcon::Active).toImage().pixelColor(8, 8), QColor(hot ? Qt::green : Qt::red));
            // without a list of its own the disabled image is the normal one greyed
            const QColor grey = icon.pixmap(16, 16, QIcon::Disabled).toImage().pixelColor(8, 8);
            QCOMPARE(grey == kGreyedNever, disabled);
            QCOMPARE(icon.pixmap(16, 16, QIcon::Disabled).toImage().pixelColor(0, 15).alpha(), 0);
        }
    }

    // A list that cannot be made stops the load there; lists set before stay.
    void failedListStopsTheLoad_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("hot");
        QTest::addColumn<QString>("disabled");
        QTest::addColumn<QList<bool>>("set"); // normal, hot, disabled
        QTest::newRow("normal missing") << "missing"
                                        << "ok"
                                        << "ok" << QList<bool>{false, false, false};
        QTest::newRow("hot missing") << "ok"
                                     << "missing"
                                     << "ok" << QList<bool>{true, false, false};
        QTest::newRow("disabled not an image") << "ok"
                                               << "ok"
                                               << "garbage" << QList<bool>{true, true, false};
        QTest::newRow("hot too narrow") << "ok"
                                        << "narrow"
                                        << "ok" << QList<bool>{true, false, false};
    }
    void failedListStopsTheLoad()
    {
        QFETCH(QString, normal);
        QFETCH(QString, hot);
        QFETCH(QString, disabled);
        QFETCH(QList<bool>, set);
        const QHash<QString, QString> paths = {
            {QStringLiteral("ok"), write(QStringLiteral("ok.bmp"), bmp(strip(), false))},
            {QStringLiteral("narrow"), write(QStringLiteral("narrow.bmp"), bmp(strip(12), false))},
            {QStringLiteral("garbage"), write(QStringLiteral("garbage.bmp"), "BM not a bitmap")},
            {QStringLiteral("missing"), m_dir.filePath(QStringLiteral("none.bmp"))},
        };
        TrueColorToolBar bar;
        QVERIFY(!bar.LoadTrueColorToolBar(16, paths.value(normal), paths.value(hot), paths.value(disabled)));
        QCOMPARE(!bar.Images(TrueColorToolBar::NormalList).isEmpty(), set.at(0));
        QCOMPARE(!bar.Images(TrueColorToolBar::HotList).isEmpty(), set.at(1));
        QCOMPARE(!bar.Images(TrueColorToolBar::DisabledList).isEmpty(), set.at(2));
    }

    void dropDownOfARecordedCommand()
    {
        QWidget owner;
        auto *layout = new QVBoxLayout(&owner);
        auto *bar = new TrueColorToolBar(&owner);
        layout->addWidget(bar);
        QAction *filter = command(*bar, 301, QStringLiteral("过滤"));
        QAction *plainButton = command(*bar, 302, QStringLiteral("刷新"));
        auto *menu = new QMenu;
        menu->addAction(QStringLiteral("按日期"))->setData(311);
        menu->addAction(QStringLiteral("说明")); // no command: nothing to tell the owner

        QVERIFY(!bar->AddMenuButton(&owner, 399, menu)); // no button carries it
        QVERIFY(!bar->DropDownMenu(399));
        QVERIFY(bar->AddMenuButton(&owner, 301, menu));
        QCOMPARE(bar->DropDownMenu(301), menu);
        QCOMPARE(menu->parent(), &owner);
        QVERIFY(!bar->DropDownMenu(302));
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(filter));
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(qobject_cast<QToolButton *>(bar->widgetForAction(plainButton))->popupMode(),
                 QToolButton::DelayedPopup);

        QSignalSpy picked(bar, &TrueColorToolBar::menuCommand);
        QSignalSpy ran(filter, &QAction::triggered);
        menu->actions().at(0)->trigger();
        menu->actions().at(1)->trigger();
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toInt(), 311);
        QCOMPARE(ran.count(), 0);

        // a second menu for the same command replaces the first
        auto *other = new QMenu(&owner);
        QVERIFY(bar->AddMenuButton(&owner, 301, other));
        QCOMPARE(bar->DropDownMenu(301), other);
        menu->actions().at(0)->trigger();
        QCOMPARE(picked.count(), 1);
    }
};

QTEST_MAIN(tst_TrueColorToolBar)
#include "tst_TrueColorToolBar.moc"
