#include "CBillLineImport.h"
#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CTestBook.h"

#include <QtTest>

using Sheet = QList<QStringList>;

// Spreadsheet rows turned into the lines of a purchase receipt, on a real book: which columns are
// taken, and the faults that refuse the whole sheet with the rows they are on.
class tst_CBillLineImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void goodSheetGivesItsLines();
    void faultySheetGivesNoLine_data();
    void faultySheetGivesNoLine();
    void featureItemArrivesByName_data();
    void featureItemArrivesByName();
    void longListOfFaultsIsCut();
    void textAtItsLimitIsTaken();
    void gridWithoutMaterialColumn();
    void totalsRowOfAnExportIsNoLine_data();
    void totalsRowOfAnExportIsNoLine();

private:
    int order(const QString &caption) const;

    CTestBook m_book;
    QList<CColumnDef> m_columns;
};

void tst_CBillLineImport::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("lineimport"));
    m_book.db().executeScript(QStringLiteral(
        "insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_mblb, lswlzd_pcgl) values ('M001', '螺栓', 'YS', 1),"
        " ('M002', '垫圈', '', 0), ('m001', '小写', '', 1);"
        "insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values ('0101', 'YS', '红色'), ('0102', 'YS', '0103'),"
        " ('0103', 'YS', '蓝色'), ('0201', 'CM', 'XL');"));
    m_columns =
        CColumnDictionary::shared().columns(m_book.db(), QStringLiteral("采购入库单"), CColumnDictionary::Part::Grid);
    QVERIFY(order(QStringLiteral("物料编号")) > 0);
}

void tst_CBillLineImport::cleanupTestCase()
{
    m_book.drop();
}

int tst_CBillLineImport::order(const QString &caption) const
{
    for (const CColumnDef &c : m_columns) {
        if (c.caption.compare(caption, Qt::CaseInsensitive) == 0) {
            return c.order;
        }
    }
    return -1;
}

void tst_CBillLineImport::goodSheetGivesItsLines()
{
    // the line's own keys, an unknown caption and blank rows are passed over; cells are trimmed
    const Sheet sheet = {
        {"FID", "分录号", "流水号", "物料编号", " 数量 ", "单价", "外来列", "批号"},
        {"77", "9", "5", "M001", "10", "2.5", "随便", " B-1 "},
        {"", "", "", "", "", "", "", ""},
        {"", "", "", "m001", "-4", "", "", ""},
        {"", "", "", "", "", "", "只有这一格", ""},
    };
    const CResultOf<QList<CBillLineImport::Line>> r = CBillLineImport::prepare(m_book.db(), sheet, m_columns);
    QVERIFY2(r.ok, qPrintable(r.message));
    const int code = order(QStringLiteral("物料编号"));
    const int qty = order(QStringLiteral("数量"));
    const int price = order(QStringLiteral("单价"));
    const int batch = order(QStringLiteral("批号"));
    const QList<CBillLineImport::Line> expected = {
        {2, {{code, "M001"}, {qty, "10"}, {price, "2.5"}, {batch, "B-1"}}},
        {4, {{code, "m001"}, {qty, "-4"}, {price, ""}, {batch, ""}}},
    };
    QCOMPARE(r.value, expected);
}

