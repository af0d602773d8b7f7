#include "CGridModel.h"
#include "CGridRowSource.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// The grid model: the old grid's coordinates, formats that change only what is shown, one exact
// totals row, merges that never overlap, and a user's entry checked against its column.
class tst_CGridModel : public QObject
{
    Q_OBJECT
private slots:
    void formatChangesOnlyTheDisplay_data();
    void formatChangesOnlyTheDisplay();
    void valueReadsTheLeadingNumber_data();
    void valueReadsTheLeadingNumber();
    void totalsRowSumsExactlyAndStaysOne();
    void twoRowCaptionsMergeWithoutOverlap();
    void dataMergesStayInsideTheLines();
    void fixedOnlyMergesTheCaptionsAlone();
    void userEntryIsCheckedAgainstTheColumn_data();
    void userEntryIsCheckedAgainstTheColumn();
    void checkClickIsAUserEntry();
    void captionSearchReadsTheLastFixedRow();
    void redrawOffEndsInOneReset();
    void structuralChangesSatisfyTheModelTester();
    void sourceRowsActAsTexts();
    void cellsWrittenBesideTheSource();
    void figureTextsHoldTheWidest_data();
    void figureTextsHoldTheWidest();
    void figureTextsOfSourceRowsAndTotals();
};

namespace {
// captions in row 0, column 0 the row numbers, n lines
void makeGrid(CGridModel &g, const QStringList &captions, int lines)
{
    g.setCols(int(captions.size()));
    g.setRows(1 + lines);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int c = 0; c < captions.size(); ++c) {
        g.setText(0, c, captions[c]);
    }
}

// rows whose column 1 reads "<row>.5" and column 2 "n<row>"; nothing in the others
class CNumberedRows : public CGridRowSource
{
public:
    explicit CNumberedRows(int rows)
        : m_rows(rows)
    {
    }
    int rowCount() const override { return m_rows; }
    QString text(int row, int col) const override
    {
        if (col == 1) {
            return QString::number(row) + QStringLiteral(".5");
        }
        return col == 2 ? QStringLiteral("n%1").arg(row) : QString();
    }

private:
    int m_rows;
};

// CNumberedRows that counts the cells it is asked for
class CCountedRows : public CNumberedRows
{
public:
    using CNumberedRows::CNumberedRows;
    QString text(int row, int col) const override
    {
        ++asked;
        return CNumberedRows::text(row, col);
    }
    mutable int asked = 0;
};
} // namespace

void tst_CGridModel::formatChangesOnlyTheDisplay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("leading zero kept") << "0.5"
                                       << "#.##"
                                       << "0.5";
    QTest::newRow("zero stays zero") << "0"
                                     << "#"
                                     << "0";
    QTest::newRow("half away from zero up") << "2.345"
                                            << "#.##"
                                            << "2.35";
    QTest::newRow("half away from zero down") << "-2.345"
                                              << "#.##"
                                              << "-2.35";
    QTest::newRow("trailing zeros dropped") << "1.10"
                                            << "#.##"
                                            << "1.1";
    QTest::newRow("bare point dropped") << "5.004"
                                        << "#.##"
                                        << "5";
    QTest::newRow("no decimals") << "7.5"
                                 << "#"
                                 << "8";
    QTest::newRow("percent not scaled") << "13"
                                        << "#.##%"
                                        << "13%";
    QTest::newRow("tiny negative is zero") << "-0.001"
                                           << "#.##"
                                           << "0";
    QTest::newRow("text as it is") << "abc"
                                   << "#.##"
                                   << "abc";
    QTest::newRow("empty as it is") << ""
                                    << "#.##"
                                    << "";
    QTest::newRow("six places") << "3.1234567"
                                << "#.######"
                                << "3.123457";
    // the report form: every decimal shown, thousands grouped
    QTest::newRow("fixed: zeros kept") << "6056.8" << "#,##0.00" << "6,056.80";
    QTest::newRow("fixed: whole number") << "6056" << "#,##0.00" << "6,056.00";
    QTest::newRow("fixed: millions, negative") << "-1234567.005" << "#,##0.00" << "-1,234,567.01";
    QTest::newRow("fixed: under a thousand") << "999.999" << "#,##0.00" << "1,000.00";
    QTest::newRow("fixed: tiny negative is zero") << "-0.001" << "#,##0.00" << "0.00";
    QTest::newRow("fixed: no decimals") << "12345.5" << "#,##0" << "12,346";
    QTest::newRow("fixed: percent") << "13" << "#,##0.00%" << "13.00%";
    QTest::newRow("fixed: text as it is") << "abc" << "#,##0.00" << "abc";
}

