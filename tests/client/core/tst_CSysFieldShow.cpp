#include "CDatabase.h"
#include "CGridModel.h"
#include "CScriptedPrompts.h"
#include "CSysFieldShow.h"
#include "CTestBook.h"
#include "CVSFlexGrid.h"
#include "SysFieldShowFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

using namespace SysFieldShowFixture;

// The column-configuration dialog on a real book: the list it shows, boxes that change by mouse
// only, 保存 storing and applying the choice, 退出 leaving all as it was, and a failing save
// that keeps the dialog open.
class tst_CSysFieldShow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dialogShowsTheList();
    void mouseClickTogglesAndSaveApplies();
    void keysNeverChangeABox_data();
    void keysNeverChangeABox();
    void quitChangesNothing();
    void failedSaveKeepsTheDialogOpen();

private:
    QList<int> shownInBook() { return SysFieldShowFixture::shownInBook(m_book.db()); }
    int updatesLogged() { return SysFieldShowFixture::updatesLogged(m_book.db()); }
    QModelIndex cellIndex(CSysFieldShow &dialog, int row, int col);
    QPoint checkPoint(CSysFieldShow &dialog, int row);

    CTestBook m_book;
    CGridModel m_owner; // the form's grid: column i is the dictionary's 顺序 i
};

void tst_CSysFieldShow::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("LiraSoft"));
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_csysfieldshow"));
    addLog(m_book.db());
}

void tst_CSysFieldShow::init()
{
    QV_REQUIRE_DB();
    fill(m_book.db());
    resetOwner(m_owner);
}

void tst_CSysFieldShow::cleanupTestCase()
{
    m_book.drop();
}

// ---------------------------------------------------------------- the dialog

QModelIndex tst_CSysFieldShow::cellIndex(CSysFieldShow &dialog, int row, int col)
{
    return dialog.m_grid->model()->index(row, col);
}

// A point inside the check box of a row's 显示 cell: the grid centres the box of a column of
// general alignment.
QPoint tst_CSysFieldShow::checkPoint(CSysFieldShow &dialog, int row)
{
    CVSFlexGrid *grid = dialog.m_grid;
    const QModelIndex index = cellIndex(dialog, row, 2);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

void tst_CSysFieldShow::dialogShowsTheList()
{
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("列配置"));
    QCOMPARE(dialog.saveButton()->text(), QStringLiteral("保存"));
    QCOMPARE(dialog.quitButton()->text(), QStringLiteral("退出"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const CGridModel *grid = dialog.m_grid->gridModel();
    QCOMPARE(grid->rows(), 5);
    QCOMPARE(grid->cols(), 4);
    QCOMPARE(grid->text(0, 0), QStringLiteral("序号"));
    QCOMPARE(grid->text(0, 1), QStringLiteral("显示名"));
    QCOMPARE(grid->colWidth(1), 2200);
    QVERIFY(grid->isCheckCol(2));
    QVERIFY(grid->colHidden(3));
    const QStringList captions{QStringLiteral("物料编号"), QStringLiteral("物料名称"), QStringLiteral("数量"),
                               QStringLiteral("金额")};
    const QStringList shown{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")};
    const QStringList orders{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(grid->text(i + 1, 0), QString::number(i + 1));
        QCOMPARE(grid->text(i + 1, 1), captions[i]);
        QCOMPARE(grid->text(i + 1, 2), shown[i]);
        QCOMPARE(grid->text(i + 1, 3), orders[i]);
    }
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CSysFieldShow::mouseClickTogglesAndSaveApplies()
{
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const CGridModel *grid = dialog.m_grid->gridModel();

    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 1)); // 物料编号 off
    QCOMPARE(grid->text(1, 2), QStringLiteral("0"));
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 3)); // 数量 on
    QCOMPARE(grid->text(3, 2), QStringLiteral("1"));
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 2)); // 物料名称 off and on
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 2));
    QCOMPARE(grid->text(2, 2), QStringLiteral("1"));
    QCOMPARE(updatesLogged(), 0); // nothing stored before 保存

    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(prompts.entries().isEmpty());
    QCOMPARE(shownInBook(), (QList<int>{0, 1, 0, 1, 1}));
    QCOMPARE(updatesLogged(), 4);
    QVERIFY(m_owner.colHidden(1));
    QVERIFY(!m_owner.colHidden(2));
    QVERIFY(!m_owner.colHidden(4));
    QVERIFY(!m_owner.colHidden(5));
}

