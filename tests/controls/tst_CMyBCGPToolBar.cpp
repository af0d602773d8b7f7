#include "CMyBCGPToolBar.h"

#include <QtTest>
#include <QtWidgets>

class tst_CMyBCGPToolBar : public QObject
{
    Q_OBJECT

private slots:
    void buttonsAreAtLeast22WithTextBesideSmallImages()
    {
        CMyBCGPToolBar bar;
        QPixmap image(16, 16);
        image.fill(Qt::red);
        QAction *save = bar.addAction(QIcon(image), QStringLiteral("保存"));
        bar.addSeparator();
        QAction *narrow = bar.addAction(QIcon(image), QString());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.iconSize(), QSize(16, 16));
        for (QAction *a : {save, narrow}) {
            QToolButton *b = bar.Button(a);
            QVERIFY(b);
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            QVERIFY(b->width() >= 22 && b->height() >= 22);
        }
        QVERIFY(bar.Button(save)->width() > bar.Button(narrow)->width()); // the text stands beside the image
    }

    void dropDownModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("mainPartRunsCommand");
        QTest::newRow("split button (打印)") << int(QToolButton::MenuButtonPopup) << true;
        QTest::newRow("menu only (参照)") << int(QToolButton::InstantPopup) << false;
    }
    void dropDownModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, mainPartRunsCommand);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *bar = new CMyBCGPToolBar(&form);
        layout->addWidget(bar);
        QAction *print = bar->addAction(QStringLiteral("打印"));
        auto *menu = new QMenu;
        QAction *preview = menu->addAction(QStringLiteral("预览"));
        QToolButton *button = bar->SetDropDown(print, menu, QToolButton::ToolButtonPopupMode(mode));
        QVERIFY(button);
        QCOMPARE(menu->parent(), bar); // the toolbar keeps the menu alive
        QCOMPARE(button->popupMode(), QToolButton::ToolButtonPopupMode(mode));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QSignalSpy ran(print, &QAction::triggered);
        QSignalSpy picked(preview, &QAction::triggered);
        bool shown = false;
        // the popup runs its own loop: pick the entry from inside it
        QTimer::singleShot(0, menu, [&] {
            shown = menu->isVisible();
            if (shown) {
                preview->trigger();
                menu->close();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        QTRY_COMPARE(ran.count() + picked.count(), 1);
        QCOMPARE(ran.count(), mainPartRunsCommand ? 1 : 0);
        QCOMPARE(shown, !mainPartRunsCommand);
    }

    void foreignActionsGetNoDropDown()
    {
        CMyBCGPToolBar bar;
        QAction stray(QStringLiteral("其他"));
        QMenu menu;
        QVERIFY(!bar.SetDropDown(&stray, &menu));
        QVERIFY(!bar.SetDropDown(bar.addSeparator(), &menu));
        QVERIFY(!stray.menu());
    }
};

QTEST_MAIN(tst_CMyBCGPToolBar)
#include "tst_CMyBCGPToolBar.moc"