void tst_CGridModel::formatChangesOnlyTheDisplay()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    CGridModel g;
    makeGrid(g, {"序号", "数量"}, 1);
    g.setColFormat(1, format);
    g.setText(1, 1, text);
    QCOMPARE(g.displayText(1, 1), shown);
    QCOMPARE(g.data(g.index(1, 1)).toString(), shown);
    QCOMPARE(g.text(1, 1), text); // the value itself is kept
    QCOMPARE(g.data(g.index(1, 1), Qt::EditRole).toString(), text);
}

void tst_CGridModel::valueReadsTheLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "12.5"
                           << "12.5";
    QTest::newRow("with unit") << "12.5kg"
                               << "12.5";
    QTest::newRow("negative point first") << " -.5"
                                          << "-0.5";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("no number") << "abc"
                               << "0";
    QTest::newRow("second point ends it") << "1.2.3"
                                          << "1.2";
}

void tst_CGridModel::valueReadsTheLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    CGridModel g;
    makeGrid(g, {"序号", "数量"}, 1);
    g.setText(1, 1, text);
    QCOMPARE(g.value(1, 1).toString(), value);
}

void tst_CGridModel::totalsRowSumsExactlyAndStaysOne()
{
    CGridModel g;
    makeGrid(g, {"序号", "数量", "备注"}, 3);
    for (int r = 1; r <= 3; ++r) {
        g.setText(r, 1, QStringLiteral("0.1"));
    }
    const QColor back(59, 105, 167);
    g.addTotal(1, back, Qt::white, QStringLiteral("合计"));
    g.addTotal(1, back, Qt::white, QStringLiteral("合计")); // again: recomputes, no second row
    QCOMPARE(g.rows(), 5);
    QCOMPARE(g.totalsRow(), 4);
    QCOMPARE(g.text(4, 0), QStringLiteral("合计"));
    QCOMPARE(g.text(4, 1), QStringLiteral("0.3")); // exact, not 0.30000000000000004
    QCOMPARE(g.text(4, 2), QString());
    QCOMPARE(g.cellBackColor(4, 2), back);
    QCOMPARE(g.data(g.index(4, 1), CGridModel::TotalsRole).toBool(), true);

    g.setText(2, 1, QStringLiteral("2.25"));
    QCOMPARE(g.text(4, 1), QStringLiteral("2.45"));
    g.addItem(QString(), g.rows() - 1); // a line above the totals row
    QCOMPARE(g.totalsRow(), 5);
    g.setText(5 - 1, 1, QStringLiteral("-1"));
    QCOMPARE(g.text(5, 1), QStringLiteral("1.45"));
    QVERIFY(!g.isCellEditable(5, 1));

    g.clear(); // back to the captions: the totals row goes with the lines
    QCOMPARE(g.rows(), 1);
    QCOMPARE(g.totalsRow(), -1);
}

void tst_CGridModel::twoRowCaptionsMergeWithoutOverlap()
{
    CGridModel g;
    g.setCols(5);
    g.setRows(3);
    g.setFixedRows(2);
    const QStringList top = {"序号", "入库", "入库", "入库", "备注"};
    const QStringList bottom = {"序号", "数量", "单价", "金额", "备注"};
    for (int c = 0; c < 5; ++c) {
        g.setText(0, c, top[c]);
        g.setText(1, c, bottom[c]);
        g.setMergeCol(c, top[c] == bottom[c]);
    }
    g.setMergeRow(0, true);
    g.setMergeRow(1, true);
    QList<CGridModel::Span> spans = g.spans();
    std::sort(spans.begin(), spans.end(),
              [](const auto &a, const auto &b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); });
    const QList<CGridModel::Span> expected = {{0, 0, 2, 1}, {0, 1, 1, 3}, {0, 4, 2, 1}};
    QCOMPARE(spans, expected);
    QCOMPARE(g.headerData(2, Qt::Horizontal).toString(), QStringLiteral("单价")); // the last fixed row
}

void tst_CGridModel::dataMergesStayInsideTheLines()
{
    CGridModel g;
    makeGrid(g, {"仓库", "物料"}, 4);
    g.setFixedCols(0);
    for (int r = 1; r <= 4; ++r) {
        g.setText(r, 0, QStringLiteral("仓库"));
        g.setText(r, 1, QStringLiteral("A"));
    }
    g.addTotal(1, Qt::blue, Qt::white, QStringLiteral("仓库")); // the totals caption equals the lines
    g.setMergeCol(0, true);
    const QList<CGridModel::Span> spans = g.spans();
    // the caption "仓库" does not join the lines, nor the totals row; column 1 does not merge
    QCOMPARE(spans, (QList<CGridModel::Span>{{1, 0, 4, 1}}));
}

