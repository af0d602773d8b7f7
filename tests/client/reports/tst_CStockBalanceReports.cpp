#include "BandFits.h"
#include "BillFormFixture.h"
#include "BillTestBook.h"
#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "CFilterConditions.h"
#include "CPeriodClosingService.h"
#include "CPivotReportService.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "CRecordset.h"
#include "CReportDocument.h"
#include "CReportKcyeyb.h"
#include "CReportRefresh.h"
#include "CReportSFMX.h"
#include "CReportSfhz1.h"
#include "CScriptedPrompts.h"
#include "CSqlQuote.h"
#include "CStockBalanceReportService.h"
#include "CStockLedgerService.h"
#include "CTestBook.h"
#include "FiguresFit.h"
#include "PdfText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

using Service = CStockBalanceReportService;

namespace {
const QString kMonthly = QStringLiteral("库存余额月报");
const QString kSummary = QStringLiteral("物料收发存汇总表");

// One audited or unaudited stock line as the test saved it, the oracle's source.
struct Move
{
    QString date; // yyyymmdd
    QString type; // document type code
    int flag = 1;
    QString warehouse;
    QString material;
    QString batch;
    CDecimal fsl;
    CDecimal sl;
    CDecimal je;
    bool audited = true;
};

const QMap<QString, QString> kWarehouses{{QStringLiteral("01"), QStringLiteral("原料仓")},
                                         {QStringLiteral("02"), QStringLiteral("成品仓")}};
const QMap<QString, QString> kCategoryOf{{QStringLiteral("M01"), QStringLiteral("010101")},
                                         {QStringLiteral("M02"), QStringLiteral("0101")},
                                         {QStringLiteral("BATCH"), QStringLiteral("02")}};
const QMap<QString, QString> kCategories{{QStringLiteral("01"), QStringLiteral("原材料")},
                                         {QStringLiteral("0101"), QStringLiteral("紧固件")},
                                         {QStringLiteral("010101"), QStringLiteral("螺栓")},
                                         {QStringLiteral("02"), QStringLiteral("辅料")}};

struct Oracle
{
    QString from;
    QString to;
    QString warehouse; // code, empty: all
    int level = 1;
    bool items[5] = {false, false, false, false, false};
    int decimals = 2;
};

// April at level 3 by warehouse and one more item (1 category, 2 material), asked of the report and
// of the oracle alike.
void aprilByWarehouseAnd(const QString &title, int item, CStockBalanceReportService::Request &r, Oracle &o)
{
    r.from = o.from = QStringLiteral("20240401");
    r.to = o.to = QStringLiteral("20240430");
    r.level = o.level = 3;
    r.byWarehouse = true;
    r.byCategory = item == 1;
    r.byMaterial = item == 2;
    r.perType = title == kSummary;
    o.items[0] = o.items[item] = true;
}

// The report's lines as "仓库|物料类别|物料编号|批号|<figure>=<value>..." for the buckets asked
// for, computed from the moves: groups of the five items kept per kind by the keep rule, then
// blanked, rolled up and merged.
QStringList expected(const QList<Move> &moves, const Oracle &o, const QStringList &buckets,
                     const QStringList &figures)
{
    struct Sums
    {
        CDecimal fsl, sl, je;
    };
    // raw group -> kind -> sums (signed for balances)
    QMap<QString, QMap<QString, Sums>> raw;
    for (const Move &m : moves) {
        if (!m.audited || (!o.warehouse.isEmpty() && m.warehouse != o.warehouse)) {
            continue;
        }
        const QString key = QStringList{m.warehouse, kCategoryOf.value(m.material), m.material, QString(), m.batch}
                                .join(QLatin1Char('\x1f'));
        auto addTo = [&](const QString &kind, bool signedSum) {
            Sums &s = raw[key][kind];
            const CDecimal f(signedSum ? m.flag : 1);
            s.fsl += m.fsl * f;
            s.sl += m.sl * f;
            s.je += m.je * f;
        };
        if (m.date < o.from) {
            addTo(QStringLiteral("qc"), true);
        }
        if (m.date <= o.to) {
            addTo(QStringLiteral("qm"), true);
        }
        if (m.date >= o.from && m.date <= o.to) {
            const QString dir = m.flag == 1 ? QStringLiteral("rk") : QStringLiteral("ck");
            addTo(dir, false);
            addTo(dir + m.type, false);
        }
    }
    QMap<QString, QMap<QString, Sums>> lines;
    for (auto g = raw.cbegin(); g != raw.cend(); ++g) {
        QStringList parts = g.key().split(QLatin1Char('\x1f'));
        for (int i = 0; i < 5; ++i) {
            if (!o.items[i]) {
                parts[i].clear();
            }
        }
        if (parts[1].size() > 2 * o.level) {
            parts[1] = parts[1].left(2 * o.level);
        }
        const QString line = QStringList{kWarehouses.value(parts[0]), kCategories.value(parts[1]), parts[2], parts[4]}
                                 .join(QLatin1Char('|'));
        for (auto k = g.value().cbegin(); k != g.value().cend(); ++k) {
            const bool signedSum = k.key() == QStringLiteral("qc") || k.key() == QStringLiteral("qm");
            // the keep rule: the signed sums, quantity or amount, at the quantity decimals
            const CDecimal sl = signedSum || k.key().startsWith(QStringLiteral("rk")) ? k.value().sl : -k.value().sl;
            const CDecimal je = signedSum || k.key().startsWith(QStringLiteral("rk")) ? k.value().je : -k.value().je;
            if (sl.rounded(o.decimals).isZero() && je.rounded(o.decimals).isZero()) {
                continue;
            }
            Sums &s = lines[line][k.key()];
            s.fsl += k.value().fsl;
            s.sl += k.value().sl;
            s.je += k.value().je;
        }
    }
    QStringList out;
    for (auto l = lines.cbegin(); l != lines.cend(); ++l) {
        QStringList cells{l.key()};
        for (const QString &b : buckets) {
            const Sums s = l.value().value(b);
            for (const QString &f : figures) {
                const CDecimal v = f == QStringLiteral("F") ? s.fsl : (f == QStringLiteral("Q") ? s.sl : s.je);
                cells << b + f + QLatin1Char('=') + v.toString();
            }
        }
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// Every audited issue and receipt of December unaudited, as before a 反结转 back to November;
// the first refusal, "" when none.
QString unauditDecember(CDatabase &db)
{
    for (const auto &[form, table] : {std::pair{"领料出库单", "kcckd1"}, std::pair{"采购入库单", "kcrkd1"}}) {
        CRecordset rs = db.query(
            QStringLiteral("select %1_lsbh from %1 where %1_ywrq >= '20241201' and %1_shbz = 1").arg(QLatin1String(table)));
        while (rs.next()) {
            BillTestBook::Form f(db, QString::fromUtf8(form));
            const CResult undone = f.service().unaudit(rs.value(0).toInt());
            if (!undone.ok) {
                return undone.message;
            }
        }
    }
    return QString();
}
} // namespace

// The two stock balance summaries on a real book: every figure against an oracle over the
// documents the test saved and audited, the keep rule, the roll-up, the refusals, and the views.
class tst_CStockBalanceReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void figuresMatchTheDocuments_data();
    void figuresMatchTheDocuments();
    void keepRuleRoundsAtTheQuantityDecimals();
    void perTypeFiguresAndTotals();
    void warehouseWithoutMasterRowShowsItsCode_data();
    void warehouseWithoutMasterRowShowsItsCode();
    void categoriesWithoutTheirRowsMakeOneLine_data();
    void categoriesWithoutTheirRowsMakeOneLine();
    void refusalsComeBeforeAnyTable_data();
    void refusalsComeBeforeAnyTable();
    void noSummaryItemIsRefusedAfterTheBuild();
    void stockReportsCountWhatTheBalanceCounts_data();
    void stockReportsCountWhatTheBalanceCounts();
    void closedAndOpenMonthsMatchTheDocuments();
    void reopenedMonthMatchesTheDocuments();
    void refreshReadsOneStateWhileAReopenCommits();

    void monthlyViewFillsGridAndTotals();
    void viewsTellTheirRefusals();
    void drillDownKeys();
    void refusedRefreshKeepsWhatTheGridShows_data();
    void refusedRefreshKeepsWhatTheGridShows();
    void findingNothingEmptiesTheGrid_data();
    void findingNothingEmptiesTheGrid();
    void printParametersNameTheControls();
    void templatesNameTheCaptionsAndParameters_data();
    void templatesNameTheCaptionsAndParameters();

private:
    int save(const QString &form, const QString &date, const QHash<QString, QString> &header, const QStringList &lines);
    bool audit(const QString &form, int serial);
    void seed();
    // The rows of the built statement, the figures of the buckets as "<bucket><F|Q|J>=value".
    QStringList built(const QString &title, const Service::Request &r, const QStringList &buckets,
                      const QStringList &figures, QString *refusal = nullptr);
    static QStringList builtIn(CDatabase &db, const QString &title, const Service::Request &r,
                               const QStringList &buckets, const QStringList &figures, QString *refusal = nullptr);
    // The figure captions: F 辅数, Q 数量, J 金额.
    static QString caption(const QString &title, const QString &bucket, const QString &figure);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    QList<Move> m_moves;
};

void tst_CStockBalanceReports::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_stockbal"));
    BillTestBook::fill(m_book.db());
    m_book.db().executeScript(QStringLiteral(R"(
update lsztxx set lsztxx_dqqj = 4;
insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '原材料'), ('0101', '紧固件'), ('010101', '螺栓'), ('02', '辅料');
update lswlzd set lswlzd_lbbh = '010101' where lswlzd_wlbh = 'M01';
update lswlzd set lswlzd_lbbh = '0101' where lswlzd_wlbh = 'M02';
update lswlzd set lswlzd_lbbh = '02' where lswlzd_wlbh = 'BATCH';
)"));
    seed();
    m_app = BillFormFixture::app(m_book);
}

