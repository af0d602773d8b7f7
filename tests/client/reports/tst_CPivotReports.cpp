#include "BillFormFixture.h"
#include "BillTestBook.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "CGridExport.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPivotReportService.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "CRecordset.h"
#include "CReportChukuFenxi.h"
#include "CReportFCKCB.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"
#include "CXlsxReadBack.h"
#include "FiguresFit.h"
#include "PdfText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
const QString kNoRows = QStringLiteral("没有找到符合条件的记录!");
const QString kNoLevel = QStringLiteral("请先定义类别级数。");
const QString kQuoted = QStringLiteral("O'Neil\"仓");
// the warehouses and departments in the book's pinyin order
const QStringList kStores = {QStringLiteral("成品库(一)"), QStringLiteral("数量仓"), QStringLiteral("原料仓"), kQuoted};
const QHash<QString, QString> kStoreNames = {{QStringLiteral("01"), QStringLiteral("原料仓")},
                                             {QStringLiteral("02"), QStringLiteral("成品仓")},
                                             {QStringLiteral("03"), QStringLiteral("成品库(一)")},
                                             {QStringLiteral("04"), QStringLiteral("数量仓")},
                                             {QStringLiteral("05"), kQuoted}};
const QHash<QString, QString> kDepartments = {{QStringLiteral("01"), QStringLiteral("生产部")},
                                              {QStringLiteral("02"), QStringLiteral("数量部")}};
const QHash<QString, QStringList> kMaterials = {
    {QStringLiteral("M01"), {QStringLiteral("六角螺栓"), QStringLiteral("M8×30"), QStringLiteral("0101")}},
    {QStringLiteral("M02"), {QStringLiteral("平垫圈"), QStringLiteral("Φ8"), QStringLiteral("02")}},
    {QStringLiteral("BATCH"), {QStringLiteral("密封胶"), QStringLiteral("300ml"), QStringLiteral("0102")}}};
const QHash<QString, QString> kCategories = {{QStringLiteral("01"), QStringLiteral("金属件")},
                                             {QStringLiteral("0101"), QStringLiteral("螺栓")},
                                             {QStringLiteral("0102"), QStringLiteral("胶类")},
                                             {QStringLiteral("02"), QStringLiteral("垫圈")}};

// One stock line as the documents hold it.
struct Line
{
    QString date;
    bool audited = false;
    int flag = 0;
    QString store;
    QString department;
    QString type;
    QString material;
    QString batch;
    CDecimal aux, qty, amount;
};

struct Sums
{
    CDecimal aux, qty, amount;
    void add(const Line &l, int sign)
    {
        aux += l.aux * CDecimal(sign);
        qty += l.qty * CDecimal(sign);
        amount += l.amount * CDecimal(sign);
    }
    bool isZero() const { return aux.isZero() && qty.isZero() && amount.isZero(); }
};

// An expected grid: caption rows and data rows (numbers as texts, "" for an empty cell), totals last.
using Grid = QList<QStringList>;

QString number(const CDecimal &d)
{
    return d.toString();
}
} // namespace

// The two pivot reports on a real book: documents saved and audited through the document
// service, every cell compared with sums the test makes itself from the stored lines.
class tst_CPivotReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void stockMatchesTheDocuments_data();
    void stockMatchesTheDocuments();
    void stockViewHeaderTotalsFilterAndPrint();
    void stockFindsNothingBeforeTheFirstMovement();
    void issueMatchesTheDocuments_data();
    void issueMatchesTheDocuments();
    void issueViewNeedsALevel();
    void captionsKeepToTheServersLength();
    void wideStockShowsAndPrintsItsFigures();
    // last: its warehouses stay in the book
    void fortyWarehousesWithLongNames();

private:
    int save(const QString &form, const QHash<QString, QString> &header, const QStringList &lines, bool audit);
    QList<Line> lines();
    Grid stockOracle(const QDate &cutOff, bool byBatch, QStringList *groups);
    Grid issueOracle(const QDate &from, const QDate &to, int level, bool byStore, QStringList *groups);
    static Grid gridOf(const CGridModel *g);
    static void compareGrids(const Grid &actual, const Grid &expected, int leading);
    QString typeName(const QString &code);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
};