void tst_CGridModel::fixedOnlyMergesTheCaptionsAlone()
{
    CGridModel g;
    g.setCols(3);
    g.setRows(5);
    g.setFixedRows(2);
    const QStringList top = {"物料编号", "入库", "入库"};
    const QStringList bottom = {"物料编号", "数量", "金额"};
    for (int c = 0; c < 3; ++c) {
        g.setText(0, c, top[c]);
        g.setText(1, c, bottom[c]);
        g.setMergeCol(c, true);
        for (int r = 2; r < 5; ++r) {
            g.setText(r, c, QStringLiteral("M01")); // equal lines, and equal to nothing above
        }
    }
    g.setMergeRow(0, true);
    g.setMergeRow(1, true);
    g.setMergeCells(CGridModel::MergeFixedOnly);
    QList<CGridModel::Span> spans = g.spans();
    std::sort(spans.begin(), spans.end(),
              [](const auto &a, const auto &b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); });
    QCOMPARE(spans, (QList<CGridModel::Span>{{0, 0, 2, 1}, {0, 1, 1, 2}}));
    // the same flags merge the lines as well when the whole grid merges
    g.setMergeCells(CGridModel::MergeFree);
    QVERIFY(g.spans().contains(CGridModel::Span{2, 0, 3, 1}));
}

void tst_CGridModel::userEntryIsCheckedAgainstTheColumn_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");
    QTest::newRow("number") << int(CGridModel::TypeDecimal) << " 12.50 " << true << "12.50";
    QTest::newRow("number with letters") << int(CGridModel::TypeDecimal) << "12a" << false << "old";
    QTest::newRow("two points") << int(CGridModel::TypeDecimal) << "1.2.3" << false << "old";
    QTest::newRow("empty number") << int(CGridModel::TypeDecimal) << "" << true << "";
    QTest::newRow("date digits") << int(CGridModel::TypeDate) << "20261231" << true << "20261231";
    QTest::newRow("date with dots") << int(CGridModel::TypeDate) << "2026.2.3" << true << "20260203";
    QTest::newRow("month 13") << int(CGridModel::TypeDate) << "20261301" << false << "old";
    QTest::newRow("text as typed") << int(CGridModel::TypeText) << "x' or 1=1" << true << "x' or 1=1";
}

void tst_CGridModel::userEntryIsCheckedAgainstTheColumn()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    CGridModel g;
    makeGrid(g, {"序号", "值"}, 1);
    g.setEditable(true);
    g.setColDataType(1, type);
    g.setText(1, 1, QStringLiteral("old"));
    QSignalSpy edits(&g, &CGridModel::afterEdit);
    QString error;
    QCOMPARE(g.commitEdit(1, 1, typed, &error), ok);
    QCOMPARE(g.text(1, 1), stored);
    QCOMPARE(edits.count(), ok ? 1 : 0);
    QCOMPARE(error.contains(QStringLiteral("值")), !ok); // the message names the column
}

