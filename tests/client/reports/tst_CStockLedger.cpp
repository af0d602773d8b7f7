#include "BandFits.h"
#include "BillTestBook.h"
#include "CChooseGoods.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "OpeningFrame.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMyBCGPToolBar.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "CRecordset.h"
#include "CReportSFMX.h"
#include "CScriptedPrompts.h"
#include "CStockLedgerService.h"
#include "CTestBook.h"
#include "PdfText.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace BillTestBook;

namespace {
const QString kReceipt = QStringLiteral("采购入库单");
const QString kIssue = QStringLiteral("其他出库单");


// One ledger line as the oracle and the working table give it.
struct Line
{
    QString memo;
    QString type;
    QString serial;
    QString fin, in, jin, fout, out, jout, fend, end, jend; // "" for NULL

    bool operator==(const Line &) const = default;
};

QString text(const CDecimal &d)
{
    return d.toString();
}

QString numberText(const QVariant &v)
{
    return v.isNull() ? QString() : CDecimal::fromVariant(v).toString();
}

char *toString(const Line &l)
{
    return qstrdup(QStringList{l.memo, l.type, l.serial, l.fin, l.in, l.jin, l.fout, l.out, l.jout, l.fend, l.end,
                               l.jend}
                       .join(QLatin1Char('|'))
                       .toUtf8());
}

// A movement of the book as the document tables hold it.
struct Movement
{
    QString date, number, type;
    int serial = 0, line = 0, flag = 0;
    CDecimal fsl, sl, je;
};
} // namespace

// The stock detail ledger on a real book: receipts and issues saved and audited by the document
// service, the ledger compared line by line with balances summed here.
class tst_CStockLedger : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void ledgerMatchesTheRunningSums_data();
    void ledgerMatchesTheRunningSums();
    void badInputIsRefusedAndTheGridStays_data();
    void badInputIsRefusedAndTheGridStays();
    void twoConnectionsKeepTheirOwnLedger();
    void ledgerReadsItsLinesFromIndexesAlone();
    void viewDrillsDownToTheDocument();

private:
    int document(const QString &form, const QString &date, const QString &warehouse, const QStringList &lines,
                 bool audited);
    QList<Movement> movements(const QString &material, const QString &warehouse);
    static QList<Line> oracle(QList<Movement> all, const QString &from, const QString &to);
    QList<Line> ledger(CDatabase &db);

    CTestBook m_book;
    std::unique_ptr<CQVSoftApp> m_app;
    QHash<QString, int> m_serial;
};

void tst_CStockLedger::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("stockledger"));
    fill(m_book.db());
    m_app = std::make_unique<CQVSoftApp>();
    m_app->m_pConnection = std::make_unique<CDatabase>(m_book.params());
    m_app->m_strUserCode = QStringLiteral("admin");
    m_app->m_strUserName = QStringLiteral("张三");
    m_app->m_strCurYear = QStringLiteral("2024");
    m_app->m_strCurPeriod = QStringLiteral("5");
    m_app->m_dtBookDate = QDateTime(QDate(2024, 5, 10), QTime(0, 0));
    m_app->m_nAuxQtyDecimals = 2;
    m_app->m_nQtyDecimals = 2;
    m_app->m_nPriceDecimals = 4;

    // Before the range, on the range's bounds, several on one date (one with two lines of M01), one
    // in the other warehouse, unaudited ones that never count, and one after the range. Amounts
    // that a double would not sum exactly.
    const auto line = [](const QString &m, const QString &q, const QString &p, const QString &a) {
        return QStringLiteral("物料编号=%1;数量=%2;单价=%3;金额=%4;税率=0;含税单价=%3;含税金额=%4").arg(m, q, p, a);
    };
    m_serial[QStringLiteral("before")] =
        document(kReceipt, QStringLiteral("2024.05.01"), QStringLiteral("原料仓"),
                 {line(QStringLiteral("M01"), QStringLiteral("11"), QStringLiteral("0.1"), QStringLiteral("1.10"))},
                 true);
    document(kReceipt, QStringLiteral("2024.05.02"), QStringLiteral("原料仓"),
             {line(QStringLiteral("M01"), QStringLiteral("99"), QStringLiteral("1"), QStringLiteral("99"))}, false);
    m_serial[QStringLiteral("first")] = document(
        kReceipt, QStringLiteral("2024.05.05"), QStringLiteral("原料仓"),
        {line(QStringLiteral("M01"), QStringLiteral("0.3"), QStringLiteral("0.1"), QStringLiteral("0.03")),
         line(QStringLiteral("M02"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("4"))},
        true);
    m_serial[QStringLiteral("same1")] = document(
        kReceipt, QStringLiteral("2024.05.10"), QStringLiteral("原料仓"),
        {line(QStringLiteral("M01"), QStringLiteral("2"), QStringLiteral("0.7"), QStringLiteral("1.40")),
         line(QStringLiteral("M01"), QStringLiteral("1"), QStringLiteral("0.2"), QStringLiteral("0.20"))},
        true);
    m_serial[QStringLiteral("issue")] = document(kIssue, QStringLiteral("2024.05.10"), QStringLiteral("原料仓"),
                                                 {QStringLiteral("物料编号=M01;数量=4")}, true);
    m_serial[QStringLiteral("other")] =
        document(kReceipt, QStringLiteral("2024.05.12"), QStringLiteral("成品仓"),
                 {line(QStringLiteral("M01"), QStringLiteral("6"), QStringLiteral("0.5"), QStringLiteral("3"))}, true);
    document(kIssue, QStringLiteral("2024.05.15"), QStringLiteral("原料仓"), {QStringLiteral("物料编号=M01;数量=1")},
             false);
    m_serial[QStringLiteral("last")] = document(kIssue, QStringLiteral("2024.05.20"), QStringLiteral("原料仓"),
                                                {QStringLiteral("物料编号=M01;数量=2.5")}, true);
    m_serial[QStringLiteral("after")] =
        document(kReceipt, QStringLiteral("2024.05.25"), QStringLiteral("原料仓"),
                 {line(QStringLiteral("M01"), QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("8"))}, true);
    for (auto it = m_serial.cbegin(); it != m_serial.cend(); ++it) {
        QVERIFY2(it.value() > 0, qPrintable(it.key()));
    }
}

