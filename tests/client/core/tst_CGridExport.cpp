#include "CGridExport.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CXlsxReadBack.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The export of a grid to .xlsx, read back with liborcus: captions, values and their kinds,
// number formats, the two-row caption merges, hidden columns and the failures a user meets.
class tst_CGridExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void everyCellLandsOneRowAndColumnOn();
    void numbersOfNumberColumnsAreNumbers_data();
    void numbersOfNumberColumnsAreNumbers();
    void twoRowCaptionsAreMerged();
    void oneCaptionRowHasNoMerges();
    void hiddenColumnsAreLeftOutAndBlanksEmpty();

    void numberOf_data();
    void numberOf();
    void numberFormatFor_data();
    void numberFormatFor();
    void numberFormatOfFollowsTheGridsFormatting_data();
    void numberFormatOfFollowsTheGridsFormatting();

    void unwritablePathIsShownAndLeavesNoFile();
    void exportOpensTheFileOrTellsWhereItLies_data();
    void exportOpensTheFileOrTellsWhereItLies();
    void saveGridToFileWritesTheSameSheet();

private:
    CXlsxReadBack exported(const CGridModel &grid);

    std::unique_ptr<QTemporaryDir> m_dir;
    CGridModel m_grid; // the two-row caption grid below
};

namespace {

enum Col {
    ColNo,
    ColName,
    ColSpec,
    ColQty,
    ColNet,
    ColTax,
    ColGross,
    ColRate,
    ColKey,
    ColCount
};

} // namespace

// A document's lines under a two-row caption: 数量 in both caption rows of column 3, 金额 over
// three columns, the line key hidden, a totals row.
void tst_CGridExport::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("LiraSoft"));
    m_grid.setCols(ColCount);
    m_grid.setFixedRows(2);
    m_grid.setFixedCols(1);
    const QStringList top{QStringLiteral("序号"), QStringLiteral("物料名称"), QStringLiteral("规格"),
                          QStringLiteral("数量"), QStringLiteral("金额"),     QStringLiteral("金额"),
                          QStringLiteral("金额"), QStringLiteral("税率"),     QStringLiteral("内部")};
    const QStringList bottom{QStringLiteral("序号"),     QStringLiteral("物料名称"), QStringLiteral("规格"),
                             QStringLiteral("数量"),     QStringLiteral("不含税"),   QStringLiteral("税额"),
                             QStringLiteral("价税合计"), QStringLiteral("税率"),     QStringLiteral("fid")};
    for (int c = 0; c < ColCount; ++c) {
        m_grid.setText(0, c, top[c]);
        m_grid.setText(1, c, bottom[c]);
    }
    m_grid.setColDataType(ColQty, CGridModel::TypeDecimal);
    m_grid.setColFormat(ColQty, QStringLiteral("#.##"));
    m_grid.setColDataType(ColNet, CGridModel::TypeDecimal);
    m_grid.setColDataType(ColTax, CGridModel::TypeDouble);
    m_grid.setColFormat(ColGross, QStringLiteral("#.##")); // a text column that shows numbers
    m_grid.setColDataType(ColRate, CGridModel::TypeDecimal);
    m_grid.setColFormat(ColRate, QStringLiteral("#.##%"));
    m_grid.setColHidden(ColKey, true);
    m_grid.setColWidth(ColName, 2400);

    m_grid.appendRow({QStringLiteral("1"), QStringLiteral("螺栓 M8"), QStringLiteral("12"), QStringLiteral("12.5"),
                      QStringLiteral("100.25"), QStringLiteral("13.03"), QStringLiteral("113.28"), QStringLiteral("13"),
                      QStringLiteral("000001")});
    m_grid.appendRow({QStringLiteral("2"), QStringLiteral("垫圈"), QString(), QStringLiteral("3"),
                      QStringLiteral("-0.5"), QStringLiteral("0"), QStringLiteral("1.005"), QStringLiteral("13.5"),
                      QStringLiteral("000002")});
    m_grid.appendRow({QStringLiteral("3"), QStringLiteral("待定"), QStringLiteral("1-2"), QString(),
                      QStringLiteral("另议"), QStringLiteral("0.126"), QStringLiteral("7"), QStringLiteral("0"),
                      QStringLiteral("000003")});
    m_grid.addTotal(ColQty, QColor(), QColor(), QStringLiteral("合计"));
    m_grid.addTotal(ColNet, QColor(), QColor(), QStringLiteral("合计"));
}