void tst_CPivotReports::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("pivots"));
    BillTestBook::fill(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('03', '成品库(一)'), ('04', '数量仓'), ('05', 'O''Neil"仓');
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('01', '生产部'), ('02', '数量部');
insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '金属件'), ('0101', '螺栓'), ('0102', '胶类'), ('02', '垫圈');
update lswlzd set lswlzd_lbbh = case lswlzd_wlbh when 'M01' then '0101' when 'M02' then '02' else '0102' end;
)"));
    m_app = BillFormFixture::app(m_book);

    const QString receipt = QStringLiteral("采购入库单");
    const QString issue = QStringLiteral("领料出库单");
    const QString in = QStringLiteral("入库仓");
    const QString out = QStringLiteral("出库仓");
    const QString date = QStringLiteral("日期");
    const QString dept = QStringLiteral("部门");
    // amounts that double arithmetic would not sum exactly
    QVERIFY(save(receipt, {{date, "2024.05.02"}}, {"物料编号=M01;数量=10;单价=10.01;金额=100.1", "物料编号=M02;数量=5;单价=0.04;金额=0.2",
                                                  "物料编号=BATCH;批号=B1;数量=2;单价=1;金额=2", "物料编号=BATCH;批号=B2;数量=3;单价=1.1;金额=3.3"},
                 true));
    QVERIFY(save(receipt, {{date, "2024.05.10"}, {in, "成品库(一)"}}, {"物料编号=M01;数量=3;单价=4115226300.41;金额=12345678901.23"}, true));
    QVERIFY(save(receipt, {{date, "2024.05.10"}, {in, "数量仓"}}, {"物料编号=M02;数量=5;单价=0.02;金额=0.1"}, true));
    QVERIFY(save(receipt, {{date, "2024.05.12"}, {in, kQuoted}}, {"物料编号=M01;数量=1;单价=0.3;金额=0.3"}, true));
    // not audited: no stock, but an issue counts in the issue summary
    QVERIFY(save(receipt, {{date, "2024.05.12"}}, {"物料编号=M02;数量=100;单价=9.99;金额=999"}, false));
    QVERIFY(save(issue, {{date, "2024.05.20"}, {dept, "生产部"}}, {"物料编号=M01;数量=4", "物料编号=BATCH;批号=B1;数量=1"},
                 true));
    QVERIFY(save(issue, {{date, "2024.05.20"}, {out, "数量仓"}, {dept, "数量部"}}, {"物料编号=M02;数量=2"}, false));
    QVERIFY(save(issue, {{date, "2024.05.21"}}, {"物料编号=M02;数量=1"}, true));
    QVERIFY(save(issue, {{date, "2024.05.21"}, {out, "成品库(一)"}, {dept, "生产部"}}, {"物料编号=M01;数量=3"}, true));
}

void tst_CPivotReports::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CPivotReports::init()
{
    QV_REQUIRE_DB();
}

int tst_CPivotReports::save(const QString &form, const QHash<QString, QString> &header, const QStringList &lines,
                            bool audit)
{
    BillTestBook::Form f(m_book.db(), form);
    if (!f.ready()) {
        return 0;
    }
    const int serial = f.saveDocument(header, lines);
    if (serial > 0 && audit) {
        const CResult r = f.service().audit(serial);
        if (!r.ok) {
            qWarning("audit refused: %s", qPrintable(r.message));
            return 0;
        }
    }
    return serial;
}

// The stored lines as they are, nothing summed.
QList<Line> tst_CPivotReports::lines()
{
    QList<Line> out;
    CRecordset rs = m_book.db().query(QStringLiteral(
        "select h.kcrkd1_ywrq, h.kcrkd1_shbz, 1, h.kcrkd1_rkcbh, h.kcrkd1_bmbh, h.kcrkd1_pjlx, l.kcrkd2_wlbh,\n"
        "       l.kcrkd2_pch, l.kcrkd2_fsssl, l.kcrkd2_sssl, l.kcrkd2_je\n"
        "  from kcrkd1 h join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh\n"
        "union all\n"
        "select h.kcckd1_ywrq, h.kcckd1_shbz, -1, h.kcckd1_ckcbh, h.kcckd1_bmbh, h.kcckd1_pjlx, l.kcckd2_wlbh,\n"
        "       l.kcckd2_pch, l.kcckd2_fsfsl, l.kcckd2_sfsl, l.kcckd2_je\n"
        "  from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh"));
    while (rs.next()) {
        Line l;
        l.date = rs.text(0);
        l.audited = rs.text(1) != QStringLiteral("0");
        l.flag = rs.value(2).toInt();
        l.store = rs.text(3);
        l.department = rs.text(4);
        l.type = rs.text(5);
        l.material = rs.text(6);
        l.batch = rs.text(7);
        l.aux = CDecimal::fromString(rs.text(8));
        l.qty = CDecimal::fromString(rs.text(9));
        l.amount = CDecimal::fromString(rs.text(10));
        out << l;
    }
    return out;
}

QString tst_CPivotReports::typeName(const QString &code)
{
    return m_book.db()
        .scalar(QStringLiteral("select iobdzd_smc from iobdzd where iobdzd_bh = ? order by iobdzd_mc limit 1"), {code})
        .toString();
}

