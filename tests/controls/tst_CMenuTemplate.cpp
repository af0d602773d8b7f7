#include "CMenuTemplate.h"

#include <QtTest>
#include <QtWidgets>

class tst_CMenuTemplate : public QObject
{
    Q_OBJECT

private:
    // A pop-up whose last entry is itself a pop-up: its last entry closes two levels at once.
    static QByteArray nested()
    {
        return CMenuTemplate()
            .BeginPopup(QStringLiteral("文件"))
            .Item(QStringLiteral("打开"), 1)
            .BeginPopup(QStringLiteral("最近"))
            .Item(QStringLiteral("一"), 2)
            .Item(QStringLiteral("二"), 3, CMenuTemplate::Checked)
            .EndPopup()
            .EndPopup()
            .Item(QStringLiteral("帮助"), 4, CMenuTemplate::Grayed)
            .ToBytes();
    }

private slots:
    void entriesComeBackWithTheirLevels()
    {
        QList<CMenuTemplate::Entry> e;
        QVERIFY(CMenuTemplate::Parse(nested(), &e));
        QCOMPARE(e.size(), 6);
        const QList<int> depths{0, 1, 1, 2, 2, 0};
        for (int i = 0; i < e.size(); ++i) {
            QCOMPARE(e.at(i).depth, depths.at(i));
        }
        QVERIFY(e.at(0).flags & CMenuTemplate::Popup);
        QVERIFY(e.at(2).flags & CMenuTemplate::Popup);
        QVERIFY(e.at(2).flags & CMenuTemplate::End); // the last entry of "文件"
        QVERIFY(e.at(4).flags & CMenuTemplate::End);
        QCOMPARE(e.at(4).id, quint16(3));
        QVERIFY(e.at(4).flags & CMenuTemplate::Checked);
        QCOMPARE(e.at(5).caption, QStringLiteral("帮助"));
        QVERIFY(e.at(5).flags & CMenuTemplate::End);
    }

    void theLastTopLevelEntryEndsTheParse()
    {
        QByteArray bytes = nested();
        bytes.append(QByteArray("\x00\x00\x05\x00x\x00\x00\x00", 8)); // trailing bytes are never read
        QList<CMenuTemplate::Entry> e;
        QVERIFY(CMenuTemplate::Parse(bytes, &e));
        QCOMPARE(e.size(), 6);
    }

    void truncatedBytesAreRefused_data()
    {
        QTest::addColumn<int>("keep");
        QTest::newRow("no header") << 2;
        QTest::newRow("header only") << 4;
        QTest::newRow("inside a caption") << 9;
        QTest::newRow("one byte short") << int(nested().size()) - 1;
    }
    void truncatedBytesAreRefused()
    {
        QFETCH(int, keep);
        QList<CMenuTemplate::Entry> e;
        QVERIFY(!CMenuTemplate::Parse(nested().left(keep), &e));
        QMenu menu;
        QVERIFY(!CMenuTemplate::Fill(&menu, nested().left(keep)));
    }

    void fillBuildsAPlainMenu()
    {
        QMenu menu;
        QVERIFY(CMenuTemplate::Fill(&menu, nested()));
        QCOMPARE(menu.actions().size(), 2);
        QMenu *file = menu.actions().at(0)->menu();
        QVERIFY(file);
        QCOMPARE(file->actions().size(), 2);
        QMenu *recent = file->actions().at(1)->menu();
        QVERIFY(recent);
        QCOMPARE(recent->actions().at(1)->data().toInt(), 3);
        QVERIFY(recent->actions().at(1)->isChecked());
        QVERIFY(!menu.actions().at(1)->isEnabled());
        QCOMPARE(menu.actions().at(1)->data().toInt(), 4);
    }
};

QTEST_MAIN(tst_CMenuTemplate)
#include "tst_CMenuTemplate.moc"
