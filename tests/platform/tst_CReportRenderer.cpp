#include "CDecimal.h"
#include "CReportAutoLayout.h"
#include "CReportDocument.h"
#include "CReportRenderer.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Renders to PDF and reads the text back with pdftotext, as a reader of the printout would.
class tst_CReportRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void documentPrintsHeaderLinesAndTotals();
    void linesFlowOverPagesWithCaptions();
    void placeholdersAndMissingNames();
    void lineKeyRowsFeedOnlyTheHeader();
    void hiddenColumnTakesItsTotalAlong();
    void narrowNumbersShrinkRatherThanBreak();
    void figuresKeepToOneLine_data();
    void figuresKeepToOneLine();
    void totalsTakeALineAlong_data();
    void totalsTakeALineAlong();
    void formatsValues_data();
    void formatsValues();
    void unknownFamilyFallsBackToCjk();
    void unwritablePathIsReported();

private:
    static CReportDocument receipt();
    static CReportData receiptData(int lines);
    static CReportDocument monthlyTemplate();
    QStringList renderPages(CReportRenderer &renderer);
    static QString run(const QString &program, const QStringList &args);

    QTemporaryDir m_dir;
    int m_files = 0;
};

void tst_CReportRenderer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QFAIL("pdftotext (poppler-utils) is not installed");
    }
}

QString tst_CReportRenderer::run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList tst_CReportRenderer::renderPages(CReportRenderer &renderer)
{
    const QString path = m_dir.filePath(QStringLiteral("r%1.pdf").arg(++m_files));
    if (!renderer.renderPdf(path)) {
        return {};
    }
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

CReportDocument tst_CReportRenderer::receipt()
{
    const QByteArray json = R"({
      "format": "qv-report", "version": 1, "name": "采购入库单",
      "parameters": ["制单人"],
      "fields": [{"name": "数量", "type": "number"}],
      "bands": {
        "title": {"height": 1, "controls": [
          {"kind": "text", "left": 0, "top": 0, "width": 8, "height": 0.8, "text": "采购入库单", "stretch": true,
           "font": {"family": "宋体", "size": 16, "bold": true}}]},
        "header": {"height": 0.7, "controls": [
          {"kind": "text", "left": 0, "top": 0, "width": 1.6, "height": 0.6, "text": "单据号:"},
          {"kind": "field", "left": 1.6, "top": 0, "width": 4, "height": 0.6, "field": "单据号"},
          {"kind": "field", "left": 6, "top": 0, "width": 3, "height": 0.6, "field": "日期", "format": "date8"},
          {"kind": "text", "left": 10, "top": 0, "width": 8, "height": 0.6, "text": "供应商:[#供应商#]"}]},
        "detail": {"grid": {"rowHeight": 0.55, "columns": [
          {"name": "物料名称", "width": 50},
          {"name": "数量", "width": 25, "align": "right", "format": "NZ"},
          {"name": "金额", "width": 25, "align": "right", "format": "NJ"}]}},
        "totals": {"height": 0.6, "controls": [
          {"kind": "text", "left": 0, "top": 0, "width": 2, "height": 0.6, "text": "合计"},
          {"kind": "total", "left": 0, "top": 0, "width": 0, "height": 0.6, "field": "数量", "alignTo": "数量"},
          {"kind": "total", "left": 0, "top": 0, "width": 0, "height": 0.6, "field": "金额", "alignTo": "金额"}]},
        "pageFooter": {"height": 0.6, "controls": [
          {"kind": "line", "left": 0, "top": 0, "width": 18, "height": 0},
          {"kind": "text", "left": 0, "top": 0.05, "width": 6, "height": 0.5, "text": "制单:[#制单人#]"},
          {"kind": "text", "left": 12, "top": 0.05, "width": 6, "height": 0.5, "text": "第[#页码#]页 共[#页数#]页",
           "align": "right"}]}}})";
    const auto loaded = CReportDocument::load(json);
    if (!loaded.ok) {
        qWarning() << loaded.message;
    }
    return loaded.value;
}

