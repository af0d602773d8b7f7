#include "CControlResources.h"
#include "CMenuTemplate.h"
#include "CTestColors.h"
#include "OdMenu.h"
#include "OdMenuItem.h"
#include "OdMenuToolBar.h"

#include <QtTest>
#include <QtWidgets>

class tst_OdMenu : public QObject
{
    Q_OBJECT

private:
    CTestColors m_colors;

    static QByteArray fileMenu()
    {
        return CMenuTemplate()
            .BeginPopup(QStringLiteral("文件(&F)"))
            .Item(QStringLiteral("打开(&O)\tCtrl+O"), 101)
            .Item(QStringLiteral("保存(&S)\tCtrl+S"), 102)
            .Separator()
            .BeginPopup(QStringLiteral("最近(&R)"))
            .Item(QStringLiteral("一"), 111)
            .EndPopup()
            .Item(QStringLiteral("退出(&X)"), 103, CMenuTemplate::Grayed)
            .EndPopup()
            .Item(QStringLiteral("帮助(&H)"), 200)
            .ToBytes();
    }

private slots:
    void init()
    {
        OdMenu::SetOsFamily(1);
        OdMenu::SetDrawStyle(0);
    }
    void cleanup()
    {
        OdMenu::SetOsFamily(1);
        OdMenu::SetDrawStyle(0);
        OdMenu::ResetSharedImages();
    }

