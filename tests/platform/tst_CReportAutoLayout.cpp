#include "CReportAutoLayout.h"
#include "CReportRenderer.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

class tst_CReportAutoLayout : public QObject
{
    Q_OBJECT

private slots:
    void columnsFollowTheDictionary_data();
    void columnsFollowTheDictionary();
    void titleAndTotalsBoxes();
    void parameterPairsWrapToThePrintableWidth_data();
    void parameterPairsWrapToThePrintableWidth();
    void hiddenColumnsAreRemovedOrHidden();
    void wideReportsTurnLandscape();
    void layoutSavesAndPrints();
    void everyPageCarriesItsNumber();
    void wideGroupsStayWholeUnderTheHeading();

private:
    static const CReportDocument::Control *totalOf(const CReportDocument &d, const QString &field);
};

const CReportDocument::Control *tst_CReportAutoLayout::totalOf(const CReportDocument &d, const QString &field)
{
    for (const CReportDocument::Control &c : d.bands[CReportDocument::Totals].controls) {
        if (c.kind == CReportDocument::ControlKind::Total && c.field == field) {
            return &c;
        }
    }
    return nullptr;
}

void tst_CReportAutoLayout::columnsFollowTheDictionary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("sumFlag");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("total");

    const int left = int(CReportDocument::Align::Left);
    const int right = int(CReportDocument::Align::Right);
    const int text = int(CReportDocument::FieldType::Text);
    const int number = int(CReportDocument::FieldType::Number);
    const int flag = int(CReportDocument::FieldType::Bool);
    QTest::newRow("text column") << "物料名称" << "S" << false << left << text << "text" << false;
    QTest::newRow("quantity type") << "入库量" << "NZ" << false << right << number << "NZ" << false;
    QTest::newRow("plain number type") << "序号" << "N" << false << right << number << "N" << false;
    QTest::newRow("check type") << "审核" << "C" << false << right << flag << "bool" << false;
    QTest::newRow("date type is right-aligned text") << "日期" << "D" << false << right << text << "text" << false;
    QTest::newRow("no dictionary row") << "备注" << "" << false << right << text << "text" << false;
    QTest::newRow("no dictionary row, 数 in the name") << "件数" << "" << false << right << text << "text" << true;
    QTest::newRow("no dictionary row, 额 in the name") << "余额" << "" << false << right << text << "text" << true;
    QTest::newRow("合计 set whatever the name") << "单价" << "ND" << true << right << number << "ND" << true;
    QTest::newRow("合计 set on a text column") << "批号" << "S" << true << left << text << "text" << true;
}

void tst_CReportAutoLayout::columnsFollowTheDictionary()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, sumFlag);
    QFETCH(int, align);
    QFETCH(int, fieldType);
    QFETCH(QString, format);
    QFETCH(bool, total);

    const CReportDocument d = CReportAutoLayout::build(QStringLiteral("报表"), {{name, type, sumFlag}}, {});
    QVERIFY(d.validate().ok);
    QCOMPARE(d.grid.columns.size(), 1);
    const CReportDocument::Column &c = d.grid.columns.first();
    QCOMPARE(c.field, name);
    QCOMPARE(c.title, name);
    QCOMPARE(c.width, CReportAutoLayout::naturalWidth({name, type, sumFlag})); // cm
    QCOMPARE(c.titleAlign, CReportDocument::Align::Center);
    QCOMPARE(int(c.align), align);
    QCOMPARE(c.format, format);
    QVERIFY(d.findField(name));
    QCOMPARE(int(d.findField(name)->type), fieldType);
    const CReportDocument::Control *sum = totalOf(d, name);
    QCOMPARE(sum != nullptr, total);
    if (sum) {
        QCOMPARE(sum->alignTo, name);
        QCOMPARE(sum->align, CReportDocument::Align::Right);
        QCOMPARE(sum->top, 0.19);
        QCOMPARE(sum->height, 0.4);
    }
}

