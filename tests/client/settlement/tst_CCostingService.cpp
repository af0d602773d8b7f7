#include "BillTestBook.h"
#include "CCostingCommand.h"
#include "CCostingRunner.h"
#include "CCostingService.h"
#include "CMovingAverage.h"
#include "CProgressRun.h"
#include "CProgressWindow.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "COutsourcingWriteOffService.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <thread>

using namespace BillTestBook;

namespace {
const QString kDone = QStringLiteral("核算完成!");
const QString kBusy = QStringLiteral("其他用户正在进行核算,请稍后再试。");
const QString kNoPeriod = QStringLiteral("不能获取会计期信息,操作已取消,请尝试完善会计期信息!");
const QString kReceipt = QStringLiteral("其他入库单");
const QString kIssue = QStringLiteral("其他出库单");
const QString kRaw = QStringLiteral("原料仓");
const QString kFinished = QStringLiteral("成品仓");
const QString kSpare = QStringLiteral("备件仓");
} // namespace

// The issue costing on a real book whose current period is May 2024 (unit costs to 4 decimals):
// M01 is costed by the moving average ('01'), M02 by the full-month weighted average ('02').
// Documents are saved and audited through the document service; those dated in April are made
// while April is the current period, as a user would have made them.
class tst_CCostingService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void weightedAverageOfTheMonth();
    void movingAverageFollowsEachDay();
    void movingAverageDividesAsTheServer_data();
    void movingAverageDividesAsTheServer();
    void bothAveragesInOneRun();
    void secondRunWritesNothing();
    void movingAverageEdges();
    void costlessIssuesCountOnLaterDays();
    void transfersAndConversionsAreCosted();
    void rewrittenLinesStayOnTheirPage();
    void failureUndoesTheWholeRun();
    void killedRunUndoesTheWholeRun();
    void weightedAverageLeavesMaterialsWithoutReceipts();
    void conversionPricesTheProducedLines_data();
    void conversionPricesTheProducedLines();
    void returnsTakeTheirShareOfTheWrittenOffIssues();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void auditAndRunWaitForEachOther_data();
    void auditAndRunWaitForEachOther();
    void saveGoesOnWhileARunHoldsTheBook();
    void commandAsksThenTellsTheOutcome();
    void commandShowsItsStepsWhileItRuns();
    void applicationForwardsToTheInstalledRuns();

private:
    CDatabase &db() { return m_book.db(); }
    // A saved document dated day ("yyyy.mm.dd") in the warehouse, one line per
    // "material=quantity" or, for receipts, "material=quantity@amount"; its serial, 0 on a failure.
    // "material=quantity[@amount]" may be followed by ";caption=text" cells. A transfer or a
    // conversion goes from warehouse to the receiving one (the same when empty).
    int document(const QString &form, const QString &day, const QStringList &lines, bool audit = true,
                 const QString &warehouse = kRaw, const QString &receiving = {});
    // Each line of the line table as "material:price/amount", in line order.
    QStringList lineCosts(const QString &table);
    // Each issue line of the material in the period, in date and serial order, as "price/amount".
    QStringList issueCosts(const QString &material);
    // Every line's price and amount with its row version, to tell whether anything was written.
    QString lineState();
    void seedWeighted();
    void seedMoving();

    CTestBook m_book;
};

void tst_CCostingService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_costing"));
    fill(db());
    db().executeScript(QStringLiteral("update lswlzd set lswlzd_hsfsbh = '01' where lswlzd_wlbh = 'M01';\n"
                                      "update lswlzd set lswlzd_hsfsbh = '02' where lswlzd_wlbh = 'M02';\n"
                                      "insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('03', '备件仓');"));
}

void tst_CCostingService::init()
{
    if (CTestBook::haveServer()) {
        clearDocuments(db());
        db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 5"));
        db().executeScript(QStringLiteral("delete from sysmonth;\n"
                                          "insert into sysmonth\n"
                                          "select m, to_char(make_date(2024, m, 1), 'YYYYMMDD'),\n"
                                          "       to_char(make_date(2024, m, 1) + interval '1 month' - "
                                          "interval '1 day', 'YYYYMMDD')\n"
                                          "  from generate_series(1, 12) m;"));
    }
}

void tst_CCostingService::cleanupTestCase()
{
    m_book.drop();
}