    void familyFromVersion_data()
    {
        QTest::addColumn<bool>("nt");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("lowByte");
        QTest::addColumn<int>("family");
        QTest::newRow("NT 4") << true << 4 << 0 << 4 << 5;
        QTest::newRow("2000") << true << 5 << 0 << 5 << 6;
        QTest::newRow("XP") << true << 5 << 1 << 5 << 7;
        QTest::newRow("2003") << true << 5 << 2 << 5 << 1;
        QTest::newRow("10") << true << 10 << 0 << 10 << 1;
        QTest::newRow("win32s") << false << 3 << 10 << 3 << 0;
        QTest::newRow("98") << false << 4 << 10 << 4 << 3;
        QTest::newRow("Me") << false << 4 << 90 << 4 << 4;
        QTest::newRow("95") << false << 4 << 0 << 4 << 2;
    }
    void familyFromVersion()
    {
        QFETCH(bool, nt);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, lowByte);
        QFETCH(int, family);
        QCOMPARE(OdMenu::FamilyFromVersion(nt, major, minor, lowByte), family);
    }

    void styleFollowsTheFamily()
    {
        QCOMPARE(OdMenu::OsFamily(), 1);
        QVERIFY(!OdMenu::HasNewShell());
        QVERIFY(!OdMenu::IsXpThemed());
        QVERIFY(!OdMenu::UsesFlatStyle());
        QVERIFY(OdMenu::DisabledSelectable());
        OdMenu::SetOsFamily(7);
        OdMenu::SetDrawStyle(1);
        QVERIFY(OdMenu::IsXpThemed());
        QVERIFY(OdMenu::UsesFlatStyle());
        QVERIFY(!OdMenu::DisabledSelectable());
        QVERIFY(OdMenu::IsClassicThemeName(QStringLiteral("C:\\WINDOWS\\RESOURCES\\THEMES\\WINDOWS CLASSIC.THEME")));
        QVERIFY(!OdMenu::IsClassicThemeName(QStringLiteral("Luna.theme")));
    }

    void blends_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QColor>("white");
        QTest::addColumn<QColor>("black");
        QTest::newRow("zero") << 0.0 << QColor(100, 0, 200) << QColor(100, 0, 200);
        QTest::newRow("negative") << -0.5 << QColor(100, 0, 200) << QColor(100, 0, 200);
        QTest::newRow("above one") << 1.5 << QColor(100, 0, 200) << QColor(100, 0, 200);
        QTest::newRow("one") << 1.0 << QColor(255, 255, 255) << QColor(0, 0, 0);
        QTest::newRow("half, truncated") << 0.5 << QColor(177, 127, 227) << QColor(50, 0, 100);
    }
    void blends()
    {
        QFETCH(double, factor);
        QFETCH(QColor, white);
        QFETCH(QColor, black);
        QCOMPARE(OdMenu::BlendToWhite(QColor(100, 0, 200), factor), white);
        QCOMPARE(OdMenu::BlendToBlack(QColor(100, 0, 200), factor), black);
    }

    void measuringByStyle_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::addColumn<int>("menuHeight");
        QTest::addColumn<QSize>("entry");
        QTest::addColumn<QSize>("separator");
        QTest::newRow("classic, short menu line") << false << 17 << QSize(50 + 33, 19) << QSize(0, 9);
        QTest::newRow("classic, tall menu line") << false << 24 << QSize(50 + 33, 24) << QSize(0, 12);
        QTest::newRow("flat raised") << true << 19 << QSize(16 + 7 + 50 + 8, 22) << QSize(0, 11);
        QTest::newRow("flat, tall menu line") << true << 30 << QSize(81, 30) << QSize(0, 15);
    }
    void measuringByStyle()
    {
        QFETCH(bool, flat);
        QFETCH(int, menuHeight);
        QFETCH(QSize, entry);
        QFETCH(QSize, separator);
        QCOMPARE(OdMenu::MeasureEntry(false, 50, 16, 15, menuHeight, flat, true, flat), entry);
        QCOMPARE(OdMenu::MeasureEntry(true, 50, 16, 15, menuHeight, flat, true, flat), separator);
    }

    void templateLoadMakesPopupEntriesOwnerDrawn()
    {
        OdMenu menu;
        QVERIFY(!menu.LoadMenu(424242)); // no such template
        QVERIFY(menu.LoadMenu(fileMenu()));
        QVERIFY(menu.IsLoadedFromTemplate());
        QCOMPARE(menu.ItemCount(), 2);
        QCOMPARE(menu.Item(0)->flags, 0x410u); // top level stays plain for a menu bar
        QCOMPARE(menu.Item(1)->flags, 0x400u);
        auto *file = qobject_cast<OdMenu *>(menu.SubMenuAt(0));
        QVERIFY(file);
        QVERIFY(OdMenu::IsOdMenuHandle(file));
        QCOMPARE(file->ItemCount(), 5);
        QVERIFY(file->Item(0)->flags & OdMenu::MF_OWNERDRAW);
        QCOMPARE(file->Item(2)->flags, 0x900u); // separator
        QVERIFY(file->actions().at(2)->isSeparator());
        QVERIFY(!file->actions().at(4)->isEnabled());
        auto *recent = qobject_cast<OdMenu *>(file->SubMenuAt(3));
        QVERIFY(recent);
        QCOMPARE(recent->Item(0)->commandId, 111);
        int pos = -1;
        QCOMPARE(menu.FindOwnerOfCommand(111, &pos), recent);
        QCOMPARE(pos, 0);
        QCOMPARE(menu.FindItemByCommand(102)->text.left(6), QStringLiteral("保存(&S)"));
        QCOMPARE(menu.SubMenuByText(QStringLiteral("最近(&R)")), recent);
        QCOMPARE(menu.SubMenuByCaption(QStringLiteral("文件(&F)")), file);
        QVERIFY(!menu.SubMenuByCaption(QStringLiteral("文件(&f)"))); // case counts

        // texts by command reach the owner's record; setting one leaves the entry alone
        QString text;
        QVERIFY(menu.GetItemText(103, text, 0));
        QCOMPARE(text, QStringLiteral("退出(&X)"));
        QVERIFY(menu.SetItemText(103, QStringLiteral("离开"), 0));
        QCOMPARE(file->Item(4)->text, QStringLiteral("离开"));
        QCOMPARE(file->actions().at(4)->text(), QStringLiteral("退出(&X)"));
        QVERIFY(!menu.GetItemText(999, text, 0));
        QVERIFY(!menu.GetItemText(2, text, OdMenu::MF_BYPOSITION)); // past the last record
        QCOMPARE(file->ItemIndexOfText(QStringLiteral("离开")), 4);
        QCOMPARE(file->ItemIndexOfText(QStringLiteral("无")), -1);

        menu.DestroyMenu();
        QCOMPARE(menu.ItemCount(), 0);
        QVERIFY(menu.actions().isEmpty());
    }

    void entriesAddedToALoadedMenuBarStayPlainPopUps()
    {
        OdMenu menu;
        QVERIFY(menu.LoadMenu(fileMenu()));
        auto *tools = new OdMenu(&menu);
        QVERIFY(menu.AppendOwnerDrawItem(QStringLiteral("工具(&T)"), OdMenu::MF_POPUP, tools, -1));
        QVERIFY(menu.InsertOwnerDrawItem(0, QStringLiteral("新(&N)"), OdMenu::MF_BYPOSITION, 300, -1));
        QCOMPARE(menu.ItemListOffset(), 0);
        QCOMPARE(menu.ItemCount(), 4);
        QCOMPARE(menu.Item(0)->commandId, 300);
        QCOMPARE(menu.Item(1)->flags, 0x410u); // 文件: a plain pop-up again
        QCOMPARE(menu.Item(3)->flags, 0x410u); // 工具, added after the load
        QCOMPARE(menu.actions().at(3)->menu(), tools);
        QCOMPARE(menu.actions().at(3)->text(), QStringLiteral("工具(&T)"));
        // the shortcut column of the loaded level was aligned: both shortcuts start together
        auto *file = qobject_cast<OdMenu *>(menu.SubMenuAt(1));
        QVERIFY(file);
        const QFontMetrics fm(m_colors.menuFont());
        const QString open = file->Item(0)->text, save = file->Item(1)->text;
        int column = 0;
        for (const QString &label : {QStringLiteral("打开(&O) "), QStringLiteral("保存(&S) "),
                                     QStringLiteral("最近(&R) "), QStringLiteral("退出(&X) ")}) {
            column = qMax(column, fm.horizontalAdvance(label));
        }
        QVERIFY(fm.horizontalAdvance(open.left(open.indexOf(QLatin1Char('\t')))) >= column);
        QVERIFY(fm.horizontalAdvance(save.left(save.indexOf(QLatin1Char('\t')))) >= column);
        QVERIFY(open.contains(QStringLiteral(" \tCtrl+O")));
        QVERIFY(save.contains(QStringLiteral(" \tCtrl+S")));
    }

    void shortcutsStartInOneColumn()
    {
        auto width = [](const QString &s) { return int(s.size()) * 7; };
        const QStringList aligned = OdMenu::AlignShortcuts(
            {QStringLiteral("Open\tCtrl+O"), QStringLiteral("Save as\tCtrl+S"), QStringLiteral("Properties")}, width);
        QCOMPARE(aligned.at(0), QStringLiteral("Open       \tCtrl+O")); // as wide as "Properties "
        QCOMPARE(aligned.at(1), QStringLiteral("Save as    \tCtrl+S"));
        QCOMPARE(aligned.at(2), QStringLiteral("Properties")); // no tab: counted, not changed
    }

    void separatorFlagsWhateverWasGiven()
    {
        OdMenu menu;
        menu.AppendOwnerDrawItem(QString(), OdMenu::MF_GRAYED, 0, -1);
        menu.AppendOwnerDrawItem(QString(), OdMenu::MF_BYPOSITION, 0, -1);
        menu.AppendOwnerDrawItem(QStringLiteral("项"), 0, 7, -1);
        QCOMPARE(menu.Item(0)->flags, 0x900u);
        QCOMPARE(menu.Item(1)->flags, 0xD00u);
        QCOMPARE(menu.Item(2)->flags, uint(OdMenu::MF_OWNERDRAW));
    }

    void mnemonicSearch_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<int>("result");
        QTest::newRow("capital") << QChar('S') << uint(OdMenu::MF_POPUP) << (1 | 0x20000);
        QTest::newRow("small") << QChar('s') << uint(OdMenu::MF_POPUP) << (1 | 0x20000);
        QTest::newRow("letter without ampersand") << QChar('a') << uint(OdMenu::MF_POPUP) << 0;
        QTest::newRow("not a pop-up") << QChar('S') << 0u << 0;
    }
    void mnemonicSearch()
    {
        QFETCH(QChar, key);
        QFETCH(uint, flags);
        QFETCH(int, result);
        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("Open (&O)"), 0, 1, -1);
        menu.AppendOwnerDrawItem(QStringLiteral("&Save as"), 0, 2, -1);
        QCOMPARE(OdMenu::FindMnemonicItem(key, flags, &menu), result);
        QCOMPARE(OdMenu::FindMnemonicItem(key, flags, nullptr), 0);
    }

    void mnemonicResyncsAfterChangesBehindTheMenu()
    {
        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("&Open"), 0, 1, -1);
        menu.insertAction(menu.actions().first(), new QAction(QStringLiteral("&New"), &menu));
        QCOMPARE(OdMenu::FindMnemonicItem(QChar('o'), OdMenu::MF_POPUP, &menu), 1 | 0x20000);
        QCOMPARE(menu.ItemCount(), 2);
        QCOMPARE(menu.Item(0)->text, QStringLiteral("&New"));
    }

    void frameworkOrderFormsForward()
    {
        QPixmap green(16, 15);
        green.fill(QColor(0, 160, 80));
        OdMenu menu;
        QVERIFY(menu.AppendOwnerDrawItem(0u, 7, QStringLiteral("七")));
        QVERIFY(menu.AppendOwnerDrawItem(0u, 8, QStringLiteral("八"), green));
        QVERIFY(menu.InsertOwnerDrawItem(0, uint(OdMenu::MF_BYPOSITION), 6, QStringLiteral("六")));
        QVERIFY(menu.InsertOwnerDrawItem(7, 0u, 9, QStringLiteral("九"), green));    // before command 7
        QVERIFY(!menu.InsertOwnerDrawItem(99, 0u, 10, QStringLiteral("十"), green)); // no such command
        QStringList texts;
        for (QAction *a : menu.actions()) {
            texts << a->text();
        }
        QCOMPARE(texts,
                 QStringList({QStringLiteral("六"), QStringLiteral("九"), QStringLiteral("七"), QStringLiteral("八")}));
        QCOMPARE(menu.ItemCount(), 4);
        QCOMPARE(menu.Item(1)->commandId, 9);
        QVERIFY(menu.Item(1)->sharedImageIndex >= 0); // inserted with a bitmap: the shared list
        QCOMPARE(OdMenu::SharedImages().at(menu.Item(1)->sharedImageIndex).toImage().pixelColor(3, 3),
                 QColor(0, 160, 80));
        QVERIFY(menu.Item(3)->hasList); // appended with a bitmap: a private list
        QCOMPARE(menu.Item(3)->images.at(0).toImage().pixelColor(3, 3), QColor(0, 160, 80));
        QCOMPARE(menu.Item(3)->flags, uint(OdMenu::MF_OWNERDRAW));
    }

    void removeByTextIsBoundsChecked()
    {
        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("A"), 0, 1, -1);
        menu.AppendOwnerDrawItem(QString(), 0, 0, -1);
        menu.AppendOwnerDrawItem(QStringLiteral("B"), 0, 2, -1);
        menu.AppendOwnerDrawItem(QStringLiteral("C"), 0, 3, -1);
        // the first entry has nothing before it: only it goes
        QVERIFY(menu.RemoveItem(QStringLiteral("A"), 1));
        QCOMPARE(menu.actions().size(), 3);
        QCOMPARE(menu.ItemCount(), 3);
        // mode 3: the two entries before it go too
        QVERIFY(menu.RemoveItem(QStringLiteral("C"), 3));
        QCOMPARE(menu.actions().size(), 0);
        QCOMPARE(menu.ItemCount(), 0);
        QVERIFY(!menu.RemoveItem(QStringLiteral("Z"), 1));
    }

    void deleteKeepsASeparatorRecordWithText()
    {
        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("x"), 0, 1, -1);
        menu.AppendOwnerDrawItem(QString(), 0, 0, -1);
        menu.Item(1)->text = QStringLiteral("named");
        QVERIFY(menu.DeleteItem(1, OdMenu::MF_BYPOSITION));
        QCOMPARE(menu.ItemCount(), 2);
        QCOMPARE(menu.actions().size(), 1);

        OdMenu other;
        other.AppendOwnerDrawItem(QStringLiteral("x"), 0, 1, -1);
        other.AppendOwnerDrawItem(QString(), 0, 0, -1);
        other.Item(1)->text = QStringLiteral("named");
        QVERIFY(other.RemoveItem(1, OdMenu::MF_BYPOSITION));
        QCOMPARE(other.ItemCount(), 1);
    }

    void removingASubMenuFreesIt()
    {
        OdMenu menu;
        QPointer<OdMenu> sub = menu.AppendSubMenu(QStringLiteral("子"));
        sub->AppendOwnerDrawItem(QStringLiteral("a"), 0, 5, -1);
        QVERIFY(OdMenu::IsOdMenuHandle(sub));
        QVERIFY(menu.RemoveItem(5, 0)); // by command: removed from its owner
        QCOMPARE(sub->ItemCount(), 0);
        const QMenu *raw = sub.data();
        QVERIFY(menu.RemoveItem(0, OdMenu::MF_BYPOSITION));
        QVERIFY(sub.isNull());
        QVERIFY(!OdMenu::IsOdMenuHandle(raw));
        QCOMPARE(menu.ItemCount(), 0);
    }

    void sharedImageIsReplacedInPlace()
    {
        OdMenu menu;
        QPixmap red(16, 15), blue(16, 15);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        const int first = menu.AddToSharedImages({red}, 0, 42);
        const int again = menu.AddToSharedImages({blue}, 0, 42);
        QCOMPARE(again, first);
        QCOMPARE(OdMenu::SharedImages().at(first).toImage().pixelColor(3, 3), QColor(Qt::blue));
        QCOMPARE(OdMenu::SharedImageIndex(42), first);
        QCOMPARE(OdMenu::SharedImageIndex(43), -1);

        // the raised-icon mode keeps a faded and a shadow copy after every image
        OdMenu::SetOsFamily(7);
        OdMenu::SetDrawStyle(1);
        const int raised = menu.AddToSharedImages({red}, 0, 77);
        QVERIFY(OdMenu::HasFadeAndShadow(raised));
        QVERIFY(!OdMenu::HasFadeAndShadow(first));
        QCOMPARE(OdMenu::SharedImages().at(raised + 1).toImage().pixelColor(3, 3), OdMenu::BlendToWhite(Qt::red, 0.3));
    }

    void popUpImagesDoNotReplaceEachOther()
    {
        QPixmap red(16, 15), blue(16, 15);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        CControlResources::RegisterImage(7401, red);
        CControlResources::RegisterImage(7402, blue);
        OdMenu menu;
        auto *a = new OdMenu(&menu);
        auto *b = new OdMenu(&menu);
        QVERIFY(menu.AppendOwnerDrawItem(QStringLiteral("甲"), OdMenu::MF_POPUP, a, 7401));
        QVERIFY(menu.InsertOwnerDrawItem(1, QStringLiteral("乙"), OdMenu::MF_POPUP | OdMenu::MF_BYPOSITION, b, 7402));
        menu.AppendOwnerDrawItem(QString(), 0, 0, -1); // a separator takes no pop-up's image
        const int ia = menu.Item(0)->sharedImageIndex, ib = menu.Item(1)->sharedImageIndex;
        QVERIFY(ia >= 0 && ib >= 0 && ia != ib);
        QCOMPARE(OdMenu::SharedImages().at(ia).toImage().pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(OdMenu::SharedImages().at(ib).toImage().pixelColor(3, 3), QColor(Qt::blue));
        QCOMPARE(menu.Item(2)->sharedImageIndex, -1);
        CControlResources::Unregister(7401);
        CControlResources::Unregister(7402);
    }

    void sixteenColourBitmapsTakeTheSystemColours()
    {
        QImage bmp(4, 1, QImage::Format_Indexed8);
        QList<QRgb> table{qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(255, 255, 255)};
        while (table.size() < 16) {
            table << qRgb(int(table.size()), 1, 1);
        }
        bmp.setColorTable(table);
        for (int x = 0; x < 4; ++x) {
            bmp.setPixel(x, 0, uint(x));
        }
        QVERIFY(OdMenu::LoadMappedBitmap(424242).isNull());
        const QImage mapped = OdMenu::MapSysColors(bmp);
        QCOMPARE(mapped.pixelColor(0, 0), m_colors.color(CSysColors::BtnText));
        QCOMPARE(mapped.pixelColor(1, 0), m_colors.color(CSysColors::BtnShadow));
        QCOMPARE(mapped.pixelColor(2, 0), m_colors.color(CSysColors::BtnFace));
        QCOMPARE(mapped.pixelColor(3, 0), m_colors.color(CSysColors::BtnHighlight));
        QCOMPARE(OdMenu::BitmapColorCount(bmp), 16);
        QImage deep(4, 1, QImage::Format_RGB32);
        QCOMPARE(OdMenu::BitmapColorCount(deep), 0);
    }

    void toolbarImagesGoToTheirCommands()
    {
        QCOMPARE(OdMenuToolBar::Build(16, 15, {501, 0, 502}).size(), 14);
        OdMenuToolBar bar;
        QVERIFY(!bar.Parse(QByteArray("\x02\x00\x10\x00", 4)));
        QVERIFY(bar.Parse(OdMenuToolBar::Build(16, 15, {501, 0, 502})));
        QCOMPARE(bar.ButtonIndex(502), 2);
        QCOMPARE(bar.ImageIndex(2), 1);

        QImage strip(32, 15, QImage::Format_RGB32);
        strip.fill(Qt::red);
        for (int y = 0; y < 15; ++y) {
            for (int x = 16; x < 32; ++x) {
                strip.setPixelColor(x, y, Qt::blue);
            }
        }
        CControlResources::RegisterToolbar(7100, OdMenuToolBar::Build(16, 15, {501, 0, 502}));
        CControlResources::RegisterImage(7100, QPixmap::fromImage(strip));
        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("甲"), 0, 501, -1);
        menu.AppendOwnerDrawItem(QStringLiteral("乙"), 0, 502, -1);
        QVERIFY(menu.LoadIconsFromToolbar(7100));
        QVERIFY(!menu.LoadIconsFromToolbars({7100, 424242}));
        const int a = menu.Item(0)->sharedImageIndex, b = menu.Item(1)->sharedImageIndex;
        QVERIFY(a >= 0 && b >= 0);
        QCOMPARE(OdMenu::SharedImages().at(a).toImage().pixelColor(2, 2), QColor(Qt::red));
        QCOMPARE(OdMenu::SharedImages().at(b).toImage().pixelColor(2, 2), QColor(Qt::blue));
        CControlResources::Unregister(7100);
    }

    void liveToolbarLendsItsButtonImages()
    {
        QImage strip(32, 15, QImage::Format_RGB32);
        strip.fill(Qt::red);
        for (int y = 0; y < 15; ++y) {
            for (int x = 16; x < 32; ++x) {
                strip.setPixelColor(x, y, Qt::blue);
            }
        }
        CControlResources::RegisterImage(7500, QPixmap::fromImage(strip));
        QToolBar toolbar;
        toolbar.addAction(QStringLiteral("甲"))->setData(501);
        toolbar.addSeparator();
        toolbar.addAction(QStringLiteral("乙"))->setData(502);
        toolbar.addAction(QStringLiteral("丙"))->setData(503); // not in the menu
        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("甲"), 0, 501, -1);
        OdMenu *sub = menu.AppendSubMenu(QStringLiteral("子"));
        sub->AppendOwnerDrawItem(QStringLiteral("乙"), 0, 502, -1);
        menu.TakeIconsFromToolBar(&toolbar, 7500);
        OdMenuItem *a = menu.Item(0), *b = sub->Item(0);
        QCOMPARE(a->iconId, 7500);
        QCOMPARE(b->iconId, 7500);
        QCOMPARE(a->imageIndex, 0);
        QCOMPARE(b->imageIndex, 1); // separators take no image
        QCOMPARE(b->images.at(b->imageIndex).toImage().pixelColor(3, 3), QColor(Qt::blue));
        QCOMPARE(menu.ItemCount(), 2);

        // raised icons: the first button shows its own faded copy, never the next button
        OdMenu::SetOsFamily(7);
        OdMenu::SetDrawStyle(1);
        OdMenu flat;
        flat.AppendOwnerDrawItem(QStringLiteral("甲"), 0, 501, -1);
        flat.AppendOwnerDrawItem(QStringLiteral("乙"), 0, 502, -1);
        flat.TakeIconsFromToolBar(&toolbar, 7500);
        QCOMPARE(flat.Item(0)->images.size(), 4); // two buttons, then the faded and shadow copies
        flat.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&flat));
        const QRect r0 = flat.actionGeometry(flat.actions().at(0));
        const QRect r1 = flat.actionGeometry(flat.actions().at(1));
        const QImage shot = flat.grab().toImage();
        QCOMPARE(shot.pixelColor(r0.left() + 4 + 5, r0.top() + 4 + 5), OdMenu::BlendToWhite(Qt::red, 0.3));
        QCOMPARE(shot.pixelColor(r1.left() + 4 + 5, r1.top() + 4 + 5), QColor(Qt::blue));
        flat.close();

        // without the bitmap the entries keep no image
        menu.TakeIconsFromToolBar(&toolbar, 424242);
        QCOMPARE(a->iconId, -1);
        QCOMPARE(a->imageIndex, -1);
        QVERIFY(!a->hasList);
        CControlResources::Unregister(7500);
    }

    void checkImagesAreExactlyTwo()
    {
        OdMenu::SetOsFamily(7);
        OdMenu::SetDrawStyle(1);
        QPixmap plain(16, 15), hot(16, 15);
        plain.fill(Qt::green);
        hot.fill(Qt::yellow);
        CControlResources::RegisterImage(7201, plain);
        CControlResources::RegisterImage(7202, hot);
        OdMenu menu;
        menu.SetCheckBitmaps(7201, 7202);
        QCOMPARE(menu.CheckImageCount(), 2);
        menu.SetCheckBitmaps(7201, 424242);
        QCOMPARE(menu.CheckImageCount(), 0);
        CControlResources::Unregister(7201);
        CControlResources::Unregister(7202);
    }

    void tickAndRadioGlyphs()
    {
        QImage img(12, 12, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            OdMenu::DrawTickGlyph(p, 1, 1, Qt::black);
        }
        // column x+2 runs rows y+4..y+6, column x+6 rows y..y+2
        QCOMPARE(img.pixelColor(3, 5), QColor(Qt::black));
        QCOMPARE(img.pixelColor(3, 7), QColor(Qt::black));
        QCOMPARE(img.pixelColor(3, 8), QColor(Qt::white));
        QCOMPARE(img.pixelColor(7, 1), QColor(Qt::black));
        QCOMPARE(img.pixelColor(7, 4), QColor(Qt::white));
    }

    void classicEntriesPaintHighlightAndText()
    {
        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("打开"), 0, 1, -1);
        menu.AppendOwnerDrawItem(QStringLiteral("禁用"), OdMenu::MF_GRAYED, 2, -1);
        menu.AppendOwnerDrawItem(QStringLiteral("选中"), OdMenu::MF_CHECKED, 3, -1);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QRect r0 = menu.actionGeometry(menu.actions().at(0));
        QCOMPARE(r0.height(), 20); // SM_CYMENU 20 beats 15 + 4
        QCOMPARE(r0.left(), 0);

        QImage img = menu.grab().toImage();
        QCOMPARE(img.pixelColor(r0.center().x(), r0.top() + 1), m_colors.color(CSysColors::Menu));
        // the label starts 25 pixels in (icon width 16 + 9): nothing but the menu colour before it
        bool textSeen = false;
        for (int y = r0.top() + 1; y < r0.bottom(); ++y) {
            for (int x = 1; x < 25; ++x) {
                QCOMPARE(img.pixelColor(x, y), m_colors.color(CSysColors::Menu));
            }
            for (int x = 25; x < 45; ++x) {
                textSeen = textSeen || img.pixelColor(x, y) != m_colors.color(CSysColors::Menu);
            }
        }
        QVERIFY(textSeen);

        menu.setActiveAction(menu.actions().at(0));
        img = menu.grab().toImage();
        // an entry without image is highlighted over its whole width
        QCOMPARE(img.pixelColor(1, r0.top() + 1), m_colors.color(CSysColors::Highlight));

        // the checked entry draws the tick box in the image cell
        const QRect r2 = menu.actionGeometry(menu.actions().at(2));
        const int dy = (r2.height() - 15 - 4) / 2;
        const QPoint tick(1 + 4, r2.top() + dy + 2 + 4);
        QCOMPARE(img.pixelColor(tick + QPoint(2, 4)), m_colors.color(CSysColors::MenuText));

        // the classic style lets a disabled entry come under the highlight: its text is then
        // drawn in the menu colour, not engraved
        menu.setActiveAction(menu.actions().at(1));
        QCOMPARE(menu.activeAction(), menu.actions().at(1));
        const QRect r1 = menu.actionGeometry(menu.actions().at(1));
        img = menu.grab().toImage();
        QCOMPARE(img.pixelColor(1, r1.top() + 1), m_colors.color(CSysColors::Highlight));
        bool backText = false, grayText = false;
        for (int y = r1.top(); y <= r1.bottom(); ++y) {
            for (int x = 25; x < r1.right(); ++x) {
                backText = backText || img.pixelColor(x, y) == m_colors.color(CSysColors::Menu);
                grayText = grayText || img.pixelColor(x, y) == m_colors.color(CSysColors::GrayText);
            }
        }
        QVERIFY(backText);
        QVERIFY(!grayText);
        menu.close();
    }

    void flatEntriesPaintTheImageBar()
    {
        OdMenu::SetOsFamily(7);
        OdMenu::SetDrawStyle(1);
        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("打开"), 0, 1, -1);
        menu.AppendOwnerDrawItem(QStringLiteral("禁用"), OdMenu::MF_GRAYED, 2, -1);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QRect r0 = menu.actionGeometry(menu.actions().at(0));
        QCOMPARE(r0.height(), 22); // 15 + pad 7
        QImage img = menu.grab().toImage();
        QCOMPARE(img.pixelColor(5, r0.top() + 5), m_colors.color(CSysColors::Face3D)); // bar, themed
        QCOMPARE(img.pixelColor(r0.right() - 2, r0.top() + 1), m_colors.color(CSysColors::Window));

        menu.setActiveAction(menu.actions().at(0));
        img = menu.grab().toImage();
        const QColor sel = m_colors.color(CSysColors::Highlight);
        QCOMPARE(img.pixelColor(r0.right() - 2, r0.top() + 1), OdMenu::BlendToWhite(sel, 0.7));
        QCOMPARE(img.pixelColor(r0.left(), r0.top() + 5), sel);

        // a disabled entry never shows a selection in the flat style
        menu.setActiveAction(menu.actions().at(1));
        const QRect r1 = menu.actionGeometry(menu.actions().at(1));
        img = menu.grab().toImage();
        QCOMPARE(img.pixelColor(r1.right() - 2, r1.top() + 1), m_colors.color(CSysColors::Window));
        menu.close();
    }

    void insertedEntryShowsItsImage()
    {
        QImage icon(16, 15, QImage::Format_RGB32);
        icon.fill(QColor(0, 160, 80));
        CControlResources::RegisterImage(7300, QPixmap::fromImage(icon));
        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("尾"), 0, 56, -1);
        QVERIFY(menu.InsertOwnerDrawItem(0, QStringLiteral("首"), OdMenu::MF_BYPOSITION, 55, 7300));
        QVERIFY(!menu.InsertOwnerDrawItem(999, QStringLiteral("无"), 0, 57, -1)); // no such command
        QCOMPARE(menu.Item(0)->commandId, 55);
        QCOMPARE(menu.actions().at(0)->data().toInt(), 55);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QRect r0 = menu.actionGeometry(menu.actions().at(0));
        const int dy = (r0.height() - 15 - 4) / 2;
        const QImage img = menu.grab().toImage();
        QCOMPARE(img.pixelColor(r0.left() + 2 + 5, r0.top() + dy + 2 + 5), QColor(0, 160, 80));
        menu.close();
        CControlResources::Unregister(7300);
    }

    void colourSwatchAsEntryImage()
    {
        const QImage swatch = OdMenu::MakeColorSwatch(QSize(10, 9), QSize(16, 15), Qt::red, Qt::black, -1);
        QCOMPARE(swatch.size(), QSize(16, 15));
        QCOMPARE(swatch.pixelColor(0, 0), m_colors.color(CSysColors::Menu)); // around the swatch
        QCOMPARE(swatch.pixelColor(3, 3), QColor(Qt::black));                // its border at (3,3)
        QCOMPARE(swatch.pixelColor(7, 7), QColor(Qt::red));
        QCOMPARE(swatch.pixelColor(12, 11), QColor(Qt::black));
        QCOMPARE(swatch.pixelColor(13, 12), m_colors.color(CSysColors::Menu));
        // hatch 2 falls to the right, hatch 3 rises, in the fill colour over white
        const QImage falling = OdMenu::MakeColorSwatch(QSize(16, 15), QSize(16, 15), Qt::red, Qt::black, 2);
        const QImage rising = OdMenu::MakeColorSwatch(QSize(16, 15), QSize(16, 15), Qt::red, Qt::black, 3);
        QCOMPARE(falling.pixelColor(9, 9), QColor(Qt::red));
        QCOMPARE(falling.pixelColor(9, 6), QColor(Qt::white));
        QCOMPARE(rising.pixelColor(9, 6), QColor(Qt::red));
        QCOMPARE(rising.pixelColor(9, 9), QColor(Qt::white));

        OdMenu menu;
        menu.AppendOwnerDrawItem(QStringLiteral("红色"), 0, 61, -1);
        const QString renamed = QStringLiteral("红");
        QVERIFY(menu.ModifyOwnerDrawItem(&renamed, 61, QColor(Qt::red), QColor(Qt::black)));
        QCOMPARE(menu.Item(0)->text, renamed);
        QCOMPARE(menu.actions().at(0)->text(), renamed);
        QVERIFY(menu.Item(0)->sharedImageIndex >= 0);
        QVERIFY(!menu.ModifyOwnerDrawItem(nullptr, 62, QColor(Qt::red), QColor(Qt::black)));
        QCOMPARE(menu.ItemCount(), 2); // a record without an entry, until the records are rebuilt
        menu.ResyncItems();
        QCOMPARE(menu.ItemCount(), 1);
        QCOMPARE(menu.Item(0)->text, renamed);

        // by text: the entry gets a private image, or none when the bitmap is missing
        QVERIFY(!menu.ModifyOwnerDrawItem(nullptr, QStringLiteral("无此项"), 1));
        QVERIFY(menu.ModifyOwnerDrawItem(nullptr, renamed, 424242));
        QCOMPARE(menu.Item(0)->iconId, -1);
        QVERIFY(!menu.Item(0)->hasList);
    }

    void mnemonicKeyPicksTheEntry()
    {
        OdMenu menu;
        QVERIFY(menu.LoadMenu(fileMenu()));
        QMenu *file = menu.SubMenuAt(0);
        QAction *picked = nullptr;
        QTimer::singleShot(50, [&] { QTest::keyClick(file, Qt::Key_S); });
        picked = file->exec(QPoint(20, 20));
        QVERIFY(picked);
        QCOMPARE(picked->data().toInt(), 102);
    }
};

QTEST_MAIN(tst_OdMenu)
#include "tst_OdMenu.moc"