void tst_CReportAutoLayout::titleAndTotalsBoxes()
{
    const CReportDocument d = CReportAutoLayout::build(QStringLiteral("库存余额月报"), {}, {});
    QCOMPARE(d.page.paper, QStringLiteral("A4"));
    QCOMPARE(d.page.orientation, CReportDocument::Orientation::Portrait);
    for (double m : {d.page.marginLeft, d.page.marginTop, d.page.marginRight, d.page.marginBottom}) {
        QCOMPARE(m, 1.5);
    }
    const CReportDocument::Band &title = d.bands[CReportDocument::Title];
    QCOMPARE(title.height, 0.58);
    QCOMPARE(title.controls.size(), 1);
    const CReportDocument::Control &t = title.controls.first();
    QCOMPARE(t.text, QStringLiteral("库存余额月报"));
    QCOMPARE(t.color, QStringLiteral("#0000FF")); // the original's 0xFF0000 is a BGR value: blue
    QCOMPARE(t.font.size, 14.0);
    QCOMPARE(t.width, 8.2);
    QVERIFY(t.stretch);
    QCOMPARE(d.grid.font.size, 9.0);
    const CReportDocument::Control &caption = d.bands[CReportDocument::Totals].controls.first();
    QCOMPARE(caption.text, QStringLiteral("合计"));
    QCOMPARE(caption.left, 1.19);
    QCOMPARE(caption.top, 0.19);
    QCOMPARE(caption.width, 1.01);
    QCOMPARE(caption.height, 0.4);
    QVERIFY(!d.bands[CReportDocument::Parameters].present);
}

void tst_CReportAutoLayout::parameterPairsWrapToThePrintableWidth_data()
{
    QTest::addColumn<bool>("landscape"); // columns wide enough to turn the page
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("bandHeight");
    QTest::addColumn<QList<double>>("lefts"); // label and value of each pair
    QTest::addColumn<QList<double>>("tops");

    // A4 portrait prints 18 cm: a third pair of 6.3 cm would end at 18.9
    QTest::newRow("portrait: the third pair wraps")
        << false << QStringList{QStringLiteral("起始日期"), QStringLiteral("截止日期"), QStringLiteral("仓库")} << 1.38
        << QList<double>{0, 1.8, 6.3, 8.1, 0, 1.8} << QList<double>{0, 0, 0.7};
    QTest::newRow("portrait: the wide filter wraps")
        << false << QStringList{QStringLiteral("起始日期"), QStringLiteral("截止日期"), QStringLiteral("过滤条件")}
        << 1.38 << QList<double>{0, 1.8, 6.3, 8.1, 0, 1.8} << QList<double>{0, 0, 0.7};
    QTest::newRow("one") << false << QStringList{QStringLiteral("报表名称")} << 0.69 << QList<double>{0, 1.8}
                         << QList<double>{0};
    QTest::newRow("portrait: filter first") << false << QStringList{QStringLiteral("过滤条件"), QStringLiteral("仓库")}
                                            << 1.38 << QList<double>{0, 1.8, 0, 1.8} << QList<double>{0, 0.7};
    QTest::newRow("portrait: five on three rows")
        << false
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                       QStringLiteral("e")}
        << 2.07 << QList<double>{0, 1.8, 6.3, 8.1, 0, 1.8, 6.3, 8.1, 0, 1.8} << QList<double>{0, 0, 0.7, 0.7, 1.4};
    // landscape prints 26.7 cm: three pairs fit, but never more
    QTest::newRow("landscape: three, the filter wide")
        << true << QStringList{QStringLiteral("起始日期"), QStringLiteral("截止日期"), QStringLiteral("过滤条件")}
        << 0.69 << QList<double>{0, 1.8, 6.3, 8.1, 12.6, 14.4} << QList<double>{0, 0, 0};
    QTest::newRow("landscape: five go on a second row")
        << true
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                       QStringLiteral("e")}
        << 1.38 << QList<double>{0, 1.8, 6.3, 8.1, 12.6, 14.4, 0, 1.8, 6.3, 8.1} << QList<double>{0, 0, 0, 0.7, 0.7};
}