void tst_CStockBalanceReports::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

void tst_CStockBalanceReports::init()
{
    QV_REQUIRE_DB();
}

int tst_CStockBalanceReports::save(const QString &form, const QString &date, const QHash<QString, QString> &header,
                                   const QStringList &lines)
{
    BillTestBook::Form f(m_book.db(), form);
    if (!f.ready()) {
        return 0;
    }
    QHash<QString, QString> fields = header;
    if (!fields.contains(QStringLiteral("日期"))) {
        fields.insert(QStringLiteral("日期"), date);
    }
    return f.saveDocument(fields, lines);
}

bool tst_CStockBalanceReports::audit(const QString &form, int serial)
{
    BillTestBook::Form f(m_book.db(), form);
    const CResult r = f.service().audit(serial);
    if (!r.ok) {
        qWarning("audit refused: %s", qPrintable(r.message));
    }
    return r.ok;
}

// April: receipts into both warehouses and an issue that empties M02; May: receipts, an issue, a
// batch and an unaudited receipt; June: a receipt after the range.
void tst_CStockBalanceReports::seed()
{
    struct Doc
    {
        QString form;
        QString type;
        int flag;
        QString date;
        QString warehouse; // code
        bool audited;
        QStringList lines; // material;qty;amount[;batch]
    };
    const QString in = QStringLiteral("入库仓");
    const QString out = QStringLiteral("出库仓");
    const QList<Doc> docs{
        {"采购入库单", "A2", 1, "2024.04.10", "01", true, {"M01;10;15", "M02;3;3.33"}},
        {"采购入库单", "A2", 1, "2024.04.15", "02", true, {"M01;2;4"}},
        {"领料出库单", "B3", -1, "2024.04.20", "01", true, {"M02;3"}},
        {"采购入库单", "A2", 1, "2024.04.25", "01", true, {"M01;5;7.5", "BATCH;2;10;B1"}},
        {"采购入库单", "A2", 1, "2024.04.26", "02", true, {"M02;0.4;0.4"}},
        {"其他入库单", "A4", 1, "2024.04.27", "02", true, {"M01;1;1"}},
        {"领料出库单", "B3", -1, "2024.04.28", "01", true, {"M01;4"}},
        {"采购入库单", "A2", 1, "2024.04.29", "01", false, {"M01;100;100"}},
        {"采购入库单", "A2", 1, "2024.04.30", "01", true, {"M01;7;7"}},
    };
    for (const Doc &d : docs) {
        QStringList lines;
        for (const QString &l : d.lines) {
            const QStringList p = l.split(QLatin1Char(';'));
            QString cells = QStringLiteral("物料编号=%1;数量=%2").arg(p.at(0), p.at(1));
            if (p.size() > 2) {
                cells += QStringLiteral(";单价=%1;金额=%2")
                             .arg(CDecimal::fromString(p.at(2)).divided(CDecimal::fromString(p.at(1)), 4).toString(),
                                  p.at(2));
            }
            if (p.size() > 3) {
                cells += QStringLiteral(";批号=") + p.at(3);
            }
            lines << cells;
        }
        const int serial = save(d.form, d.date, {{d.flag == 1 ? in : out, kWarehouses.value(d.warehouse)}}, lines);
        QVERIFY2(serial, qPrintable(d.form + d.date));
        if (d.audited) {
            QVERIFY(audit(d.form, serial));
        }
        // the oracle takes the lines as stored, the issues' amounts included
        const QString table = d.flag == 1 ? QStringLiteral("kcrkd2") : QStringLiteral("kcckd2");
        const QString q = d.flag == 1 ? QStringLiteral("sssl") : QStringLiteral("sfsl");
        CRecordset rs = m_book.db().query(
            QStringLiteral("select %1_wlbh, %1_f%2, %1_%2, %1_je, %1_pch from %1 where %1_lsbh = ? order by %1_flh")
                .arg(table, q),
            {serial});
        while (rs.next()) {
            Move m;
            m.date = QString(d.date).remove(QLatin1Char('.'));
            m.type = d.type;
            m.flag = d.flag;
            m.warehouse = d.warehouse;
            m.material = rs.text(0).trimmed();
            m.fsl = CDecimal::fromString(rs.text(1));
            m.sl = CDecimal::fromString(rs.text(2));
            m.je = CDecimal::fromString(rs.text(3));
            m.batch = rs.text(4).trimmed();
            m.audited = d.audited;
            m_moves << m;
        }
    }
    // the dates above all sit in the open April; the report ranges cut them apart
}

QString tst_CStockBalanceReports::caption(const QString &title, const QString &bucket, const QString &figure)
{
    static const QHash<QString, QString> words{{"qc", "期初"},         {"rk", "收入"},     {"ck", "发出"},
                                               {"qm", "结存"},         {"rkA2", "采购入库"}, {"rkA4", "其他入库"},
                                               {"ckB3", "领料出库"},   {"ckB2", "销售出库"}, {"rkD1", "调拨入库"},
                                               {"ckD1", "调拨出库"}};
    Q_UNUSED(title);
    const QString word = figure == QStringLiteral("F") ? QStringLiteral("辅数")
        : figure == QStringLiteral("Q")                ? QStringLiteral("数量")
                                                       : QStringLiteral("金额");
    return words.value(bucket) + word;
}

QStringList tst_CStockBalanceReports::built(const QString &title, const Service::Request &r,
                                            const QStringList &buckets, const QStringList &figures, QString *refusal)
{
    return builtIn(m_book.db(), title, r, buckets, figures, refusal);
}

QStringList tst_CStockBalanceReports::builtIn(CDatabase &db, const QString &title, const Service::Request &r,
                                              const QStringList &buckets, const QStringList &figures,
                                              QString *refusal)
{
    CReportRefresh refresh(db);
    const auto result = refresh.run([&](CDatabase &connection) {
        return Service::build(connection, QStringLiteral("stockbal_test"), title, r, {2, 2, 4});
    });
    if (!result.ok) {
        if (refusal) {
            *refusal = result.message;
        } else {
            qWarning("refused: %s", qPrintable(result.message));
        }
        return {};
    }
    // the lines come as the view shows them: in the order of the captions that are no figures, in
    // the book's collation (成品仓 before 原料仓, though its code comes after)
    QStringList keys;
    for (const CColumnDef &row : CColumnDictionary::shared().columns(db, title, CColumnDictionary::Part::Grid)) {
        if (row.bucket.trimmed().isEmpty()) {
            keys << QStringLiteral("q.") + CSqlQuote::quoted(row.caption.trimmed());
        }
    }
    const auto shownKeys = [&db, &keys](const CSqlStatement &s) {
        QStringList lines;
        CRecordset rs = db.query(s.sql, s.values);
        while (rs.next()) {
            QStringList cells;
            for (const QString &k : std::as_const(keys)) {
                cells << rs.text(k.mid(3, k.size() - 4)).trimmed();
            }
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    };
    // as the view's grid shows them, which may put the lines in order itself
    const auto gridKeys = [&db, &keys](const CSqlStatement &s) {
        CScriptedPrompts prompts;
        CGridModel grid;
        if (!CGridFill(db).FillGrid(s, &grid, 0, CGridFill::Replace, true, false)) {
            return QStringList{prompts.lastText()};
        }
        QStringList lines;
        for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
            QStringList cells;
            for (const QString &k : std::as_const(keys)) {
                cells << grid.text(r, grid.findCol(k.mid(3, k.size() - 4))).trimmed();
            }
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    };
    const QStringList shownOrder =
        gridKeys(CFilterConditions::outerSelect(result.value, {}, Service::orderBy(db, title)));
    const QStringList captionOrder = shownKeys(CFilterConditions::outerSelect(result.value, {}, keys.join(QLatin1Char(','))));
    if (shownOrder != captionOrder) {
        qWarning("the lines are out of order:\n%s\nnot\n%s", qPrintable(shownOrder.join(QLatin1Char('\n'))),
                 qPrintable(captionOrder.join(QLatin1Char('\n'))));
        return {QStringLiteral("out of order")};
    }

    QStringList out;
    CRecordset rs = db.query(result.value.sql, result.value.values);
    while (rs.next()) {
        QStringList cells{QStringList{rs.text(QStringLiteral("仓库")).trimmed(), rs.text(QStringLiteral("物料类别")).trimmed(),
                                      rs.text(QStringLiteral("物料编号")).trimmed(), rs.text(QStringLiteral("批号")).trimmed()}
                              .join(QLatin1Char('|'))};
        for (const QString &b : buckets) {
            for (const QString &f : figures) {
                cells << b + f + QLatin1Char('=') +
                        CDecimal::fromString(rs.text(caption(title, b, f))).toString();
            }
        }
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

void tst_CStockBalanceReports::figuresMatchTheDocuments_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("items"); // W C M F B ticked
    QTest::newRow("by material, inside April")
        << "20240415" << "20240427" << "" << 3 << "M";
    QTest::newRow("every item, April")
        << "20240401" << "20240430" << "" << 3 << "WCMFB";
    QTest::newRow("warehouse only: materials summed")
        << "20240420" << "20240428" << "" << 1 << "W";
    QTest::newRow("categories rolled up to level 1")
        << "20240420" << "20240428" << "" << 1 << "C";
    QTest::newRow("categories at level 2 keep the shallower")
        << "20240420" << "20240428" << "" << 2 << "CM";
    QTest::newRow("one warehouse by name")
        << "20240411" << "20240428" << "成品仓" << 3 << "WM";
    QTest::newRow("a single day")
        << "20240425" << "20240425" << "" << 3 << "MB";
    QTest::newRow("feature items without their rows, by warehouse and material")
        << "20240401" << "20240430" << "" << 3 << "WMF";
    QTest::newRow("start after end: balances only")
        << "20240428" << "20240420" << "" << 3 << "WM";
}

void tst_CStockBalanceReports::figuresMatchTheDocuments()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, warehouse);
    QFETCH(int, level);
    QFETCH(QString, items);
    Service::Request r;
    r.from = from;
    r.to = to;
    r.warehouseName = warehouse;
    r.level = level;
    r.byWarehouse = items.contains(QLatin1Char('W'));
    r.byCategory = items.contains(QLatin1Char('C'));
    r.byMaterial = items.contains(QLatin1Char('M'));
    r.byFeature = items.contains(QLatin1Char('F'));
    r.byBatch = items.contains(QLatin1Char('B'));
    Oracle o;
    o.from = from;
    o.to = to;
    o.warehouse = kWarehouses.key(warehouse);
    o.level = level;
    o.items[0] = r.byWarehouse;
    o.items[1] = r.byCategory;
    o.items[2] = r.byMaterial;
    o.items[3] = r.byFeature;
    o.items[4] = r.byBatch;
    const QStringList buckets{"qc", "rk", "ck", "qm"};
    const QStringList figures{"F", "Q", "J"};
    const QStringList want = expected(m_moves, o, buckets, figures);
    QVERIFY(!want.isEmpty());
    QCOMPARE(built(kMonthly, r, buckets, figures), want);
}