void tst_CStockLedger::cleanupTestCase()
{
    m_app.reset();
    m_book.drop();
}

int tst_CStockLedger::document(const QString &form, const QString &date, const QString &warehouse,
                               const QStringList &lines, bool audited)
{
    Form f(m_book.db(), form);
    QHash<QString, QString> header = headerDefaults(form);
    header[QStringLiteral("日期")] = date;
    header[QStringLiteral("入库仓")] = warehouse;
    header[QStringLiteral("出库仓")] = warehouse;
    f.CPlainBillForm::startNew(header);
    for (int i = 0; i < lines.size(); ++i) {
        f.setLine(i + 1, lines.at(i));
    }
    return f.saveNewAndAudit(audited, form);
}

// The audited lines of a material straight from the document tables.
QList<Movement> tst_CStockLedger::movements(const QString &material, const QString &warehouse)
{
    QList<Movement> all;
    CRecordset rs = m_book.db().query(QStringLiteral(R"(
select h.kcrkd1_ywrq, h.kcrkd1_sjdh, h.kcrkd1_pjlx, h.kcrkd1_lsbh, l.kcrkd2_flh, 1,
       l.kcrkd2_fsssl, l.kcrkd2_sssl, l.kcrkd2_je
  from kcrkd1 h join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh join lsckzd on lsckzd_bh = h.kcrkd1_rkcbh
 where h.kcrkd1_shbz = 1 and l.kcrkd2_wlbh = ? and (coalesce(?, '') = '' or lsckzd_mc = ?)
union all
select h.kcckd1_ywrq, h.kcckd1_sjdh, h.kcckd1_pjlx, h.kcckd1_lsbh, l.kcckd2_flh, -1,
       l.kcckd2_fsfsl, l.kcckd2_sfsl, l.kcckd2_je
  from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh join lsckzd on lsckzd_bh = h.kcckd1_ckcbh
 where h.kcckd1_shbz = 1 and l.kcckd2_wlbh = ? and (coalesce(?, '') = '' or lsckzd_mc = ?)
)"),
                                      {material, warehouse, warehouse, material, warehouse, warehouse});
    while (rs.next()) {
        Movement m;
        m.date = rs.value(0).toString();
        m.number = rs.value(1).toString();
        m.type = rs.value(2).toString();
        m.serial = rs.value(3).toInt();
        m.line = rs.value(4).toInt();
        m.flag = rs.value(5).toInt();
        m.fsl = CDecimal::fromVariant(rs.value(6));
        m.sl = CDecimal::fromVariant(rs.value(7));
        m.je = CDecimal::fromVariant(rs.value(8));
        all << m;
    }
    return all;
}