void tst_CReportAutoLayout::parameterPairsWrapToThePrintableWidth()
{
    QFETCH(bool, landscape);
    QFETCH(QStringList, names);
    QFETCH(double, bandHeight);
    QFETCH(QList<double>, lefts);
    QFETCH(QList<double>, tops);

    QList<CReportAutoLayout::Column> columns;
    for (int i = 0; landscape && i < 12; ++i) {
        columns.append({QStringLiteral("列%1").arg(i), QStringLiteral("S"), false});
    }
    const CReportDocument d = CReportAutoLayout::build(QStringLiteral("报表"), columns, names);
    QCOMPARE(d.page.orientation,
             landscape ? CReportDocument::Orientation::Landscape : CReportDocument::Orientation::Portrait);
    const CReportDocument::Band &band = d.bands[CReportDocument::Parameters];
    QVERIFY(band.present);
    QVERIFY(qFuzzyCompare(band.height, bandHeight));
    QCOMPARE(d.parameters, names);
    QCOMPARE(band.controls.size(), names.size() * 2);
    for (int i = 0; i < names.size(); ++i) {
        const CReportDocument::Control &label = band.controls.at(2 * i);
        const CReportDocument::Control &value = band.controls.at(2 * i + 1);
        QCOMPARE(label.text, names.at(i));
        QCOMPARE(value.text, QStringLiteral("[#%1#]").arg(names.at(i)));
        QVERIFY(qFuzzyCompare(1 + label.left, 1 + lefts.at(2 * i)));
        QVERIFY(qFuzzyCompare(1 + value.left, 1 + lefts.at(2 * i + 1)));
        QCOMPARE(label.width, 1.8);
        QCOMPARE(value.width, names.at(i) == QStringLiteral("过滤条件") ? 10.0 : 4.5);
        QVERIFY2(value.left + value.width <= d.page.printableWidth() + 1e-9, qPrintable(names.at(i)));
        QVERIFY(qFuzzyCompare(1 + label.top, 1 + tops.at(i)));
        QCOMPARE(value.top, label.top);
        QVERIFY(label.top + label.height <= band.height + 1e-9);
        for (const CReportDocument::Control *c : {&label, &value}) {
            QCOMPARE(c->height, 0.58);
            QCOMPARE(c->font.size, 9.0);
            QCOMPARE(c->color, QStringLiteral("#0000FF"));
        }
    }
}

void tst_CReportAutoLayout::hiddenColumnsAreRemovedOrHidden()
{
    const QList<CReportAutoLayout::Column> columns{{QStringLiteral("物料名称"), QStringLiteral("S"), false},
                                                   {QStringLiteral("成本"), QStringLiteral("NJ"), true},
                                                   {QStringLiteral("数量"), QStringLiteral("NZ"), true}};
    // a hidden-column row whose name the grid lacks is skipped
    const QStringList hidden{QStringLiteral("成本"), QStringLiteral("不存在的列")};
    const CReportDocument d = CReportAutoLayout::build(QStringLiteral("报表"), columns, {}, hidden);
    QCOMPARE(d.grid.columns.size(), 2);
    QCOMPARE(d.grid.columnIndex(QStringLiteral("成本")), -1);
    QVERIFY(!totalOf(d, QStringLiteral("成本")));
    QVERIFY(totalOf(d, QStringLiteral("数量")));

    // a stored template keeps the column and hides it
    CReportDocument stored = CReportAutoLayout::build(QStringLiteral("报表"), columns, {});
    QCOMPARE(CReportAutoLayout::hideColumns(&stored, hidden), 1);
    QCOMPARE(stored.grid.columns.size(), 3);
    QVERIFY(!stored.grid.columns.at(1).visible);
    QVERIFY(stored.grid.columns.at(0).visible && stored.grid.columns.at(2).visible);
    QCOMPARE(CReportAutoLayout::hideColumns(&stored, hidden), 0);
}