// 分仓库存表 by hand: audited lines up to the cut-off, per material, warehouse and batch (the keep
// rule on the exact sums), then per shown row and warehouse name.
Grid tst_CPivotReports::stockOracle(const QDate &cutOff, bool byBatch, QStringList *groups)
{
    const QString last = cutOff.toString(QStringLiteral("yyyyMMdd"));
    QMap<QStringList, Sums> exact;
    for (const Line &l : lines()) {
        if (l.audited && l.date <= last) {
            exact[{l.material, l.store, l.batch}].add(l, l.flag);
        }
    }
    QMap<QStringList, QMap<QString, Sums>> rows; // (material, batch) -> store name -> sums
    QSet<QString> names;
    for (auto it = exact.cbegin(); it != exact.cend(); ++it) {
        if (it.value().isZero()) {
            continue;
        }
        const QString store = kStoreNames.value(it.key().at(1));
        names.insert(store);
        Sums &s = rows[{it.key().at(0), byBatch ? it.key().at(2) : QString()}][store];
        s.aux += it.value().aux;
        s.qty += it.value().qty;
        s.amount += it.value().amount;
    }
    groups->clear();
    for (const QString &store : kStores) {
        if (names.contains(store)) {
            *groups << store;
        }
    }
    Grid grid;
    QStringList top = {QStringLiteral("序号"), "物料编号", "物料名称", "规格型号", "特征项", "批次号"};
    QStringList words = top;
    for (const QString &g : *groups + QStringList{QStringLiteral("合计")}) {
        for (const char *w : {"辅数", "数量", "金额"}) {
            top << g;
            words << QString::fromUtf8(w);
        }
    }
    grid << top << words;
    QList<CDecimal> totals(words.size());
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QStringList &m = kMaterials.value(it.key().at(0));
        QStringList row = {QString(), it.key().at(0), m.at(0), m.at(1), QString(), it.key().at(1)};
        Sums all;
        for (const QString &g : *groups) {
            if (!it.value().contains(g)) {
                row << QString() << QString() << QString();
                continue;
            }
            const Sums &s = it.value().value(g);
            row << number(s.aux) << number(s.qty) << number(s.amount);
            all.aux += s.aux;
            all.qty += s.qty;
            all.amount += s.amount;
        }
        row << number(all.aux) << number(all.qty) << number(all.amount);
        for (int c = 6; c < row.size(); ++c) {
            totals[c] += CDecimal::fromString(row.at(c));
        }
        grid << row;
    }
    QStringList sum = {QStringLiteral("合计"), "", "", "", "", ""};
    for (int c = 6; c < words.size(); ++c) {
        sum << number(totals.at(c));
    }
    grid << sum;
    return grid;
}

// 物料发出汇总表 by hand: every issue line of the range, audited or not, by warehouse (or none),
// category at the level (its own code when none of that level starts it) and type, per department.
Grid tst_CPivotReports::issueOracle(const QDate &from, const QDate &to, int level, bool byStore, QStringList *groups)
{
    const QString first = from.toString(QStringLiteral("yyyyMMdd"));
    const QString last = to.toString(QStringLiteral("yyyyMMdd"));
    QMap<QStringList, QMap<QString, Sums>> rows;
    QSet<QString> names;
    for (const Line &l : lines()) {
        if (l.flag != -1 || l.date < first || l.date > last) {
            continue;
        }
        const QString code = kMaterials.value(l.material).at(2);
        QString category = code;
        for (auto c = kCategories.cbegin(); c != kCategories.cend(); ++c) {
            if (c.key().size() == 2 * level && code.startsWith(c.key())) {
                category = c.value();
            }
        }
        const QString dept = l.department.isEmpty() ? QStringLiteral("无部门") : kDepartments.value(l.department);
        names.insert(dept);
        rows[{byStore ? kStoreNames.value(l.store) : QString(), category, typeName(l.type)}][dept].add(l, 1);
    }
    groups->clear();
    for (const QString &d : {QStringLiteral("生产部"), QStringLiteral("数量部"), QStringLiteral("无部门")}) {
        if (names.contains(d)) {
            *groups << d;
        }
    }
    Grid grid;
    QStringList top = {QStringLiteral("序号"), "仓库", "物料类别", "出入库类型"};
    QStringList words = top;
    for (const QString &g : *groups) {
        top << g << g;
        words << QStringLiteral("数量") << QStringLiteral("金额");
    }
    grid << top << words;
    QList<CDecimal> totals(words.size());
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        QStringList row = QStringList{QString()} + it.key();
        for (const QString &g : *groups) {
            if (!it.value().contains(g)) {
                row << QString() << QString();
                continue;
            }
            row << number(it.value().value(g).qty) << number(it.value().value(g).amount);
        }
        for (int c = 4; c < row.size(); ++c) {
            totals[c] += CDecimal::fromString(row.at(c));
        }
        grid << row;
    }
    QStringList sum = {QStringLiteral("合计"), "", "", ""};
    for (int c = 4; c < words.size(); ++c) {
        sum << number(totals.at(c));
    }
    grid << sum;
    return grid;
}