QList<Line> tst_CStockLedger::oracle(QList<Movement> all, const QString &from, const QString &to)
{
    std::sort(all.begin(), all.end(), [](const Movement &a, const Movement &b) {
        return std::tie(a.date, a.number, a.type, a.serial, a.line) < std::tie(b.date, b.number, b.type, b.serial, b.line);
    });
    CDecimal f, q, a;
    for (const Movement &m : all) {
        if (m.date < from) {
            f += m.fsl * CDecimal(m.flag);
            q += m.sl * CDecimal(m.flag);
            a += m.je * CDecimal(m.flag);
        }
    }
    QList<Line> lines{{QStringLiteral("期初结存"), {}, {}, {}, {}, {}, {}, {}, {}, text(f), text(q), text(a)}};
    CDecimal inF, inQ, inA, outF, outQ, outA;
    bool any = false;
    for (const Movement &m : all) {
        if (m.date < from || m.date > to) {
            continue;
        }
        any = true;
        const bool in = m.flag == 1;
        f += m.flag == 1 ? m.fsl : -m.fsl;
        q += m.flag == 1 ? m.sl : -m.sl;
        a += m.flag == 1 ? m.je : -m.je;
        (in ? inF : outF) += m.fsl;
        (in ? inQ : outQ) += m.sl;
        (in ? inA : outA) += m.je;
        const CDecimal zero;
        lines << Line{QString(), m.type, QString::number(m.serial),
                      text(in ? m.fsl : zero), text(in ? m.sl : zero), text(in ? m.je : zero),
                      text(in ? zero : m.fsl), text(in ? zero : m.sl), text(in ? zero : m.je),
                      text(f), text(q), text(a)};
    }
    const auto sum = [any](const CDecimal &d) { return any ? text(d) : QString(); };
    lines << Line{QStringLiteral("本期合计"), {}, {}, sum(inF), sum(inQ), sum(inA), sum(outF), sum(outQ), sum(outA),
                  {}, {}, {}};
    return lines;
}

// The working table of the connection's last refresh, memos of movements left out.
QList<Line> tst_CStockLedger::ledger(CDatabase &db)
{
    QList<Line> lines;
    CRecordset rs = db.query(QStringLiteral(
        "select case when ff_ywrq in ('00000000', '99999999') then ff_zy else '' end, coalesce(ff_pjlx, ''), "
        "coalesce(ff_lsbh::text, ''), ff_fin, ff_in, ff_jin, ff_fout, ff_out, ff_jout, ff_fend, ff_end, ff_jend, ff_id "
        "from rpt_sfmx order by ff_id"));
    int id = 0;
    while (rs.next()) {
        Line l;
        l.memo = rs.value(0).toString();
        l.type = rs.value(1).toString();
        l.serial = rs.value(2).toString();
        QString *numbers[] = {&l.fin, &l.in, &l.jin, &l.fout, &l.out, &l.jout, &l.fend, &l.end, &l.jend};
        for (int i = 0; i < 9; ++i) {
            *numbers[i] = numberText(rs.value(3 + i));
        }
        lines << l;
        if (rs.value(12).toInt() != ++id) {
            qWarning("ff_id %d at line %d", rs.value(12).toInt(), id);
            Line bad;
            bad.memo = QStringLiteral("ff_id out of order");
            lines << bad;
        }
    }
    return lines;
}

void tst_CStockLedger::ledgerMatchesTheRunningSums_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<int>("rows"); // movement rows
    QTest::newRow("range with an opening balance") << QDate(2024, 5, 5) << QDate(2024, 5, 20) << QString() << 6;
    QTest::newRow("one warehouse") << QDate(2024, 5, 5) << QDate(2024, 5, 20) << QStringLiteral("原料仓") << 5;
    QTest::newRow("one day of several movements") << QDate(2024, 5, 10) << QDate(2024, 5, 10) << QString() << 3;
    QTest::newRow("everything") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << QString() << 8;
    QTest::newRow("only later movements") << QDate(2024, 4, 1) << QDate(2024, 4, 30) << QString() << 0;
    QTest::newRow("no movement in the range") << QDate(2024, 5, 21) << QDate(2024, 5, 24) << QString() << 0;
    QTest::newRow("start after end") << QDate(2024, 5, 20) << QDate(2024, 5, 5) << QString() << 0;
}

