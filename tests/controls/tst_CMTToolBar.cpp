#include "CControlResources.h"
#include "CMTToolBar.h"
#include "OdMenuToolBar.h"

#include <QtTest>
#include <QtWidgets>

class tst_CMTToolBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CControlResources::RegisterToolbar(8200, OdMenuToolBar::Build(16, 15, {401, 0, 402, 403}));
        QImage bitmap(40, 15, QImage::Format_RGB32); // two whole images and a part
        bitmap.fill(QColor(192, 192, 192));
        bitmap.setPixelColor(5, 5, Qt::blue);
        bitmap.setPixelColor(21, 5, Qt::red);
        CControlResources::RegisterImage(8200, QPixmap::fromImage(bitmap));
        CControlResources::RegisterString(401, QStringLiteral("打开一张单据\n打开"));
        CControlResources::RegisterString(402, QStringLiteral("保存单据\n保存\n单据"));
        CControlResources::RegisterString(403, QStringLiteral("没有提示"));
        CControlResources::RegisterToolbar(8201, OdMenuToolBar::Build(16, 15, {401}));
    }

    void textsStandUnderTheImages()
    {
        CMTToolBar bar;
        QVERIFY(bar.LoadToolBarWithText(8200));
        QCOMPARE(bar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(bar.iconSize(), QSize(16, 15));
        const QList<QAction *> actions = bar.actions();
        QCOMPARE(actions.size(), 4);
        QVERIFY(actions.at(1)->isSeparator());
        QCOMPARE(actions.at(0)->data().toInt(), 401);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("打开"));
        QCOMPARE(actions.at(2)->text(), QStringLiteral("保存\n单据"));
        QCOMPARE(actions.at(3)->text(), QString());
        // the separator takes no image; the grey background is keyed out
        const QImage open = actions.at(0)->icon().pixmap(16, 15).toImage();
        const QImage save = actions.at(2)->icon().pixmap(16, 15).toImage();
        QCOMPARE(open.pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(save.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(open.pixelColor(0, 0).alpha(), 0);
        QVERIFY(actions.at(3)->icon().isNull()); // past the whole images
    }

    void missingPiecesFail_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("no description") << 8299;
        QTest::newRow("description without bitmap") << 8201;
    }
    void missingPiecesFail()
    {
        QFETCH(int, id);
        CMTToolBar bar;
        QVERIFY(!bar.LoadToolBarWithText(id));
        QVERIFY(bar.actions().isEmpty());
    }
};

QTEST_MAIN(tst_CMTToolBar)
#include "tst_CMTToolBar.moc"
