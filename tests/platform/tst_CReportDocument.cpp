#include "CReportDocument.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class tst_CReportDocument : public QObject
{
    Q_OBJECT

private slots:
    void guideExampleLoads();
    void roundTripKeepsEveryPart();
    void savedBytesAreDeterministic();
    void defaultsFillLeftOutKeys();
    void refusesDamagedOrForeign_data();
    void refusesDamagedOrForeign();

private:
    static QByteArray guideExample();
    static CReportDocument fullDocument();
};

QByteArray tst_CReportDocument::guideExample()
{
    QFile f(QStringLiteral(QV_SOURCE_DIR "/docs/report-template-format.md"));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString text = QString::fromUtf8(f.readAll());
    const int from = int(text.indexOf(QStringLiteral("## A complete small example")));
    static const QRegularExpression block(QStringLiteral("```json\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    return block.match(text, from).captured(1).toUtf8();
}

CReportDocument tst_CReportDocument::fullDocument()
{
    CReportDocument d;
    d.name = QStringLiteral("采购入库单");
    d.page.paper = QStringLiteral("custom");
    d.page.width = 24.1;
    d.page.height = 14;
    d.page.orientation = CReportDocument::Orientation::Landscape;
    d.page.marginLeft = 0.5;
    d.page.font = {QStringLiteral("楷体_GB2312"), 10.5, true};
    d.parameters = {QStringLiteral("起始日期"), QStringLiteral("过滤条件")};
    d.fields = {{QStringLiteral("数量"), CReportDocument::FieldType::Number},
                {QStringLiteral("审核"), CReportDocument::FieldType::Bool}};
    for (int k = 0; k < CReportDocument::BandCount; ++k) {
        d.bands[k].present = true;
        d.bands[k].height = 0.5 + k * 0.25;
    }
    CReportDocument::Control text;
    text.text = QStringLiteral("第[#页码#]页 \"引号\"\n第二行");
    text.stretch = true;
    text.color = QStringLiteral("#0000FF");
    CReportDocument::Control total;
    total.kind = CReportDocument::ControlKind::Total;
    total.field = QStringLiteral("数量");
    total.alignTo = QStringLiteral("数量");
    total.format = QStringLiteral("NZ");
    total.hasFont = true;
    total.font = {QStringLiteral("宋体"), 9, false};
    total.align = CReportDocument::Align::Right;
    CReportDocument::Control line;
    line.kind = CReportDocument::ControlKind::Line;
    line.width = 18;
    d.bands[CReportDocument::Title].controls = {text};
    d.bands[CReportDocument::Totals].controls = {total, line};
    d.grid.present = true;
    d.grid.rowHeight = 0.58;
    d.grid.borders = false;
    CReportDocument::Column c;
    c.name = c.title = c.field = QStringLiteral("数量");
    c.width = 12.5;
    c.align = CReportDocument::Align::Right;
    c.visible = false;
    c.format = QStringLiteral("NZ");
    d.grid.columns = {c};
    return d;
}

void tst_CReportDocument::guideExampleLoads()
{
    const QByteArray example = guideExample();
    QVERIFY(!example.isEmpty());
    const auto loaded = CReportDocument::load(example);
    QVERIFY2(loaded.ok, qPrintable(loaded.message));
    QCOMPARE(loaded.value.grid.columns.size(), 3);
    QCOMPARE(loaded.value.bands[CReportDocument::Totals].controls.at(1).alignTo, QStringLiteral("数量"));
}

void tst_CReportDocument::roundTripKeepsEveryPart()
{
    const CReportDocument d = fullDocument();
    QVERIFY(d.validate().ok);
    const auto loaded = CReportDocument::load(d.save());
    QVERIFY2(loaded.ok, qPrintable(loaded.message));
    QVERIFY(loaded.value == d);
    // a change anywhere is seen by the comparison, so the round trip above means something
    CReportDocument other = d;
    other.grid.columns[0].width = 12.51;
    QVERIFY(!(other == d));
}

void tst_CReportDocument::savedBytesAreDeterministic()
{
    const QByteArray saved = fullDocument().save();
    QCOMPARE(fullDocument().save(), saved);
    QCOMPARE(CReportDocument::load(saved).value.save(), saved);
    // a reordered, reindented hand-written text saves to the same bytes as its model
    const QByteArray example = guideExample();
    const QByteArray canonical = CReportDocument::load(example).value.save();
    QCOMPARE(CReportDocument::load(canonical).value.save(), canonical);
    QVERIFY(canonical.startsWith("{\n  \"format\": \"qv-report\",\n  \"version\": 1,\n"));
    QVERIFY(saved.contains("\"width\": 24.1,"));
    QVERIFY(saved.contains("\"size\": 10.5,"));
    QVERIFY(saved.contains("\"left\": 0.5,"));
    QVERIFY(saved.contains("\"top\": 1.5,"));
    QVERIFY(!saved.contains("1.50"));
    QVERIFY(saved.endsWith("}\n"));
    // the saved form keeps the printing order of the bands
    const QList<qsizetype> at{saved.indexOf("\"title\""), saved.indexOf("\"pageHeader\""),
                              saved.indexOf("\"detail\""), saved.indexOf("\"totals\""),
                              saved.indexOf("\"pageFooter\"")};
    QVERIFY(std::is_sorted(at.begin(), at.end()) && at.first() > 0);
}

void tst_CReportDocument::defaultsFillLeftOutKeys()
{
    const auto loaded = CReportDocument::load(R"({"format": "qv-report", "version": 1,
        "bands": {"detail": {"grid": {"columns": [{"name": "金额"}]}},
                  "totals": {"height": 0.6, "controls": [{"kind": "total", "left": 0, "top": 0, "width": 2,
                                                           "height": 0.5, "field": "金额"}]}}})");
    QVERIFY2(loaded.ok, qPrintable(loaded.message));
    const CReportDocument &d = loaded.value;
    QCOMPARE(d.page.paper, QStringLiteral("A4"));
    QCOMPARE(d.page.printableWidth(), 18.0);
    const CReportDocument::Column &c = d.grid.columns.at(0);
    QCOMPARE(c.title, QStringLiteral("金额"));
    QCOMPARE(c.field, QStringLiteral("金额"));
    QCOMPARE(c.width, 40.0);
    QCOMPARE(c.format, QStringLiteral("text"));
    QVERIFY(c.visible);
    QCOMPARE(d.bands[CReportDocument::Totals].controls.at(0).align, CReportDocument::Align::Right);
    QVERIFY(!d.bands[CReportDocument::Title].present);
}

void tst_CReportDocument::refusesDamagedOrForeign_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const auto doc = [](const char *bands) {
        return QByteArray(R"({"format": "qv-report", "version": 1, "bands": {)") + bands + "}}";
    };
    QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n garbage") << QStringLiteral("不是 JSON 文档");
    QTest::newRow("empty bytes") << QByteArray() << QStringLiteral("不是 JSON 文档");
    QTest::newRow("cut short") << doc("").left(30) << QStringLiteral("不是 JSON 文档");
    QTest::newRow("an array") << QByteArray("[1, 2]") << QStringLiteral("不是 JSON 对象");
    QTest::newRow("other format") << QByteArray(R"({"format": "grid++", "version": 1})")
                                  << QStringLiteral("不是本系统的打印模板");
    QTest::newRow("no format") << QByteArray(R"({"version": 1})") << QStringLiteral("不是本系统的打印模板");
    QTest::newRow("version 2") << QByteArray(R"({"format": "qv-report", "version": 2})")
                               << QStringLiteral("模板版本 2 不受支持");
    QTest::newRow("unknown top key") << QByteArray(R"({"format": "qv-report", "version": 1, "sql": "select 1"})")
                                     << QStringLiteral("sql 是未知的键");
    QTest::newRow("negative band height") << doc(R"("header": {"height": -1, "controls": []})")
                                          << QStringLiteral("bands.header.height 不能为负数");
    QTest::newRow("negative control width")
        << doc(R"("header": {"height": 1, "controls": [{"kind": "line", "left": 0, "top": 0, "width": 1, "height": 0},
                                                     {"kind": "rect", "left": 0, "top": 0, "width": -2, "height": 1}]})")
        << QStringLiteral("bands.header.controls[1].width 不能为负数");
    QTest::newRow("unknown control kind")
        << doc(R"("title": {"height": 1, "controls": [{"kind": "barcode", "left": 0, "top": 0, "width": 1, "height": 1}]})")
        << QStringLiteral("bands.title.controls[0].kind 的取值“barcode”无效");
    QTest::newRow("field box without field")
        << doc(R"("title": {"height": 1, "controls": [{"kind": "field", "left": 0, "top": 0, "width": 1, "height": 1}]})")
        << QStringLiteral("缺少 bands.title.controls[0].field");
    QTest::newRow("text as a number")
        << doc(R"("title": {"height": 1, "controls": [{"kind": "text", "left": "0", "top": 0, "width": 1, "height": 1}]})")
        << QStringLiteral("bands.title.controls[0].left 应为数字");
    QTest::newRow("bad colour")
        << doc(R"("title": {"height": 1, "controls": [{"kind": "text", "left": 0, "top": 0, "width": 1, "height": 1, "color": "0xFF0000"}]})")
        << QStringLiteral("color 的取值“0xFF0000”无效");
    QTest::newRow("grid in the header") << doc(R"("header": {"height": 1, "grid": {}})")
                                        << QStringLiteral("网格只能放在明细带");
    QTest::newRow("controls in the detail band") << doc(R"("detail": {"grid": {}, "controls": []})")
                                                 << QStringLiteral("bands.detail.controls 是未知的键");
    QTest::newRow("unknown band") << doc(R"("summary": {"height": 1, "controls": []})")
                                  << QStringLiteral("bands.summary 是未知的键");
    QTest::newRow("unknown column format")
        << doc(R"("detail": {"grid": {"columns": [{"name": "数量", "format": "#.##"}]}})")
        << QStringLiteral("format 的取值“#.##”无效");
    QTest::newRow("two columns of one name")
        << doc(R"("detail": {"grid": {"columns": [{"name": "数量"}, {"name": "数量"}]}})")
        << QStringLiteral("网格列名“数量”重复");
    QTest::newRow("zero column weight") << doc(R"("detail": {"grid": {"columns": [{"name": "数量", "width": 0}]}})")
                                        << QStringLiteral("width 应大于 0");
    QTest::newRow("unknown paper") << QByteArray(R"({"format": "qv-report", "version": 1, "page": {"paper": "A9"}})")
                                   << QStringLiteral("page.paper 的取值“A9”无效");
    QTest::newRow("margins fill the page")
        << QByteArray(R"({"format": "qv-report", "version": 1, "page": {"margins": {"left": 10, "top": 1, "right": 11, "bottom": 1}}})")
        << QStringLiteral("没有可打印的区域");
    QTest::newRow("footer and header fill the page")
        << doc(R"("pageHeader": {"height": 14, "controls": []}, "pageFooter": {"height": 12, "controls": []},
                  "detail": {"grid": {}})")
        << QStringLiteral("放不下一页");
    QTest::newRow("band higher than the page") << doc(R"("title": {"height": 30, "controls": []})")
                                               << QStringLiteral("bands.title 比可打印区域还高");
    QTest::newRow("zero font size")
        << QByteArray(R"({"format": "qv-report", "version": 1, "page": {"font": {"family": "宋体", "size": 0}}})")
        << QStringLiteral("page.font.size 应大于 0");
}

void tst_CReportDocument::refusesDamagedOrForeign()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const auto loaded = CReportDocument::load(bytes);
    QVERIFY(!loaded.ok);
    QVERIFY2(loaded.message.startsWith(QStringLiteral("打印模板无法读取：")), qPrintable(loaded.message));
    QVERIFY2(loaded.message.contains(message), qPrintable(loaded.message));
}

QTEST_GUILESS_MAIN(tst_CReportDocument)
#include "tst_CReportDocument.moc"
