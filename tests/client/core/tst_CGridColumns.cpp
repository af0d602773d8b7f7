#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridColumns.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QtTest>

// Grid columns laid out from the dictionary of a real book, the totals row, row numbers, line
// insertion, column search, row hiding, width saving and the document search.
class tst_CGridColumns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void formatOf_data();
    void formatOf();
    void dataTypeOf_data();
    void dataTypeOf();
    void setupFormatsTheGridColumns();
    void setupRowsByMode_data();
    void setupRowsByMode();
    void visibilityFieldChoosesTheShownColumns();
    void unknownVisibilityFieldIsRefused();
    void applicationObjectUsesTheBookDecimals();

    void totalsFromTheDictionary();
    void totalsAreRebuiltNotAdded();
    void captionTotals();
    void numberingSkipsTheTotalsRow();
    void insertBeforeLastKeepsTheTotalsRowLast();
    void findGridColumn_data();
    void findGridColumn();
    void hideAndShowRowsWhere();

    void saveColumnWidthWritesTwipsFromColumnOne();
    void saveColumnWidthStopsAtTheFirstFailure();
    void findFirstRowOfBill_data();
    void findFirstRowOfBill();

private:
    static CGridModel *makeGrid(QObject *parent, int cols, const QStringList &lines);
    int widthOf(int order, int header = 0);

    CTestBook m_book;
};

namespace {
const QString kForm = QStringLiteral("测试单");
const CGridColumns::Decimals kDecimals{1, 3, 4};
} // namespace

void tst_CGridColumns::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_cgridcolumns"));
}

void tst_CGridColumns::cleanupTestCase()
{
    m_book.drop();
}

void tst_CGridColumns::init()
{
    QV_REQUIRE_DB();
    // a form: header fields and six grid columns 1..6 (column 0 is the row number)
    m_book.db().executeScript(QStringLiteral(R"(
delete from sys_tbcolumn where 表名 = '测试单';
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 合并, 对齐, 合计, 只读, 冲销)
values ('测试单', 'T1_DJH', '单据号', 'S', 1, 1, 2222, 1, 0, 9, 0, 0, 0),
       ('测试单', 'T1_RQ', '日期', 'D', 2, 1, 1333, 1, 0, 9, 0, 0, 0),
       ('测试单', 'T2_WLBH', '物料编号', 'S', 1, 0, 1500, 1, 1, 0, 0, 0, 1),
       ('测试单', 'T2_FSL', '辅数量', 'NF', 2, 0, 1000, 1, 0, 8, 1, 0, 1),
       ('测试单', 'T2_SL', '数量', 'NZ', 3, 0, 1100, 1, 0, 9, 1, 0, 0),
       ('测试单', 'T2_DJ', '单价', 'ND', 4, 0, 1200, 0, 0, 9, 0, 1, 0),
       ('测试单', 'T2_JE', '金额', 'NJ', 5, 0, 1300, 1, 0, 9, 1, 1, 1),
       ('测试单', 'T2_SLV', '税率', 'NB', 6, 0, 700, 1, 0, 4, 0, 0, 0),
       ('测试单', 'T2_ZP', '赠品', 'C', 7, 0, 600, 1, 0, 4, 0, 0, 0),
       ('测试单', 'T2_RQ', '交货日期', 'D', 8, 0, 900, 1, 0, 9, 0, 0, 0);
)"));
}

CGridModel *tst_CGridColumns::makeGrid(QObject *parent, int cols, const QStringList &lines)
{
    auto *grid = new CGridModel(parent);
    grid->setFixedRows(1);
    grid->setRows(1);
    grid->setCols(cols);
    grid->setFixedCols(1);
    for (const QString &line : lines) {
        grid->addItem(line);
    }
    return grid;
}

int tst_CGridColumns::widthOf(int order, int header)
{
    return m_book.db()
        .scalar(QStringLiteral("select 列宽 from sys_tbcolumn where 表名 = ? and 顺序 = ? and 表头 = ?"),
                {kForm, order, header})
        .toInt();
}

// ---------------------------------------------------------------- set-up

