#include "CHelpFile.h"
#include "CHelpWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

// Help opens in the program's own window, whatever the desktop offers, and its links stay there.
class tst_CHelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void pageOpensInTheOwnWindowAndFollowsLinks();
    void missingFileIsReported();
};

static void writePage(const QString &path, const QByteArray &html)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(html);
}

void tst_CHelpWindow::pageOpensInTheOwnWindowAndFollowsLinks()
{
    // no URL launcher and no browser: the desktop is never asked
    qputenv("BROWSER", "/nonexistent");
    qputenv("PATH", "/nonexistent");
    QTemporaryDir dir;
    writePage(dir.filePath(QStringLiteral("使用帮助.html")),
              "<html><head><meta charset=\"utf-8\"><title>岚沃 使用帮助</title></head>"
              "<body><p><a href=\"第二页.html\">下一页</a></p></body></html>");
    writePage(dir.filePath(QStringLiteral("第二页.html")),
              "<html><head><meta charset=\"utf-8\"><title>第二页</title></head><body><p>内容</p></body></html>");

    QString error;
    QVERIFY2(CHelpFile::open(QStringLiteral("使用帮助.html"), &error, dir.path()), qPrintable(error));
    CHelpWindow *w = CHelpWindow::instance();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QStringLiteral("岚沃 使用帮助"));
    QTextBrowser *b = w->browser();
    QCOMPARE(b->source().fileName(), QStringLiteral("使用帮助.html"));

    // a click on the link loads the next page in the same window
    QTextCursor c(b->document()->firstBlock());
    c.movePosition(QTextCursor::NextCharacter);
    const QPoint at = b->cursorRect(c).center();
    QVERIFY(!b->anchorAt(at).isEmpty());
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(b->source().fileName(), QStringLiteral("第二页.html"));
    QCOMPARE(w->windowTitle(), QStringLiteral("第二页"));
    QVERIFY(b->isBackwardAvailable());

    // asked again, the one window shows the page again
    QVERIFY(CHelpFile::open(QStringLiteral("使用帮助.html"), &error, dir.path()));
    QCOMPARE(CHelpWindow::instance(), w);
    QCOMPARE(b->source().fileName(), QStringLiteral("使用帮助.html"));
    w->close();
}

void tst_CHelpWindow::missingFileIsReported()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!CHelpFile::open(QStringLiteral("使用帮助.html"), &error, dir.path()));
    QVERIFY(error.contains(QStringLiteral("使用帮助.html")));
    QVERIFY(error.contains(QStringLiteral("不存在")));
}

QTEST_MAIN(tst_CHelpWindow)
#include "tst_CHelpWindow.moc"