void tst_CStockLedger::ledgerMatchesTheRunningSums()
{
    QV_REQUIRE_DB();
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, warehouse);
    QFETCH(int, rows);
    CDatabase &db = *m_app->m_pConnection;
    const CStockLedgerService::Key key{from, to, warehouse, QStringLiteral("M01"), QString(), QString()};
    const auto r = CStockLedgerService(db).refresh(key);
    QVERIFY2(r.ok, qPrintable(r.message));
    const QList<Line> expected = oracle(movements(QStringLiteral("M01"), warehouse),
                                        from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(expected.size(), rows + 2);
    QCOMPARE(ledger(db), expected);
    // the grid statement reads the same lines in the same order
    CRecordset grid = db.query(r.value.sql, r.value.values);
    int n = 0;
    while (grid.next()) {
        ++n;
    }
    QCOMPARE(n, rows + 2);
}

void tst_CStockLedger::badInputIsRefusedAndTheGridStays_data()
{
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("message");
    QTest::newRow("no material") << QString() << QString() << QString() << CStockLedgerService::kNoMaterial;
    QTest::newRow("unknown warehouse") << QStringLiteral("原料仓'") << QStringLiteral("M01") << QString()
                                       << QStringLiteral("仓库「原料仓'」不存在!");
    QTest::newRow("unknown feature") << QString() << QStringLiteral("M01") << QStringLiteral("蓝色")
                                     << QStringLiteral("特征项「蓝色」不存在!");
}

void tst_CStockLedger::badInputIsRefusedAndTheGridStays()
{
    QV_REQUIRE_DB();
    QFETCH(QString, warehouse);
    QFETCH(QString, material);
    QFETCH(QString, feature);
    QFETCH(QString, message);
    OpeningFrame frame;
    CFormContext context;
    context.frame = &frame;
    std::unique_ptr<CReportSFMX> view(static_cast<CReportSFMX *>(CReportSFMX::create(context)));
    QVERIFY(view);
    CScriptedPrompts prompts;
    view->showLedger({QDate(2024, 5, 5), QDate(2024, 5, 20), QString(), QStringLiteral("M01"), QString(), QString()});
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    const CGridModel *g = view->grid()->gridModel();
    QStringList before;
    for (int r = 0; r < g->rows(); ++r) {
        for (int c = 0; c < g->cols(); ++c) {
            before << g->text(r, c);
        }
    }
    const CSqlStatement statement = view->reportStatement();
    QVERIFY(!statement.isEmpty());
    CPrintView good(nullptr);
    QVERIFY(view->preparePrint(&good));

    view->showLedger({QDate(2024, 1, 1), QDate(2024, 12, 31), warehouse, material, feature, QString()});
    QCOMPARE(prompts.lastText(), message);
    QCOMPARE(prompts.entries().last().title, QStringLiteral("提示"));
    QStringList after;
    for (int r = 0; r < g->rows(); ++r) {
        for (int c = 0; c < g->cols(); ++c) {
            after << g->text(r, c);
        }
    }
    QCOMPARE(after, before);
    QCOMPARE(view->reportStatement().sql, statement.sql);
    // 打印 states the range and material of the lines it prints, not the refused boxes
    CPrintView print(nullptr);
    QVERIFY(view->preparePrint(&print));
    QCOMPARE(print.m_parameters, good.m_parameters);
    QVERIFY(print.m_parameters.contains(qMakePair(QStringLiteral("起始日期"), QStringLiteral("2024-05-05"))));
}

void tst_CStockLedger::twoConnectionsKeepTheirOwnLedger()
{
    QV_REQUIRE_DB();
    CDatabase a(m_book.params());
    CDatabase b(m_book.params());
    const CStockLedgerService::Key wide{QDate(2024, 1, 1), QDate(2024, 12, 31), QString(), QStringLiteral("M01"), {}, {}};
    const CStockLedgerService::Key day{QDate(2024, 5, 10), QDate(2024, 5, 10), QString(), QStringLiteral("M01"), {}, {}};
    QVERIFY(CStockLedgerService(a).refresh(wide).ok);
    QVERIFY(CStockLedgerService(b).refresh(day).ok);
    QCOMPARE(ledger(a).size(), 10);
    QCOMPARE(ledger(b).size(), 5);
    // the second refresh on one connection replaces its rows only
    QVERIFY(CStockLedgerService(a).refresh(day).ok);
    QVERIFY(CStockLedgerService(b).refresh(wide).ok);
    QCOMPARE(ledger(a).size(), 5);
    QCOMPARE(ledger(b).size(), 10);
}