int tst_CCostingService::document(const QString &form, const QString &day, const QStringList &lines, bool audit,
                                  const QString &warehouse, const QString &receiving)
{
    const int month = day.mid(5, 2).toInt();
    db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = ?"), {month});
    CBillService::Context ctx = context();
    ctx.allowNegativeStock = true; // an issue without stock shows what the costing leaves alone
    Form f(db(), form, ctx);
    QHash<QString, QString> header = headerDefaults(form);
    header[QStringLiteral("日期")] = day;
    header[QStringLiteral("入库仓")] = receiving.isEmpty() ? warehouse : receiving;
    header[QStringLiteral("出库仓")] = warehouse;
    f.CPlainBillForm::startNew(header);
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype more = lines.at(i).indexOf(QLatin1Char(';'));
        const QStringList parts = lines.at(i).left(more).split(QLatin1Char('='));
        const QStringList qa = parts.at(1).split(QLatin1Char('@'));
        QString cells = QStringLiteral("物料编号=%1;数量=%2").arg(parts.at(0), qa.at(0));
        if (qa.size() > 1) {
            const QString price = CDecimal::fromString(qa.at(1)).divided(CDecimal::fromString(qa.at(0)), 4).toString();
            cells += QStringLiteral(";单价=%1;金额=%2").arg(price, qa.at(1));
        }
        if (more > 0) {
            cells += lines.at(i).mid(more);
        }
        f.setLine(i + 1, cells);
    }
    int serial = 0;
    const auto saved = f.saveNew();
    if (!saved.ok) {
        qWarning("saving %s: %s", qPrintable(form), qPrintable(saved.message));
    } else if (const CResult a = audit ? f.service().audit(saved.value.serial) : CResult::done(); !a.ok) {
        qWarning("auditing %s: %s", qPrintable(form), qPrintable(a.message));
    } else {
        serial = saved.value.serial;
    }
    db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 5"));
    return serial;
}

QStringList tst_CCostingService::issueCosts(const QString &material)
{
    QStringList out;
    CRecordset r = db().query(QStringLiteral("select coalesce(kcckd2_dj::numeric(18,4)::text, 'null') || '/' || "
                                             "coalesce(kcckd2_je::text, 'null')\n"
                                             "  from kcckd1 join kcckd2 on kcckd2_lsbh = kcckd1_lsbh\n"
                                             " where kcckd2_wlbh = ? and kcckd1_ywrq >= '20240501'\n"
                                             " order by kcckd1_ywrq, kcckd1_lsbh, kcckd2_flh"),
                              {material});
    while (r.next()) {
        out << r.text(0);
    }
    return out;
}

QStringList tst_CCostingService::lineCosts(const QString &table)
{
    QStringList out;
    CRecordset r = db().query(QStringLiteral("select %1_wlbh || ':' || coalesce(%1_dj::numeric(18,4)::text, 'null') || "
                                             "'/' || coalesce(%1_je::text, 'null') from %1 order by %1_id")
                                  .arg(table));
    while (r.next()) {
        out << r.text(0);
    }
    return out;
}

QString tst_CCostingService::lineState()
{
    return db()
        .scalar(QStringLiteral(
            "select string_agg(t, ' ' order by t) from (\n"
            "select 'R' || kcrkd2_id || ':' || coalesce(kcrkd2_dj::text, '-') || '/' || coalesce(kcrkd2_je::text, '-') "
            "|| '@' || xmin::text as t from kcrkd2\n"
            "union all\n"
            "select 'I' || kcckd2_id || ':' || coalesce(kcckd2_dj::text, '-') || '/' || coalesce(kcckd2_je::text, '-') "
            "|| '@' || xmin::text from kcckd2) s"))
        .toString();
}

// M02: 10 for 100.00 before May, 15 for 180.00 in May: (100+180)/25 = 11.2000 for every issue.
void tst_CCostingService::seedWeighted()
{
    QVERIFY(document(kReceipt, QStringLiteral("2024.04.20"), {"M02=10@100"}) > 0);
    QVERIFY(document(kReceipt, QStringLiteral("2024.05.03"), {"M02=15@180"}) > 0);
    QVERIFY(document(kIssue, QStringLiteral("2024.05.02"), {"M02=3"}) > 0);
    QVERIFY(document(kIssue, QStringLiteral("2024.05.20"), {"M02=2"}) > 0);
}

// M01: 10 for 100.00 before May; issue 4 on the 2nd; 10 for 130.00 in and issues of 2 and 3 on
// the 5th; issue 5 on the 8th.
void tst_CCostingService::seedMoving()
{
    QVERIFY(document(kReceipt, QStringLiteral("2024.04.20"), {"M01=10@100"}) > 0);
    QVERIFY(document(kIssue, QStringLiteral("2024.05.02"), {"M01=4"}) > 0);
    QVERIFY(document(kIssue, QStringLiteral("2024.05.05"), {"M01=2"}) > 0);
    QVERIFY(document(kReceipt, QStringLiteral("2024.05.05"), {"M01=10@130"}) > 0);
    QVERIFY(document(kIssue, QStringLiteral("2024.05.05"), {"M01=3"}) > 0);
    QVERIFY(document(kIssue, QStringLiteral("2024.05.08"), {"M01=5"}) > 0);
}