void tst_CStockBalanceReports::keepRuleRoundsAtTheQuantityDecimals()
{
    // 0.4 of M02 in 成品仓, amount 0.40: kept at two decimals, gone at none
    Service::Request r;
    r.from = QStringLiteral("20240426");
    r.to = QStringLiteral("20240426");
    r.level = 3;
    r.byWarehouse = r.byMaterial = true;
    Oracle o;
    o.from = r.from;
    o.to = r.to;
    o.level = 3;
    o.items[0] = o.items[2] = true;
    const QStringList buckets{"rk", "qm"};
    const QStringList figures{"Q", "J"};
    for (int d : {2, 0}) {
        m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_sljd = ?"), {d});
        o.decimals = d;
        const QStringList got = built(kMonthly, r, buckets, figures);
        QCOMPARE(got, expected(m_moves, o, buckets, figures));
        QCOMPARE(got.filter(QStringLiteral("成品仓||M02|")).size(), d == 2 ? 1 : 0);
    }
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_sljd = 2"));
}

void tst_CStockBalanceReports::perTypeFiguresAndTotals()
{
    Service::Request r;
    r.from = QStringLiteral("20240415");
    r.to = QStringLiteral("20240430");
    r.level = 3;
    r.byWarehouse = r.byMaterial = true;
    r.perType = true;
    Oracle o;
    o.from = r.from;
    o.to = r.to;
    o.level = 3;
    o.items[0] = o.items[2] = true;
    const QStringList buckets{"qc", "rkA2", "rkA4", "rk", "ckB3", "ck", "qm"};
    const QStringList figures{"Q", "J"};
    const QStringList got = built(kSummary, r, buckets, figures);
    QCOMPARE(got, expected(m_moves, o, buckets, figures));
    // M01 in 原料仓: received on A2 only, issued on B3
    QVERIFY2(!got.filter(QStringLiteral("原料仓||M01|")).isEmpty(), qPrintable(got.join('\n')));
}

void tst_CStockBalanceReports::warehouseWithoutMasterRowShowsItsCode_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("monthly balance") << kMonthly;
    QTest::newRow("receive, issue and balance summary") << kSummary;
}

void tst_CStockBalanceReports::warehouseWithoutMasterRowShowsItsCode()
{
    QFETCH(QString, title);
    Service::Request r;
    Oracle o;
    aprilByWarehouseAnd(title, 2, r, o);
    const QStringList buckets{"qc", "rk", "ck", "qm"};
    const QStringList figures{"Q", "J"};
    QStringList want = expected(m_moves, o, buckets, figures);
    QVERIFY(!want.filter(QStringLiteral("成品仓|")).isEmpty());
    want.replaceInStrings(QRegularExpression(QStringLiteral("^成品仓\\|")), QStringLiteral("02|"));
    want.sort();
    m_book.db().execute(QStringLiteral("delete from lsckzd where lsckzd_bh = '02'"));
    const QStringList got = built(title, r, buckets, figures);
    m_book.db().execute(QStringLiteral("insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('02', '成品仓')"));
    QCOMPARE(got, want);
}

void tst_CStockBalanceReports::categoriesWithoutTheirRowsMakeOneLine_data()
{
    warehouseWithoutMasterRowShowsItsCode_data();
}

// A line is what its names show: two categories whose rows are gone show no name, and their
// materials sum into one line per warehouse, as two lines of one name would.
void tst_CStockBalanceReports::categoriesWithoutTheirRowsMakeOneLine()
{
    QFETCH(QString, title);
    Service::Request r;
    Oracle o;
    aprilByWarehouseAnd(title, 1, r, o);
    const QStringList buckets{"qc", "rk", "ck", "qm"};
    const QStringList figures{"Q", "J"};
    // the oracle's lines of 螺栓 (M01) and 紧固件 (M02) summed into one without a category name
    QMap<QString, QMap<QString, CDecimal>> merged;
    QStringList want;
    for (const QString &line : expected(m_moves, o, buckets, figures)) {
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.at(1) != QStringLiteral("螺栓") && cells.at(1) != QStringLiteral("紧固件")) {
            want << line;
            continue;
        }
        QMap<QString, CDecimal> &sums = merged[cells.at(0)];
        for (qsizetype i = 4; i < cells.size(); ++i) {
            const QStringList figure = cells.at(i).split(QLatin1Char('='));
            sums[figure.at(0)] += CDecimal::fromString(figure.at(1));
        }
    }
    QCOMPARE(merged.size(), 2);
    for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
        QStringList cells{it.key(), QString(), QString(), QString()};
        for (const QString &b : buckets) {
            for (const QString &f : figures) {
                cells << b + f + QLatin1Char('=') + it.value().value(b + f).toString();
            }
        }
        want << cells.join(QLatin1Char('|'));
    }
    want.sort();
    m_book.db().execute(QStringLiteral("delete from lswllb where lswllb_bh in ('0101', '010101')"));
    const QStringList got = built(title, r, buckets, figures);
    m_book.db().execute(QStringLiteral("insert into lswllb (lswllb_bh, lswllb_mc) values ('0101', '紧固件'), "
                                       "('010101', '螺栓')"));
    QCOMPARE(got, want);
}

void tst_CStockBalanceReports::refusalsComeBeforeAnyTable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("byCategory");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("message");
    QTest::newRow("categories without a level") << 0 << true << "" << QString::fromUtf8(Service::kNoLevel);
    QTest::newRow("unknown warehouse") << 1 << false << "成品库(一)" << QStringLiteral("仓库「成品库(一)」不存在!");
    QTest::newRow("unknown warehouse, no level") << 0 << false << "成品库(一)"
                                                 << QStringLiteral("仓库「成品库(一)」不存在!");
    QTest::newRow("warehouse with a quote") << 1 << false << "O'仓" << QStringLiteral("仓库「O'仓」不存在!");
}

void tst_CStockBalanceReports::refusalsComeBeforeAnyTable()
{
    QFETCH(int, level);
    QFETCH(bool, byCategory);
    QFETCH(QString, warehouse);
    QFETCH(QString, message);
    m_book.db().execute(QStringLiteral("drop table if exists pg_temp.stockbal_test"));
    Service::Request r;
    r.from = r.to = QStringLiteral("20240401");
    r.level = level;
    r.byCategory = byCategory;
    r.warehouseName = warehouse;
    r.byMaterial = true;
    QString refusal;
    QVERIFY(built(kMonthly, r, {}, {}, &refusal).isEmpty());
    QCOMPARE(refusal, message);
    QVERIFY(m_book.db().scalar(QStringLiteral("select to_regclass('pg_temp.stockbal_test') is null")).toBool());
}