void tst_CGridExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

CXlsxReadBack tst_CGridExport::exported(const CGridModel &grid)
{
    const QString path = m_dir->filePath(QStringLiteral("明细.xlsx"));
    const CResult r = CGridExport::ExportGridToExcel(&grid, path);
    [&] { QVERIFY2(r.ok, qPrintable(r.message)); }();
    CXlsxReadBack sheet;
    QString error;
    [&] { QVERIFY2(sheet.read(path, &error), qPrintable(error)); }();
    return sheet;
}

void tst_CGridExport::everyCellLandsOneRowAndColumnOn()
{
    const CXlsxReadBack sheet = exported(m_grid);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(m_grid.totalsRow(), 5);
    QCOMPARE(sheet.lastRow(), m_grid.rows() - 1);
    for (int r = 0; r < m_grid.rows(); ++r) {
        for (int c = 0; c < m_grid.cols(); ++c) {
            const QString text = m_grid.text(r, c);
            const CXlsxReadBack::Cell cell = sheet.cell(r, c);
            if (text.isEmpty() || m_grid.colHidden(c)) { // the hidden key is the last column
                QVERIFY2(!sheet.hasCell(r, c), qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
            } else if (cell.isNumber) {
                QCOMPARE(cell.number, text.toDouble());
            } else {
                QCOMPARE(cell.text, text);
            }
        }
    }
    QCOMPARE(sheet.text(0, ColQty), QStringLiteral("数量"));
    QCOMPARE(sheet.text(1, ColGross), QStringLiteral("价税合计"));
    QCOMPARE(sheet.text(5, 0), QStringLiteral("合计"));
}

void tst_CGridExport::numbersOfNumberColumnsAreNumbers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("format"); // number cells: the code; text cells: the text
    QTest::newRow("a quantity with one decimal") << 2 << int(ColQty) << true << 12.5 << "0.0";
    QTest::newRow("a whole quantity shows no point") << 3 << int(ColQty) << true << 3.0 << "0";
    QTest::newRow("an amount keeps its two decimals") << 2 << int(ColNet) << true << 100.25 << "0.00";
    QTest::newRow("a negative amount") << 3 << int(ColNet) << true << -0.5 << "0.0";
    QTest::newRow("a word in a number column stays text") << 4 << int(ColNet) << false << 0.0 << "另议";
    QTest::newRow("a double column without format") << 4 << int(ColTax) << true << 0.126 << "0.000";
    QTest::newRow("a text column with a # format, rounded as shown") << 3 << int(ColGross) << true << 1.005 << "0.00";
    QTest::newRow("a whole percent is not scaled") << 2 << int(ColRate) << true << 13.0 << "0\"%\"";
    QTest::newRow("a fraction of a percent") << 3 << int(ColRate) << true << 13.5 << "0.0\"%\"";
    QTest::newRow("a number in a text column stays text") << 2 << int(ColSpec) << false << 0.0 << "12";
    QTest::newRow("a row number stays text") << 2 << int(ColNo) << false << 0.0 << "1";
    QTest::newRow("the hidden line key is left out") << 2 << int(ColKey) << false << 0.0 << "";
    QTest::newRow("the totals row sums as a number") << 5 << int(ColQty) << true << 15.5 << "0.0";
    QTest::newRow("the totals of amounts") << 5 << int(ColNet) << true << 99.75 << "0.00";
}