// Every issue line of the period takes the month's average, an unaudited one too; the receipts
// keep their amounts.
void tst_CCostingService::weightedAverageOfTheMonth()
{
    QV_REQUIRE_DB();
    seedWeighted();
    QVERIFY(document(kIssue, QStringLiteral("2024.05.21"), {"M02=1.5"}, false) > 0);
    const CResult r = CCostingService(db()).costWeightedAverage();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, kDone);
    QCOMPARE(issueCosts(QStringLiteral("M02")),
             QStringList({QStringLiteral("11.2000/33.60"), QStringLiteral("11.2000/22.40"),
                          QStringLiteral("11.2000/16.80")}));
    QCOMPARE(db().scalar("select string_agg(kcrkd2_je::text, ' ' order by kcrkd2_id) from kcrkd2").toString(),
             QStringLiteral("100.00 180.00"));
}

// The two issues of the 5th both take the balance before the day plus the day's receipt, the
// second whatever the serial order; the issue of the 8th takes what the earlier issues left:
// 11 for 130.62.
void tst_CCostingService::movingAverageFollowsEachDay()
{
    QV_REQUIRE_DB();
    seedMoving();
    const CResult r = CCostingService(db()).costMovingAverage();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, kDone);
    QCOMPARE(issueCosts(QStringLiteral("M01")),
             QStringList({QStringLiteral("10.0000/40.00"), QStringLiteral("11.8750/23.75"),
                          QStringLiteral("11.8750/35.63"), QStringLiteral("11.8745/59.37")}));
}

// The moving average divides as the server does: the quotient rounded once at the scale the server
// chooses for it, then to the price decimals (a 1.23445 that the server carries to 16 places
// becomes 1.2345, where one rounding of the exact quotient would give 1.2344).
void tst_CCostingService::movingAverageDividesAsTheServer_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("places");
    QTest::newRow("the month's example") << QStringLiteral("280.00") << QStringLiteral("25") << 4;
    QTest::newRow("a third") << QStringLiteral("100.00") << QStringLiteral("3") << 4;
    QTest::newRow("negative balance") << QStringLiteral("-130.62") << QStringLiteral("11") << 4;
    QTest::newRow("rounded twice, above one") << QStringLiteral("2469050.06") << QStringLiteral("2000121.560209") << 4;
    QTest::newRow("rounded twice, below one") << QStringLiteral("246910.39") << QStringLiteral("2000084.163629") << 4;
    QTest::newRow("large price") << QStringLiteral("98765432.10") << QStringLiteral("0.5") << 6;
    QTest::newRow("tiny price") << QStringLiteral("0.01") << QStringLiteral("999999.999999") << 6;
    QTest::newRow("no decimals") << QStringLiteral("7.50") << QStringLiteral("2") << 0;
}

void tst_CCostingService::movingAverageDividesAsTheServer()
{
    QV_REQUIRE_DB();
    QFETCH(QString, amount);
    QFETCH(QString, quantity);
    QFETCH(int, places);
    const QString server =
        db().scalar(QStringLiteral("select round(?::numeric(18,2) / ?::numeric(18,6), ?::int)::text"),
                    {amount, quantity, places})
            .toString();
    const CDecimal ours =
        CMovingAverage::serverQuotient(CDecimal::fromString(amount), CDecimal::fromString(quantity), places);
    QCOMPARE(ours, CDecimal::fromString(server));
}

// 出库核算 runs both averages; each alone leaves the other method's materials as they were.
void tst_CCostingService::bothAveragesInOneRun()
{
    QV_REQUIRE_DB();
    seedWeighted();
    seedMoving();
    const QStringList movingBefore = issueCosts(QStringLiteral("M01"));
    QVERIFY(CCostingService(db()).costWeightedAverage().ok);
    QCOMPARE(issueCosts(QStringLiteral("M01")), movingBefore);
    const CResult r = CCostingService(db()).costIssues();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, kDone);
    QCOMPARE(issueCosts(QStringLiteral("M02")),
             QStringList({QStringLiteral("11.2000/33.60"), QStringLiteral("11.2000/22.40")}));
    QCOMPARE(issueCosts(QStringLiteral("M01")),
             QStringList({QStringLiteral("10.0000/40.00"), QStringLiteral("11.8750/23.75"),
                          QStringLiteral("11.8750/35.63"), QStringLiteral("11.8745/59.37")}));
}

// A run over costs already right writes no line at all (no new row versions).
void tst_CCostingService::secondRunWritesNothing()
{
    QV_REQUIRE_DB();
    seedWeighted();
    seedMoving();
    QVERIFY(CCostingService(db()).costIssues().ok);
    const QString after = lineState();
    QVERIFY(CCostingService(db()).costIssues().ok);
    QCOMPARE(lineState(), after);
}