void tst_CStockBalanceReports::noSummaryItemIsRefusedAfterTheBuild()
{
    Service::Request r;
    r.from = r.to = QStringLiteral("20240401");
    r.level = 1;
    QString refusal;
    QVERIFY(built(kSummary, r, {}, {}, &refusal).isEmpty());
    QCOMPARE(refusal, QString::fromUtf8(Service::kNoGroup));
    // periods: none chosen, and one the calendar does not hold
    QCOMPARE(Service::period(m_book.db(), 0).message, QString::fromUtf8(Service::kNoPeriod));
    QCOMPARE(Service::period(m_book.db(), 13).message, QString::fromUtf8(Service::kEmptyPeriod));
    const auto april = Service::period(m_book.db(), 4);
    QVERIFY(april.ok);
    QCOMPARE(april.value.begin, QStringLiteral("20240401"));
    QCOMPARE(april.value.end, QStringLiteral("20240430"));
}

// ---------------------------------------------------------------- closed periods

namespace {
// Stock per key "warehouse/material/feature/batch" (codes) as "quantity;aux;amount".
using Stock = QMap<QString, QString>;

QString key(const QString &warehouse, const QString &material, const QString &feature, const QString &batch)
{
    return QStringList{warehouse, material, feature, batch}.join(QLatin1Char('/'));
}

QString figures(const QString &quantity, const QString &aux, const QString &amount)
{
    return QStringList{CDecimal::fromString(quantity).toString(), CDecimal::fromString(aux).toString(),
                       CDecimal::fromString(amount).toString()}
        .join(QLatin1Char(';'));
}

// The quantities only, of the keys that hold any.
Stock quantities(const Stock &stock)
{
    Stock out;
    for (auto it = stock.cbegin(); it != stock.cend(); ++it) {
        const QStringList f = it.value().split(QLatin1Char(';'));
        if (!CDecimal::fromString(f.at(0)).isZero() || !CDecimal::fromString(f.at(1)).isZero()) {
            out.insert(it.key(), f.at(0) + QLatin1Char(';') + f.at(1));
        }
    }
    return out;
}

QMap<QString, QString> codes(CDatabase &db, const QString &sql)
{
    QMap<QString, QString> out; // name -> code
    CRecordset rs = db.query(sql);
    while (rs.next()) {
        out.insert(rs.text(1).trimmed(), rs.text(0).trimmed());
    }
    return out;
}

// What the stock balance holds, as the stock reports should show it.
Stock balanceTable(CDatabase &db)
{
    Stock out;
    CRecordset rs = db.query(QStringLiteral("select ckbh, wlbh, mbbh, pch, sl, fsl from qv_stock_balance"));
    while (rs.next()) {
        out.insert(key(rs.text(0), rs.text(1), rs.text(2), rs.text(3)), figures(rs.text(4), rs.text(5), "0"));
    }
    return quantities(out);
}

// The four stock reports' stock per key at the end of a day (the monthly report: its period's
// closing stock).
struct Reported
{
    Stock pivot, monthly, summary, ledger;
};

Reported reportedAt(CDatabase &db, const QDate &day, int period)
{
    Reported r;
    const QMap<QString, QString> stores = codes(db, QStringLiteral("select lsckzd_bh, lsckzd_mc from lsckzd"));
    const QMap<QString, QString> features = codes(db, QStringLiteral("select lsmb_mbbh, lsmb_mbmc from lsmb"));
    const auto featureCode = [&](const QString &name) { return features.value(name, name); };

    CPivotReportService::StockOptions options;
    options.cutOff = day;
    options.byFeature = options.byBatch = true;
    const auto pivot = CPivotReportService(db).refreshStock(options);
    if (pivot.ok) {
        CRecordset rs = db.query(pivot.value.statement.sql, pivot.value.statement.values);
        while (rs.next()) {
            for (auto w = stores.cbegin(); w != stores.cend(); ++w) {
                const QString quantity = rs.text(w.key() + QStringLiteral("数量"));
                if (!rs.isNull(w.key() + QStringLiteral("数量"))) {
                    r.pivot.insert(key(w.value(), rs.text(QStringLiteral("物料编号")),
                                       featureCode(rs.text(QStringLiteral("特征项"))),
                                       rs.text(QStringLiteral("批次号"))),
                                   figures(quantity, rs.text(w.key() + QStringLiteral("辅数")),
                                           rs.text(w.key() + QStringLiteral("金额"))));
                }
            }
        }
    }

    const auto summed = [&](const QString &title, const QString &from, const QString &to, Stock *out) {
        Service::Request q;
        q.from = from;
        q.to = to;
        q.level = 1;
        q.byWarehouse = q.byMaterial = q.byFeature = q.byBatch = true;
        q.perType = title == kSummary;
        const auto built = CReportRefresh(db).run([&](CDatabase &connection) {
            return Service::build(connection, QStringLiteral("stockbal_closing"), title, q, {2, 2, 4});
        });
        if (!built.ok) {
            out->insert(QStringLiteral("refused"), built.message);
            return;
        }
        CRecordset rs = db.query(built.value.sql, built.value.values);
        while (rs.next()) {
            const QString f = figures(rs.text(QStringLiteral("结存数量")), rs.text(QStringLiteral("结存辅数")),
                                      rs.text(QStringLiteral("结存金额")));
            if (f != QStringLiteral("0;0;0")) {
                out->insert(key(stores.value(rs.text(QStringLiteral("仓库")).trimmed()),
                                rs.text(QStringLiteral("物料编号")).trimmed(),
                                featureCode(rs.text(QStringLiteral("特征项")).trimmed()),
                                rs.text(QStringLiteral("批号")).trimmed()),
                            f);
            }
        }
    };
    const auto month = Service::period(db, period);
    if (month.ok) {
        summed(kMonthly, month.value.begin, month.value.end, &r.monthly);
    }
    const QString d = day.toString(QStringLiteral("yyyyMMdd"));
    summed(kSummary, d, d, &r.summary);

    // the ledger of every key the others show, over that one day: its last balance
    QSet<QString> keys;
    for (const Stock *s : {&r.pivot, &r.monthly, &r.summary}) {
        for (auto it = s->cbegin(); it != s->cend(); ++it) {
            keys.insert(it.key());
        }
    }
    for (const QString &k : std::as_const(keys)) {
        const QStringList part = k.split(QLatin1Char('/'));
        CStockLedgerService::Key ledger;
        ledger.from = ledger.to = day;
        ledger.warehouseName = stores.key(part.at(0));
        ledger.materialCode = part.at(1);
        ledger.featureName = features.key(part.at(2));
        ledger.batch = part.at(3);
        const auto built = CStockLedgerService(db).refresh(ledger);
        if (!built.ok) {
            r.ledger.insert(k, built.message);
            continue;
        }
        CRecordset rs = db.query(built.value.sql, built.value.values);
        QString last;
        while (rs.next()) {
            if (rs.text(QStringLiteral("摘要")) != QStringLiteral("本期合计")) {
                last = figures(rs.text(QStringLiteral("结存数量")), rs.text(QStringLiteral("结存辅数")),
                               rs.text(QStringLiteral("结存金额")));
            }
        }
        if (last != QStringLiteral("0;0;0")) {
            r.ledger.insert(k, last);
        }
    }
    return r;
}

// A book of 2024 opened in January, documents of most months saved and audited through the
// document service and each period closed through the closing service up to December. With an
// estimate: a purchase receipt ticked 期初暂估 was entered and audited before the book was opened.
class YearBook
{
public:
    bool build(bool estimate);
    CDatabase &db() { return m_book.db(); }
    auto params() const { return m_book.params(); }
    QList<Move> moves; // the current documents' lines, for the oracle

private:
    // opening: ticked 期初暂估, an opening document the oracle leaves out
    bool save(const QString &form, const QString &date, const QHash<QString, QString> &header,
              const QStringList &lines, const QString &type, int flag, bool opening = false);
    CTestBook m_book;
};

bool YearBook::save(const QString &form, const QString &date, const QHash<QString, QString> &header,
                    const QStringList &lines, const QString &type, int flag, bool opening)
{
    BillTestBook::Form f(db(), form);
    f.startNew();
    for (auto it = header.cbegin(); it != header.cend(); ++it) {
        f.setHeader(it.key(), it.value());
    }
    f.setHeader(QStringLiteral("日期"), date);
    if (opening) {
        f.setChecked(QStringLiteral("期初暂估"), true);
    }
    for (int i = 0; i < lines.size(); ++i) {
        f.setLine(i + 1, lines.at(i));
    }
    const auto saved = f.saveNew();
    const CResult audited = saved.ok ? f.service().audit(saved.value.serial) : static_cast<CResult>(saved);
    if (!audited.ok) {
        qWarning("%s %s: %s", qPrintable(form), qPrintable(date), qPrintable(audited.message));
        return false;
    }
    const int serial = saved.value.serial;
    if (opening) {
        return true;
    }
    // the lines as stored; a transfer leaves one warehouse and enters the other
    const QString table = flag == 1 ? QStringLiteral("kcrkd")
        : flag == -1                ? QStringLiteral("kcckd")
                                    : QStringLiteral("kcykd");
    const QString q = table == QStringLiteral("kcrkd") ? QStringLiteral("sssl")
        : table == QStringLiteral("kcckd")             ? QStringLiteral("sfsl")
                                                       : QStringLiteral("sl");
    const QString sides = table == QStringLiteral("kcykd") ? QStringLiteral("h.%1_ckcbh, h.%1_rkcbh").arg(table + '1')
        : table == QStringLiteral("kcrkd")                 ? QStringLiteral("h.kcrkd1_rkcbh, ''")
                                                           : QStringLiteral("h.kcckd1_ckcbh, ''");
    CRecordset rs =
        db().query(QStringLiteral("select l.%1_wlbh, l.%1_f%2, l.%1_%2, coalesce(l.%1_je, 0), l.%1_pch, %3\n"
                                  "  from %1 l join %4 h on h.%5_lsbh = l.%1_lsbh\n"
                                  " where l.%1_lsbh = ? order by l.%1_flh")
                       .arg(table + '2', q, sides, table + '1', table + '1'),
                   {serial});
    while (rs.next()) {
        const QList<QPair<int, QString>> legs = table == QStringLiteral("kcykd")
            ? QList<QPair<int, QString>>{{-1, rs.text(5)}, {1, rs.text(6)}}
            : QList<QPair<int, QString>>{{flag, rs.text(5)}};
        for (const auto &[direction, warehouse] : legs) {
            Move m;
            m.date = QString(date).remove(QLatin1Char('.'));
            m.type = type;
            m.flag = direction;
            m.warehouse = warehouse;
            m.material = rs.text(0).trimmed();
            m.fsl = CDecimal::fromString(rs.text(1));
            m.sl = CDecimal::fromString(rs.text(2));
            m.je = CDecimal::fromString(rs.text(3));
            m.batch = rs.text(4).trimmed();
            moves << m;
        }
    }
    return true;
}

bool YearBook::build(bool estimate)
{
    m_book.create(QStringLiteral("qv_stockyear"));
    BillTestBook::fill(db());
    // the opening phase, the start period January
    db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 1, lsztxx_cshzt = 0"));
    const QHash<QString, QString> raw{{QStringLiteral("入库仓"), QStringLiteral("原料仓")},
                                      {QStringLiteral("出库仓"), QStringLiteral("原料仓")}};
    const QHash<QString, QString> goods{{QStringLiteral("入库仓"), QStringLiteral("成品仓")},
                                        {QStringLiteral("出库仓"), QStringLiteral("成品仓")}};
    if (estimate) {
        if (!save(QStringLiteral("采购入库单"), QStringLiteral("2023.12.20"), raw,
                  {QStringLiteral("物料编号=M01;数量=40;单价=2;金额=80")}, QStringLiteral("A2"), 1, true)) {
            return false;
        }
        if (BillTestBook::count(db(), QStringLiteral("select count(*) from kcrkd1 where kcrkd1_qcbz = 1")) != 1) {
            qWarning("the estimate is no opening document");
            return false;
        }
    }
    CPeriodClosingService closing(db(), QStringLiteral("张三"));
    if (!closing.endInitialisation().ok) {
        return false;
    }
    const QHash<QString, QString> across{{QStringLiteral("出库仓"), QStringLiteral("原料仓")},
                                         {QStringLiteral("入库仓"), QStringLiteral("成品仓")}};
    struct Doc
    {
        int month;
        int day;
        const char *form;
        const char *type;
        int flag; // 0: a transfer
        QHash<QString, QString> header;
        QStringList lines;
    };
    const QList<Doc> docs{
        {1, 15, "采购入库单", "A2", 1, raw,
         {"物料编号=M01;数量=100;单价=2.5;金额=250", "物料编号=BATCH;批号=B1;数量=10;单价=3;金额=30"}},
        {1, 15, "采购入库单", "A2", 1, goods,
         {"物料编号=M02;数量=50;单价=1.2;金额=60", "物料编号=PAINT;特征项=红色;数量=20;单价=5;金额=100"}},
        {3, 15, "销售出库单", "B2", -1, raw, {"物料编号=M01;数量=30"}},
        {4, 15, "领料出库单", "B3", -1, raw, {"物料编号=BATCH;批号=B1;数量=4"}},
        {6, 15, "调拨移库单", "D1", 0, across, {"物料编号=M01;数量=20"}},
        {6, 15, "采购入库单", "A2", 1, raw, {"物料编号=M01;数量=3;单价=3.33;金额=9.99"}},
        {6, 30, "其他入库单", "A4", 1, goods, {"物料编号=M02;数量=2;单价=1.5;金额=3"}},
        {9, 15, "其他入库单", "A4", 1, goods, {"物料编号=M02;数量=5;单价=1;金额=5"}},
        {11, 15, "销售出库单", "B2", -1, goods, {"物料编号=M02;数量=10", "物料编号=PAINT;特征项=红色;数量=5"}},
        {12, 15, "采购入库单", "A2", 1, raw, {"物料编号=M01;数量=7;单价=2;金额=14"}},
        {12, 15, "领料出库单", "B3", -1, goods, {"物料编号=M02;数量=3"}},
    };
    for (int month = 1; month <= 12; ++month) {
        for (const Doc &d : docs) {
            if (d.month == month &&
                !save(QString::fromUtf8(d.form),
                      QStringLiteral("2024.%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(d.day),
                      d.header, d.lines, QString::fromUtf8(d.type), d.flag)) {
                return false;
            }
        }
        if (month < 12) {
            const auto plan = closing.planClose();
            const CResult closed = plan.ok ? closing.close(plan.value) : static_cast<CResult>(plan);
            if (!closed.ok) {
                qWarning("closing %d: %s", month, qPrintable(closed.message));
                return false;
            }
        }
    }
    return true;
}
} // namespace

void tst_CStockBalanceReports::stockReportsCountWhatTheBalanceCounts_data()
{
    QTest::addColumn<bool>("estimate");
    QTest::newRow("uninvoiced documents kept over the year close") << false;
    QTest::newRow("an opening estimate entered by hand") << true;
}

// Opening documents (kept over a year close, or entered as such at the opening) serve matching and
// accounts only: the stock they moved is in the carried-over balance. Every stock report counts
// what the stock balance counts, before the year close and after it.
void tst_CStockBalanceReports::stockReportsCountWhatTheBalanceCounts()
{
    QFETCH(bool, estimate);
    YearBook year;
    QVERIFY(year.build(estimate));
    CDatabase &db = year.db();
    const Stock balance = balanceTable(db);
    QVERIFY(balance.size() >= 4);

    const Reported before = reportedAt(db, QDate(2024, 12, 31), 12);
    for (const Stock *s : {&before.pivot, &before.monthly, &before.summary, &before.ledger}) {
        QCOMPARE(quantities(*s), balance);
    }

    CPeriodClosingService closing(db, QStringLiteral("张三"));
    const auto plan = closing.planYearClose(true);
    QVERIFY2(plan.ok, qPrintable(plan.message));
    const CResult closed = closing.closeYear(plan.value, true);
    QVERIFY2(closed.ok, qPrintable(closed.message));
    // the uninvoiced receipts and issues stayed, as opening documents
    QVERIFY(BillTestBook::count(db, QStringLiteral("select count(*) from kcrkd1 where kcrkd1_qcbz = 1")) >= 4);
    QVERIFY(BillTestBook::count(db, QStringLiteral("select count(*) from kcckd1 where kcckd1_qcbz = 1")) == 2);
    QCOMPARE(balanceTable(db), balance);

    const Reported after = reportedAt(db, QDate(2025, 1, 1), 1);
    QCOMPARE(quantities(after.pivot), balance);
    QCOMPARE(quantities(after.monthly), balance);
    QCOMPARE(quantities(after.summary), balance);
    QCOMPARE(quantities(after.ledger), balance);
    // and with their amounts, what the old year ended with
    QCOMPARE(after.pivot, before.pivot);
    QCOMPARE(after.monthly, before.monthly);
    QCOMPARE(after.summary, before.summary);
    QCOMPARE(after.ledger, before.ledger);
}

// The periods of the year were closed as it went: a closed month and the open one read the
// closing stock before them and the movements since, with the figures the documents give.
void tst_CStockBalanceReports::closedAndOpenMonthsMatchTheDocuments()
{
    YearBook year;
    QVERIFY(year.build(true));
    CDatabase &db = year.db();
    QCOMPARE(BillTestBook::count(db, QStringLiteral("select count(*) from qv_stock_closing_date")), 11);
    const QStringList buckets{"qc", "rk", "ck", "qm"};
    struct Case
    {
        QString from, to;
        bool perType;
        bool batches = true; // without them, the lines carry the names their keys are ranked by
    };
    // June and November are closed; December is open; a range from a day inside a closed month
    // starts from the balance of the month before it; one from a period's last day (a receipt
    // lies on it) does not start from that day's balance
    for (const Case &c : {Case{"20240601", "20240630", false}, Case{"20241101", "20241130", false},
                          Case{"20241201", "20241231", false}, Case{"20240315", "20241220", true},
                          Case{"20240630", "20240705", false}, Case{"20240701", "20240731", true},
                          Case{"20240710", "20240620", false}, Case{"20241201", "20241231", false, false},
                          Case{"20240701", "20240731", true, false}, Case{"20240315", "20241220", false, false}}) {
        Service::Request r;
        r.from = c.from;
        r.to = c.to;
        r.level = 1;
        r.byWarehouse = r.byMaterial = true;
        r.byBatch = c.batches;
        r.perType = c.perType;
        Oracle o;
        o.from = c.from;
        o.to = c.to;
        o.items[0] = o.items[2] = true;
        o.items[4] = c.batches;
        const QStringList kinds = c.perType ? QStringList{"qc", "rkA2", "rkA4", "rkD1", "rk", "ckB2", "ckB3", "ckD1",
                                                          "ck", "qm"}
                                            : buckets;
        // the figures per document type have no auxiliary quantity
        const QStringList figuresOf = c.perType ? QStringList{"Q", "J"} : QStringList{"F", "Q", "J"};
        // the oracle's warehouses are named as this book names them
        const QStringList want = expected(year.moves, o, kinds, figuresOf);
        QVERIFY(!want.isEmpty());
        QCOMPARE(builtIn(db, c.perType ? kSummary : kMonthly, r, kinds, figuresOf), want);
    }
}

// 反结转 back to November after December's documents were unaudited: November's closing stock
// goes, so November is read from October's as the open month, and the months before it as before.
void tst_CStockBalanceReports::reopenedMonthMatchesTheDocuments()
{
    YearBook year;
    QVERIFY(year.build(false));
    CDatabase &db = year.db();
    const QString refused = unauditDecember(db);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    for (Move &m : year.moves) {
        m.audited = m.date < QStringLiteral("20241201");
    }
    CPeriodClosingService closing(db, QStringLiteral("张三"));
    const auto plan = closing.planReopen();
    QVERIFY2(plan.ok, qPrintable(plan.message));
    const CResult reopened = closing.reopen(plan.value);
    QVERIFY2(reopened.ok, qPrintable(reopened.message));
    QCOMPARE(BillTestBook::count(db, QStringLiteral("select count(*) from qv_stock_closing_date")), 10);

    const QStringList kinds{"qc", "rk", "ck", "qm"};
    for (const auto &[from, to] : {std::pair{"20241101", "20241130"}, std::pair{"20241001", "20241031"},
                                   std::pair{"20241015", "20241231"}}) {
        Service::Request r;
        r.from = QString::fromLatin1(from);
        r.to = QString::fromLatin1(to);
        r.level = 1;
        r.byWarehouse = r.byMaterial = r.byBatch = true;
        Oracle o;
        o.from = r.from;
        o.to = r.to;
        o.items[0] = o.items[2] = o.items[4] = true;
        const QStringList want = expected(year.moves, o, kinds, {"F", "Q", "J"});
        QVERIFY(!want.isEmpty());
        QCOMPARE(builtIn(db, kMonthly, r, kinds, {"F", "Q", "J"}), want);
    }
}

namespace {
// The rows of a report's grid statement, on the connection that refreshed it, or its refusal.
QStringList reportRows(CDatabase &db, const CResultOf<CSqlStatement> &built)
{
    if (!built.ok) {
        return {QStringLiteral("refused: ") + built.message};
    }
    QStringList lines;
    CRecordset rs = db.query(built.value.sql, built.value.values);
    while (rs.next()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            cells << rs.text(i).trimmed();
        }
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// 分仓库存表 at the year end, 库存余额月报 of December, 库存明细账 of a material in December: each
// starts from November's closing stock while November is closed.
QStringList stockReportRows(CDatabase &db, int report, const QString &material)
{
    if (report == 0) {
        CPivotReportService::StockOptions o;
        o.cutOff = QDate(2024, 12, 31);
        const auto built = CPivotReportService(db).refreshStock(o);
        return reportRows(db, built.ok ? CResultOf<CSqlStatement>::done(built.value.statement)
                                       : CResultOf<CSqlStatement>::refused(built.message));
    }
    if (report == 1) {
        Service::Request r;
        r.from = QStringLiteral("20241201");
        r.to = QStringLiteral("20241231");
        r.level = 1;
        r.byWarehouse = r.byMaterial = r.byBatch = true;
        return reportRows(db, CReportRefresh(db).run([&](CDatabase &connection) {
            return Service::build(connection, QStringLiteral("snapshot_test"), kMonthly, r, {2, 2, 4});
        }));
    }
    CStockLedgerService::Key key;
    key.from = QDate(2024, 12, 1);
    key.to = QDate(2024, 12, 31);
    key.materialCode = material;
    return reportRows(db, CStockLedgerService(db).refresh(key));
}
} // namespace

// 反结转 from December to November commits while the three stock reports refresh: each has found
// November's closing stock and waits (a hold on the closing stock's table) before it reads that
// balance and the movements after it. Each shows the book as it was when it found the balance,
// which is what the documents sum to, never the balance gone and the movements after it alone.
void tst_CStockBalanceReports::refreshReadsOneStateWhileAReopenCommits()
{
    YearBook year;
    QVERIFY(year.build(false));
    CDatabase &db = year.db();
    const QString refused = unauditDecember(db);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QVERIFY(!year.moves.isEmpty());
    const QString material = year.moves.first().material;
    QList<QStringList> before;
    for (int report = 0; report < 3; ++report) {
        before << stockReportRows(db, report, material);
        QVERIFY(!before.last().isEmpty() && !before.last().first().startsWith(QStringLiteral("refused")));
    }

    // the reopen, done but not committed, holds the closing stock's table until its commit
    CDatabase reopener(year.params());
    CPeriodClosingService closing(reopener, QStringLiteral("张三"));
    const auto plan = closing.planReopen();
    QVERIFY2(plan.ok, qPrintable(plan.message));
    reopener.begin();
    reopener.execute(QStringLiteral("lock table qv_stock_closing in access exclusive mode"));
    const CResult reopened = closing.reopen(plan.value);
    QVERIFY2(reopened.ok, qPrintable(reopened.message));

    QList<QStringList> during(3);
    std::vector<std::thread> reports;
    for (int report = 0; report < 3; ++report) {
        reports.emplace_back([&, report]() {
            CDatabase own(year.params());
            during[report] = stockReportRows(own, report, material);
        });
    }
    bool allWaiting = false;
    for (int i = 0; i < 500 && !allWaiting; ++i) {
        allWaiting = db.scalar(QStringLiteral("select count(*) from pg_stat_activity "
                                              "where datname = current_database() and wait_event_type = 'Lock'"))
                         .toInt() >= 3;
        if (!allWaiting) {
            QThread::msleep(20);
        }
    }
    reopener.commit();
    for (std::thread &t : reports) {
        t.join();
    }
    QVERIFY(allWaiting);
    QCOMPARE(BillTestBook::count(db, QStringLiteral("select count(*) from qv_stock_closing_date where ywrq >= '20241101'")),
             0);
    for (int report = 0; report < 3; ++report) {
        QCOMPARE(during.at(report), before.at(report));
        // and the book as the reopen left it reads the same
        QCOMPARE(stockReportRows(db, report, material), before.at(report));
    }
}

// ---------------------------------------------------------------- views

namespace {
class LedgerFrame : public BillFormFixture::RecordingFrame
{
public:
    // a fresh ledger each time, as the main window opens it
    CMyFormView *ReopenForm(int commandId) override
    {
        m_reopened << commandId;
        m_ledger.reset(static_cast<CReportSFMX *>(CReportSFMX::create(CFormContext())));
        return m_ledger.get();
    }
    QList<int> m_reopened;
    std::unique_ptr<CReportSFMX> m_ledger;
};

int rowOf(const CGridModel *g, const QString &caption, const QString &value)
{
    const int c = g->findCol(caption);
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        if (g->text(r, c).trimmed() == value) {
            return r;
        }
    }
    return -1;
}
} // namespace

void tst_CStockBalanceReports::monthlyViewFillsGridAndTotals()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportKcyeyb> view(static_cast<CReportKcyeyb *>(CReportKcyeyb::create(CFormContext())));
    QVERIFY(view);
    // the book's current period is chosen at the opening
    QCOMPARE(view->periodList()->currentText(), QStringLiteral("04"));
    // the top level is chosen at the opening: the report runs without a choice
    QCOMPARE(view->levelList()->currentIndex(), 0);
    QCOMPARE(view->levelList()->currentText(), QStringLiteral("1"));
    QCOMPARE(view->periodList()->itemText(3), QStringLiteral("04"));
    m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 6"));
    {
        std::unique_ptr<CReportKcyeyb> june(static_cast<CReportKcyeyb *>(CReportKcyeyb::create(CFormContext())));
        m_book.db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 4"));
        QCOMPARE(june->periodList()->currentText(), QStringLiteral("06"));
    }
    view->levelList()->setCurrentText(QStringLiteral("3"));
    view->summaryItem(CStockBalanceView::Warehouse)->setChecked(true);
    view->summaryItem(CStockBalanceView::Material)->setChecked(true);
    view->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));

    Oracle o;
    o.from = QStringLiteral("20240401");
    o.to = QStringLiteral("20240430");
    o.level = 3;
    o.items[0] = o.items[2] = true;
    const QStringList want = expected(m_moves, o, {"qm"}, {"J"});
    const CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->rows() - g->fixedRows() - 1, want.size());
    QCOMPARE(g->text(g->totalsRow(), 0), QStringLiteral("合计"));
    CDecimal closing;
    for (const Move &m : std::as_const(m_moves)) {
        if (m.audited && m.date <= o.to) {
            closing += m.je * CDecimal(m.flag);
        }
    }
    QCOMPARE(CDecimal::fromString(g->text(g->totalsRow(), g->findCol(QStringLiteral("结存金额")))), closing);
    // the grid is ordered by its grouping columns
    QVERIFY(rowOf(g, QStringLiteral("仓库"), QStringLiteral("成品仓")) <
            rowOf(g, QStringLiteral("仓库"), QStringLiteral("原料仓")));
    // the dictionary's widths grow where a figure needs more, the totals' too
    QVERIFY2(cutFigure(view->grid()).isEmpty(), qPrintable(cutFigure(view->grid())));

    QWidget *shot = view.get();
    shot->resize(1400, 500);
    shot->grab().save(QDir::temp().filePath(QStringLiteral("stockbal-kcyeyb.png")));
}