void tst_CGridExport::numbersOfNumberColumnsAreNumbers()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, isNumber);
    QFETCH(double, number);
    QFETCH(QString, format);
    const CXlsxReadBack sheet = exported(m_grid);
    QVERIFY(!QTest::currentTestFailed());
    const CXlsxReadBack::Cell cell = sheet.cell(row, col);
    QCOMPARE(cell.isNumber, isNumber);
    if (isNumber) {
        QCOMPARE(cell.number, number); // the value itself, not the shown one
        QCOMPARE(cell.numberFormat, format);
    } else {
        QCOMPARE(cell.text, format);
    }
}

void tst_CGridExport::twoRowCaptionsAreMerged()
{
    const CXlsxReadBack sheet = exported(m_grid);
    QVERIFY(!QTest::currentTestFailed());
    QList<CXlsxReadBack::Range> merges = sheet.merges();
    std::sort(merges.begin(), merges.end(), [](const auto &a, const auto &b) { return a.firstCol < b.firstCol; });
    const QList<CXlsxReadBack::Range> expected{
        {0, ColNo, 1, ColNo},     {0, ColName, 1, ColName}, {0, ColSpec, 1, ColSpec},
        {0, ColQty, 1, ColQty},   {0, ColNet, 0, ColGross}, // the group: two pairs joined
        {0, ColRate, 1, ColRate},
    };
    QCOMPARE(merges, expected);
    QCOMPARE(sheet.text(0, ColNet), QStringLiteral("金额"));
    QCOMPARE(sheet.text(1, ColNet), QStringLiteral("不含税"));
}

void tst_CGridExport::oneCaptionRowHasNoMerges()
{
    CGridModel grid;
    grid.setCols(3);
    grid.setFixedRows(1);
    grid.setText(0, 0, QStringLiteral("金额"));
    grid.setText(0, 1, QStringLiteral("金额"));
    grid.setText(0, 2, QStringLiteral("备注"));
    grid.appendRow({QStringLiteral("金额"), QStringLiteral("金额"), QStringLiteral("x")});
    const CXlsxReadBack sheet = exported(grid);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(sheet.merges().isEmpty());
    QCOMPARE(sheet.text(0, 0), QStringLiteral("金额"));
    QCOMPARE(sheet.text(0, 2), QStringLiteral("备注"));
    QCOMPARE(sheet.text(1, 2), QStringLiteral("x"));
    QCOMPARE(CGridExport::captionMerges(grid).size(), 0);
}

void tst_CGridExport::hiddenColumnsAreLeftOutAndBlanksEmpty()
{
    CGridModel grid;
    grid.setCols(4);
    grid.setFixedRows(1);
    grid.setRows(4);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            grid.setText(r, c, QStringLiteral("%1%2").arg(r).arg(c));
        }
    }
    grid.setColHidden(1, true);
    grid.setRowHidden(2, true);
    grid.setColWidth(3, 3000);
    // blanks the fill puts in an empty cell
    grid.setText(3, 2, QStringLiteral(" "));
    const CXlsxReadBack sheet = exported(grid);
    QVERIFY(!QTest::currentTestFailed());
    // the hidden column (a 流水号) is left out: the next one takes its place
    QVERIFY(!sheet.colHidden(0) && !sheet.colHidden(1) && !sheet.colHidden(2));
    QCOMPARE(sheet.text(0, 1), QStringLiteral("02"));
    QCOMPARE(sheet.text(3, 2), QStringLiteral("33"));
    QVERIFY(!sheet.hasCell(0, 3));
    // an empty cell is empty, not a blank
    QVERIFY(!sheet.hasCell(3, 1));
    QVERIFY(sheet.rowHidden(2));
    QVERIFY(!sheet.rowHidden(1) && !sheet.rowHidden(3));
    QVERIFY(qAbs(sheet.colWidth(2) - CXlsxWriter::charactersFromTwips(3000)) < 0.8);
    QVERIFY(qAbs(sheet.colWidth(0) - CXlsxWriter::charactersFromTwips(CGridModel::kDefaultColWidth)) < 0.8);
}