void tst_CGridModel::checkClickIsAUserEntry()
{
    CGridModel g;
    makeGrid(g, {"序号", "显示"}, 1);
    g.setColDataType(1, CGridModel::TypeBoolean);
    g.setText(1, 1, QStringLiteral("-1")); // any non-zero flag is checked
    QCOMPARE(g.data(g.index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(g.displayText(1, 1), QString());
    QVERIFY(!(g.flags(g.index(1, 1)) & Qt::ItemIsUserCheckable)); // read-only grid

    g.setEditable(true);
    QVERIFY(g.flags(g.index(1, 1)) & Qt::ItemIsUserCheckable);
    QSignalSpy edits(&g, &CGridModel::afterEdit);
    QVERIFY(g.setData(g.index(1, 1), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(g.text(1, 1), QStringLiteral("0"));
    QCOMPARE(edits.count(), 1);
    g.setText(1, 1, QStringLiteral("1")); // the program's own write raises nothing
    QCOMPARE(edits.count(), 1);
    g.setColReadOnly(1, true);
    QVERIFY(!(g.flags(g.index(1, 1)) & Qt::ItemIsUserCheckable));
}

void tst_CGridModel::captionSearchReadsTheLastFixedRow()
{
    CGridModel g;
    makeGrid(g, {"序号", "Fid", "物料编号", "fid"}, 2);
    QCOMPARE(g.findCol(QStringLiteral("FID")), 1); // ASCII case ignored, the leftmost wins
    QCOMPARE(g.findCol(QStringLiteral("物料编号")), 2);
    QCOMPARE(g.findCol(QStringLiteral("物料")), -1);
    g.setText(2, 2, QStringLiteral("A001"));
    QCOMPARE(g.findRow(QStringLiteral("a001"), 1, 2, false, true), 2);
    QCOMPARE(g.findRow(QStringLiteral("a001"), 1, 2, true, true), -1);
    QCOMPARE(g.findRow(QStringLiteral("00"), 1, 2, true, false), 2);
}

void tst_CGridModel::redrawOffEndsInOneReset()
{
    CGridModel g;
    makeGrid(g, {"序号", "数量"}, 0);
    QSignalSpy resets(&g, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&g, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&g, &QAbstractItemModel::rowsInserted);
    g.setRedraw(false);
    for (int i = 0; i < 100; ++i) {
        g.appendRow({QString::number(i), QString::number(i)});
    }
    g.setText(5, 1, QStringLiteral("x"));
    g.setRedraw(true);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(g.rowCount(), 101);
    QCOMPARE(g.text(5, 1), QStringLiteral("x"));
}

void tst_CGridModel::structuralChangesSatisfyTheModelTester()
{
    CGridModel g;
    QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
    makeGrid(g, {"序号", "a", "b"}, 3);
    g.addItem(QStringLiteral("x\ty\tz"), 1);
    QCOMPARE(g.text(1, 2), QStringLiteral("z"));
    g.addTotal(1, Qt::blue, Qt::white, QStringLiteral("合计"));
    g.removeItem(2);
    g.setCols(2);
    QCOMPARE(g.text(1, 2), QString());
    g.setRedraw(false);
    g.setRows(50);
    g.setRedraw(true);
    g.setRows(1);
    QCOMPARE(g.row(), 0);
    g.setFixedRows(2);
    QCOMPARE(g.rows(), 2);
}

void tst_CGridModel::sourceRowsActAsTexts()
{
    CGridModel g;
    QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
    makeGrid(g, {"序号", "数量", "编号"}, 1);
    g.setText(1, 2, QStringLiteral("own"));
    QSignalSpy inserts(&g, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&g, &QAbstractItemModel::dataChanged);
    g.appendRows(std::make_shared<CNumberedRows>(3));
    QCOMPARE(inserts.count(), 1); // one insertion for all
    QCOMPARE(g.rows(), 5);
    QCOMPARE(g.text(1, 2), QStringLiteral("own"));
    QCOMPARE(g.text(3, 2), QStringLiteral("n1"));
    QCOMPARE(g.text(3, 0), QString());
    QCOMPARE(g.data(g.index(3, 1)).toString(), QStringLiteral("1.5"));
    g.addTotal(1, Qt::blue, Qt::white, QStringLiteral("合计"));
    QCOMPARE(g.text(g.totalsRow(), 1), QStringLiteral("4.5"));

    // the same text again changes nothing; another one is the row's own, beside the rest of it
    changes.clear();
    g.setText(3, 2, QStringLiteral("n1"));
    QCOMPARE(changes.count(), 0);
    g.setText(3, 1, QStringLiteral("10"));
    QCOMPARE(g.text(3, 1), QStringLiteral("10"));
    QCOMPARE(g.text(3, 2), QStringLiteral("n1"));
    QCOMPARE(g.text(4, 1), QStringLiteral("2.5"));
    QCOMPARE(g.text(g.totalsRow(), 1), QStringLiteral("13"));

    // a column dropped and made again comes back empty, also on rows still reading their source
    g.setCols(2);
    g.setCols(3);
    QCOMPARE(g.text(2, 2), QString());
    QCOMPARE(g.text(3, 2), QString());
    QCOMPARE(g.text(2, 1), QStringLiteral("0.5"));
    g.setText(4, 2, QStringLiteral("x"));
    QCOMPARE(g.text(4, 1), QStringLiteral("2.5"));
    QCOMPARE(g.text(4, 2), QStringLiteral("x"));

    // a reload drops them
    g.clear();
    QCOMPARE(g.rows(), 1);
    g.appendRows(std::make_shared<CNumberedRows>(0));
    QCOMPARE(g.rows(), 1);
}

void tst_CGridModel::cellsWrittenBesideTheSource()
{
    CGridModel g;
    makeGrid(g, {"序号", "数量", "编号", "备注", "单位", "仓库"}, 0);
    const auto source = std::make_shared<CCountedRows>(1000);
    g.appendRows(source);
    // numbering the lines reads each row's own cell once, not the whole row
    for (int r = 1; r < g.rows(); ++r) {
        g.setText(r, 0, QString::number(r));
    }
    QCOMPARE(source->asked, 1000);
    QCOMPARE(g.text(500, 0), QStringLiteral("500"));
    QCOMPARE(g.text(500, 2), QStringLiteral("n499"));

    // a cell written again keeps its place; past a few cells the row takes its texts
    g.setText(7, 0, QStringLiteral("七"));
    for (int c = 3; c < 6; ++c) {
        g.setText(7, c, QStringLiteral("c%1").arg(c));
    }
    g.setText(7, 1, QStringLiteral("9"));
    const QStringList row7{"七", "9", "n6", "c3", "c4", "c5"};
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(g.text(7, c), row7.at(c));
    }
    g.setText(8, 4, QStringLiteral("x"));
    g.setCols(4); // a written cell beyond the columns goes with them
    g.setCols(6);
    QCOMPARE(g.text(8, 4), QString());
    QCOMPARE(g.text(8, 0), QStringLiteral("8"));
    QCOMPARE(g.text(7, 4), QString());
    QCOMPARE(g.text(7, 3), QStringLiteral("c3"));
}

void tst_CGridModel::figureTextsHoldTheWidest_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("widest");
    QTest::newRow("a longer whole part beats more decimals") << "#,##0.00" << QStringList{"1.123456", "1000.5", "22"}
                                                          << "1,000.50";
    QTest::newRow("a negative of fewer digits is narrower") << "#,##0.00" << QStringList{"-999.5", "1000", "5"}
                                                         << "1,000.00";
    QTest::newRow("a negative of more digits is wider") << "#,##0.00" << QStringList{"-12345.5", "99999", ""}
                                                     << "-12,345.50";
    QTest::newRow("rounding carries into the whole part") << "#,##0.00" << QStringList{"100.00", "999.996"}
                                                       << "1,000.00";
    QTest::newRow("dropped zeros: the longer decimals") << "#.##" << QStringList{"12.5", "12.25", "3"} << "12.25";
    QTest::newRow("a word in a figure column") << "#,##0.00" << QStringList{"12", "未结算的款项", "3"} << "未结算的款项";
    QTest::newRow("a number type without a format") << "" << QStringList{"12.5", "-3", "1234"} << "1234";
}

void tst_CGridModel::figureTextsHoldTheWidest()
{
    QFETCH(QString, format);
    QFETCH(QStringList, texts);
    QFETCH(QString, widest);
    CGridModel g;
    makeGrid(g, {"序号", "金额", "名称"}, int(texts.size()));
    g.setColFormat(1, format);
    g.setColDataType(1, CGridModel::TypeDecimal);
    for (int i = 0; i < texts.size(); ++i) {
        g.setText(i + 1, 1, texts.at(i));
        g.setText(i + 1, 2, QStringLiteral("很长很长很长的名称"));
    }
    const QStringList found = g.figureTexts(1);
    QVERIFY2(found.contains(widest), qPrintable(found.join(u'|')));
    // a few candidates, each one a shown text, none wider than the widest
    for (const QString &t : found) {
        QVERIFY2(t.size() <= widest.size(), qPrintable(t));
    }
    QVERIFY(found.size() <= 3);
    // text columns and check boxes show no figures
    QVERIFY(g.figureTexts(2).isEmpty());
    g.setColDataType(1, CGridModel::TypeBoolean);
    QVERIFY(g.figureTexts(1).isEmpty());
}

void tst_CGridModel::figureTextsOfSourceRowsAndTotals()
{
    CGridModel g;
    makeGrid(g, {"序号", "数量", "编号"}, 0);
    g.setColFormat(1, QStringLiteral("#,##0.00"));
    g.appendRows(std::make_shared<CNumberedRows>(1000)); // "0.5" to "999.5"
    g.appendRows(std::make_shared<CNumberedRows>(20));
    // one of the widest ("100.50" to "999.50": digits share one width)
    const auto longest = [](const QStringList &texts) {
        qsizetype n = 0;
        for (const QString &t : texts) {
            n = qMax(n, t.size());
        }
        return n;
    };
    QCOMPARE(longest(g.figureTexts(1)), qsizetype(6));
    // a cell written over a source row counts, as does the totals row
    g.setText(300, 1, QStringLiteral("-1234.5"));
    QVERIFY(g.figureTexts(1).contains(QStringLiteral("-1,234.50")));
    g.addTotal(1, Qt::blue, Qt::white, QStringLiteral("合计"));
    const QStringList found = g.figureTexts(1);
    QCOMPARE(found.last(), g.displayText(g.totalsRow(), 1));
    QCOMPARE(found.last(), QStringLiteral("498,666.00"));
}

QTEST_GUILESS_MAIN(tst_CGridModel)
#include "tst_CGridModel.moc"