// A balance whose quantity is zero prices its issues at 0; an issue whose key has no earlier
// row, and an unaudited issue, keep what they had; a transfer in does not enter the average of
// the receiving warehouse.
void tst_CCostingService::movingAverageEdges()
{
    QV_REQUIRE_DB();
    // 成品仓: in and out in April, nothing left but the amount of a costless issue
    QVERIFY(document(kReceipt, QStringLiteral("2024.04.10"), {"M01=5@50"}, true, kFinished) > 0);
    QVERIFY(document(kIssue, QStringLiteral("2024.04.11"), {"M01=5"}, true, kFinished) > 0);
    const int zero = document(kIssue, QStringLiteral("2024.05.06"), {"M01=1"}, true, kFinished);
    // 备件仓: no M01 ever came in
    const int none = document(kIssue, QStringLiteral("2024.05.06"), {"M01=2"}, true, kSpare);
    QVERIFY(document(kReceipt, QStringLiteral("2024.05.01"), {"M01=4@48"}) > 0);
    const int unaudited = document(kIssue, QStringLiteral("2024.05.06"), {"M01=1"}, false);
    const int audited = document(kIssue, QStringLiteral("2024.05.06"), {"M01=1"});
    QVERIFY(zero > 0 && none > 0 && unaudited > 0 && audited > 0);
    const auto cost = [&](int serial) {
        return db()
            .scalar(QStringLiteral("select coalesce(kcckd2_dj::numeric(18,4)::text, 'null') || '/' || "
                                   "coalesce(kcckd2_je::text, 'null') from kcckd2 where kcckd2_lsbh = ?"),
                    {serial})
            .toString();
    };
    const QString noneBefore = cost(none);
    const QString unauditedBefore = cost(unaudited);
    const CResult r = CCostingService(db()).costMovingAverage();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(cost(zero), QStringLiteral("0.0000/0.00"));
    QCOMPARE(cost(none), noneBefore);
    QCOMPARE(cost(unaudited), unauditedBefore);
    QCOMPARE(cost(audited), QStringLiteral("12.0000/12.00"));
}

// Issues with no earlier row of their key keep their cost, and the balance of the days after them
// still counts them with it.
void tst_CCostingService::costlessIssuesCountOnLaterDays()
{
    QV_REQUIRE_DB();
    const int first = document(kIssue, QStringLiteral("2024.05.06"), {"M01=2"}, true, kSpare);
    QVERIFY(first > 0);
    db().execute(QStringLiteral("update kcckd2 set kcckd2_dj = 10, kcckd2_je = 20 where kcckd2_lsbh = ?"), {first});
    QVERIFY(document(kReceipt, QStringLiteral("2024.05.07"), {"M01=4@192"}, true, kSpare) > 0);
    const int later = document(kIssue, QStringLiteral("2024.05.08"), {"M01=1"}, true, kSpare);
    QVERIFY(later > 0);
    const CResult r = CCostingService(db()).costMovingAverage();
    QVERIFY2(r.ok, qPrintable(r.message));
    const auto cost = [&](int serial) {
        return db()
            .scalar(QStringLiteral("select kcckd2_dj::numeric(18,4)::text || '/' || kcckd2_je::text from kcckd2 "
                                   "where kcckd2_lsbh = ?"),
                    {serial})
            .toString();
    };
    QCOMPARE(cost(first), QStringLiteral("10.0000/20.00"));
    // 2 at 20.00 out, 4 at 192.00 in: 2 left worth 172.00
    QCOMPARE(cost(later), QStringLiteral("86.0000/86.00"));
}

// Both averages cost the sending side of a transfer and the consumed side of a conversion; the
// produced side keeps its amount and, as the transfer in, counts in no average.
void tst_CCostingService::transfersAndConversionsAreCosted()
{
    QV_REQUIRE_DB();
    QVERIFY(document(kReceipt, QStringLiteral("2024.04.20"), {"M01=10@100", "M02=10@100"}) > 0);
    QVERIFY(document(kReceipt, QStringLiteral("2024.05.01"), {"M02=15@180"}) > 0);
    QVERIFY(document(QStringLiteral("调拨移库单"), QStringLiteral("2024.05.03"), {"M01=4", "M02=4"}, true, kRaw,
                     kFinished) > 0);
    QVERIFY(document(QStringLiteral("形态转换单"), QStringLiteral("2024.05.04"),
                     {"M01=2;分录状态=转换前", "M02=2;分录状态=转换前", "M01=1;分录状态=转换后"}) > 0);
    const QString produced = lineCosts(QStringLiteral("kcyxd2")).constLast();
    const CResult r = CCostingService(db()).costIssues();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(lineCosts(QStringLiteral("kcykd2")),
             QStringList({QStringLiteral("M01:10.0000/40.00"), QStringLiteral("M02:11.2000/44.80")}));
    QCOMPARE(lineCosts(QStringLiteral("kcyxd2")),
             QStringList({QStringLiteral("M01:10.0000/20.00"), QStringLiteral("M02:11.2000/22.40"), produced}));
}

