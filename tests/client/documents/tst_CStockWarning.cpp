#include "CDatabase.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CStockWarning.h"
#include "CTestBook.h"
#include "CVSFlexGrid.h"

#include <QPushButton>
#include <QtTest>

// The negative-stock warning on a real book: the rows of its query under their captions, a
// refill that replaces them, a failing query shown without leaving the dialog, and 确认返回.
class tst_CStockWarning : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void fillShowsTheRowsUnderCaptions();
    void failingQueryIsShownAndKeepsTheRows();
    void confirmCloses();

private:
    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

namespace {
QString shortages(const QString &rows)
{
    return QStringLiteral("select wl as 物料编号, pch as 批号, sl as 数量 from (values %1) v (wl, pch, sl) order by wl")
        .arg(rows);
}
} // namespace

void tst_CStockWarning::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cstockwarning"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
}

void tst_CStockWarning::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CStockWarning::fillShowsTheRowsUnderCaptions()
{
    CStockWarning dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("负库存警告"));
    CGridModel *grid = dialog.m_grid->gridModel();
    const QString sql = shortages(QStringLiteral("('A001', 'P1', -5.5::numeric(18,6)), "
                                                 "('B002-a-much-longer-material-code', '', -0.000001::numeric(18,6))"));
    QVERIFY(dialog.FillWarningGrid(sql));
    QCOMPARE(dialog.m_strSql, sql);
    QCOMPARE(grid->rows(), 3);
    QCOMPARE(grid->text(0, 0), QStringLiteral("物料编号"));
    QCOMPARE(grid->text(0, 2), QStringLiteral("数量"));
    QCOMPARE(grid->text(1, 1), QStringLiteral("P1"));
    QCOMPARE(grid->value(2, 2), CDecimal::fromString(u"-0.000001"));
    // widths follow the texts: the long code widens its column beyond a caption's width
    QVERIFY(grid->colWidth(0) > grid->colWidth(1));

    // a second fill replaces the rows
    QVERIFY(dialog.FillWarningGrid(shortages(QStringLiteral("('C003', 'P9', -1)"))));
    QCOMPARE(grid->rows(), 2);
    QCOMPARE(grid->text(1, 0), QStringLiteral("C003"));
}

void tst_CStockWarning::failingQueryIsShownAndKeepsTheRows()
{
    CScriptedPrompts prompts;
    CStockWarning dialog;
    QVERIFY(dialog.FillWarningGrid(shortages(QStringLiteral("('A001', 'P1', -2)"))));
    QVERIFY(!dialog.FillWarningGrid(QStringLiteral("select * from no_such_table")));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY(prompts.lastText().contains(QStringLiteral("no_such_table")));
    QCOMPARE(dialog.m_grid->gridModel()->text(1, 0), QStringLiteral("A001"));
}

void tst_CStockWarning::confirmCloses()
{
    QWidget form;
    CStockWarning dialog(&form);
    QCOMPARE(dialog.m_okButton->text(), QStringLiteral("确认返回"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(tst_CStockWarning)
#include "tst_CStockWarning.moc"
