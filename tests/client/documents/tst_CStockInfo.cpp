#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CStockInfo.h"
#include "CTestBook.h"

#include <QPushButton>
#include <QtTest>

// The stock-information list on a real book: per warehouse, feature item and batch the audited
// and total quantities of one material, the mark a click toggles, and the way out that shows the
// opener again and deletes the dialog.
class tst_CStockInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void setUpBeforeLoading();
    void listsAuditedAndTotalStock();
    void openingDocumentsCountNothing();
    void materialIsAValueNotSql_data();
    void materialIsAValueNotSql();
    void clickTogglesTheMark();
    void closingShowsTheOpenerAndDeletes_data();
    void closingShowsTheOpenerAndDeletes();

private:
    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CStockInfo::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cstockinfo"));
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    // A001 in warehouse 01: batch P1 received 10 (aux 2) audited and 5 (aux 1) not yet, 3 (aux 0.5)
    // issued audited; feature 红 received 4 (aux 1). In warehouse 02, which is not listed, 7 of P1.
    // B002 only in a receipt of its own.
    m_book.db().executeScript(QStringLiteral(R"(
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓');
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz)
values (1, 'A1', '20240105', '01', 1), (2, 'A1', '20240106', '01', 0), (3, 'A1', '20240107', '02', 1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh, kcrkd2_mbbh, kcrkd2_pch, kcrkd2_sssl, kcrkd2_fsssl)
values (1, 'A001', '', 'P1', 10, 2), (1, 'A001', '红', '', 4, 1), (1, 'B002', '', '', 99, 9),
       (2, 'A001', '', 'P1', 5, 1), (3, 'A001', '', 'P1', 7, 0);
insert into kcckd1 (kcckd1_lsbh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_ckcbh, kcckd1_shbz)
values (1, 'B1', '20240108', '01', 1);
insert into kcckd2 (kcckd2_lsbh, kcckd2_wlbh, kcckd2_mbbh, kcckd2_pch, kcckd2_sfsl, kcckd2_fsfsl)
values (1, 'A001', '', 'P1', 3, 0.5);
)"));
}

void tst_CStockInfo::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CStockInfo::setUpBeforeLoading()
{
    CStockInfo dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("库存信息"));
    QVERIFY(dialog.testAttribute(Qt::WA_DeleteOnClose));
    CGridModel *grid = dialog.m_grid->gridModel();
    QCOMPARE(grid->rows(), 1);
    QCOMPARE(grid->fixedRows(), 1);
    QCOMPARE(grid->rowHeight(0), 330);
    QCOMPARE(dialog.m_addContinue->text(), QStringLiteral("添加后继续"));
    QCOMPARE(dialog.m_addReturn->text(), QStringLiteral("添加后返回"));
    // the two buttons do nothing yet
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.m_addContinue, Qt::LeftButton);
    QTest::mouseClick(dialog.m_addReturn, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(grid->rows(), 1);
}

void tst_CStockInfo::listsAuditedAndTotalStock()
{
    CStockInfo dialog;
    QVERIFY(dialog.LoadStockInfo(QStringLiteral("A001")));
    QCOMPARE(dialog.m_strMaterial, QStringLiteral("A001"));
    CGridModel *grid = dialog.m_grid->gridModel();
    QCOMPARE(grid->fixedCols(), 1);
    QCOMPARE(grid->colWidth(0), 300);
    const QStringList captions = {QStringLiteral("仓库"),     QStringLiteral("物料编号"), QStringLiteral("特征项"),
                                  QStringLiteral("批号"),     QStringLiteral("账面辅数"), QStringLiteral("账面数量"),
                                  QStringLiteral("实际辅数"), QStringLiteral("实际数量")};
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(grid->text(0, i + 1), captions.at(i)); // column 0 holds the marks
    }
    // one row per warehouse, feature item and batch: the unaudited receipt counts only in 实际
    const QList<QStringList> expected = {
        {QStringLiteral("原料仓"), QStringLiteral("A001"), QString(), QStringLiteral("P1"), "1.5", "7", "2.5", "12"},
        {QStringLiteral("原料仓"), QStringLiteral("A001"), QStringLiteral("红"), QString(), "1", "4", "1", "4"},
        {QStringLiteral("02"), QStringLiteral("A001"), QString(), QStringLiteral("P1"), "0", "7", "0", "7"},
    };
    QCOMPARE(grid->rows(), 1 + int(expected.size()));
    for (int r = 0; r < expected.size(); ++r) {
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(grid->text(r + 1, c + 1).trimmed(), expected.at(r).at(c)); // the fill writes "" as " "
        }
        for (int c = 4; c < 8; ++c) {
            QCOMPARE(grid->value(r + 1, c + 1), CDecimal::fromString(expected.at(r).at(c)));
        }
        QVERIFY(grid->text(r + 1, 0).isEmpty());
    }

    // loading again lists afresh
    QVERIFY(dialog.LoadStockInfo(QStringLiteral("B002")));
    QCOMPARE(grid->rows(), 2);
    QCOMPARE(grid->value(1, 8), CDecimal(99));
}