// A run rewrites the price and amount of the issue-side lines beside the old row, in every line
// table it costs: no index of those tables holds either, so no index entry is written (the rows
// counted in the run's own transaction).
void tst_CCostingService::rewrittenLinesStayOnTheirPage()
{
    QV_REQUIRE_DB();
    QVERIFY(document(kReceipt, QStringLiteral("2024.04.20"), {"M01=10@100", "M02=10@100"}) > 0);
    QVERIFY(document(kReceipt, QStringLiteral("2024.05.01"), {"M01=10@150", "M02=15@180"}) > 0);
    QVERIFY(document(kIssue, QStringLiteral("2024.05.02"), {"M01=3", "M02=3"}) > 0);
    QVERIFY(document(QStringLiteral("调拨移库单"), QStringLiteral("2024.05.03"), {"M01=4", "M02=4"}, true, kRaw,
                     kFinished) > 0);
    QVERIFY(document(QStringLiteral("形态转换单"), QStringLiteral("2024.05.04"),
                     {"M01=2;分录状态=转换前", "M02=2;分录状态=转换前", "M01=1;分录状态=转换后"}) > 0);
    // the session's counts not yet sent to the statistics come along: what the run adds counts
    const auto written = [this]() {
        CRecordset rs = db().query(QStringLiteral("select relname, n_tup_upd, n_tup_hot_upd\n"
                                                  "  from pg_stat_xact_user_tables\n"
                                                  " where relname in ('kcckd2', 'kcykd2', 'kcyxd2')"));
        QMap<QString, QPair<qint64, qint64>> out;
        while (rs.next()) {
            out[rs.text(0)] = {rs.value(1).toLongLong(), rs.value(2).toLongLong()};
        }
        return out;
    };
    db().begin();
    auto rollback = qScopeGuard([this]() { db().rollback(); });
    const auto before = written();
    const CResult r = CCostingService(db()).costIssues();
    QVERIFY2(r.ok, qPrintable(r.message));
    const auto after = written();
    QStringList rewritten;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const QPair<qint64, qint64> was = before.value(it.key());
        rewritten << QStringLiteral("%1 %2/%3").arg(it.key()).arg(it->first - was.first).arg(it->second - was.second);
    }
    QCOMPARE(rewritten.join(QStringLiteral(", ")), QStringLiteral("kcckd2 2/2, kcykd2 2/2, kcyxd2 2/2"));
}

// A failing write of the moving average takes back what the weighted average wrote before it.
void tst_CCostingService::failureUndoesTheWholeRun()
{
    QV_REQUIRE_DB();
    seedWeighted();
    seedMoving();
    const QString before = lineState();
    db().execute(QStringLiteral("alter table kcckd2 add constraint costing_probe "
                                "check (kcckd2_wlbh <> 'M01' or coalesce(kcckd2_je, 0) < 50) not valid"));
    const CResult r = CCostingService(db()).costIssues();
    db().execute(QStringLiteral("alter table kcckd2 drop constraint costing_probe"));
    QVERIFY(!r.ok);
    QVERIFY(r.failure);
    // the server's refusal, in Chinese
    QCOMPARE(r.message, QStringLiteral("数据不符合数据库的约束条件,没有保存"));
    QCOMPARE(lineState(), before);
}

// A run whose connection is ended while it writes the moving average (it waits on a line that
// another session holds) leaves every line as it was, the weighted average's too.
void tst_CCostingService::killedRunUndoesTheWholeRun()
{
    QV_REQUIRE_DB();
    seedWeighted();
    seedMoving();
    const QString before = lineState();
    CDatabase holder(m_book.params());
    holder.begin();
    holder.query(QStringLiteral("select 1 from kcckd2 where kcckd2_wlbh = 'M01' for update"));
    CResult r;
    std::thread run([&]() {
        CDatabase worker(m_book.params());
        r = CCostingService(worker).costIssues();
    });
    const bool waited = LockRace::waitForLockWaiter(db());
    db().query(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity\n"
                              " where datname = current_database() and wait_event_type = 'Lock'"
                              "   and backend_type = 'client backend'"));
    run.join();
    holder.rollback();
    QVERIFY(waited);
    QVERIFY(!r.ok);
    QVERIFY(r.failure);
    QCOMPARE(lineState(), before);
}

// A weighted-average material without receipts in the period keeps its issue costs.
void tst_CCostingService::weightedAverageLeavesMaterialsWithoutReceipts()
{
    QV_REQUIRE_DB();
    QVERIFY(document(kReceipt, QStringLiteral("2024.04.20"), {"M02=10@100"}) > 0);
    QVERIFY(document(kIssue, QStringLiteral("2024.05.02"), {"M02=3"}) > 0);
    const QStringList before = issueCosts(QStringLiteral("M02"));
    QVERIFY(CCostingService(db()).costWeightedAverage().ok);
    QCOMPARE(issueCosts(QStringLiteral("M02")), before);
}