void tst_CBillLineImport::faultySheetGivesNoLine_data()
{
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QStringList>("says"); // in this order

    QTest::newRow("no material column") << Sheet{{"物料名称", "数量"}, {"螺栓", "1"}}
                                        << QStringList{"第1行没有“物料编号”列"};
    QTest::newRow("no caption known") << Sheet{{"甲", "乙"}, {"1", "2"}} << QStringList{"对不上"};
    QTest::newRow("captions only") << Sheet{{"物料编号", "数量"}} << QStringList{"没有数据"};
    QTest::newRow("only blank rows") << Sheet{{"物料编号", "数量"}, {"", ""}} << QStringList{"没有数据"};
    QTest::newRow("text in a number cell")
        << Sheet{{"物料编号", "数量", "单价"}, {"M001", "1", "2"}, {"M002", "三", "2"}}
        << QStringList{"没有导入任何分录", "第3行:“数量”应是数字,却是“三”"};
    QTest::newRow("grouped number") << Sheet{{"物料编号", "金额"}, {"M001", "1,200"}}
                                    << QStringList{"第2行:“金额”应是数字,却是“1,200”"};
    QTest::newRow("unknown code, twice") << Sheet{{"物料编号", "数量"}, {"X9", "1"}, {"M001", "1"}, {"X9", "2"}}
                                         << QStringList{"第2行:物料编号“X9”不存在", "第4行:物料编号“X9”不存在"};
    QTest::newRow("feature item of another code table")
        << Sheet{{"物料编号", "特征项", "数量"}, {"M001", "红色", "1"}, {"M001", "XL", "1"}, {"M001", "0201", "1"}}
        << QStringList{"第3行:物料“M001”没有特征项“XL”", "第4行:物料“M001”没有特征项“XL”"};
    QTest::newRow("feature item on a material without code table")
        << Sheet{{"物料编号", "特征项"}, {"M002", "红色"}} << QStringList{"第2行:物料“M002”没有特征项“红色”"};
    QTest::newRow("batch of a material without batch management")
        << Sheet{{"物料编号", "批号"}, {"M001", "B1"}, {"M002", "B1"}}
        << QStringList{"第3行:物料“M002”未启用批次管理,不能有批号“B1”"};
    QTest::newRow("line without a code") << Sheet{{"物料编号", "数量"}, {"", "5"}} << QStringList{"第2行:没有物料编号"};
    QTest::newRow("faults listed by row") << Sheet{{"物料编号", "数量"}, {"M001", "x"}, {"Q1", "1"}, {"M002", "y"}}
                                          << QStringList{"第2行", "第3行:物料编号“Q1”不存在", "第4行"};
    const QString nul = QString(QChar(0));
    QTest::newRow("NUL in the middle of a text")
        << Sheet{{"物料编号", "数量", "备注"}, {"M001", "1", "补"}, {"M002", "1", QStringLiteral("补") + nul + "货"}}
        << QStringList{"没有导入任何分录", "第3行:“备注”不能包含空字符(\\0)"};
    QTest::newRow("NUL at the end of the code")
        << Sheet{{"物料编号", "数量"}, {QStringLiteral("M001") + nul, "1"}}
        << QStringList{"第2行:“物料编号”不能包含空字符(\\0)"};
    QTest::newRow("text one over its column") << Sheet{{"物料编号", "备注"}, {"M001", QString(201, QLatin1Char('x'))}}
                                              << QStringList{"第2行:“备注”最长 200 个字符,现有 201 个字符"};
}

void tst_CBillLineImport::faultySheetGivesNoLine()
{
    QFETCH(Sheet, sheet);
    QFETCH(QStringList, says);
    const CResultOf<QList<CBillLineImport::Line>> r =
        CBillLineImport::prepare(m_book.db(), sheet, m_columns, QStringLiteral("kcrkd2"));
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QVERIFY(r.value.isEmpty());
    qsizetype from = 0;
    for (const QString &part : says) {
        const qsizetype at = r.message.indexOf(part, from);
        QVERIFY2(at >= 0, qPrintable(part + QStringLiteral(" / ") + r.message));
        from = at + part.size();
    }
}

void tst_CBillLineImport::featureItemArrivesByName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("taken"); // empty: the sheet is refused
    QTest::newRow("by name") << "红色" << "红色";
    QTest::newRow("by code") << "0101" << "红色";
    QTest::newRow("a name that is another's code stays that name") << "0103" << "0103";
    QTest::newRow("neither") << "紫色" << "";
}