// What a ledger shows of a material's movements in a date range comes from the indexes of the
// headers' dates and the lines' materials: on a book of years, a ledger of one month reads that
// month's lines of the material, not every header of a table. The headers and receipt lines are
// read without visiting a table; the issue lines' index holds no amount (a costing run rewrites
// it beside the row, touching no index), so the ledger visits the material's issue lines alone.
void tst_CStockLedger::ledgerReadsItsLinesFromIndexesAlone()
{
    QV_REQUIRE_DB();
    CDatabase &db = m_book.db();
    for (const char *table : {"kcrkd1", "kcrkd2", "kcckd1", "kcckd2"}) {
        db.execute(QStringLiteral("vacuum analyze %1").arg(QLatin1String(table)));
    }
    db.begin();
    const auto rollback = qScopeGuard([&] { db.rollback(); });
    // a few test rows would be read whole; the plan for many is what counts
    db.execute(QStringLiteral("set local enable_seqscan = off"));
    db.execute(QStringLiteral("set local enable_bitmapscan = off"));
    CRecordset rs = db.query(QStringLiteral("explain select ff_pjlx, ff_lsbh, ff_sjdh, ff_ywrq, ff_zy, ff_dwbh, ff_bmbh,\n"
                                            "       ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, ff_flh, ff_id, ff_flag, ff_fsl,\n"
                                            "       ff_sl, ff_je\n"
                                            "  from v_ball\n"
                                            " where ff_wlbh = ? and ff_ywrq > ? and ff_ywrq <= ? and ff_shbz = 1\n"
                                            "   and ff_qcbz = 0"),
                             {QStringLiteral("M01"), QStringLiteral("20240430"), QStringLiteral("20240531")});
    QStringList scans;
    while (rs.next()) {
        const QString node = rs.text(0);
        // the receipts and issues this book holds
        if (node.contains(QStringLiteral(" Scan ")) &&
            (node.contains(QStringLiteral(" on kcrkd")) || node.contains(QStringLiteral(" on kcckd")))) {
            scans << node.trimmed();
        }
    }
    QCOMPARE(scans.size(), 4);
    for (const QString &scan : std::as_const(scans)) {
        QVERIFY2(scan.contains(QStringLiteral("Index Only Scan")) ||
                     scan.contains(QStringLiteral("Index Scan using kcckd2_ledger_idx on kcckd2")),
                 qPrintable(scan));
    }
}