void tst_CCostingService::conversionPricesTheProducedLines_data()
{
    QTest::addColumn<QStringList>("produced");
    QTest::addColumn<QStringList>("costs"); // the consumed line, then the produced ones
    QTest::newRow("one product") << QStringList{"M02=5"}
                                 << QStringList{"M01:10.0000/100.00", "M02:20.0000/100.00"};
    QTest::newRow("a cent short: the first of the largest takes it")
        << QStringList{"M02=1", "M02=1", "M02=1"}
        << QStringList{"M01:10.0000/100.00", "M02:33.3333/33.34", "M02:33.3333/33.33", "M02:33.3333/33.33"};
    QTest::newRow("a cent over: the largest gives it back")
        << QStringList{"M02=1", "M02=3", "M02=3"}
        << QStringList{"M01:10.0000/100.00", "M02:14.2857/14.29", "M02:14.2857/42.85", "M02:14.2857/42.86"};
}

// 10 consumed at 100.00 (the moving average's cost): the produced lines share the amount by
// quantity, the total kept to the cent; a second run changes nothing, the consumed line least.
void tst_CCostingService::conversionPricesTheProducedLines()
{
    QV_REQUIRE_DB();
    QFETCH(QStringList, produced);
    QFETCH(QStringList, costs);
    QVERIFY(document(kReceipt, QStringLiteral("2024.04.20"), {"M01=10@100"}) > 0);
    QStringList lines{QStringLiteral("M01=10;分录状态=转换前")};
    for (const QString &p : produced) {
        lines << p + QStringLiteral(";分录状态=转换后");
    }
    QVERIFY(document(QStringLiteral("形态转换单"), QStringLiteral("2024.05.05"), lines) > 0);
    QVERIFY(CCostingService(db()).costMovingAverage().ok);
    const CResult r = CCostingService(db()).costReceipts();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, kDone);
    QCOMPARE(lineCosts(QStringLiteral("kcyxd2")), costs);
    QVERIFY(CCostingService(db()).costReceipts().ok);
    QCOMPARE(lineCosts(QStringLiteral("kcyxd2")), costs);
}

// An outsourcing issue of 30 costs 360.00; a write-off of 25 of it with a return of two lines
// (6 and 4, processing cost 50 and 30) charges 300.00 to the return: 180/120, amounts 230/150,
// the header the processing cost 80.00. A return of the period not written off gets its
// processing cost as amount.
void tst_CCostingService::returnsTakeTheirShareOfTheWrittenOffIssues()
{
    QV_REQUIRE_DB();
    db().executeScript(QStringLiteral("truncate wwhxd1, wwhxd2"));
    QVERIFY(document(kReceipt, QStringLiteral("2024.04.20"), {"M01=100@1200"}) > 0);
    const int issue = document(QStringLiteral("委外出库单"), QStringLiteral("2024.05.02"), {"M01=30"});
    QVERIFY(issue > 0);
    QVERIFY(CCostingService(db()).costMovingAverage().ok);
    QCOMPARE(issueCosts(QStringLiteral("M01")), QStringList{QStringLiteral("12.0000/360.00")});
    const int ret = document(QStringLiteral("委外回收单"), QStringLiteral("2024.05.10"), {"M02=6", "M02=4"});
    const int other = document(QStringLiteral("委外回收单"), QStringLiteral("2024.05.11"), {"M02=1"});
    QVERIFY(ret > 0 && other > 0);
    // the processing cost, as the outsourcing invoice writes it
    db().execute(QStringLiteral("update kcrkd2 set kcrkd2_jgcb = case kcrkd2_sssl when 6 then 50 when 4 then 30 "
                                "else 20 end"));
    db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 5"));
    const CResult w = COutsourcingWriteOffService(db()).writeOff(
        QStringLiteral("S01"), QStringLiteral("2024.05.20"), {{1, ret, true}, {2, ret, true}},
        {{1, issue, 1, QStringLiteral("25")}});
    QVERIFY2(w.ok, qPrintable(w.message));

    const CResult r = CCostingService(db()).costReceipts();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, kDone);
    QCOMPARE(db().scalar("select string_agg(kcrkd2_lsbh || ':' || coalesce(kcrkd2_clcb::text, 'null') || '/' || "
                         "kcrkd2_je, ' ' order by kcrkd2_id) from kcrkd2 join kcrkd1 on kcrkd1_lsbh = kcrkd2_lsbh "
                         "where kcrkd1_pjlx = 'A7'")
                 .toString(),
             QStringLiteral("%1:180.00/230.00 %1:120.00/150.00 %2:0.00/20.00").arg(ret).arg(other));
    QCOMPARE(db().scalar("select string_agg(kcrkd1_je::text, ' ' order by kcrkd1_lsbh) from kcrkd1 "
                         "where kcrkd1_pjlx = 'A7'")
                 .toString(),
             QStringLiteral("80.00 20.00"));
    // the issue itself is left as it was
    QCOMPARE(issueCosts(QStringLiteral("M01")), QStringList{QStringLiteral("12.0000/360.00")});
}