void tst_CStockBalanceReports::viewsTellTheirRefusals()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportKcyeyb> monthly(static_cast<CReportKcyeyb *>(CReportKcyeyb::create(CFormContext())));
    monthly->periodList()->setCurrentIndex(-1);
    monthly->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), QString::fromUtf8(Service::kNoPeriod));
    monthly->periodList()->setCurrentIndex(3);
    // the level is asked only of a report by category
    monthly->levelList()->setCurrentIndex(-1);
    monthly->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), QString::fromUtf8(Service::kNoGroup));
    monthly->summaryItem(CStockBalanceView::Category)->setChecked(true);
    monthly->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), QString::fromUtf8(Service::kNoLevel));
    monthly->summaryItem(CStockBalanceView::Category)->setChecked(false);
    monthly->levelList()->setCurrentIndex(0);
    monthly->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), QString::fromUtf8(Service::kNoGroup));
    QVERIFY(monthly->reportStatement().isEmpty());

    std::unique_ptr<CReportSfhz1> summary(static_cast<CReportSfhz1 *>(CReportSfhz1::create(CFormContext())));
    // the bands show whole in a window 1000 pixels wide, the workspace beside
    for (CReportView *view : {static_cast<CReportView *>(monthly.get()), static_cast<CReportView *>(summary.get())}) {
        view->resize(720, 500);
        view->show();
        QVERIFY2(bandMisfit(view->topBand()).isEmpty(), qPrintable(view->title() + bandMisfit(view->topBand())));
    }
    QVERIFY(!summary->action(CReportView::Columns)->isEnabled());
    QVERIFY(monthly->action(CReportView::Columns)->isEnabled());
    summary->levelList()->setCurrentIndex(0);
    summary->summaryItem(CStockBalanceView::Material)->setChecked(true);
    summary->warehouseEdit()->setText(QStringLiteral("无此仓"));
    summary->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), QStringLiteral("仓库「无此仓」不存在!"));
    QVERIFY(summary->reportStatement().isEmpty());
}