CReportData tst_CReportRenderer::receiptData(int lines)
{
    CReportData data;
    data.columns = {QStringLiteral("单据号"),   QStringLiteral("日期"), QStringLiteral("供应商"),
                    QStringLiteral("物料名称"), QStringLiteral("数量"), QStringLiteral("金额")};
    for (int i = 1; i <= lines; ++i) {
        // numeric values arrive as their exact text; 0.1 steps catch any floating-point sum
        data.rows.append({QStringLiteral("CGRK-20261212-0007"), QStringLiteral("20261212"), QStringLiteral("华南五金"),
                          QStringLiteral("螺栓-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("1.2345"),
                          QStringLiteral("0.10")});
    }
    data.parameters = {{QStringLiteral("制单人"), QStringLiteral("张三")},
                       {QStringLiteral("未声明"), QStringLiteral("x")}};
    data.quantityDecimals = 3;
    return data;
}

void tst_CReportRenderer::documentPrintsHeaderLinesAndTotals()
{
    CReportRenderer renderer(receipt(), receiptData(3));
    const QStringList pages = renderPages(renderer);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(renderer.pageCount(), 1);
    const QString &text = pages.first();
    for (const char *expected :
         {"采购入库单", "单据号:", "CGRK-20261212-0007", "2026.12.12", "供应商:华南五金", "物料名称", "螺栓-001",
          "螺栓-002", "螺栓-003", "1.235", "0.1", "合计", "3.704", "0.3", "制单:张三", "第1页 共1页"}) {
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
    QVERIFY(!text.contains(QStringLiteral("0.30000")));
}

void tst_CReportRenderer::linesFlowOverPagesWithCaptions()
{
    CReportRenderer renderer(receipt(), receiptData(100));
    const QStringList pages = renderPages(renderer);
    QCOMPARE(renderer.pageCount(), 3);
    QCOMPARE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        QVERIFY2(pages.at(p).contains(QStringLiteral("物料名称")), qPrintable(QString::number(p)));
        QVERIFY(pages.at(p).contains(QStringLiteral("第%1页 共3页").arg(p + 1)));
        // the first-page bands print only on the first page
        QCOMPARE(pages.at(p).contains(QStringLiteral("CGRK-20261212-0007")), p == 0);
    }
    const QString all = pages.join(QString());
    for (int i = 1; i <= 100; ++i) {
        QCOMPARE(all.count(QStringLiteral("螺栓-%1").arg(i, 3, 10, QLatin1Char('0'))), 1);
    }
    QVERIFY(pages.last().contains(QStringLiteral("123.45"))); // 100 x 1.2345, exact
    QVERIFY(pages.last().contains(QStringLiteral("10")));
    QVERIFY(!pages.first().contains(QStringLiteral("合计")));
}

void tst_CReportRenderer::placeholdersAndMissingNames()
{
    CReportDocument doc = receipt();
    CReportDocument::Column missing;
    missing.name = missing.field = missing.title = QStringLiteral("产地");
    doc.grid.columns.append(missing);
    doc.bands[CReportDocument::Header].controls[3].text = QStringLiteral("备注:[#没有这个#]|[#未声明#]|[#打印日期#]");
    CReportRenderer renderer(doc, receiptData(2));
    renderer.setPrintDate(QDate(2026, 3, 4));
    const QStringList pages = renderPages(renderer);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().contains(QStringLiteral("产地")));
    QVERIFY(pages.first().contains(QStringLiteral("螺栓-002")));
    QVERIFY2(pages.first().contains(QStringLiteral("备注:||2026.03.04")), qPrintable(pages.first()));
}

void tst_CReportRenderer::lineKeyRowsFeedOnlyTheHeader()
{
    CReportData data = receiptData(1);
    data.columns.append(QStringLiteral("fid"));
    data.rows[0].append(QVariant(QMetaType(QMetaType::LongLong)));
    data.lineKey = QStringLiteral("fid");
    CReportRenderer renderer(receipt(), data);
    const QStringList pages = renderPages(renderer);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().contains(QStringLiteral("CGRK-20261212-0007")));
    QVERIFY(!pages.first().contains(QStringLiteral("螺栓-001")));
    QVERIFY(!pages.first().contains(QStringLiteral("1.235")));
}

void tst_CReportRenderer::hiddenColumnTakesItsTotalAlong()
{
    CReportDocument doc = receipt();
    doc.grid.columns[1].visible = false; // 数量
    CReportRenderer renderer(doc, receiptData(2));
    const QStringList pages = renderPages(renderer);
    QCOMPARE(pages.size(), 1);
    QVERIFY(!pages.first().contains(QStringLiteral("2.469")));
    QVERIFY(!pages.first().contains(QStringLiteral("1.235")));
    QVERIFY(pages.first().contains(QStringLiteral("0.2")));
}