Grid tst_CPivotReports::gridOf(const CGridModel *g)
{
    Grid grid;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g->cols(); ++c) {
            row << g->text(r, c).trimmed();
        }
        grid << row;
    }
    return grid;
}

// Caption rows as they are; data rows numbered from 1 and matched on their leading texts; numbers
// compared as decimals.
void tst_CPivotReports::compareGrids(const Grid &actual, const Grid &expected, int leading)
{
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual.mid(0, 2), expected.mid(0, 2));
    QHash<QString, QStringList> byKey;
    for (int r = 2; r < expected.size(); ++r) {
        byKey.insert(expected.at(r).mid(1, leading).join(u'|'), expected.at(r));
    }
    for (int r = 2; r < actual.size(); ++r) {
        const QStringList &got = actual.at(r);
        const bool totals = r == actual.size() - 1;
        const QStringList want = totals ? expected.last()
                                        : byKey.value(got.mid(1, leading).join(u'|'));
        QVERIFY2(!want.isEmpty(), qPrintable(got.join(u'|')));
        QCOMPARE(got.size(), want.size());
        for (int c = 0; c < got.size(); ++c) {
            if (c == 0 && want.at(0).isEmpty()) {
                QCOMPARE(got.at(0), QString::number(r - 1));
            } else if (c > leading && !want.at(c).isEmpty()) {
                QVERIFY2(CDecimal::fromString(got.at(c)) == CDecimal::fromString(want.at(c)),
                         qPrintable(QStringLiteral("row %1 col %2: %3 != %4").arg(r).arg(c).arg(got.at(c), want.at(c))));
            } else {
                QVERIFY2(got.at(c) == want.at(c),
                         qPrintable(QStringLiteral("row %1 col %2: %3 != %4").arg(r).arg(c).arg(got.at(c), want.at(c))));
            }
        }
    }
}

void tst_CPivotReports::stockMatchesTheDocuments_data()
{
    QTest::addColumn<QDate>("cutOff");
    QTest::addColumn<bool>("byFeature");
    QTest::addColumn<bool>("byBatch");
    QTest::newRow("receipts only") << QDate(2024, 5, 10) << false << false;
    QTest::newRow("after the issues, batches merged") << QDate(2024, 5, 31) << false << false;
    QTest::newRow("after the issues, by batch") << QDate(2024, 5, 31) << true << true;
}

void tst_CPivotReports::stockMatchesTheDocuments()
{
    QFETCH(QDate, cutOff);
    QFETCH(bool, byFeature);
    QFETCH(bool, byBatch);
    QStringList groups;
    const Grid expected = stockOracle(cutOff, byBatch, &groups);

    CScriptedPrompts prompts;
    std::unique_ptr<CReportFCKCB> view(static_cast<CReportFCKCB *>(CReportFCKCB::create(CFormContext())));
    QVERIFY(view);
    view->cutOff()->setDate(cutOff);
    view->byFeature()->setChecked(byFeature);
    view->byBatch()->setChecked(byBatch);
    view->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    compareGrids(gridOf(view->grid()->gridModel()), expected, 5);
    if (QTest::currentTestFailed()) {
        return;
    }

    // the service alone gives the same statement, each warehouse a bound value
    CPivotReportService::StockOptions o{cutOff, byFeature, byBatch};
    const auto r = CPivotReportService(m_book.db()).refreshStock(o);
    QVERIFY2(r.ok, qPrintable(r.message));
    for (const QString &g : groups) {
        QCOMPARE(r.value.statement.values.count(g), 3);
    }
    QCOMPARE(r.value.statement.sql.count(QStringLiteral("ff_ckbh = ?")), 3 * groups.size());
    QCOMPARE(r.value.columns, view->columns());
}