void tst_CStockBalanceReports::drillDownKeys()
{
    CScriptedPrompts prompts;
    LedgerFrame frame;
    CFormContext context;
    context.frame = &frame;

    std::unique_ptr<CReportKcyeyb> monthly(static_cast<CReportKcyeyb *>(CReportKcyeyb::create(context)));
    monthly->periodList()->setCurrentIndex(3);
    monthly->levelList()->setCurrentIndex(0);
    monthly->warehouseEdit()->setText(QStringLiteral("原料仓"));
    monthly->summaryItem(CStockBalanceView::Warehouse)->setChecked(true);
    monthly->runCommand(CReportView::Refresh);
    const CGridModel *g = monthly->grid()->gridModel();
    QVERIFY(g->rows() > g->fixedRows() + 1);
    // summed by warehouse only: no material, nothing opens
    QVERIFY(!monthly->ledgerKeyAt(g->fixedRows()).isValid());
    monthly->OnGridDblClick(g->fixedRows(), 1);
    QVERIFY(frame.m_reopened.isEmpty());

    monthly->summaryItem(CStockBalanceView::Material)->setChecked(true);
    monthly->summaryItem(CStockBalanceView::Batch)->setChecked(true);
    monthly->runCommand(CReportView::Refresh);
    // another user's year close moves April on a year: a line still opens the ledger of the dates
    // its figures were read for, never the same month a year later
    const QString shiftYear = QStringLiteral("update sysmonth set sysmonth_begin = (left(sysmonth_begin, 4)::int + %1)::text "
                                             "|| substr(sysmonth_begin, 5), sysmonth_end = (left(sysmonth_end, 4)::int + %1)::text "
                                             "|| substr(sysmonth_end, 5) where sysmonth_qj = 4");
    m_book.db().execute(shiftYear.arg(1));
    const auto yearBack = qScopeGuard([&] { m_book.db().execute(shiftYear.arg(-1)); });
    const int batchRow = rowOf(g, QStringLiteral("物料编号"), QStringLiteral("BATCH"));
    QVERIFY(batchRow > 0);
    auto key = monthly->ledgerKeyAt(batchRow);
    QVERIFY(key.isValid());
    QCOMPARE(key.from, QDate(2024, 4, 1));
    QCOMPARE(key.to, QDate(2024, 4, 30));
    QCOMPARE(key.materialCode, QStringLiteral("BATCH"));
    QCOMPARE(key.batch, QStringLiteral("B1"));
    QCOMPARE(key.warehouseName, QStringLiteral("原料仓"));
    // another period and warehouse chosen after the refresh: the ledger covers the line's period
    // and warehouse as the grid shows them, and the band keeps what was typed
    monthly->periodList()->setCurrentIndex(4);
    monthly->warehouseEdit()->setText(QStringLiteral("成品仓"));
    monthly->OnGridDblClick(batchRow, 1);
    QCOMPARE(frame.m_reopened, QList<int>{32947});
    QVERIFY(frame.m_ledger);
    QCOMPARE(frame.m_ledger->fromEdit()->date(), QDate(2024, 4, 1));
    QCOMPARE(frame.m_ledger->toEdit()->date(), QDate(2024, 4, 30));
    QCOMPARE(monthly->periodList()->currentIndex(), 4);
    QCOMPARE(monthly->warehouseEdit()->text(), QStringLiteral("成品仓"));
    QCOMPARE(frame.m_ledger->box(CReportSFMX::kMaterialCodeId)->text(), QStringLiteral("BATCH"));
    QCOMPARE(frame.m_ledger->box(CReportSFMX::kBatchId)->text(), QStringLiteral("B1"));
    QCOMPARE(frame.m_ledger->box(CReportSFMX::kWarehouseId)->text(), QStringLiteral("原料仓"));
    monthly->OnGridDblClick(g->totalsRow(), 1);
    QCOMPARE(frame.m_reopened.size(), 1);

    // the summary hands the range of its last refresh, not what the pickers show now
    std::unique_ptr<CReportSfhz1> summary(static_cast<CReportSfhz1 *>(CReportSfhz1::create(context)));
    summary->fromEdit()->setDate(QDate(2024, 4, 10));
    summary->toEdit()->setDate(QDate(2024, 4, 20));
    summary->levelList()->setCurrentIndex(0);
    summary->summaryItem(CStockBalanceView::Material)->setChecked(true);
    summary->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    summary->toEdit()->setDate(QDate(2024, 4, 30));
    const CGridModel *s = summary->grid()->gridModel();
    key = summary->ledgerKeyAt(rowOf(s, QStringLiteral("物料编号"), QStringLiteral("M01")));
    QVERIFY(key.isValid());
    QCOMPARE(key.from, QDate(2024, 4, 10));
    QCOMPARE(key.to, QDate(2024, 4, 20));
    QVERIFY(key.warehouseName.isEmpty());
    summary->OnGridDblClick(rowOf(s, QStringLiteral("物料编号"), QStringLiteral("M01")), 1);
    QCOMPARE(frame.m_reopened.size(), 2);
    QCOMPARE(frame.m_ledger->toEdit()->date(), QDate(2024, 4, 20));
    QCOMPARE(frame.m_ledger->box(CReportSFMX::kMaterialCodeId)->text(), QStringLiteral("M01"));

    // a line split by warehouse opens the ledger of its warehouse, not of all of them
    summary->toEdit()->setDate(QDate(2024, 4, 20));
    summary->summaryItem(CStockBalanceView::Warehouse)->setChecked(true);
    summary->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    int line = -1;
    for (int r = s->fixedRows(); r < s->rows(); ++r) {
        if (s->text(r, s->findCol(QStringLiteral("仓库"))).trimmed() == QStringLiteral("成品仓") &&
            s->text(r, s->findCol(QStringLiteral("物料编号"))).trimmed() == QStringLiteral("M01")) {
            line = r;
        }
    }
    QVERIFY(line > 0);
    QCOMPARE(summary->ledgerKeyAt(line).warehouseName, QStringLiteral("成品仓"));
    summary->OnGridDblClick(line, 1);
    QCOMPARE(frame.m_ledger->box(CReportSFMX::kWarehouseId)->text(), QStringLiteral("成品仓"));
}