void tst_CGridColumns::formatOf_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("report"); // reports and lists: every decimal, thousands grouped
    QTest::newRow("NF with 1 decimal") << "NF" << "#.#" << "#,##0.0";
    QTest::newRow("NZ with 3 decimals") << "NZ" << "#.###" << "#,##0.000";
    QTest::newRow("ND with 4 decimals") << "ND" << "#.####" << "#,##0.0000";
    QTest::newRow("NJ always 2") << "NJ" << "#.##" << "#,##0.00";
    QTest::newRow("NB a percent") << "NB" << "#.##%" << "#,##0.00%";
    QTest::newRow("NZ with blanks") << " NZ " << "#.###" << "#,##0.000";
    QTest::newRow("lower-case nz is no code") << "nz" << "" << "";
    QTest::newRow("N plain number") << "N" << "" << "";
    QTest::newRow("S text") << "S" << "" << "";
    QTest::newRow("D date") << "D" << "" << "";
    QTest::newRow("C check box") << "C" << "" << "";
}

void tst_CGridColumns::formatOf()
{
    QFETCH(QString, code);
    QFETCH(QString, format);
    QFETCH(QString, report);
    QCOMPARE(CGridColumns::formatOf(code, kDecimals), format);
    QCOMPARE(CGridColumns::reportFormatOf(code, kDecimals), report);
    QCOMPARE(CGridColumns::numberFormat(0), QStringLiteral("#"));
    QCOMPARE(CGridColumns::numberFormat(2), QStringLiteral("#.##"));
    QCOMPARE(CGridColumns::reportFormat(QStringLiteral("#")), QStringLiteral("#,##0"));
}

void tst_CGridColumns::dataTypeOf_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("type");
    QTest::newRow("C check box") << "C" << int(CGridModel::TypeBoolean);
    QTest::newRow("D date") << "D" << int(CGridModel::TypeDate);
    QTest::newRow("N") << "N" << int(CGridModel::TypeDecimal);
    QTest::newRow("NZ") << "NZ" << int(CGridModel::TypeDecimal);
    QTest::newRow("NB") << "NB" << int(CGridModel::TypeDecimal);
    QTest::newRow("S") << "S" << int(CGridModel::TypeText);
    QTest::newRow("nz") << "nz" << int(CGridModel::TypeText);
}

void tst_CGridColumns::dataTypeOf()
{
    QFETCH(QString, code);
    QFETCH(int, type);
    QCOMPARE(CGridColumns::dataTypeOf(code), type);
}

void tst_CGridColumns::setupFormatsTheGridColumns()
{
    CScriptedPrompts prompts;
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 9, {});
    QVERIFY(CGridColumns(m_book.db()).SetupGridColumns(kForm, grid, 1, QString(), kDecimals));
    QVERIFY(prompts.entries().isEmpty());

    const QList<int> widths = {1500, 1000, 1100, 1200, 1300, 700, 600, 900};
    const QList<bool> hidden = {false, false, false, true, false, false, false, false};
    const QList<int> alignments = {0, 8, 9, 9, 9, 4, 4, 9};
    const QStringList formats = {"", "#.#", "#.###", "#.####", "#.##", "#.##%", "", ""};
    const QList<int> types = {CGridModel::TypeText,    CGridModel::TypeDecimal, CGridModel::TypeDecimal,
                              CGridModel::TypeDecimal, CGridModel::TypeDecimal, CGridModel::TypeDecimal,
                              CGridModel::TypeBoolean, CGridModel::TypeDate};
    const QList<bool> readOnly = {false, false, false, true, true, false, false, false};
    for (int c = 1; c <= 8; ++c) {
        const int i = c - 1;
        QCOMPARE(grid->colWidth(c), widths[i]);
        QCOMPARE(grid->colHidden(c), hidden[i]);
        QCOMPARE(grid->colAlignment(c), alignments[i]);
        QCOMPARE(grid->fixedAlignment(c), 4);
        QCOMPARE(grid->colFormat(c), formats[i]);
        QCOMPARE(grid->colDataType(c), types[i]);
        QCOMPARE(grid->colReadOnly(c), readOnly[i]);
    }
    QVERIFY(grid->mergeCol(1));
    QVERIFY(!grid->mergeCol(2));
    QVERIFY(grid->mergeCol(0));
    // the header rows (顺序 1 and 2 with 2222 and 1333 twips) are no grid columns
    QCOMPARE(grid->colWidth(1), 1500);
    QCOMPARE(grid->cols(), 9); // columns are the column maker's, not made here
}

void tst_CGridColumns::setupRowsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width1");
    QTest::addColumn<int>("width3");
    QTest::newRow("1 grid rows") << 1 << 1500 << 1100;
    // every row: the header row of 顺序 1 comes first, so the grid row of the same 顺序 wins
    QTest::newRow("2 every row") << 2 << 1500 << 1100;
    QTest::newRow("0 header rows") << 0 << 2222 << int(CGridModel::kDefaultColWidth);
}