void tst_CPivotReports::stockViewHeaderTotalsFilterAndPrint()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportFCKCB> view(static_cast<CReportFCKCB *>(CReportFCKCB::create(CFormContext())));
    QCOMPARE(view->windowTitle(), QStringLiteral("分仓库存表"));
    view->cutOff()->setDate(QDate(2024, 5, 31));
    view->runCommand(CReportView::Refresh);
    const CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->fixedRows(), 2);
    QCOMPARE(g->text(0, 0), QStringLiteral("序号"));
    QCOMPARE(g->text(g->rows() - 1, 0), QStringLiteral("合计"));
    QCOMPARE(g->totalsRow(), g->rows() - 1);
    // 数量仓 stays whole over its three columns
    int store = 1;
    while (store <= view->columns().size() && view->columns().at(store - 1).group != QStringLiteral("数量仓")) {
        ++store;
    }
    QVERIFY(store <= view->columns().size());
    for (int c = store; c < store + 3; ++c) {
        QCOMPARE(g->text(0, c), QStringLiteral("数量仓"));
    }
    QCOMPARE(g->text(1, store + 1), QStringLiteral("数量"));
    QVERIFY(g->mergeCol(1));
    QVERIFY(!g->mergeCol(store));
    // the group spans its columns in row 0; a leading caption spans both rows
    const QList<CGridModel::Span> spans = g->spans();
    QVERIFY(std::any_of(spans.cbegin(), spans.cend(), [&](const CGridModel::Span &sp) {
        return sp.row == 0 && sp.col == store && sp.rowSpan == 1 && sp.colSpan == 3;
    }));
    QVERIFY(std::any_of(spans.cbegin(), spans.cend(), [](const CGridModel::Span &sp) {
        return sp.row == 0 && sp.col == 1 && sp.rowSpan == 2 && sp.colSpan == 1;
    }));
    // equal lines stay apart (one material over its batches, blank batches), and a code of digits
    // stands left as the dictionary says
    CGridModel *lines = view->grid()->gridModel();
    QVERIFY(lines->rows() > 4);
    for (int r = 2; r < 4; ++r) {
        lines->setText(r, 1, QStringLiteral("1001"));
        lines->setText(r, 5, QStringLiteral("B1"));
    }
    const QList<CGridModel::Span> after = lines->spans();
    QVERIFY(std::none_of(after.cbegin(), after.cend(),
                         [](const CGridModel::Span &sp) { return sp.row + sp.rowSpan > 2; }));
    const auto alignment = lines->data(lines->index(2, 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
    QCOMPARE(alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // 批次号 hidden in the dictionary stays hidden after a refresh
    m_book.db().execute(QStringLiteral("update sys_tbcolumn set 显示 = 0 where 表名 = '分仓库存表' and 显示名 = '批次号'"));
    view->runCommand(CReportView::Refresh);
    QVERIFY(g->colHidden(5));
    m_book.db().execute(QStringLiteral("update sys_tbcolumn set 显示 = 1 where 表名 = '分仓库存表' and 显示名 = '批次号'"));

    // the filter wraps the pivot and names its captions
    view->setFilter(QStringLiteral("物料编号:等于 M02"), {QStringLiteral(" and q.\"物料编号\" = ?"), {QStringLiteral("M02")}});
    view->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QCOMPARE(g->rows(), 4);
    QCOMPARE(g->text(2, 1), QStringLiteral("M02"));

    CPrintView print(nullptr);
    QVERIFY(view->preparePrint(&print));
    QVERIFY(!print.m_bUseTemplate);
    QCOMPARE(print.m_parameters, (QList<QPair<QString, QString>>{{QStringLiteral("截止日期"), QStringLiteral("2024-05-31")},
                                                                 {QStringLiteral("过滤条件"), QStringLiteral("物料编号:等于 M02")}}));
    QCOMPARE(print.m_dataStatement.sql, view->reportStatement().sql);
    // the printout reads the statement itself: its figures carry no zeros of the working table's scale
    CRecordset padded = m_book.db().query(
        QStringLiteral("select count(*) from (%1) q, jsonb_each_text(to_jsonb(q)) e "
                       "where e.value ~ '^-?[0-9]+\\.[0-9]*0$'")
            .arg(print.m_dataStatement.sql),
        print.m_dataStatement.values);
    QVERIFY(padded.next());
    QCOMPARE(padded.value(0).toInt(), 0);

    view->resize(1200, 500);
    view->show();
    QCoreApplication::processEvents();
    view->grab().save(QDir::temp().filePath(QStringLiteral("fckcb.png")));
}

void tst_CPivotReports::stockFindsNothingBeforeTheFirstMovement()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportFCKCB> view(static_cast<CReportFCKCB *>(CReportFCKCB::create(CFormContext())));
    view->cutOff()->setDate(QDate(2024, 5, 31));
    view->runCommand(CReportView::Refresh);
    const Grid before = gridOf(view->grid()->gridModel());
    const CSqlStatement statement = view->reportStatement();
    QVERIFY(!statement.isEmpty());
    view->cutOff()->setDate(QDate(2024, 5, 1));
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), kNoRows);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("提示"));
    // no warehouse of May 31 is left to pass for May 1: not on screen, in an export or on paper
    const CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->rows(), 1);
    QCOMPARE(g->cols(), 1);
    QVERIFY(g->totalsRow() < 0);
    QVERIFY(view->reportStatement().isEmpty());
    CPrintView print(nullptr);
    QVERIFY(!view->preparePrint(&print));
    // the next good refresh lays the pivot out again
    view->cutOff()->setDate(QDate(2024, 5, 31));
    view->runCommand(CReportView::Refresh);
    QCOMPARE(gridOf(view->grid()->gridModel()), before);
    QVERIFY(view->preparePrint(&print));
    QCOMPARE(print.m_parameters, (QList<QPair<QString, QString>>{{QStringLiteral("截止日期"), QStringLiteral("2024-05-31")},
                                                                 {QStringLiteral("过滤条件"), QString()}}));
    // a filter naming a column the pivot lacks: refused, and the line shows the grid's filter
    view->setFilter(QStringLiteral("不存在的列:等于 1"), {QStringLiteral(" and q.\"不存在的列\" = ?"), {1}});
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("运行错误"));
    QCOMPARE(view->filterEdit()->text(), QString());
    QVERIFY(view->filterCondition().sql.isEmpty());
    QVERIFY(view->preparePrint(&print));
    QCOMPARE(print.m_parameters.last(), (QPair<QString, QString>{QStringLiteral("过滤条件"), QString()}));
}