// 库存余额月报 of April 2024 (its fourth period) or 物料收发存汇总表 from April 1 to the day given.
static std::unique_ptr<CStockBalanceView> aprilView(bool monthly, const CFormContext &context, const QDate &to)
{
    if (monthly) {
        auto *v = static_cast<CReportKcyeyb *>(CReportKcyeyb::create(context));
        v->periodList()->setCurrentIndex(3);
        return std::unique_ptr<CStockBalanceView>(v);
    }
    auto *v = static_cast<CReportSfhz1 *>(CReportSfhz1::create(context));
    v->fromEdit()->setDate(QDate(2024, 4, 1));
    v->toEdit()->setDate(to);
    return std::unique_ptr<CStockBalanceView>(v);
}

void tst_CStockBalanceReports::refusedRefreshKeepsWhatTheGridShows_data()
{
    QTest::addColumn<bool>("monthly");
    QTest::newRow("库存余额月报") << true;
    QTest::newRow("物料收发存汇总表") << false;
}

void tst_CStockBalanceReports::refusedRefreshKeepsWhatTheGridShows()
{
    QFETCH(bool, monthly);
    CScriptedPrompts prompts;
    LedgerFrame frame;
    CFormContext context;
    context.frame = &frame;
    std::unique_ptr<CStockBalanceView> view = aprilView(monthly, context, QDate(2024, 4, 20));
    QComboBox *period = monthly ? static_cast<CReportKcyeyb *>(view.get())->periodList() : nullptr;
    QDateEdit *to = monthly ? nullptr : static_cast<CReportSfhz1 *>(view.get())->toEdit();
    view->levelList()->setCurrentIndex(0);
    view->warehouseEdit()->setText(QStringLiteral("原料仓"));
    view->summaryItem(CStockBalanceView::Material)->setChecked(true);
    view->summaryItem(CStockBalanceView::Batch)->setChecked(true);
    view->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    CPrintView good(nullptr);
    QVERIFY(view->preparePrint(&good));
    QVERIFY(good.m_parameters.contains(qMakePair(QStringLiteral("仓库名称"), QStringLiteral("原料仓"))));
    const CGridModel *g = view->grid()->gridModel();
    QStringList before;
    for (int r = 0; r < g->rows(); ++r) {
        for (int c = 0; c < g->cols(); ++c) {
            before << g->text(r, c);
        }
    }
    const int line = rowOf(g, QStringLiteral("物料编号"), QStringLiteral("M01"));
    QVERIFY(line > 0);

    // another range and a warehouse that does not exist: refused, the last refresh stays whole
    if (period) {
        period->setCurrentIndex(4);
    } else {
        to->setDate(QDate(2024, 4, 30));
    }
    view->warehouseEdit()->setText(QStringLiteral("无此仓"));
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.lastText(), QStringLiteral("仓库「无此仓」不存在!"));
    QStringList after;
    for (int r = 0; r < g->rows(); ++r) {
        for (int c = 0; c < g->cols(); ++c) {
            after << g->text(r, c);
        }
    }
    QCOMPARE(after, before);
    // 打印 states what the figures are
    CPrintView print(nullptr);
    QVERIFY(view->preparePrint(&print));
    QCOMPARE(print.m_parameters, good.m_parameters);
    // the line opens the ledger of the grid's range and warehouse; the band keeps what was typed
    view->OnGridDblClick(line, 1);
    QCOMPARE(frame.m_reopened, QList<int>{32947});
    QVERIFY(frame.m_ledger);
    QCOMPARE(frame.m_ledger->fromEdit()->date(), QDate(2024, 4, 1));
    QCOMPARE(frame.m_ledger->toEdit()->date(), monthly ? QDate(2024, 4, 30) : QDate(2024, 4, 20));
    QCOMPARE(frame.m_ledger->box(CReportSFMX::kWarehouseId)->text(), QStringLiteral("原料仓"));
    QCOMPARE(view->warehouseEdit()->text(), QStringLiteral("无此仓"));
    if (period) {
        QCOMPARE(period->currentIndex(), 4);
    } else {
        QCOMPARE(to->date(), QDate(2024, 4, 30));
    }
}

