#include "TabSheet.h"

#include <QtTest>
#include <QtWidgets>

class tst_TabSheet : public QObject
{
    Q_OBJECT

private:
    struct Sheet
    {
        QDialog dialog;
        TabSheet *sheet = nullptr;
        QList<QPointer<QWidget>> pages;

        explicit Sheet(int count)
        {
            dialog.resize(400, 300);
            sheet = new TabSheet(&dialog);
            sheet->setGeometry(10, 10, 380, 280);
            for (int i = 0; i < count; ++i) {
                auto *page = new QWidget;
                page->setObjectName(QStringLiteral("page%1").arg(i));
                pages << page;
                sheet->AddPage(QStringLiteral("第%1页").arg(i + 1), page, 300 + i);
            }
        }
        bool onlyVisible(int index) const
        {
            for (int i = 0; i < pages.size(); ++i) {
                if (pages.at(i)->isVisible() != (i == index)) {
                    return false;
                }
            }
            return true;
        }
    };

private slots:
    void sixteenPagesAtMost()
    {
        Sheet s(16);
        QCOMPARE(s.sheet->PageCount(), 16);
        auto *extra = new QWidget;
        QPointer<QWidget> guard(extra);
        QVERIFY(!s.sheet->AddPage(QStringLiteral("多余"), extra, 999));
        QCOMPARE(s.sheet->PageCount(), 16);
        delete extra;
        QCOMPARE(s.sheet->TemplateId(15), 315);
        QCOMPARE(s.sheet->Title(0), QStringLiteral("第1页"));
    }

    void showInsertsTabsAndShowsPageZero()
    {
        Sheet s(3);
        QCOMPARE(s.sheet->count(), 0); // nothing is inserted before Show
        s.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.dialog));
        s.sheet->Show();
        QCOMPARE(s.sheet->count(), 3);
        QCOMPARE(s.sheet->tabText(1), QStringLiteral("第2页"));
        QCOMPARE(s.sheet->GetCurrentPage(), 0);
        QVERIFY(s.onlyVisible(0));
        s.sheet->Show(); // a second call adds nothing
        QCOMPARE(s.sheet->count(), 3);
    }

    void pagesFillTheAreaBelowTheTabs()
    {
        QCOMPARE(TabSheet::PageRect(QRect(2, 2, 60, 20), QSize(300, 200)), QRect(2, 23, 296, 175));

        Sheet s(2);
        s.dialog.show();
        s.sheet->Show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.dialog));
        QTRY_VERIFY(s.pages.at(0)->isVisible());
        const QRect tab0 = s.sheet->tabBar()->tabRect(0).translated(s.sheet->tabBar()->geometry().topLeft());
        const QRect expected = TabSheet::PageRect(tab0, s.sheet->size());
        const QRect page = QRect(s.pages.at(0)->mapTo(s.sheet, QPoint(0, 0)), s.pages.at(0)->size());
        QCOMPARE(page, expected);
    }

    void setCurSelReturnsThePreviousPage()
    {
        Sheet s(3);
        s.dialog.show();
        s.sheet->Show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.dialog));
        QCOMPARE(s.sheet->SetCurSel(3), -1);
        QCOMPARE(s.sheet->SetCurSel(-1), -1);
        QVERIFY(s.onlyVisible(0));
        QCOMPARE(s.sheet->SetCurSel(0), 0); // the current one: nothing changes
        QCOMPARE(s.sheet->SetCurSel(2), 0);
        QCOMPARE(s.sheet->GetCurrentPage(), 2);
        QVERIFY(s.onlyVisible(2));
        QCOMPARE(s.sheet->SetCurSel(1), 2);
        QVERIFY(s.onlyVisible(1));
    }

    void mouseAndKeyboardSwitchThePage()
    {
        Sheet s(3);
        QStringList runTexts;
        QObject::connect(s.sheet, &QTabWidget::currentChanged, s.sheet,
                         [&](int i) { runTexts << QStringLiteral("执行%1").arg(i); });
        s.dialog.show();
        s.sheet->Show();
        QApplication::setActiveWindow(&s.dialog);
        QVERIFY(QTest::qWaitForWindowActive(&s.dialog));

        QTabBar *bar = s.sheet->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
        QCOMPARE(s.sheet->GetCurrentPage(), 2);
        QVERIFY(s.onlyVisible(2));

        // the keyboard moves the tab and the page with it
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Left);
        QCOMPARE(s.sheet->GetCurrentPage(), 1);
        QVERIFY(s.onlyVisible(1));
        QTest::keyClick(s.pages.at(1), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(s.sheet->GetCurrentPage(), 2);
        QVERIFY(s.onlyVisible(2));
        QCOMPARE(runTexts.last(), QStringLiteral("执行2"));
        // SetCurSel agrees with what the user picked
        QCOMPARE(s.sheet->SetCurSel(0), 2);
    }

    void pagesAreFreedOnceWhateverDiesFirst()
    {
        {
            Sheet s(2);
            s.sheet->Show();
            delete s.sheet; // the tab control goes before its dialog
            QVERIFY(s.pages.at(0).isNull());
            QVERIFY(s.pages.at(1).isNull());
        }
        QPointer<QWidget> page;
        {
            Sheet s(1);
            page = s.pages.at(0); // never shown: still freed with the sheet
        }
        QVERIFY(page.isNull());
    }
};

QTEST_MAIN(tst_TabSheet)
#include "tst_TabSheet.moc"