void tst_CPivotReports::issueMatchesTheDocuments_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("byStore");
    QTest::newRow("level 1, warehouses merged") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 1 << false;
    QTest::newRow("level 2 by warehouse") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 2 << true;
    QTest::newRow("one day") << QDate(2024, 5, 20) << QDate(2024, 5, 20) << 1 << true;
}

void tst_CPivotReports::issueMatchesTheDocuments()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, level);
    QFETCH(bool, byStore);
    QStringList groups;
    const Grid expected = issueOracle(from, to, level, byStore, &groups);

    CScriptedPrompts prompts;
    std::unique_ptr<CReportChukuFenxi> view(
        static_cast<CReportChukuFenxi *>(CReportChukuFenxi::create(CFormContext())));
    QVERIFY(view);
    QCOMPARE(view->level()->count(), 2);
    view->from()->setDate(from);
    view->to()->setDate(to);
    view->level()->setCurrentIndex(view->level()->findText(QString::number(level)));
    view->byWarehouse()->setChecked(byStore);
    view->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    compareGrids(gridOf(view->grid()->gridModel()), expected, 3);

    CPrintView print(nullptr);
    QVERIFY(view->preparePrint(&print));
    QVERIFY(!print.m_bUseTemplate);
    // the printout states its range
    QCOMPARE(print.m_parameters, (QList<QPair<QString, QString>>{{QStringLiteral("起始日期"), from.toString(Qt::ISODate)},
                                                                 {QStringLiteral("截止日期"), to.toString(Qt::ISODate)},
                                                                 {QStringLiteral("过滤条件"), QString()}}));
    // a range without issues leaves no other range's departments to print under its dates
    view->from()->setDate(QDate(2024, 4, 1));
    view->to()->setDate(QDate(2024, 4, 30));
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), kNoRows);
    QCOMPARE(view->grid()->gridModel()->rows(), 1);
    CPrintView nothing(nullptr);
    QVERIFY(!view->preparePrint(&nothing));
}

void tst_CPivotReports::issueViewNeedsALevel()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportChukuFenxi> view(
        static_cast<CReportChukuFenxi *>(CReportChukuFenxi::create(CFormContext())));
    QCOMPARE(view->level()->currentIndex(), -1);
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), kNoLevel);
    QVERIFY(view->reportStatement().isEmpty());

    // a range without issues
    view->level()->setCurrentIndex(0);
    view->from()->setDate(QDate(2024, 4, 1));
    view->to()->setDate(QDate(2024, 4, 30));
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), kNoRows);
    QVERIFY(view->reportStatement().isEmpty());
}

void tst_CPivotReports::captionsKeepToTheServersLength()
{
    const QString twenty = QStringLiteral("华东区第一号原材料中转备用仓库甲乙丙丁戊");
    QCOMPARE(twenty.size(), 20);
    const QString other = twenty.left(19) + QStringLiteral("己");
    const QStringList names =
        CPivotReportService::captionNames({twenty, other, QStringLiteral("合计"), QStringLiteral("A")}, 6,
                                          {QStringLiteral("合计")});
    QCOMPARE(names.at(0), twenty.left(19));
    QCOMPARE(names.at(1), twenty.left(18) + QStringLiteral("#2"));
    QCOMPARE(names.at(2), QStringLiteral("合计#2"));
    QCOMPARE(names.at(3), QStringLiteral("A"));
    for (const QString &n : names) {
        QVERIFY((n + QStringLiteral("数量")).toUtf8().size() <= CPivotReportService::kMaxCaptionBytes);
    }
    // a character outside the basic plane is never halved
    QCOMPARE(CPivotReportService::cutUtf8(QStringLiteral("ab") + QString::fromUcs4(U"\U00020000"), 5), QStringLiteral("ab"));
}