void tst_CStockBalanceReports::findingNothingEmptiesTheGrid_data()
{
    refusedRefreshKeepsWhatTheGridShows_data();
}

void tst_CStockBalanceReports::findingNothingEmptiesTheGrid()
{
    QFETCH(bool, monthly);
    CScriptedPrompts prompts;
    LedgerFrame frame;
    CFormContext context;
    context.frame = &frame;
    std::unique_ptr<CStockBalanceView> view = aprilView(monthly, context, QDate(2024, 4, 30));
    view->levelList()->setCurrentIndex(0);
    view->summaryItem(CStockBalanceView::Material)->setChecked(true);
    view->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    const CGridModel *g = view->grid()->gridModel();
    QVERIFY(g->rows() > g->fixedRows() + 1);
    const int columns = g->cols();
    const QString caption = g->text(g->captionRow(), columns - 1);

    // a warehouse that never held stock: told as every report tells it, and no line of the last
    // refresh is left to stand for this warehouse on screen, in an export, on paper or in a ledger
    m_book.db().execute(QStringLiteral("insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('E1', '空仓')"));
    const auto drop =
        qScopeGuard([this] { m_book.db().execute(QStringLiteral("delete from lsckzd where lsckzd_bh = 'E1'")); });
    view->warehouseEdit()->setText(QStringLiteral("空仓"));
    view->runCommand(CReportView::Refresh);
    QCOMPARE(prompts.texts(), QStringList{QString::fromUtf8(CReportRefresh::kNoRows)});
    QCOMPARE(prompts.entries().constLast().title, QStringLiteral("提示"));
    QCOMPARE(g->rows(), g->fixedRows());
    QVERIFY(g->totalsRow() < 0);
    // the dictionary's columns stay laid out
    QCOMPARE(g->cols(), columns);
    QCOMPARE(g->text(g->captionRow(), columns - 1), caption);
    QVERIFY(view->reportStatement().isEmpty());
    CPrintView print(nullptr);
    QVERIFY(!view->preparePrint(&print));
    view->OnGridDblClick(g->fixedRows(), 1);
    QVERIFY(frame.m_reopened.isEmpty());

    // and the next refresh that finds lines fills it again
    prompts.clear();
    view->warehouseEdit()->clear();
    view->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QVERIFY(g->rows() > g->fixedRows() + 1);
    QVERIFY(view->preparePrint(&print));
}

void tst_CStockBalanceReports::printParametersNameTheControls()
{
    CScriptedPrompts prompts;
    std::unique_ptr<CReportSfhz1> summary(static_cast<CReportSfhz1 *>(CReportSfhz1::create(CFormContext())));
    summary->fromEdit()->setDate(QDate(2024, 4, 1));
    summary->toEdit()->setDate(QDate(2024, 4, 30));
    summary->warehouseEdit()->setText(QStringLiteral("成品仓"));
    summary->levelList()->setCurrentIndex(1);
    summary->summaryItem(CStockBalanceView::Material)->setChecked(true);
    CPrintView print(nullptr);
    QVERIFY(!summary->preparePrint(&print));
    summary->runCommand(CReportView::Refresh);
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.lastText()));
    QVERIFY(summary->preparePrint(&print));
    QCOMPARE(print.m_strReportName, kSummary);
    QCOMPARE(print.m_parameters,
             (QList<QPair<QString, QString>>{{"起始日期", "2024-04-01"},
                                             {"截止日期", "2024-04-30"},
                                             {"仓库名称", "成品仓"},
                                             {"汇总级", "2"},
                                             {"过滤条件", ""}}));

    // the book's template prints the band's values and the summary's lines
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    qputenv("QV_PRINT_TO_PDF", pdf.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("QV_PRINT_TO_PDF"); });
    print.m_bPrintNow = true;
    print.run();
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QVERIFY(print.usesStoredTemplate());
    const QString printed = pdfText(pdf);
    QVERIFY(!printed.isEmpty());
    for (const QString &expected : {kSummary, QStringLiteral("起始日期：2024-04-01"), QStringLiteral("仓库名称：成品仓"),
                                    QStringLiteral("汇总级：2"), QStringLiteral("六角螺栓"), QStringLiteral("M02")}) {
        QVERIFY2(printed.contains(expected), qPrintable(expected + QLatin1Char('\n') + printed));
    }
}

void tst_CStockBalanceReports::templatesNameTheCaptionsAndParameters_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("parameters");
    QTest::newRow("monthly") << kMonthly << QStringList{"仓库名称", "类别级数", "期间", "过滤条件"};
    QTest::newRow("summary") << kSummary << QStringList{"起始日期", "截止日期", "仓库名称", "汇总级", "过滤条件"};
}

void tst_CStockBalanceReports::templatesNameTheCaptionsAndParameters()
{
    QFETCH(QString, title);
    QFETCH(QStringList, parameters);
    const QByteArray bytes =
        m_book.db()
            .scalar(QStringLiteral("select reportlist_bbnr1 from reportlist where reportlist_bbmc = ?"), {title})
            .toByteArray();
    const auto loaded = CReportDocument::load(bytes);
    QVERIFY2(loaded.ok, qPrintable(loaded.message));
    QCOMPARE(loaded.value.parameters, parameters);
    QStringList captions;
    CRecordset rs = m_book.db().query(
        QStringLiteral("select 显示名 from sys_tbcolumn where 表名 = ? and 表头 = 0 order by 顺序"), {title});
    while (rs.next()) {
        captions << rs.text(0);
    }
    QStringList fields;
    for (const auto &f : loaded.value.fields) {
        fields << f.name;
    }
    QCOMPARE(fields, captions);
}

QTEST_MAIN(tst_CStockBalanceReports)
#include "tst_CStockBalanceReports.moc"