void tst_CGridExport::numberOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "12" << true << 12.0;
    QTest::newRow("decimal") << "0.125" << true << 0.125;
    QTest::newRow("signed") << "-3.5" << true << -3.5;
    QTest::newRow("plus") << "+7" << true << 7.0;
    QTest::newRow("bare point before") << ".5" << true << 0.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("unit after") << "12kg" << false << 0.0;
    QTest::newRow("range") << "1-2" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    QTest::newRow("blank around") << " 12" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
}

void tst_CGridExport::numberOf()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double v = -1;
    QCOMPARE(CGridExport::numberOf(text, &v), ok);
    if (ok) {
        QCOMPARE(v, value);
    }
}

void tst_CGridExport::numberFormatFor_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("code");
    QTest::newRow("whole") << "13"
                           << "0";
    QTest::newRow("two decimals") << "0.25"
                                  << "0.00";
    QTest::newRow("trailing zero kept as shown") << "12.50"
                                                 << "0.00";
    QTest::newRow("percent") << "13%"
                             << "0\"%\"";
    QTest::newRow("percent with decimals") << "13.25%"
                                           << "0.00\"%\"";
    QTest::newRow("grouped") << "1,234.5"
                             << "#,##0.0";
    QTest::newRow("negative") << "-0.5"
                              << "0.0";
}

void tst_CGridExport::numberFormatFor()
{
    QFETCH(QString, display);
    QFETCH(QString, code);
    QCOMPARE(CGridExport::numberFormatFor(display), code);
}

void tst_CGridExport::numberFormatOfFollowsTheGridsFormatting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("code");
    QTest::newRow("no format keeps the text's decimals") << "12.50"
                                                         << ""
                                                         << "0.00";
    QTest::newRow("fits the format") << "12.5"
                                     << "#.##"
                                     << "0.0";
    QTest::newRow("trailing zeros dropped") << "12.50"
                                            << "#.##"
                                            << "0.0";
    QTest::newRow("rounded down") << "3.14159"
                                  << "#.##"
                                  << "0.00";
    QTest::newRow("rounded up") << "1.005"
                                << "#.##"
                                << "0.00";
    QTest::newRow("a carry drops the decimals") << "1.996"
                                                << "#.##"
                                                << "0";
    QTest::newRow("a carry drops one nine") << "1.096"
                                            << "#.##"
                                            << "0.0";
    QTest::newRow("rounded to zero") << "0.0001"
                                     << "#.##"
                                     << "0";
    QTest::newRow("a negative rounds away from zero") << "-2.675"
                                                      << "#.##"
                                                      << "0.00";
    QTest::newRow("negative to zero") << "-0.001"
                                      << "#.##"
                                      << "0";
    QTest::newRow("whole format") << "3.5"
                                  << "#"
                                  << "0";
    QTest::newRow("percent") << "13.456"
                             << "#.##%"
                             << "0.00\"%\"";
    QTest::newRow("whole percent") << "13"
                                   << "#.##%"
                                   << "0\"%\"";
    QTest::newRow("four places") << "0.12345"
                                 << "#.####"
                                 << "0.0000"; // 0.1235
}

void tst_CGridExport::numberFormatOfFollowsTheGridsFormatting()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, code);
    QCOMPARE(CGridExport::numberFormatOf(text, format), code);
    // in step with what the grid shows
    QCOMPARE(CGridExport::numberFormatFor(CGridModel::formatText(text, format)), code);
}