void tst_CReportAutoLayout::wideReportsTurnLandscape()
{
    QList<CReportAutoLayout::Column> columns;
    for (int i = 0; i < 6; ++i) {
        columns.append({QStringLiteral("列%1").arg(i), QStringLiteral("S"), false});
    }
    QCOMPARE(CReportAutoLayout::build(QStringLiteral("窄"), columns, {}).page.orientation,
             CReportDocument::Orientation::Portrait);
    for (int i = 6; i < 12; ++i) {
        columns.append({QStringLiteral("列%1").arg(i), QStringLiteral("S"), false});
    }
    const CReportDocument wide = CReportAutoLayout::build(QStringLiteral("宽"), columns, {});
    QCOMPARE(wide.page.orientation, CReportDocument::Orientation::Landscape);
    QVERIFY(qFuzzyCompare(wide.page.printableWidth(), 26.7));
    // no column limit
    for (int i = 12; i < 120; ++i) {
        columns.append({QStringLiteral("列%1").arg(i), QStringLiteral("N"), false});
    }
    const CReportDocument widest = CReportAutoLayout::build(QStringLiteral("宽"), columns, {});
    QCOMPARE(widest.grid.columns.size(), 120);
    // too wide even so: the columns go on following pages, the leading text columns on each
    CReportData data;
    QVariantList row;
    for (const CReportAutoLayout::Column &c : columns) {
        data.columns << c.name;
        row << (c.type == QLatin1String("S") ? QStringLiteral("名%1").arg(c.name) : QStringLiteral("1234567.5"));
    }
    data.rows = {row};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.pdf"));
    CReportRenderer renderer(widest, data);
    QVERIFY(renderer.renderPdf(path));
    QVERIFY(renderer.pageCount() > 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), renderer.pageCount());
    for (const QString &page : pages) {
        QVERIFY2(page.contains(QStringLiteral("列0")) && page.contains(QStringLiteral("名列0")), qPrintable(page));
    }
    for (int i = 12; i < 120; ++i) {
        QCOMPARE(text.count(QStringLiteral("列%1 ").arg(i)) + text.count(QStringLiteral("列%1\n").arg(i)), 1);
    }
    QCOMPARE(text.count(QStringLiteral("1234567.5")), 108); // N: as the value reads, never split
}

void tst_CReportAutoLayout::layoutSavesAndPrints()
{
    const QList<CReportAutoLayout::Column> columns{{QStringLiteral("物料名称"), QStringLiteral("S"), false},
                                                   {QStringLiteral("数量"), QStringLiteral("NZ"), false},
                                                   {QStringLiteral("金额"), QStringLiteral("NJ"), true}};
    const CReportDocument d =
        CReportAutoLayout::build(QStringLiteral("物料收发存汇总表"), columns,
                                 {QStringLiteral("起始日期"), QStringLiteral("截止日期"), QStringLiteral("过滤条件")});
    const auto reloaded = CReportDocument::load(d.save());
    QVERIFY2(reloaded.ok, qPrintable(reloaded.message));
    QVERIFY(reloaded.value == d);

    CReportData data;
    data.columns = {QStringLiteral("物料名称"), QStringLiteral("数量"), QStringLiteral("金额")};
    data.rows = {{QStringLiteral("钢板"), QStringLiteral("2.000"), QStringLiteral("100.50")},
                 {QStringLiteral("角钢"), QStringLiteral("3.500"), QStringLiteral("0.25")}};
    data.parameters = {{QStringLiteral("起始日期"), QStringLiteral("2026.01.01")},
                       {QStringLiteral("截止日期"), QStringLiteral("2026.01.31")},
                       {QStringLiteral("过滤条件"), QStringLiteral("仓库='主仓'")}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("auto.pdf"));
    CReportRenderer renderer(reloaded.value, data);
    QVERIFY(renderer.renderPdf(path));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *expected : {"物料收发存汇总表", "起始日期", "2026.01.01", "截止日期", "2026.01.31", "仓库='主仓'",
                                 "钢板", "角钢", "3.5", "合计", "5.5", "100.75"}) {
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
}

