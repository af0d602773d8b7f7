#include "CHyperLink.h"
#include "CScriptedPrompts.h"

#include <QtTest>
#include <QtWidgets>

class tst_CHyperLink : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CHyperLink::SetOpener({}); }

    void coloursFollowHoverAndVisit()
    {
        QWidget w;
        CHyperLink link(QStringLiteral("www.example.com"), &w);
        QCOMPARE(link.GetURL(), QStringLiteral("www.example.com"));
        QCOMPARE(link.CurrentColour(), QColor(0, 0, 238));
        QVERIFY(!link.font().underline());
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link.toolTip(), QStringLiteral("www.example.com"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QEnterEvent enter(QPointF(2, 2), link.mapToGlobal(QPointF(2, 2)), link.mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(&link, &enter);
        QVERIFY(link.IsHovering());
        QCOMPARE(link.palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(link.font().underline());
        QCursor::setPos(link.mapToGlobal(QPoint(2, 2)));
        QTest::qWait(250);
        QVERIFY(link.IsHovering()); // still over the link
        QCursor::setPos(link.mapToGlobal(QPoint(300, 300)));
        QTRY_VERIFY(!link.IsHovering()); // the cursor has left: the timer ends the hover
        QVERIFY(!link.font().underline());

        link.SetColours(QColor(), QColor(1, 1, 1));
        link.SetVisited();
        QCOMPARE(link.CurrentColour(), QColor(1, 1, 1));
        QCOMPARE(link.GetLinkColour(), QColor(0, 0, 238));
        link.SetUnderline(CHyperLink::UnderlineAlways);
        QVERIFY(link.font().underline());
    }

    void fitsItsTextKeepingCentredPlacement()
    {
        QWidget w;
        CHyperLink link(&w);
        link.SetAutoSize(false);
        link.setAlignment(Qt::AlignCenter);
        link.setGeometry(100, 50, 300, 60);
        link.SetURL(QStringLiteral("http://a.b"));
        QCOMPARE(link.text(), QStringLiteral("http://a.b")); // an empty caption takes the link
        QCOMPARE(link.geometry(), QRect(100, 50, 300, 60));
        link.SetAutoSize(true);
        const QSize fit = link.sizeHint();
        QCOMPARE(link.size(), fit);
        QVERIFY(qAbs(link.geometry().center().x() - 249) <= 1);
        QVERIFY(qAbs(link.geometry().center().y() - 79) <= 1);

        CHyperLink left(QStringLiteral("左"), &w);
        left.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        left.SetAutoSize(false);
        left.setGeometry(10, 10, 200, 40);
        left.SetAutoSize(true);
        QCOMPARE(left.geometry().topLeft(), QPoint(10, 10));
        QCOMPARE(left.size(), left.sizeHint());
        left.SetLinkCursor(Qt::CrossCursor);
        QCOMPARE(left.GetLinkCursor().shape(), Qt::CrossCursor);
    }

    void clickOpensOrExplains()
    {
        CScriptedPrompts prompts;
        QUrl opened;
        CHyperLink::SetOpener([&](const QUrl &u) {
            opened = u;
            return true;
        });
        QWidget w;
        CHyperLink link(QStringLiteral("主页"), &w);
        link.SetURL(QStringLiteral("http://www.example.com/help"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QCOMPARE(opened, QUrl(QStringLiteral("http://www.example.com/help")));
        QVERIFY(link.GetVisited());
        QCOMPARE(prompts.entries().size(), 0);

        CHyperLink::SetOpener([](const QUrl &) { return false; });
        CHyperLink other(QStringLiteral("x"), &w);
        other.SetURL(QStringLiteral("nowhere:x"));
        QVERIFY(!other.OpenLink());
        QVERIFY(!other.GetVisited());
        QCOMPARE(prompts.lastText(), QStringLiteral("无法打开超链接:\n\n没有与该文件扩展名关联的应用程序。"));
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << 2 << QStringLiteral("找不到指定的文件。");
        QTest::newRow("26") << 26 << QStringLiteral("发生共享冲突。");
        QTest::newRow("other") << 99 << QStringLiteral("发生未知错误(99)。");
    }
    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(CHyperLink::ErrorText(code), text);
    }
};

QTEST_MAIN(tst_CHyperLink)
#include "tst_CHyperLink.moc"