// 36 warehouses, each with one receipt (the tests after this one count by warehouse): the grid, its export and
// its printout show the amounts at two decimals with grouped thousands; the printout goes on pages
// of columns, each with the row captions, under the captions the grid shows whole.
void tst_CPivotReports::wideStockShowsAndPrintsItsFigures()
{
    QStringList names;
    QString rows;
    for (int i = 1; i <= 36; ++i) {
        names << QStringLiteral("成品库%1号").arg(i, 2, 10, QLatin1Char('0'));
        rows += QStringLiteral("%1('W%2', '%3')").arg(i > 1 ? QStringLiteral(", ") : QString()).arg(i).arg(names.last());
    }
    // a warehouse named by a code: its captions are narrower than its figures
    rows += QStringLiteral(", ('W99', '99')");
    m_book.db().execute(QStringLiteral("insert into lsckzd (lsckzd_bh, lsckzd_mc) values ") + rows);
    const auto amountOf = [](int i) { return QStringLiteral("%1.5").arg(1000 + i); };
    const auto shownOf = [](int i) { return QStringLiteral("1,%1.50").arg(i, 3, 10, QLatin1Char('0')); };
    for (int i = 1; i <= 36; ++i) {
        QVERIFY(save(QStringLiteral("采购入库单"), {{QStringLiteral("日期"), QStringLiteral("2024.05.25")}, {QStringLiteral("入库仓"), names.at(i - 1)}},
                     {QStringLiteral("物料编号=M02;数量=1;单价=%1;金额=%1").arg(amountOf(i))}, true));
    }
    QVERIFY(save(QStringLiteral("采购入库单"), {{QStringLiteral("日期"), QStringLiteral("2024.05.25")}, {QStringLiteral("入库仓"), QStringLiteral("99")}},
                 {QStringLiteral("物料编号=M02;数量=100;单价=2.5;金额=250")}, true));
    CScriptedPrompts prompts;
    std::unique_ptr<CReportFCKCB> view(static_cast<CReportFCKCB *>(CReportFCKCB::create(CFormContext())));
    view->cutOff()->setDate(QDate(2024, 5, 31));
    view->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    CGridModel *g = view->grid()->gridModel();
    QVERIFY(g->cols() > 3 * 37 + 5);
    // no figure is cut, the totals' neither
    QVERIFY2(cutFigure(view->grid()).isEmpty(), qPrintable(cutFigure(view->grid())));
    int m02 = -1;
    for (int r = 2; r < g->rows(); ++r) {
        if (g->text(r, 1) == QStringLiteral("M02")) {
            m02 = r;
        }
    }
    QVERIFY(m02 > 0);
    const auto columnOf = [&](const QString &group, const QString &word) {
        for (int i = 0; i < view->columns().size(); ++i) {
            if (view->columns().at(i).group == group && view->columns().at(i).word == word) {
                return i + 1;
            }
        }
        return -1;
    };
    // on screen: the book's decimals, thousands grouped, quantities too
    for (int i = 1; i <= 36; ++i) {
        const int c = columnOf(names.at(i - 1), QStringLiteral("金额"));
        QVERIFY(c > 0);
        QCOMPARE(g->data(g->index(m02, c), Qt::DisplayRole).toString(), shownOf(i));
    }
    QCOMPARE(g->data(g->index(m02, columnOf(names.first(), QStringLiteral("数量"))), Qt::DisplayRole).toString(),
             CDecimal::fromString(u"1").toString(m_app->m_nQtyDecimals));

    // the export writes the number with the format the grid shows it in
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("wide.xlsx"));
    QVERIFY(CGridExport::ExportGridToExcel(g, xlsx).ok);
    CXlsxReadBack sheet;
    QVERIFY(sheet.read(xlsx));
    // the sheet leaves the hidden columns out
    const int amountCol = columnOf(names.first(), QStringLiteral("金额"));
    int sheetCol = 0;
    for (int c = 0; c < amountCol; ++c) {
        sheetCol += g->colHidden(c) ? 0 : 1;
    }
    QCOMPARE(sheet.text(1, sheetCol), QStringLiteral("金额"));
    const CXlsxReadBack::Cell exported = sheet.cell(m02, sheetCol);
    QVERIFY(exported.isNumber);
    QCOMPARE(exported.number, 1001.5);
    QCOMPARE(exported.numberFormat, QStringLiteral("#,##0.00"));

    // on paper
    CPrintView print(nullptr);
    QVERIFY(view->preparePrint(&print));
    const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
    qputenv("QV_PRINT_TO_PDF", pdf.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("QV_PRINT_TO_PDF"); });
    print.m_bPrintNow = true;
    print.run();
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QFile::remove(QDir::temp().filePath(QStringLiteral("fckcb-wide.pdf")));
    QFile::copy(pdf, QDir::temp().filePath(QStringLiteral("fckcb-wide.pdf")));
    const QString printed = pdfText(pdf);
    QVERIFY(!printed.isEmpty());
    const QStringList pages = printed.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() > 1, qPrintable(printed));
    for (const QString &page : pages) {
        if (!page.trimmed().isEmpty()) {
            QVERIFY2(page.contains(QStringLiteral("物料编号")) && page.contains(QStringLiteral("物料名称")), qPrintable(page));
            // every page says what it shows: the title, the cut-off date
            QVERIFY2(page.contains(QStringLiteral("分仓库存表")), qPrintable(page));
            QVERIFY2(page.contains(QStringLiteral("截止日期")) && page.contains(QStringLiteral("2024-05-31")), qPrintable(page));
            // a warehouse's columns stand on one page, all three or none
            for (const QString &name : names + QStringList{QStringLiteral("99")}) {
                int words = 0;
                for (const QString &word : {QStringLiteral("辅数"), QStringLiteral("数量"), QStringLiteral("金额")}) {
                    words += page.contains(name + word) ? 1 : 0;
                }
                QVERIFY2(words == 0 || words == 3, qPrintable(name + QLatin1Char('\n') + page));
            }
        }
    }
    QVERIFY2(!printed.contains(QStringLiteral("#2")), qPrintable(printed));
    for (int i = 1; i <= 36; ++i) {
        for (const QString &word : {QStringLiteral("辅数"), QStringLiteral("数量"), QStringLiteral("金额")}) {
            QVERIFY2(printed.contains(names.at(i - 1) + word), qPrintable(names.at(i - 1) + word));
        }
        QVERIFY2(printed.contains(shownOf(i)), qPrintable(shownOf(i) + QLatin1Char('\n') + printed));
    }
}