void tst_CReportRenderer::narrowNumbersShrinkRatherThanBreak()
{
    CReportDocument doc = receipt();
    doc.grid.columns[0].width = 160; // leaves 金额 about 1.3 cm
    doc.grid.columns[2].width = 15;
    CReportData data = receiptData(3);
    for (QVariantList &row : data.rows) {
        row[5] = QStringLiteral("1234567.89");
    }
    CReportRenderer renderer(doc, data);
    const QStringList pages = renderPages(renderer);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages.first().contains(QStringLiteral("1,234,567.89")), qPrintable(pages.first()));
    QVERIFY2(pages.first().contains(QStringLiteral("3,703,703.67")), qPrintable(pages.first()));
}

CReportDocument tst_CReportRenderer::monthlyTemplate()
{
    QFile file(QStringLiteral(QV_SOURCE_DIR "/db/templates/库存余额月报.1.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return CReportDocument::load(file.readAll()).value;
}

void tst_CReportRenderer::figuresKeepToOneLine_data()
{
    QTest::addColumn<int>("layout"); // 0 the shipped 库存余额月报, 1 the automatic layout
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("everyFigure"); // every figure column that wide, not only the amounts
    QTest::newRow("nine whole digits in 库存余额月报") << 0 << "123456791.12" << false;
    QTest::newRow("twelve whole digits in 库存余额月报") << 0 << "123456791112.34" << false;
    QTest::newRow("twelve whole digits in the automatic layout") << 1 << "123456791112.34" << false;
    QTest::newRow("more wide figures than the page holds") << 0 << "123456791112.34" << true;
}

// A figure never breaks over lines: its column widens to it, measured in the print font, and where the page
// cannot give the room the figure is drawn smaller, still whole.
void tst_CReportRenderer::figuresKeepToOneLine()
{
    QFETCH(int, layout);
    QFETCH(QString, amount);
    QFETCH(bool, everyFigure);
    CReportDocument doc;
    if (layout == 0) {
        doc = monthlyTemplate();
        QVERIFY(doc.grid.present);
    } else {
        doc = CReportAutoLayout::build(QStringLiteral("分仓库存表"),
                                       {{QStringLiteral("物料编号"), QStringLiteral("S")},
                                        {QStringLiteral("物料名称"), QStringLiteral("S")},
                                        {QStringLiteral("成品仓数量"), QStringLiteral("NZ")},
                                        {QStringLiteral("成品仓金额"), QStringLiteral("NJ")},
                                        {QStringLiteral("合计金额"), QStringLiteral("NJ")}},
                                       {QStringLiteral("截止日期")});
    }
    CReportData data;
    data.quantityDecimals = 2;
    data.auxQuantityDecimals = 2;
    QStringList wide; // the columns that carry the amount
    for (const CReportDocument::Column &c : std::as_const(doc.grid.columns)) {
        data.columns << c.field;
        if (c.format != QLatin1String("text") && (everyFigure || c.name.contains(QStringLiteral("金额")))) {
            wide << c.name;
        }
    }
    QVERIFY(!wide.isEmpty());
    constexpr int kLines = 3;
    for (int i = 0; i < kLines; ++i) {
        QVariantList row;
        for (const CReportDocument::Column &c : std::as_const(doc.grid.columns)) {
            row << (wide.contains(c.name) ? amount
                    : c.format == QLatin1String("text") ? QStringLiteral("螺栓M%1").arg(i)
                                                        : QStringLiteral("12.5"));
        }
        data.rows << row;
    }

    const QString path = m_dir.filePath(QStringLiteral("figures%1.pdf").arg(++m_files));
    CReportRenderer renderer(doc, data);
    {
        QPdfWriter writer(path);
        renderer.setupDevice(&writer);
        renderer.layout(&writer);
        const double dotsPerCm = writer.logicalDpiX() / 2.54;
        const QFontMetricsF cells(CReportRenderer::deviceFont(doc.grid.hasFont ? doc.grid.font : doc.page.font), &writer);
        const QString total = (CDecimal::fromString(amount) * CDecimal(kLines)).toString();
        QList<int> visible;
        for (int i = 0; i < doc.grid.columns.size(); ++i) {
            if (doc.grid.columns.at(i).visible) {
                visible << i;
            }
        }
        QCOMPARE(renderer.pageCount(), 1);
        const QList<double> edges = renderer.columnEdges(0);
        QCOMPARE(edges.size(), visible.size() + 1);
        QVERIFY(edges.last() <= doc.page.printableWidth() + 0.01);
        for (int k = 0; !everyFigure && k < visible.size(); ++k) {
            const CReportDocument::Column &c = doc.grid.columns.at(visible.at(k));
            if (!wide.contains(c.name)) {
                continue;
            }
            // the cell's room on paper, its padding off, against the figure and its total as printed
            const double room = (edges.at(k + 1) - edges.at(k) - 2 * CReportRenderer::kCellPadX) * dotsPerCm;
            const QString shown = CReportRenderer::formatValue(amount, c.format, CReportDocument::FieldType::Number, data);
            QVERIFY2(cells.horizontalAdvance(shown) <= room,
                     qPrintable(QStringLiteral("%1: %2 needs %3, has %4").arg(c.name, shown).arg(cells.horizontalAdvance(shown)).arg(room)));
            for (const CReportDocument::Control &t : std::as_const(doc.bands[CReportDocument::Totals].controls)) {
                if (t.kind == CReportDocument::ControlKind::Total && t.alignTo == c.name) {
                    const QFontMetricsF fm(CReportRenderer::deviceFont(t.hasFont ? t.font : doc.page.font), &writer);
                    const QString sum = CReportRenderer::formatValue(total, c.format, CReportDocument::FieldType::Number, data);
                    QVERIFY2(fm.horizontalAdvance(sum) <= room, qPrintable(c.name + QLatin1Char(' ') + sum));
                }
            }
        }
    }
    QVERIFY(renderer.renderPdf(path));
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // whole, each on one line, never cut into "123,456, / 791,112. / 34"
    const QString shown = CReportRenderer::formatValue(amount, QStringLiteral("NJ"), CReportDocument::FieldType::Number, data);
    QVERIFY2(text.count(shown) == kLines * wide.size(), qPrintable(text));
    const QString total = CReportRenderer::formatValue((CDecimal::fromString(amount) * CDecimal(kLines)).toString(),
                                                       QStringLiteral("NJ"), CReportDocument::FieldType::Number, data);
    QVERIFY2(text.contains(total), qPrintable(text));
    if (layout == 0 && !everyFigure) {
        // for a look at the printout
        QFile::remove(QDir::temp().filePath(QStringLiteral("report-figures.pdf")));
        QFile::copy(path, QDir::temp().filePath(QStringLiteral("report-figures.pdf")));
    }
}

void tst_CReportRenderer::totalsTakeALineAlong_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("a template's grid") << false;
    QTest::newRow("the automatic layout") << true;
}

// A page never holds only the column titles and the totals: where the totals do not fit under the last line,
// that line goes over with them.
void tst_CReportRenderer::totalsTakeALineAlong()
{
    QFETCH(bool, automatic);
    const CReportDocument doc = automatic ? CReportAutoLayout::build(QStringLiteral("物料发出汇总表"),
                                                                     {{QStringLiteral("物料名称"), QStringLiteral("S")},
                                                                      {QStringLiteral("数量"), QStringLiteral("NZ")},
                                                                      {QStringLiteral("金额"), QStringLiteral("NJ")}},
                                                                     {QStringLiteral("截止日期")})
                                          : receipt();
    // the fewest lines that, with their totals, no longer fit one page: the lines do (a line is lower
    // than the totals), so the totals alone would go over
    int lines = 1;
    for (; lines < 400; ++lines) {
        QPdfWriter writer(m_dir.filePath(QStringLiteral("count.pdf")));
        CReportRenderer r(doc, receiptData(lines));
        r.setupDevice(&writer);
        if (r.layout(&writer) > 1) {
            break;
        }
    }
    QVERIFY(lines > 2 && lines < 400);
    CReportRenderer renderer(doc, receiptData(lines));
    const QStringList pages = renderPages(renderer);
    QCOMPARE(pages.size(), 2);
    const auto line = [](int i) { return QStringLiteral("螺栓-%1").arg(i, 3, 10, QLatin1Char('0')); };
    QVERIFY(pages.last().contains(QStringLiteral("合计")));
    QVERIFY2(pages.last().contains(line(lines)), qPrintable(pages.last()));
    QVERIFY(!pages.last().contains(line(lines - 1)));
    QVERIFY(pages.first().contains(line(lines - 1)));
    QVERIFY(!pages.first().contains(line(lines)));
    QVERIFY(!pages.first().contains(QStringLiteral("合计")));
}

void tst_CReportRenderer::formatsValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    const int text = int(CReportDocument::FieldType::Text);
    const int number = int(CReportDocument::FieldType::Number);
    const int flag = int(CReportDocument::FieldType::Bool);
    QTest::newRow("quantity to the book's 3 decimals, all shown") << QVariant(QStringLiteral("2.50000")) << "NZ" << text << "2.500";
    QTest::newRow("quantity rounded half away") << QVariant(QStringLiteral("-1.0005")) << "NZ" << text << "-1.001";
    QTest::newRow("price to 4 decimals") << QVariant(QStringLiteral("3.14159")) << "ND" << text << "3.1416";
    QTest::newRow("aux quantity to 0 decimals") << QVariant(QStringLiteral("7.6")) << "NF" << text << "8";
    QTest::newRow("amount, thousands grouped") << QVariant(QStringLiteral("1234.005")) << "NJ" << text << "1,234.01";
    QTest::newRow("rate") << QVariant(QStringLiteral("13.000000")) << "NB" << text << "13.00%";
    QTest::newRow("integer under a number format") << QVariant(12) << "NJ" << text << "12.00";
    QTest::newRow("text under a number format") << QVariant(QStringLiteral("无")) << "NZ" << text << "无";
    QTest::newRow("plain number") << QVariant(QStringLiteral("10.500000")) << "N" << text << "10.5";
    QTest::newRow("declared number as text") << QVariant(QStringLiteral("10.500000")) << "text" << number << "10.5";
    QTest::newRow("date8") << QVariant(QStringLiteral("20260105")) << "date8" << text << "2026.01.05";
    QTest::newRow("date8 of a date") << QVariant(QDate(2026, 1, 5)) << "date8" << text << "2026.01.05";
    QTest::newRow("date8 of other text") << QVariant(QStringLiteral("2026-1")) << "date8" << text << "2026-1";
    QTest::newRow("bool true") << QVariant(true) << "bool" << text << "√";
    QTest::newRow("bool -1") << QVariant(-1) << "bool" << text << "√";
    QTest::newRow("bool 0") << QVariant(0) << "bool" << text << "";
    QTest::newRow("declared yes/no field") << QVariant(1) << "" << flag << "√";
    QTest::newRow("text stays") << QVariant(QStringLiteral("0012")) << "text" << text << "0012";
    QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::QString)) << "NJ" << number << "";
}

