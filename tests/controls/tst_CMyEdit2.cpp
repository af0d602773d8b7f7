#include "CMyBCGPToolbarMenuButton.h"
#include "CMyEdit2.h"
#include "CScriptedPrompts.h"

#include <QtTest>
#include <QtWidgets>

class tst_CMyEdit2 : public QObject
{
    Q_OBJECT

private slots:
    void browseButtonShowsItsNotice()
    {
        CScriptedPrompts prompts;
        QWidget w;
        CMyEdit2 edit(&w);
        edit.resize(200, 24);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(edit.actions().contains(edit.BrowseAction()));
        QCOMPARE(edit.BrowseAction()->toolTip(), QStringLiteral("浏览"));
        auto *button = edit.findChild<QToolButton *>();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(prompts.count(CPrompts::Kind::Information), 1);
        QCOMPARE(prompts.lastText(), QStringLiteral("浏览项目..."));
    }

    void plainButtonIsAPushButton()
    {
        CMyBCGPToolbarMenuButton b(QStringLiteral("菜单"));
        QCOMPARE(b.text(), QStringLiteral("菜单"));
    }
};

QTEST_MAIN(tst_CMyEdit2)
#include "tst_CMyEdit2.moc"