void tst_CCostingService::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("holdLock");
    QTest::addColumn<QString>("message");
    QTest::newRow("no calendar row for the period") << "delete from sysmonth where sysmonth_qj = 5" << false
                                                    << kNoPeriod;
    QTest::newRow("another run holds the costing lock") << "" << true << kBusy;
}

void tst_CCostingService::refusalsChangeNothing()
{
    QV_REQUIRE_DB();
    QFETCH(QString, setup);
    QFETCH(bool, holdLock);
    QFETCH(QString, message);
    seedWeighted();
    seedMoving();
    if (!setup.isEmpty()) {
        db().execute(setup);
    }
    const QString before = lineState();
    CDatabase other(m_book.params());
    if (holdLock) {
        // a run on another connection whose transaction is still open
        other.begin();
        QVERIFY(CCostingService(other).costReceipts().ok);
    }
    for (const bool receipts : {false, true}) {
        const CResult r = receipts ? CCostingService(db()).costReceipts() : CCostingService(db()).costIssues();
        QVERIFY(!r.ok);
        QVERIFY(!r.failure);
        QCOMPARE(r.message, message);
        QCOMPARE(lineState(), before);
        QVERIFY(db().isIdle());
    }
    if (holdLock) {
        other.rollback();
        QVERIFY(CCostingService(db()).costIssues().ok);
    }
}

void tst_CCostingService::auditAndRunWaitForEachOther_data()
{
    QTest::addColumn<bool>("runFirst");
    QTest::addColumn<QStringList>("costs"); // of the May issues of M02 afterwards
    QTest::newRow("audit while a run holds the book")
        << true << QStringList{QStringLiteral("11.2000/33.60"), QStringLiteral("11.2000/22.40")};
    QTest::newRow("run while an audit holds the book")
        << false << QStringList{QStringLiteral("12.0000/36.00"), QStringLiteral("12.0000/24.00")};
}

// A run rewrites lines of the period's documents and then headers, an audit its header and then
// the stock: each takes the book's row first, so one waits there for the other to commit instead
// of both meeting halfway. A run that waited for an audit costs with the receipt it audited.
void tst_CCostingService::auditAndRunWaitForEachOther()
{
    QV_REQUIRE_DB();
    QFETCH(bool, runFirst);
    QFETCH(QStringList, costs);
    seedWeighted();
    const int receipt = document(kReceipt, QStringLiteral("2024.05.20"), {"M02=5@80"}, false);
    QVERIFY(receipt > 0);
    CDatabase first(m_book.params());
    first.begin();
    const CResult held =
        runFirst ? CCostingService(first).costIssues() : Form(first, kReceipt).service().audit(receipt);
    QVERIFY2(held.ok, qPrintable(held.message));
    CResult second;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase own(m_book.params());
        second = runFirst ? Form(own, kReceipt).service().audit(receipt) : CCostingService(own).costIssues();
    });
    QVERIFY(waited);
    QVERIFY2(second.ok, qPrintable(second.message));
    QCOMPARE(db().scalar(QStringLiteral("select kcrkd1_shbz from kcrkd1 where kcrkd1_lsbh = ?"), {receipt}).toInt(), 1);
    QCOMPARE(issueCosts(QStringLiteral("M02")), costs);
}

// A save writes unaudited documents only, which a run never touches: it is not held up while a
// run holds the book (a save that waited would fail on the lock timeout instead of hanging).
void tst_CCostingService::saveGoesOnWhileARunHoldsTheBook()
{
    QV_REQUIRE_DB();
    seedWeighted();
    CDatabase first(m_book.params());
    first.begin();
    const CResult held = CCostingService(first).costIssues();
    QVERIFY2(held.ok, qPrintable(held.message));
    CDatabase own(m_book.params());
    own.execute(QStringLiteral("set lock_timeout = '5s'"));
    Form f(own, kReceipt, context());
    QHash<QString, QString> header = headerDefaults(kReceipt);
    header[QStringLiteral("日期")] = QStringLiteral("2024.05.20");
    header[QStringLiteral("入库仓")] = kRaw;
    f.CPlainBillForm::startNew(header);
    f.setLine(1, QStringLiteral("物料编号=M02;数量=5"));
    const auto saved = f.saveNew();
    first.rollback();
    QVERIFY2(saved.ok, qPrintable(saved.message));
}