// The grid shows and the save takes a feature item's name; a sheet may give the code.
void tst_CBillLineImport::featureItemArrivesByName()
{
    QFETCH(QString, given);
    QFETCH(QString, taken);
    const Sheet sheet = {{"物料编号", "特征项"}, {"M001", given}};
    const CResultOf<QList<CBillLineImport::Line>> r = CBillLineImport::prepare(m_book.db(), sheet, m_columns);
    if (taken.isEmpty()) {
        QVERIFY(!r.ok && !r.failure);
        QVERIFY2(r.message.contains(QStringLiteral("第2行:特征项“%1”不存在").arg(given)), qPrintable(r.message));
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.message));
    const QList<CBillLineImport::Line> expected = {
        {2, {{order(QStringLiteral("物料编号")), "M001"}, {order(QStringLiteral("特征项")), taken}}}};
    QCOMPARE(r.value, expected);
}

void tst_CBillLineImport::longListOfFaultsIsCut()
{
    Sheet sheet = {{"物料编号"}};
    for (int i = 0; i < 25; ++i) {
        sheet.append({QStringLiteral("N%1").arg(i)});
    }
    const CResultOf<QList<CBillLineImport::Line>> r = CBillLineImport::prepare(m_book.db(), sheet, m_columns);
    QVERIFY(!r.ok);
    QVERIFY(r.message.contains(QStringLiteral("第21行")));
    QVERIFY(!r.message.contains(QStringLiteral("第22行")));
    QVERIFY2(r.message.endsWith(QStringLiteral("另有5处问题")), qPrintable(r.message));
}

void tst_CBillLineImport::textAtItsLimitIsTaken()
{
    // 400 GBK bytes in a varchar(200): the column counts characters
    const QString memo = QString(200, QChar(0x8865));
    const CResultOf<QList<CBillLineImport::Line>> r = CBillLineImport::prepare(
        m_book.db(), Sheet{{"物料编号", "备注"}, {"M001", memo}}, m_columns, QStringLiteral("kcrkd2"));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value.size(), 1);
    QVERIFY(r.value.first().cells.contains(qMakePair(order(QStringLiteral("备注")), memo)));
}

void tst_CBillLineImport::gridWithoutMaterialColumn()
{
    QList<CColumnDef> columns = m_columns;
    columns.removeIf([](const CColumnDef &c) { return c.caption == QStringLiteral("物料编号"); });
    const CResultOf<QList<CBillLineImport::Line>> r =
        CBillLineImport::prepare(m_book.db(), Sheet{{"物料编号"}, {"M001"}}, columns);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(QStringLiteral("当前单据没有“物料编号”列")), qPrintable(r.message));
}

// An exported grid ends in its totals row: 合计 in the row-number column, no material, sums.
void tst_CBillLineImport::totalsRowOfAnExportIsNoLine_data()
{
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QList<int>>("lineRows"); // empty: refused
    QTest::addColumn<QString>("says");

    QTest::newRow("exported totals row") << Sheet{{"", "物料编号", "数量"}, {"1", "M001", "10"}, {"2", "M002", "4"},
                                                  {"合计", "", "14"}}
                                         << QList<int>{2, 3} << "";
    QTest::newRow("合计 as a material code is a line")
        << Sheet{{"物料编号", "数量"}, {"M001", "10"}, {"合计", "10"}} << QList<int>{}
        << "第3行:物料编号“合计”不存在";
    QTest::newRow("合计 beside a material is a line")
        << Sheet{{"", "物料编号", "数量"}, {"合计", "X9", "10"}} << QList<int>{} << "第2行:物料编号“X9”不存在";
}

void tst_CBillLineImport::totalsRowOfAnExportIsNoLine()
{
    QFETCH(Sheet, sheet);
    QFETCH(QList<int>, lineRows);
    QFETCH(QString, says);
    const CResultOf<QList<CBillLineImport::Line>> r = CBillLineImport::prepare(m_book.db(), sheet, m_columns);
    QCOMPARE(r.ok, !lineRows.isEmpty());
    QVERIFY2(r.message.contains(says), qPrintable(r.message));
    QList<int> rows;
    for (const CBillLineImport::Line &line : r.value) {
        rows << line.sheetRow;
    }
    QCOMPARE(rows, lineRows);
}

QTEST_GUILESS_MAIN(tst_CBillLineImport)
#include "tst_CBillLineImport.moc"