void tst_CStockLedger::viewDrillsDownToTheDocument()
{
    QV_REQUIRE_DB();
    OpeningFrame frame;
    CFormContext context;
    context.frame = &frame;
    std::unique_ptr<CReportSFMX> view(static_cast<CReportSFMX *>(CReportSFMX::create(context)));
    QVERIFY(view);
    QStringList buttons;
    for (QAction *a : view->toolBar()->actions()) {
        if (!a->isSeparator()) {
            buttons << a->text();
        }
    }
    QCOMPARE(buttons, QStringList({QStringLiteral("刷新"), QStringLiteral("跳转"), QStringLiteral("栏目设置"),
                                   QStringLiteral("显示单据"), QStringLiteral("导出"), QStringLiteral("打印"),
                                   QStringLiteral("退出")}));
    QVERIFY(!view->filterEdit());

    CScriptedPrompts prompts;
    view->showLedger({QDate(2024, 5, 5), QDate(2024, 5, 20), QStringLiteral("原料仓"), QStringLiteral("M01"), {}, {}});
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QCOMPARE(view->box(CReportSFMX::kMaterialNameId)->text(), QStringLiteral("六角螺栓"));
    QCOMPARE(view->box(CReportSFMX::kSpecId)->text(), QStringLiteral("M8×30"));

    CGridModel *g = view->grid()->gridModel();
    QCOMPARE(g->fixedRows(), 2); // 收入 over 辅数 数量 金额
    const int typeCol = view->grid()->FindColumn(QStringLiteral("业务类型"));
    const int memoCol = view->grid()->FindColumn(QStringLiteral("摘要"));
    int balanceCol = -1; // 结存 over 数量
    for (int c = 1; c < g->cols(); ++c) {
        if (g->text(0, c) == QStringLiteral("结存") && g->text(1, c) == QStringLiteral("数量")) {
            balanceCol = c;
        }
    }
    QVERIFY(typeCol > 0 && memoCol > 0 && balanceCol > 0);
    QCOMPARE(g->totalsRow(), -1);
    const int first = g->fixedRows();
    const int last = g->rows() - 1;
    QCOMPARE(last - first + 1, 7);
    QCOMPARE(g->text(first, memoCol), QStringLiteral("期初结存"));
    QCOMPARE(g->text(last, memoCol), QStringLiteral("本期合计"));
    // 摘要 is one cell over both caption rows; equal lines (the year on each) never merge
    const QList<CGridModel::Span> spans = g->spans();
    QVERIFY(spans.contains(CGridModel::Span{0, memoCol, 2, 1}));
    QVERIFY(spans.contains(CGridModel::Span{0, typeCol, 2, 1}));
    QVERIFY(std::none_of(spans.cbegin(), spans.cend(), [&](const CGridModel::Span &s) {
        return s.row + s.rowSpan > first;
    }));

    // every label and box of the band shows whole in a window 1000 pixels wide, the workspace beside
    view->resize(720, 600);
    view->show();
    QVERIFY2(bandMisfit(view->topBand()).isEmpty(), qPrintable(bandMisfit(view->topBand())));
    QCOMPARE(g->text(first + 1, typeCol), kReceipt);
    QCOMPARE(CDecimal::fromString(g->text(last - 1, balanceCol)), CDecimal::fromString(u"7.8"));

    // the opening and total rows open nothing; a movement opens its document
    view->OnGridDblClick(first, 1);
    view->OnGridDblClick(last, 1);
    QVERIFY(frame.opened.isEmpty());
    view->OnGridDblClick(first + 1, 1);
    QCOMPARE(frame.opened, QStringList{kReceipt + QLatin1Char(':') + QString::number(m_serial.value(QStringLiteral("first")))});
    g->setRow(last - 1);
    view->ledgerAction(CReportSFMX::ShowBill)->trigger();
    QCOMPARE(frame.opened.last(), kIssue + QLatin1Char(':') + QString::number(m_serial.value(QStringLiteral("last"))));

    // 打印 names the band as the template does
    CPrintView print(nullptr);
    QVERIFY(view->preparePrint(&print));
    QVERIFY(print.m_parameters.contains(qMakePair(QStringLiteral("仓库名称"), QStringLiteral("原料仓"))));
    QVERIFY(print.m_parameters.contains(qMakePair(QStringLiteral("起始日期"), QStringLiteral("2024-05-05"))));

    // the book's template prints the band and the ledger
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ledger.pdf"));
    qputenv("QV_PRINT_TO_PDF", pdf.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("QV_PRINT_TO_PDF"); });
    print.m_bPrintNow = true;
    print.run();
    QVERIFY2(prompts.entries().isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('\n'))));
    QVERIFY(print.usesStoredTemplate());
    const QString printed = pdfText(pdf);
    QVERIFY(!printed.isEmpty());
    for (const QString &expected : {QStringLiteral("库存明细账"), QStringLiteral("仓库名称：原料仓"),
                                    QStringLiteral("物料名称：六角螺栓"), QStringLiteral("期初结存"),
                                    QStringLiteral("本期合计"), QStringLiteral("结存数量")}) {
        QVERIFY2(printed.contains(expected), qPrintable(expected + QLatin1Char('\n') + printed));
    }

    // 跳转: Cancel changes nothing; a pick fills the material's boxes and leaves the ledger as it is
    const int rowsBefore = g->rows();
    view->ledgerAction(CReportSFMX::Jump)->trigger();
    QCOMPARE(view->box(CReportSFMX::kMaterialCodeId)->text(), QStringLiteral("M01"));
    prompts.setDialogHandler([](QDialog *dialog) {
        auto *picker = qobject_cast<CChooseGoods *>(dialog);
        if (!picker) {
            return 0;
        }
        picker->m_strGoodsCode = QStringLiteral("M02");
        return int(QDialog::Accepted);
    });
    view->ledgerAction(CReportSFMX::Jump)->trigger();
    prompts.setDialogHandler(nullptr);
    QCOMPARE(view->box(CReportSFMX::kMaterialCodeId)->text(), QStringLiteral("M02"));
    QCOMPARE(view->box(CReportSFMX::kMaterialNameId)->text(), QStringLiteral("平垫圈"));
    QCOMPARE(view->box(CReportSFMX::kSpecId)->text(), QStringLiteral("Φ8"));
    QCOMPARE(view->box(CReportSFMX::kWarehouseId)->text(), QStringLiteral("原料仓"));
    QCOMPARE(g->rows(), rowsBefore);
}

QTEST_MAIN(tst_CStockLedger)
#include "tst_CStockLedger.moc"
