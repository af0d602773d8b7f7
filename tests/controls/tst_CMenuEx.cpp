#include "CMenuEx.h"
#include "CMenuTemplate.h"
#include "CTestColors.h"
#include "MenuExItem.h"

#include <QtTest>
#include <QtWidgets>

class tst_CMenuEx : public QObject
{
    Q_OBJECT

private:
    CTestColors m_colors;

    static QByteArray bar()
    {
        return CMenuTemplate()
            .BeginPopup(QStringLiteral("编辑"))
            .Item(QStringLiteral("复制"), 11)
            .Separator()
            .Item(QStringLiteral("粘贴"), 12, CMenuTemplate::Grayed)
            .Item(QStringLiteral("自动"), 13, CMenuTemplate::Checked)
            .EndPopup()
            .Item(QStringLiteral("关于"), 20)
            .ToBytes();
    }
    static int advance(const QString &t) { return QFontMetrics(QApplication::font()).horizontalAdvance(t); }

private slots:
    void menuBarCopyKeepsTopLevelPlain()
    {
        CMenuEx menu;
        QVERIFY(menu.LoadMenu(bar()));
        QVERIFY(!menu.IsPopup());
        QCOMPARE(menu.GetItemCount(), 2);
        CMenuEx *edit = menu.SubMenuAt(0);
        QVERIFY(edit);
        QVERIFY(edit->IsPopup());
        QCOMPARE(edit->GetItemCount(), 4);
        QVERIFY(edit->GetItem(1)->isSeparator());
        QVERIFY(!edit->actions().at(2)->isEnabled());
        QVERIFY(edit->actions().at(3)->isChecked());
        QCOMPARE(menu.FindCommandOwner(12), edit);
        QCOMPARE(menu.FindCommandOwner(20), &menu);
        QVERIFY(!menu.FindCommandOwner(99));
        QVERIFY(!menu.GetItem(5));
        QVERIFY(!menu.LoadMenu(QByteArray())); // nothing to load: empty afterwards
        QCOMPARE(menu.GetItemCount(), 0);
    }

    void measuring()
    {
        CMenuEx menu;
        menu.SetPopup(true);
        QVERIFY(menu.AppendItem(0, 1, QStringLiteral("打开")));
        QVERIFY(menu.AppendItem(CMenuEx::MF_SEPARATOR, 0, QString()));
        const int w = advance(QStringLiteral("打开"));
        QCOMPARE(CMenuEx::MeasureItem(menu.GetItem(0)), QSize(w + 30, 22));
        QCOMPARE(CMenuEx::MeasureItem(menu.GetItem(1)), QSize(0, 10));
        QPixmap img(16, 16);
        img.fill(Qt::red);
        menu.SetImageList({img, img});
        QCOMPARE(menu.ImageSize(), QSize(16, 16));
        QCOMPARE(CMenuEx::MeasureItem(menu.GetItem(0)), QSize(w + 26, 18));
    }

    void insertNeedsAPosition()
    {
        CMenuEx menu;
        QVERIFY(!menu.InsertItem(0, 0, 5, QStringLiteral("x")));
        QCOMPARE(menu.GetItemCount(), 0);
        QVERIFY(menu.actions().isEmpty());
        QVERIFY(menu.InsertItem(0, CMenuEx::MF_BYPOSITION, 5, QStringLiteral("x")));
        QVERIFY(menu.InsertItem(0, CMenuEx::MF_BYPOSITION, 6, QStringLiteral("y")));
        QCOMPARE(menu.GetItem(0)->commandId, 6);
        QVERIFY(menu.ModifyItem(1, 0, 7, QStringLiteral("z")));
        QCOMPARE(menu.GetItem(1)->text, QStringLiteral("z"));
        QVERIFY(!menu.RemoveItem(0, 0));
        QVERIFY(menu.RemoveItem(0, CMenuEx::MF_BYPOSITION));
        QCOMPARE(menu.GetItemCount(), 1);
        QCOMPARE(menu.actions().size(), 1);
    }

    void coloursReachEverySubMenu()
    {
        CMenuEx menu;
        QVERIFY(menu.LoadMenu(bar()));
        menu.SetImageBarColor(QColor(1, 2, 3));
        menu.SetSelectionFillColor(QColor(4, 5, 6));
        QCOMPARE(menu.SubMenuAt(0)->ImageBarColor(), QColor(1, 2, 3));
        QCOMPARE(menu.SubMenuAt(0)->SelectionFillColor(), QColor(4, 5, 6));
    }

    void toolbarImagesAreSharedNotTaken()
    {
        QPixmap icon(16, 16);
        icon.fill(Qt::blue);
        auto *toolbar = new QToolBar;
        toolbar->setIconSize(QSize(16, 16));
        toolbar->addAction(QIcon(icon), QStringLiteral("复制"))->setData(11);
        toolbar->addSeparator();
        toolbar->addAction(QIcon(icon), QStringLiteral("粘贴"))->setData(12);
        {
            CMenuEx menu;
            QVERIFY(menu.LoadMenu(bar()));
            menu.SetToolBar(toolbar);
            CMenuEx *edit = menu.SubMenuAt(0);
            QCOMPARE(edit->GetItem(0)->imageIndex, 0);
            QCOMPARE(edit->GetItem(2)->imageIndex, 2); // every button counts
            QCOMPARE(edit->GetItem(3)->imageIndex, -1);
        }
        // the menu is gone; the toolbar still paints with its images
        QVERIFY(!toolbar->grab().isNull());
        QCOMPARE(toolbar->actions().at(0)->icon().pixmap(16, 16).toImage().pixelColor(4, 4), QColor(Qt::blue));
        delete toolbar;
    }