void tst_CPivotReports::fortyWarehousesWithLongNames()
{
    // 40 warehouses whose 20-character names differ only in the last character, one receipt each
    const QString stem = QStringLiteral("华东区第一号原材料中转备用仓库甲乙丙丁");
    QStringList names;
    QString rows;
    for (int i = 0; i < 40; ++i) {
        names << stem + QChar(0x4E00 + 0x100 * i + 0x20);
        rows += QStringLiteral("%1('L%2', '%3')").arg(i ? QStringLiteral(", ") : QString()).arg(i, 2, 10, QLatin1Char('0')).arg(names.last());
    }
    m_book.db().execute(QStringLiteral("insert into lsckzd (lsckzd_bh, lsckzd_mc) values ") + rows);
    CDecimal total;
    for (int i = 0; i < 40; ++i) {
        const QString amount = QStringLiteral("%1.%2").arg(i + 1).arg(i % 10);
        total += CDecimal::fromString(amount);
        QVERIFY(save(QStringLiteral("采购入库单"), {{QStringLiteral("日期"), QStringLiteral("2024.05.25")}, {QStringLiteral("入库仓"), names.at(i)}},
                     {QStringLiteral("物料编号=M02;数量=1;单价=%1;金额=%1").arg(amount)}, true));
    }
    CScriptedPrompts prompts;
    std::unique_ptr<CReportFCKCB> view(static_cast<CReportFCKCB *>(CReportFCKCB::create(CFormContext())));
    view->cutOff()->setDate(QDate(2024, 5, 31));
    view->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    const CGridModel *g = view->grid()->gridModel();
    const QStringList shown = [&] {
        QStringList s;
        for (const auto &c : view->columns()) {
            if (c.group != c.word && !s.contains(c.group)) {
                s << c.group;
            }
        }
        return s;
    }();
    QVERIFY(shown.size() >= 40);
    for (const QString &n : names) {
        QVERIFY2(shown.contains(n), qPrintable(n));
        const int c = 6 + 3 * shown.indexOf(n);
        QCOMPARE(g->text(0, c), n);
    }
    // the M02 row sums every warehouse's amount exactly
    int m02 = -1;
    for (int r = 2; r < g->rows(); ++r) {
        if (g->text(r, 1) == QStringLiteral("M02")) {
            m02 = r;
        }
    }
    QVERIFY(m02 > 0);
    CDecimal across;
    for (int i = 0; i < 40; ++i) {
        const int c = 6 + 3 * shown.indexOf(names.at(i)) + 2;
        QCOMPARE(CDecimal::fromString(g->text(m02, c)), CDecimal::fromString(QStringLiteral("%1.%2").arg(i + 1).arg(i % 10)));
        across += CDecimal::fromString(g->text(m02, c));
    }
    QCOMPARE(across, total);
}

QTEST_MAIN(tst_CPivotReports)
#include "tst_CPivotReports.moc"