void tst_CGridExport::unwritablePathIsShownAndLeavesNoFile()
{
    CScriptedPrompts prompts;
    CQVSoftApp app;
    QStringList opened;
    app.m_fileOpener = [&](const QString &path) {
        opened << path;
        return true;
    };
    const QString path = m_dir->filePath(QStringLiteral("无此文件夹/明细.xlsx"));
    QVERIFY(!app.ExportGridToExcel(&m_grid, path));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 1);
    QVERIFY2(prompts.lastText().contains(QDir::toNativeSeparators(path)), qPrintable(prompts.lastText()));
    QVERIFY(opened.isEmpty());
    QVERIFY(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    QVERIFY(!app.ExportGridToExcel(nullptr, m_dir->filePath(QStringLiteral("空.xlsx"))));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 2);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // the same for the import template's save
    QVERIFY(!app.SaveGridToFile(&m_grid, QStringLiteral("/proc/明细.xlsx")));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 3);
    QVERIFY(prompts.lastText().contains(QStringLiteral("/proc/明细.xlsx")));
}

void tst_CGridExport::exportOpensTheFileOrTellsWhereItLies_data()
{
    QTest::addColumn<int>("opener"); // 0 none, 1 one that fails, 2 one that opens
    QTest::addColumn<bool>("named"); // a path given, else one in the temporary folder
    QTest::newRow("no opener set") << 0 << true;
    QTest::newRow("nothing opens the file") << 1 << true;
    QTest::newRow("opened") << 2 << true;
    QTest::newRow("opened, named after the time") << 2 << false;
    QTest::newRow("not opened, named after the time") << 1 << false;
}

void tst_CGridExport::exportOpensTheFileOrTellsWhereItLies()
{
    QFETCH(int, opener);
    QFETCH(bool, named);
    CScriptedPrompts prompts;
    CQVSoftApp app;
    QStringList handed;
    if (opener > 0) {
        app.m_fileOpener = [&](const QString &path) {
            handed << path;
            return opener == 2;
        };
    }
    const QString given = named ? m_dir->filePath(QStringLiteral("明细.xlsx")) : QString();
    QVERIFY(app.ExportGridToExcel(&m_grid, given));
    QCOMPARE(prompts.count(CPrompts::Kind::Error), 0);
    QCOMPARE(handed.size(), opener > 0 ? 1 : 0);
    QString written = given;
    if (!named) {
        QCOMPARE(handed.size(), 1);
        written = handed.first();
        QCOMPARE(QFileInfo(written).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY(QFileInfo(written).fileName().startsWith(QStringLiteral("导出_")));
        QVERIFY(written.endsWith(QStringLiteral(".xlsx")));
    } else if (opener > 0) {
        QCOMPARE(handed.first(), given);
    }
    CXlsxReadBack sheet;
    QVERIFY(sheet.read(written));
    QCOMPARE(sheet.text(0, ColQty), QStringLiteral("数量"));
    if (opener == 2) {
        QCOMPARE(prompts.entries().size(), 0);
    } else {
        QCOMPARE(prompts.count(CPrompts::Kind::Information), 1);
        QVERIFY(prompts.lastText().contains(QDir::toNativeSeparators(written)));
    }
    if (!named) {
        QFile::remove(written);
    }
}

void tst_CGridExport::saveGridToFileWritesTheSameSheet()
{
    CScriptedPrompts prompts;
    CQVSoftApp app;
    bool opened = false;
    app.m_fileOpener = [&](const QString &) { return opened = true; };
    const QString path = m_dir->filePath(QStringLiteral("导入模板.xlsx"));
    QVERIFY(app.SaveGridToFile(&m_grid, path));
    QVERIFY(!opened); // saving is not showing
    QVERIFY(prompts.entries().isEmpty());
    CXlsxReadBack sheet;
    QVERIFY(sheet.read(path));
    QCOMPARE(sheet.merges().size(), 6);
    QCOMPARE(sheet.text(2, ColName), QStringLiteral("螺栓 M8"));
    QCOMPARE(sheet.cell(2, ColQty).number, 12.5);
}

QTEST_GUILESS_MAIN(tst_CGridExport)
#include "tst_CGridExport.moc"