void tst_CSysFieldShow::keysNeverChangeABox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral(" ");
    QTest::newRow("select") << int(Qt::Key_Select) << QString();
    QTest::newRow("digit 0") << int(Qt::Key_0) << QStringLiteral("0");
    QTest::newRow("digit 1") << int(Qt::Key_1) << QStringLiteral("1");
    QTest::newRow("delete") << int(Qt::Key_Delete) << QString();
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << QString();
    QTest::newRow("F2 then a digit") << int(Qt::Key_F2) << QString();
    QTest::newRow("return") << int(Qt::Key_Return) << QString();
    QTest::newRow("a letter") << int(Qt::Key_A) << QStringLiteral("a");
}

void tst_CSysFieldShow::keysNeverChangeABox()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CVSFlexGrid *view = dialog.m_grid;
    const CGridModel *grid = view->gridModel();
    view->setFocus();
    const QStringList before{grid->text(1, 1), grid->text(1, 2), grid->text(3, 2)};
    for (const int row : {1, 3}) {
        for (const int col : {1, 2}) {
            view->setCurrentIndex(cellIndex(dialog, row, col));
            QTest::keyClick(view, Qt::Key(key), {}, -1);
            if (!typed.isEmpty()) {
                QTest::keyClicks(view, typed);
            }
            if (key == Qt::Key_F2) {
                QTest::keyClicks(view, QStringLiteral("0"));
                QTest::keyClick(view, Qt::Key_Return);
            }
            if (QWidget *editor = QApplication::focusWidget(); editor && editor != view) {
                QTest::keyClicks(editor, QStringLiteral("0"));
                QTest::keyClick(editor, Qt::Key_Return);
            }
        }
    }
    QCOMPARE((QStringList{grid->text(1, 1), grid->text(1, 2), grid->text(3, 2)}), before);
    QVERIFY(dialog.isVisible());
    QCOMPARE(updatesLogged(), 0);
}

void tst_CSysFieldShow::quitChangesNothing()
{
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 1));
    QCOMPARE(dialog.m_grid->gridModel()->text(1, 2), QStringLiteral("0"));
    QTest::mouseClick(dialog.quitButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(updatesLogged(), 0);
    QCOMPARE(shownInBook(), (QList<int>{1, 1, 0, 0, 1}));
    QVERIFY(!m_owner.colHidden(1));
}

void tst_CSysFieldShow::failedSaveKeepsTheDialogOpen()
{
    CScriptedPrompts prompts;
    CSysFieldShow dialog(m_book.db());
    dialog.m_strTable = kTable;
    dialog.m_pOwnerGrid = &m_owner;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.m_grid->viewport(), Qt::LeftButton, {}, checkPoint(dialog, 1));

    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral("alter table sys_tbcolumn rename to sys_tbcolumn_away"));
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    db.executeScript(QStringLiteral("alter table sys_tbcolumn_away rename to sys_tbcolumn"));

    QCOMPARE(prompts.count(CPrompts::Kind::Warning), 1);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("运行错误"));
    QVERIFY2(prompts.lastText().contains(QStringLiteral("sys_tbcolumn")), qPrintable(prompts.lastText()));
    QVERIFY(!prompts.lastText().startsWith(QStringLiteral("ERROR")));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.m_grid->gridModel()->text(1, 2), QStringLiteral("0")); // the choice is still there
    QVERIFY(!m_owner.colHidden(1));

    // once the book answers again, the same dialog saves
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(shownInBook(), (QList<int>{0, 1, 0, 0, 1}));
    QVERIFY(m_owner.colHidden(1));
}

QTEST_MAIN(tst_CSysFieldShow)
#include "tst_CSysFieldShow.moc"