// A year close keeps uninvoiced receipts and issues as opening documents beside the receipts that
// carry the balance forward; counting them as well would show their stock twice.
void tst_CStockInfo::openingDocumentsCountNothing()
{
    m_book.db().executeScript(QStringLiteral(R"(
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz, kcrkd1_qcbz)
values (11, 'A2', '20231220', '01', 1, 1), (12, 'A4', '20240101', '01', 1, 0), (13, 'A2', '20231221', '02', 1, 1),
       (14, 'A2', '20231222', '01', 0, 1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh, kcrkd2_mbbh, kcrkd2_pch, kcrkd2_sssl, kcrkd2_fsssl)
values (11, 'C003', '', '', 100, 10), (12, 'C003', '', '', 70, 7), (13, 'C003', '', '', 5, 1), (14, 'C003', '', '', 8, 1);
insert into kcckd1 (kcckd1_lsbh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_ckcbh, kcckd1_shbz, kcckd1_qcbz)
values (11, 'B2', '20231223', '01', 1, 1);
insert into kcckd2 (kcckd2_lsbh, kcckd2_wlbh, kcckd2_mbbh, kcckd2_pch, kcckd2_sfsl, kcckd2_fsfsl)
values (11, 'C003', '', '', 30, 3);
)"));
    CStockInfo dialog;
    QVERIFY(dialog.LoadStockInfo(QStringLiteral("C003")));
    CGridModel *grid = dialog.m_grid->gridModel();
    // warehouse 02 holds only an opening receipt: no row
    QCOMPARE(grid->rows(), 2);
    QCOMPARE(grid->text(1, 1).trimmed(), QStringLiteral("原料仓"));
    for (int c = 5; c <= 8; ++c) {
        QCOMPARE(grid->value(1, c), CDecimal(c % 2 ? 7 : 70));
    }
}

void tst_CStockInfo::materialIsAValueNotSql_data()
{
    QTest::addColumn<QString>("material");
    QTest::newRow("apostrophe") << QStringLiteral("A001'");
    QTest::newRow("always-true condition") << QStringLiteral("x' or '1'='1");
    QTest::newRow("unknown") << QStringLiteral("Z999");
}

void tst_CStockInfo::materialIsAValueNotSql()
{
    QFETCH(QString, material);
    CScriptedPrompts prompts;
    CStockInfo dialog;
    QVERIFY(dialog.LoadStockInfo(material));
    QVERIFY(prompts.entries().isEmpty());
    QCOMPARE(dialog.m_grid->gridModel()->rows(), 1);
}

void tst_CStockInfo::clickTogglesTheMark()
{
    CStockInfo dialog;
    QVERIFY(dialog.LoadStockInfo(QStringLiteral("A001")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CGridForm *view = dialog.m_grid;
    CGridModel *grid = view->gridModel();
    auto click = [view](int row, int col) {
        const QModelIndex index = view->model()->index(row, col);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    };
    auto rowBack = [grid](int row) {
        QList<QColor> colors;
        for (int c = 0; c < grid->cols(); ++c) {
            colors << grid->cellBackColor(row, c);
        }
        return colors;
    };
    const QList<QColor> marked(grid->cols(), QColor(0x7D, 0x9B, 0xE3));
    const QList<QColor> white(grid->cols(), QColor(Qt::white));

    click(2, 3);
    QCOMPARE(grid->text(2, 0), QStringLiteral("√"));
    QCOMPARE(rowBack(2), marked);
    QVERIFY(grid->text(1, 0).isEmpty());
    QCOMPARE(grid->text(2, 3), QStringLiteral("红")); // the data stay

    click(3, 5);
    QVERIFY(dialog.IsMarked(2) && dialog.IsMarked(3));
    click(2, 8);
    QVERIFY(!dialog.IsMarked(2));
    QCOMPARE(rowBack(2), white);
    QVERIFY(dialog.IsMarked(3));

    dialog.ToggleMark(0); // the caption row takes no mark
    QCOMPARE(grid->text(0, 0), QString());
}

void tst_CStockInfo::closingShowsTheOpenerAndDeletes_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("close button") << false;
    QTest::newRow("Esc") << true;
}

void tst_CStockInfo::closingShowsTheOpenerAndDeletes()
{
    QFETCH(bool, byEscape);
    QWidget opener;
    opener.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opener));
    QPointer<CStockInfo> dialog = new CStockInfo;
    dialog->m_pShowWindow = &opener;
    opener.hide();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    if (byEscape) {
        QTest::keyClick(dialog.data(), Qt::Key_Escape);
    } else {
        dialog->close();
    }
    QVERIFY(opener.isVisible());
    QTRY_VERIFY(dialog.isNull());
}

QTEST_MAIN(tst_CStockInfo)
#include "tst_CStockInfo.moc"