    void popupPaintsBarSelectionAndCheckBox()
    {
        CMenuEx menu;
        QVERIFY(menu.LoadMenu(bar()));
        CMenuEx *edit = menu.SubMenuAt(0);
        QPixmap icon(20, 20);
        icon.fill(QColor(0, 150, 0));
        edit->SetImageList({icon});
        edit->SetImageIndexes({11});
        edit->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        const QRect r0 = edit->actionGeometry(edit->actions().at(0));
        QImage img = edit->grab().toImage();
        QCOMPARE(img.pixelColor(r0.left() + 5, r0.top() + 5), QColor(0, 150, 0));      // the image
        QCOMPARE(img.pixelColor(r0.left() + 21, r0.top() + 5), QColor(236, 233, 216)); // the bar
        QCOMPARE(img.pixelColor(r0.right() - 1, r0.top() + 1), m_colors.color(CSysColors::Menu));

        edit->setActiveAction(edit->actions().at(0));
        img = edit->grab().toImage();
        QCOMPARE(img.pixelColor(r0.right(), r0.top() + 5), QColor(49, 106, 197));
        QCOMPARE(img.pixelColor(r0.right() - 1, r0.top() + 1), QColor(200, 220, 253));

        // a selected grayed entry gets no selection box
        edit->setActiveAction(edit->actions().at(2));
        const QRect r2 = edit->actionGeometry(edit->actions().at(2));
        img = edit->grab().toImage();
        QCOMPARE(img.pixelColor(r2.right() - 1, r2.top() + 1), m_colors.color(CSysColors::Menu));

        // a checked entry shows the box instead of an image
        const QRect r3 = edit->actionGeometry(edit->actions().at(3));
        QCOMPARE(img.pixelColor(r3.left() + 1, r3.top() + 5), QColor(49, 106, 197));

        // a checked grayed entry shows its box with an engraved tick: light and shadow strokes,
        // nothing as dark as the text colour of a live tick
        auto darkest = [](const QRect &r, const QImage &shot) {
            int least = 255;
            for (int y = r.top() + 2; y <= r.top() + 19; ++y) {
                for (int x = r.left() + 2; x <= r.left() + 19; ++x) {
                    least = qMin(least, qGray(shot.pixel(x, y)));
                }
            }
            return least;
        };
        QVERIFY(darkest(r3, img) < 80);
        edit->actions().at(2)->setCheckable(true);
        edit->actions().at(2)->setChecked(true);
        edit->setActiveAction(edit->actions().at(0));
        img = edit->grab().toImage();
        QCOMPARE(img.pixelColor(r2.left() + 1, r2.top() + 5), QColor(49, 106, 197));
        const int gray = darkest(r2, img);
        QVERIFY2(gray >= 110 && gray < 200, qPrintable(QString::number(gray)));
        edit->close();
    }

    void refreshFollowsEntriesAddedBehindIt()
    {
        CMenuEx menu;
        menu.SetPopup(true);
        menu.AppendItem(0, 1, QStringLiteral("一"));
        menu.addAction(QStringLiteral("二"))->setData(2);
        CMenuEx::OnInitPopup(&menu, 0, true); // the system menu is left alone
        QCOMPARE(menu.GetItemCount(), 1);
        CMenuEx::OnInitPopup(&menu, 0, false);
        QCOMPARE(menu.GetItemCount(), 2);
        QCOMPARE(menu.GetItem(1)->commandId, 2);

        // a pop-up added behind its back becomes an owner-drawn copy in its place
        QMenu *foreign = menu.addMenu(QStringLiteral("三"));
        foreign->addAction(QStringLiteral("甲"))->setData(31);
        menu.addAction(QStringLiteral("四"))->setData(4);
        CMenuEx::OnInitPopup(&menu, 0, false);
        QCOMPARE(menu.GetItemCount(), 4);
        QCOMPARE(menu.actions().size(), 4);
        CMenuEx *copy = menu.SubMenuAt(2);
        QVERIFY(copy);
        QVERIFY(copy->IsPopup());
        QCOMPARE(menu.actions().at(2)->menu(), copy);
        QCOMPARE(menu.actions().at(2)->text(), QStringLiteral("三"));
        QCOMPARE(copy->GetItem(0)->commandId, 31);
        QCOMPARE(menu.FindCommandOwner(31), copy);
        QCOMPARE(menu.GetItem(3)->commandId, 4);
        CMenuEx::OnInitPopup(&menu, 0, false); // nothing more to do the second time
        QCOMPARE(menu.GetItemCount(), 4);
        QCOMPARE(menu.SubMenuAt(2), copy);
    }
};

QTEST_MAIN(tst_CMenuEx)
#include "tst_CMenuEx.moc"