// 出库核算 as the menu runs it: a No leaves the book alone; a Yes costs and then says so; a
// refusal is a notice, not the success text.
void tst_CCostingService::commandAsksThenTellsTheOutcome()
{
    QV_REQUIRE_DB();
    seedMoving();
    const QStringList before = issueCosts(QStringLiteral("M01"));
    CScriptedPrompts prompts;
    prompts.answerNo();
    QVERIFY(!CCostingCommand::run(db(), CCostingCommand::Run::Issues));
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("本次核算将可能花费您几分钟的时间，请耐心等待成功提示，继续吗?")});
    QCOMPARE(issueCosts(QStringLiteral("M01")), before);

    prompts.clear();
    prompts.answerYes();
    QVERIFY(CCostingCommand::run(db(), CCostingCommand::Run::Issues));
    QCOMPARE(prompts.entries().size(), 2);
    QCOMPARE(prompts.entries().at(1).kind, CPrompts::Kind::Information);
    QCOMPARE(prompts.entries().at(1).title, QStringLiteral("系统提示"));
    QCOMPARE(prompts.lastText(), kDone);
    QCOMPARE(issueCosts(QStringLiteral("M01")).constLast(), QStringLiteral("11.8745/59.37"));

    prompts.clear();
    prompts.answerYes();
    db().execute(QStringLiteral("delete from sysmonth where sysmonth_qj = 5"));
    QVERIFY(!CCostingCommand::run(db(), CCostingCommand::Run::Receipts));
    QCOMPARE(prompts.entries().at(1).kind, CPrompts::Kind::Warning);
    QCOMPARE(prompts.lastText(), kNoPeriod);
}

// 出库核算 shows a window for the whole run: its steps appear while the run works (the window
// takes them through the event loop, so it paints meanwhile), and the costs are those of a run
// without a window.
void tst_CCostingService::commandShowsItsStepsWhileItRuns()
{
    QV_REQUIRE_DB();
    seedMoving();
    QVERIFY(CCostingService(db()).costIssues().ok);
    const QStringList quiet = issueCosts(QStringLiteral("M01"));
    db().execute(QStringLiteral("update kcckd2 set kcckd2_dj = null, kcckd2_je = null"));

    QStringList shown;
    QString title;
    int visibleTicks = 0;
    QTimer poll;
    CProgressRun::setWatcher([&](CProgressWindow *window) {
        title = window->windowTitle();
        QObject::connect(window, &CProgressWindow::stepShown, window, [&shown](const QString &step) { shown << step; });
        // the window is on screen, and the event loop runs, while the work goes on
        QObject::connect(&poll, &QTimer::timeout, window, [&visibleTicks, window] { visibleTicks += window->isVisible(); });
        poll.start(1);
    });
    const auto unwatch = qScopeGuard([] { CProgressRun::setWatcher({}); });
    CScriptedPrompts prompts;
    prompts.answerYes();
    QVERIFY(CCostingCommand::run(db(), CCostingCommand::Run::Issues));
    poll.stop();
    QCOMPARE(prompts.lastText(), kDone);
    QCOMPARE(title, QStringLiteral("出库核算"));
    QCOMPARE(shown.first(), QStringLiteral("正在锁定账套,读取当前会计期"));
    QVERIFY2(shown.indexOf(QStringLiteral("全月加权平均: 正在计算出库成本")) <
                     shown.indexOf(QStringLiteral("移动平均: 正在计算出库成本")) &&
                 shown.contains(QStringLiteral("移动平均: 正在读取本期收发记录")),
             qPrintable(shown.join(QLatin1Char('|'))));
    QCOMPARE(shown.last(), QStringLiteral("正在保存核算结果"));
    QVERIFY(visibleTicks > 0);
    QCOMPARE(issueCosts(QStringLiteral("M01")), quiet);
}

// RecalcIssueCost and RecalcMovingAverageCost reach the settlement's runs on the book connection.
void tst_CCostingService::applicationForwardsToTheInstalledRuns()
{
    QV_REQUIRE_DB();
    seedWeighted();
    seedMoving();
    const QStringList moving = issueCosts(QStringLiteral("M01"));
    CQVSoftApp app;
    app.m_pConnection = std::make_unique<CDatabase>(m_book.params());
    CCostingRunner::install();
    CScriptedPrompts prompts;
    QVERIFY(app.RecalcIssueCost());
    QCOMPARE(issueCosts(QStringLiteral("M02")),
             QStringList({QStringLiteral("11.2000/33.60"), QStringLiteral("11.2000/22.40")}));
    QCOMPARE(issueCosts(QStringLiteral("M01")), moving);
    QVERIFY(app.RecalcMovingAverageCost());
    QCOMPARE(issueCosts(QStringLiteral("M01")).constFirst(), QStringLiteral("10.0000/40.00"));
    QVERIFY(prompts.entries().isEmpty());

    db().execute(QStringLiteral("delete from sysmonth where sysmonth_qj = 5"));
    QVERIFY(!app.RecalcMovingAverageCost());
    QCOMPARE(prompts.texts(), QStringList{kNoPeriod});
    CCostingRuns::setInstance(nullptr);
}

QTEST_MAIN(tst_CCostingService)
#include "tst_CCostingService.moc"
