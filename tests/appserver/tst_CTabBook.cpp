#include "CBookService.h"
#include "CNewBook.h"
#include "CScriptedPrompts.h"
#include "CTabBook.h"
#include "CTestBook.h"
#include "CVSFlexGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

// The book-management dialog on a register of this test's own: the first opening, a new book
// through its dialog, and deletion from the grid.
class tst_CTabBook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void toolbarCarriesTheFourCommands();
    void newBookThenDeleteThroughTheGrid();
    void newBookShowsTheWholeDatabaseName();

private:
    QString m_register;
    QString m_book;
    QTemporaryDir m_folder;
};

void tst_CTabBook::initTestCase()
{
    QV_REQUIRE_DB();
    m_register = CTestBook::uniqueName(QStringLiteral("tst_tabbook_reg"));
    m_book = CTestBook::uniqueName(QStringLiteral("tst_tabbook"));
}

void tst_CTabBook::cleanupTestCase()
{
    if (!CTestBook::haveServer()) {
        return;
    }
    CDatabase server(CTestBook::serverParams());
    CBookTemplate::dropDatabase(server, m_book);
    CBookTemplate::dropDatabase(server, m_register);
}

void tst_CTabBook::toolbarCarriesTheFourCommands()
{
    CTabBook dialog(CTestBook::serverParams(), m_folder.path(), m_register);
    QStringList texts;
    for (QAction *a : dialog.toolBar()->actions()) {
        texts << a->text();
        QVERIFY(!a->icon().isNull());
    }
    QCOMPARE(
        texts,
        (QStringList{QStringLiteral("新建"), QStringLiteral("备份"), QStringLiteral("还原"), QStringLiteral("删除")}));
    QVERIFY(!dialog.toolBar()->actions().contains(dialog.attributesAction()));
    QVERIFY(dialog.actions().contains(dialog.attributesAction()));
}

void tst_CTabBook::newBookThenDeleteThroughTheGrid()
{
    CScriptedPrompts prompts;
    prompts.answerNo(); // no demonstration book
    CTabBook dialog(CTestBook::serverParams(), m_folder.path(), m_register);
    dialog.OnInitDialog();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("当前没有任何账套,自动添加演示账套吗?")});
    const CGridModel *g = dialog.grid()->gridModel();
    QCOMPARE(g->rows(), 1);

    prompts.clear();
    dialog.OnDelete();
    QCOMPARE(prompts.lastText(), QStringLiteral("请选择一个账套!"));

    prompts.setDialogHandler([&](QDialog *d) {
        auto *form = qobject_cast<CNewBook *>(d);
        if (!form) {
            return 0;
        }
        form->databaseEdit()->setText(m_book);
        form->numberEdit()->setText(QStringLiteral("007"));
        form->nameEdit()->setText(QStringLiteral("界面账套"));
        form->yearEdit()->setText(QStringLiteral("2033"));
        form->periodEdit()->setText(QStringLiteral("02"));
        form->accept();
        return form->result();
    });
    prompts.clear();
    dialog.OnNewBook();
    QCOMPARE(prompts.entries().size(), 1); // the dialog alone, no message
    QCOMPARE(prompts.entries().first().kind, CPrompts::Kind::Dialog);
    QCOMPARE(g->rows(), 2);
    QCOMPARE(g->text(1, CTabBook::NumberCol), QStringLiteral("007"));
    QCOMPARE(g->text(1, CTabBook::DatabaseCol), m_book);

    prompts.answerYes();
    dialog.OnDelete();
    QCOMPARE(prompts.lastText(), QStringLiteral("数据库已成功删除!"));
    QCOMPARE(g->rows(), 1);
    CDatabase server(CTestBook::serverParams());
    QVERIFY(!CBookTemplate::databaseExists(server, m_book));
}

void tst_CTabBook::newBookShowsTheWholeDatabaseName()
{
    CNewBook form(CTestBook::serverParams(), m_register, QStringLiteral("127.0.0.1,5432"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QLineEdit *edit = form.databaseEdit();
    QVERIFY(edit->text().startsWith(QStringLiteral("QVJXC_")));
    // shown from the prefix on, and all of it within the field
    QCOMPARE(edit->cursorPosition(), 0);
    QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) < edit->contentsRect().width() - 8,
             qPrintable(QStringLiteral("%1 in %2").arg(edit->fontMetrics().horizontalAdvance(edit->text()))
                            .arg(edit->contentsRect().width())));
}

QTEST_MAIN(tst_CTabBook)
#include "tst_CTabBook.moc"