void tst_CReportAutoLayout::everyPageCarriesItsNumber()
{
    const QList<CReportAutoLayout::Column> columns{{QStringLiteral("物料名称"), QStringLiteral("S"), false},
                                                   {QStringLiteral("金额"), QStringLiteral("NJ"), true}};
    const CReportDocument d = CReportAutoLayout::build(QStringLiteral("物料出库明细"), columns, {});
    CReportData data;
    data.columns = {QStringLiteral("物料名称"), QStringLiteral("金额")};
    for (int i = 0; i < 150; ++i) {
        data.rows.append({QStringLiteral("钢板%1").arg(i), QStringLiteral("1.00")});
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    CReportRenderer renderer(d, data);
    QVERIFY(renderer.renderPdf(path));
    const int pages = renderer.pageCount();
    QVERIFY(pages >= 2);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QStringList texts = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    for (int page = 1; page <= pages; ++page) {
        const QString number = QStringLiteral("第%1页 共%2页").arg(page).arg(pages);
        QVERIFY2(texts.value(page - 1).contains(number), qPrintable(number));
    }
}

void tst_CReportAutoLayout::wideGroupsStayWholeUnderTheHeading()
{
    // two row captions and fourteen warehouses of three figures each: far wider than a page
    QList<CReportAutoLayout::Column> columns{{QStringLiteral("物料编号"), QStringLiteral("S"), false},
                                             {QStringLiteral("物料名称"), QStringLiteral("S"), false}};
    const QStringList words{QStringLiteral("辅数"), QStringLiteral("数量"), QStringLiteral("金额")};
    QStringList groups;
    CReportData data;
    data.columns = {QStringLiteral("物料编号"), QStringLiteral("物料名称")};
    for (int g = 1; g <= 14; ++g) {
        groups << QStringLiteral("第%1仓").arg(g, 2, 10, QLatin1Char('0'));
        for (const QString &w : words) {
            const QString name = QStringLiteral("c%1_%2").arg(g).arg(w);
            columns.append({name, QStringLiteral("NJ"), false, groups.last() + w, groups.last()});
            data.columns << name;
        }
    }
    for (int r = 0; r < 70; ++r) {
        QVariantList row{QStringLiteral("M%1").arg(r), QStringLiteral("钢板")};
        for (int c = 2; c < data.columns.size(); ++c) {
            row << QStringLiteral("1.00");
        }
        data.rows.append(row);
    }
    data.parameters = {{QStringLiteral("截止日期"), QStringLiteral("2024-05-31")}};
    const CReportDocument d = CReportAutoLayout::build(QStringLiteral("分仓库存表"), columns, {QStringLiteral("截止日期")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.pdf"));
    CReportRenderer renderer(d, data);
    QVERIFY(renderer.renderPdf(path));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 4);
    QSet<QString> printed;
    for (const QString &page : pages) {
        if (page.trimmed().isEmpty()) {
            continue;
        }
        // each page says what it is and as of when
        QVERIFY2(page.contains(QStringLiteral("分仓库存表")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("截止日期")) && page.contains(QStringLiteral("2024-05-31")), qPrintable(page));
        // a warehouse's three figures stand together or not at all
        for (const QString &g : std::as_const(groups)) {
            int found = 0;
            for (const QString &w : words) {
                found += page.contains(g + w) ? 1 : 0;
            }
            QVERIFY2(found == 0 || found == 3, qPrintable(g + QLatin1Char('\n') + page));
            if (found == 3) {
                printed.insert(g);
            }
        }
    }
    QCOMPARE(printed.size(), groups.size());
}

QTEST_MAIN(tst_CReportAutoLayout)
#include "tst_CReportAutoLayout.moc"