void tst_CGridColumns::setupRowsByMode()
{
    QFETCH(int, mode);
    QFETCH(int, width1);
    QFETCH(int, width3);
    CScriptedPrompts prompts;
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 9, {});
    QVERIFY(CGridColumns(m_book.db()).SetupGridColumns(kForm, grid, mode, QString(), kDecimals));
    QCOMPARE(grid->colWidth(1), width1);
    QCOMPARE(grid->colWidth(3), width3);
}

void tst_CGridColumns::visibilityFieldChoosesTheShownColumns()
{
    CScriptedPrompts prompts;
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 9, {});
    QVERIFY(CGridColumns(m_book.db()).SetupGridColumns(kForm, grid, 1, QStringLiteral("冲销"), kDecimals));
    // 冲销 marks columns 1, 2 and 5; 单价 (显示=0) shows nowhere
    for (int c = 1; c <= 8; ++c) {
        QCOMPARE(grid->colHidden(c), !(c == 1 || c == 2 || c == 5));
    }
}

void tst_CGridColumns::unknownVisibilityFieldIsRefused()
{
    CScriptedPrompts prompts;
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 9, {});
    QVERIFY(!CGridColumns(m_book.db()).SetupGridColumns(kForm, grid, 1, QStringLiteral("不存在"), kDecimals));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY(prompts.lastText().contains(QStringLiteral("不存在")));
    QCOMPARE(grid->colWidth(1), int(CGridModel::kDefaultColWidth));
}

void tst_CGridColumns::applicationObjectUsesTheBookDecimals()
{
    CScriptedPrompts prompts;
    CQVSoftApp app;
    app.m_pConnection = std::make_unique<CDatabase>(m_book.params());
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 9, {});
    app.m_nAuxQtyDecimals = 0;
    app.m_nQtyDecimals = 2;
    app.m_nPriceDecimals = 6;
    QVERIFY(app.SetupGridColumns(kForm, grid, 1));
    QCOMPARE(grid->colFormat(2), QStringLiteral("#"));
    QCOMPARE(grid->colFormat(3), QStringLiteral("#.##"));
    QCOMPARE(grid->colFormat(4), QStringLiteral("#.######"));
    // a change of the book's options reaches the next set-up
    app.m_nQtyDecimals = 4;
    QVERIFY(app.SetupGridColumns(kForm, grid, 1));
    QCOMPARE(grid->colFormat(3), QStringLiteral("#.####"));
}

// ---------------------------------------------------------------- totals

void tst_CGridColumns::totalsFromTheDictionary()
{
    CScriptedPrompts prompts;
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 9,
                                {QStringLiteral("1\tA\t1.5\t2\t3\t6\t13"), QStringLiteral("2\tB\t0.25\t-1\t3\t-3\t13"),
                                 QStringLiteral("3\tC\t\tx\t\t0.005\t")});
    QVERIFY(CGridColumns(m_book.db()).AddTotalsByMetadata(kForm, grid));
    const int t = grid->totalsRow();
    QCOMPARE(t, 4);
    QCOMPARE(grid->rows(), 5);
    QCOMPARE(grid->text(t, 0), QStringLiteral("合计"));
    QCOMPARE(grid->totalCols(), (QList<int>{2, 3, 5}));
    QCOMPARE(grid->value(t, 2), CDecimal::fromString(u"1.75"));
    QCOMPARE(grid->value(t, 3), CDecimal(1));
    QCOMPARE(grid->value(t, 5), CDecimal::fromString(u"3.005"));
    QVERIFY(grid->text(t, 4).isEmpty()); // 单价 is not summed
    QCOMPARE(grid->rowHeight(t), 400);
    QCOMPARE(grid->cellBackColor(t, 2), QColor(59, 105, 167));
    QCOMPARE(grid->cellForeColor(t, 2), QColor(Qt::white));
}

void tst_CGridColumns::totalsAreRebuiltNotAdded()
{
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 9, {QStringLiteral("1\tA\t1\t2")});
    const QList<CColumnDef> rows =
        CColumnDictionary::shared().columns(m_book.db(), kForm, CColumnDictionary::Part::Grid);
    CGridColumns::AddTotalsRow(rows, grid);
    grid->setText(1, 2, QStringLiteral("5"));
    CGridColumns::AddTotalsRow(rows, grid);
    QCOMPARE(grid->rows(), 3);
    QCOMPARE(grid->totalsRow(), 2);
    QCOMPARE(grid->value(2, 2), CDecimal(5));
}