void tst_CReportRenderer::formatsValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(int, type);
    QFETCH(QString, shown);
    CReportData data;
    data.quantityDecimals = 3;
    data.priceDecimals = 4;
    data.auxQuantityDecimals = 0;
    QCOMPARE(CReportRenderer::formatValue(value, format, CReportDocument::FieldType(type), data), shown);
}

void tst_CReportRenderer::unknownFamilyFallsBackToCjk()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &family : {QStringLiteral("宋体"), QStringLiteral("楷体_GB2312"), QStringLiteral("Fixedsys")}) {
        if (!families.contains(family)) {
            QCOMPARE(CReportRenderer::deviceFont({family, 9, false}).family(), CReportRenderer::fallbackFamily());
        }
    }
    // the PDF carries its fonts, so a reader without them still shows the Chinese text
    CReportRenderer renderer(receipt(), receiptData(1));
    const QString path = m_dir.filePath(QStringLiteral("fonts.pdf"));
    QVERIFY(renderer.renderPdf(path));
    const QString fonts = run(QStringLiteral("pdffonts"), {path});
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!rows.isEmpty());
    for (const QString &row : rows) {
        QVERIFY2(row.contains(QStringLiteral(" yes ")), qPrintable(row));
    }
}

void tst_CReportRenderer::unwritablePathIsReported()
{
    CReportRenderer renderer(receipt(), receiptData(1));
    QVERIFY(!renderer.renderPdf(QStringLiteral("/nonexistent-dir/x.pdf")));
    QVERIFY(renderer.errorText().contains(QStringLiteral("/nonexistent-dir/x.pdf")));
}

QTEST_MAIN(tst_CReportRenderer)
#include "tst_CReportRenderer.moc"