void tst_CGridColumns::captionTotals()
{
    QObject owner;
    CGridModel *grid =
        makeGrid(&owner, 7, {QStringLiteral("1\t2\t3\t4\t5\t6\t7"), QStringLiteral("1\t2\t3\t4\t5\t6\t7")});
    const QStringList captions = {"序号", "入库数量", "金额", "单价", "期初辅数", "备注", "数"};
    for (int c = 0; c < captions.size(); ++c) {
        grid->setText(0, c, captions[c]);
    }
    CGridColumns::AddCaptionTotalsRow(grid);
    QCOMPARE(grid->totalCols(), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(grid->value(grid->totalsRow(), 3), CDecimal(8));
    QCOMPARE(grid->rowHeight(grid->totalsRow()), 400);
}

// ---------------------------------------------------------------- rows

void tst_CGridColumns::numberingSkipsTheTotalsRow()
{
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 3, {QStringLiteral("\tA"), QStringLiteral("合计\tB"), QStringLiteral("x\tC")});
    grid->addTotal(1, CGridColumns::kTotalsBack, CGridColumns::kTotalsFore, QStringLiteral("合计"));
    CGridColumns::NumberGridRows(grid);
    QCOMPARE(grid->text(1, 0), QStringLiteral("1"));
    QCOMPARE(grid->text(2, 0), QStringLiteral("合计")); // keeps its text, the counter goes on
    QCOMPARE(grid->text(3, 0), QStringLiteral("3"));
    QCOMPARE(grid->text(4, 0), QStringLiteral("合计"));
    QCOMPARE(grid->colWidth(0), 500);
}

void tst_CGridColumns::insertBeforeLastKeepsTheTotalsRowLast()
{
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 3, {QStringLiteral("1\tA\t2"), QStringLiteral("2\tB\t3")});
    grid->addTotal(2, CGridColumns::kTotalsBack, CGridColumns::kTotalsFore, QStringLiteral("合计"));
    QCOMPARE(CGridColumns::InsertRowBeforeLast(grid), 3);
    QCOMPARE(grid->rows(), 5);
    QCOMPARE(grid->text(3, 0), QStringLiteral("3"));
    QVERIFY(grid->text(3, 1).isEmpty());
    QCOMPARE(grid->row(), 3);
    QCOMPARE(grid->totalsRow(), 4);
    QCOMPARE(grid->value(4, 2), CDecimal(5));
}

void tst_CGridColumns::findGridColumn_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("col");
    QTest::newRow("as spelt") << "fid" << 1;
    QTest::newRow("upper case") << "FID" << 1;
    QTest::newRow("the left one of two") << "数量" << 2;
    QTest::newRow("missing") << "金额" << -1;
    QTest::newRow("part of a caption") << "数" << -1;
}

void tst_CGridColumns::findGridColumn()
{
    QFETCH(QString, caption);
    QFETCH(int, col);
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 4, {QStringLiteral("\tfid\t数量")});
    const QStringList captions = {"序号", "Fid", "数量", "数量"};
    for (int c = 0; c < captions.size(); ++c) {
        grid->setText(0, c, captions[c]);
    }
    QCOMPARE(CGridColumns::FindGridColumn(grid, caption), col);
    QCOMPARE(CQVSoftApp::FindGridColumn(grid, caption), col);
}

void tst_CGridColumns::hideAndShowRowsWhere()
{
    QObject owner;
    CGridModel *grid = makeGrid(
        &owner, 3,
        {QStringLiteral("1\tA\t0"), QStringLiteral("2\tB\t1"), QStringLiteral("3\tC\t0 "), QStringLiteral("4\tD\t0")});
    grid->setText(0, 2, QStringLiteral("启用"));
    CGridColumns::HideRowsWhere(grid, QStringLiteral("启用"), QStringLiteral("0"));
    QCOMPARE((QList<bool>{grid->rowHidden(1), grid->rowHidden(2), grid->rowHidden(3), grid->rowHidden(4)}),
             (QList<bool>{true, false, false, true}));
    CGridColumns::HideRowsWhere(grid, QStringLiteral("没有"), QStringLiteral("1")); // no such column: nothing
    QVERIFY(!grid->rowHidden(2));
    CGridColumns::ShowRowsWhere(grid, QStringLiteral("启用"), QStringLiteral("0"));
    for (int r = 1; r <= 4; ++r) {
        QVERIFY(!grid->rowHidden(r));
    }
}

// ---------------------------------------------------------------- widths

void tst_CGridColumns::saveColumnWidthWritesTwipsFromColumnOne()
{
    CScriptedPrompts prompts;
    m_book.db().execute(QStringLiteral("insert into sys_tbcolumn (表名, 字段名, 显示名, 顺序, 列宽) "
                                       "values (?, 'T2_XH', '序号', 0, 777)"),
                        {kForm});
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 4, {});
    grid->setColWidth(0, 5000);
    grid->setColWidth(1, 1000);
    grid->setColWidth(2, 1005);
    grid->setColWidth(3, 345);
    QVERIFY(CGridColumns(m_book.db()).SaveColumnWidth(kForm, grid));
    QVERIFY(prompts.entries().isEmpty());
    QCOMPARE(widthOf(0), 777);
    QCOMPARE(widthOf(1), 1000);
    QCOMPARE(widthOf(2), 1005);
    QCOMPARE(widthOf(3), 345);
    QCOMPARE(widthOf(4), 1200); // beyond the grid's columns
    // the header fields share the grid's orders but are no grid columns
    QCOMPARE(widthOf(1, 1), 2222);
    QCOMPARE(widthOf(2, 1), 1333);
    // the dictionary's next reader sees the new widths
    const QList<CColumnDef> rows =
        CColumnDictionary::shared().columns(m_book.db(), kForm, CColumnDictionary::Part::Grid);
    QCOMPARE(rows.at(1).width, 1000);
}

void tst_CGridColumns::saveColumnWidthStopsAtTheFirstFailure()
{
    CScriptedPrompts prompts;
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
create function refuse_third() returns trigger language plpgsql as $$
begin
    if new.顺序 = 3 then
        raise exception '第三列不能改';
    end if;
    return new;
end $$;
create trigger refuse_third before update on sys_tbcolumn for each row execute function refuse_third();
)"));
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 6, {});
    for (int c = 1; c < 6; ++c) {
        grid->setColWidth(c, 100 * c);
    }
    const bool saved = CGridColumns(db).SaveColumnWidth(kForm, grid);
    db.executeScript(QStringLiteral("drop trigger refuse_third on sys_tbcolumn; drop function refuse_third();"));
    QVERIFY(!saved);
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QCOMPARE(prompts.lastText(), QStringLiteral("第三列不能改"));
    QCOMPARE(widthOf(1), 100);
    QCOMPARE(widthOf(2), 200);
    QCOMPARE(widthOf(3), 1100);
    QCOMPARE(widthOf(4), 1200);
}

// ---------------------------------------------------------------- document search

void tst_CGridColumns::findFirstRowOfBill_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("found");
    QTest::newRow("first line of its document") << "单据号" << 4 << 2;
    QTest::newRow("first line itself") << "单据号" << 1 << 1;
    QTest::newRow("case of the number ignored") << "单据号" << 5 << 2;
    QTest::newRow("no document column") << "编号" << 4 << -1;
    QTest::newRow("caption row") << "单据号" << 0 << -1;
    QTest::newRow("totals row") << "单据号" << 7 << -1;
    QTest::newRow("line without a number") << "单据号" << 6 << -1;
}

void tst_CGridColumns::findFirstRowOfBill()
{
    QFETCH(QString, caption);
    QFETCH(int, current);
    QFETCH(int, found);
    QObject owner;
    CGridModel *grid = makeGrid(&owner, 3,
                                {QStringLiteral("1\tCR0000001\t1"), QStringLiteral("2\tCR0000002\t1"),
                                 QStringLiteral("3\tCR0000002\t1"), QStringLiteral("4\tCR0000002\t1"),
                                 QStringLiteral("5\tcr0000002\t1"), QStringLiteral("6\t\t1")});
    grid->setText(0, 1, caption);
    grid->addTotal(2, CGridColumns::kTotalsBack, CGridColumns::kTotalsFore, QStringLiteral("合计"));
    grid->setRow(current);
    QCOMPARE(grid->row(), current);
    QCOMPARE(CGridColumns::FindFirstRowOfBill(grid), found);
}

QTEST_GUILESS_MAIN(tst_CGridColumns)
#include "tst_CGridColumns.moc"
