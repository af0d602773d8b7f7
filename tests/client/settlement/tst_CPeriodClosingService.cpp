#include "BillTestBook.h"
#include "CDatabase.h"
#include "CPeriodClosingService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QtTest>

#include <thread>

using namespace BillTestBook;

namespace {
using Move = CPeriodClosingService::Move;

QString tr8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kOutsidePeriod = QStringLiteral("当前日期不属于本会计期,操作被取消。"
                                               "单据日期 2024.05.10 不在当前会计期间 2024年第6期(2024.06.01 至 2024.06.30)内。");
} // namespace

// Period close and reopen, end and undo of initialisation on a real book of 2024 (BillTestBook:
// opened, current period May, monthly calendar). Documents are written straight into the tables
// where only their date, number and audit flag matter, and through the document service where the
// race with an audit is the point.
class tst_CPeriodClosingService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void closeAndReopenFollowTheCalendar_data();
    void closeAndReopenFollowTheCalendar();
    void closingStockFollowsThePeriods();
    void documentsOfThePeriodRefuse_data();
    void documentsOfThePeriodRefuse();
    void runRefusesAStateOtherThanAsked();
    void endAndUndoInitialisation_data();
    void endAndUndoInitialisation();

    void yearCloseMovesToTheNextYear();
    void yearCloseRefusalsChangeNothing_data();
    void yearCloseRefusalsChangeNothing();
    void clearingRefusesOpenBusiness_data();
    void clearingRefusesOpenBusiness();
    void clearingCarriesTheYearForward();
    void clearingFailureLeavesTheBookAsItWas_data();
    void clearingFailureLeavesTheBookAsItWas();
    void documentSavedDuringTheClearingComesAfterIt_data();
    void documentSavedDuringTheClearingComesAfterIt();

    void twoClosesAtOnceMoveThePeriodOnce_data();
    void twoClosesAtOnceMoveThePeriodOnce();
    void noAuditCommitsIntoAClosedPeriod_data();
    void noAuditCommitsIntoAClosedPeriod();
    void auditWaitsForAReopenAndBooksIntoTheReopenedPeriod();
    void twoYearClosesAtOnceMoveTheYearOnce();

private:
    CDatabase &db() { return m_book.db(); }
    void setBook(int period, int opened = 1, int year = 2024);
    int period() { return db().scalar(QStringLiteral("select lsztxx_dqqj from lsztxx")).toInt(); }
    int year() { return db().scalar(QStringLiteral("select lsztxx_dqnd from lsztxx")).toInt(); }
    QString calendar()
    {
        return db()
            .scalar(QStringLiteral("select string_agg(sysmonth_qj || ':' || sysmonth_begin || '-' || sysmonth_end, ' ' "
                                   "order by sysmonth_qj) from sysmonth"))
            .toString();
    }
    QString defaultCalendar(int y)
    {
        return db()
            .scalar(QStringLiteral("select string_agg(qj || ':' || begin_date || '-' || end_date, ' ' order by qj) "
                                   "from qv_default_periods(?)"),
                    {y})
            .toString();
    }
    int documents()
    {
        return db()
            .scalar(QStringLiteral("select (select count(*) from kcrkd1) + (select count(*) from kcrkd2) "
                                   "+ (select count(*) from fkd1) + (select count(*) from cgfp1)"))
            .toInt();
    }
    int opened() { return db().scalar(QStringLiteral("select lsztxx_cshzt from lsztxx")).toInt(); }
    // True once n sessions of the book wait on a lock; false after five seconds.
    bool waitForLockWaiters(int n)
    {
        for (int i = 0; i < 250; ++i) {
            if (db().scalar(QStringLiteral("select count(*) from pg_stat_activity "
                                           "where datname = current_database() and wait_event_type = 'Lock'"))
                    .toInt() >= n) {
                return true;
            }
            QThread::msleep(20);
        }
        return false;
    }
    // A header of a stock receipt (with one line), payment or purchase / sales invoice.
    void insertDocument(const QString &kind, int serial, const QString &number, const QString &date, int audited);
    // A saved document of the book's form, audited or not, dated in May; its serial, 0 on failure.
    int receipt(bool audit);
    // A book of 2024 at its year end with everything a clearing meets (see the definition).
    void seedYear();
    // One text of a query's rows, for comparing before and after.
    QString rows(const QString &sql) { return db().scalar(sql).toString(); }
    // The stock per warehouse, material, feature and batch: quantity, auxiliary quantity, value.
    QString stock()
    {
        return rows(QStringLiteral(
            "select string_agg(k, ' ' order by k) from (\n"
            "  select format('%s/%s/%s/%s=%s;%s;%s', ff_ckbh, ff_wlbh, ff_mbbh, ff_pch,\n"
            "                trim_scale(sum(ff_sl * ff_flag)), trim_scale(sum(ff_fsl * ff_flag)),\n"
            "                trim_scale(sum(coalesce(ff_je, 0) * ff_flag))) as k\n"
            "    from v_ball where ff_shbz = 1 and ff_qcbz = 0 group by ff_ckbh, ff_wlbh, ff_mbbh, ff_pch\n"
            "  having sum(ff_sl * ff_flag) <> 0 or sum(ff_fsl * ff_flag) <> 0\n"
            "      or sum(coalesce(ff_je, 0) * ff_flag) <> 0) s"));
    }
    // The kept balance table, and what a rebuild from the movements would make of it.
    QString balanceTable()
    {
        return rows(QStringLiteral("select string_agg(format('%s/%s/%s/%s=%s;%s;%s', ckbh, wlbh, mbbh, pch, "
                                   "trim_scale(sl), trim_scale(fsl), bs), ' ' order by wlbh, mbbh, pch, ckbh) "
                                   "from qv_stock_balance"));
    }
    QString rebuiltBalance()
    {
        return rows(QStringLiteral(
            "select string_agg(format('%s/%s/%s/%s=%s;%s;%s', ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, trim_scale(sl),\n"
            "                         trim_scale(fsl), bs), ' ' order by ff_wlbh, ff_mbbh, ff_pch, ff_ckbh)\n"
            "  from (select ff_wlbh, ff_mbbh, ff_pch, ff_ckbh, sum(ff_sl * ff_flag) as sl,\n"
            "               sum(ff_fsl * ff_flag) as fsl, count(*) as bs\n"
            "          from v_ball where ff_shbz = 1 and ff_qcbz = 0 group by 1, 2, 3, 4) s"));
    }
    // Every partner's balance other than zero: audited current-account rows, a stock document
    // until an invoice took it over.
    QString partners()
    {
        return rows(QStringLiteral("select string_agg(format('%s=%s', ff_dwbh, b), ' ' order by ff_dwbh) from (\n"
                                   "  select ff_dwbh, sum(ff_je * ff_flag) as b from v_ballzl\n"
                                   "   where ff_shbz = 1 and ff_gjbz = 0\n"
                                   "   group by ff_dwbh having sum(ff_je * ff_flag) <> 0) s"));
    }
    QString openOrders()
    {
        return rows(QStringLiteral(
            "select string_agg(k, ' ' order by k) from (\n"
            "  select format('C%s/%s=%s;%s;%s', dd_lsbh, dd_flh, trim_scale(dd_wzxsl), trim_scale(dd_zxsl),\n"
            "                trim_scale(dd_wzxfsl)) as k\n"
            "    from v_cgdd_open\n"
            "  union all\n"
            "  select format('X%s/%s=%s;%s;%s', dd_lsbh, dd_flh, trim_scale(dd_wzxsl), trim_scale(dd_zxsl),\n"
            "                trim_scale(dd_wzxfsl))\n"
            "    from v_xsdd_open) s"));
    }
    // Every row of the tables a year close writes.
    QString digest()
    {
        static const char *const tables[] = {
            "lsztxx", "sysmonth", "kcrkd1", "kcrkd2", "kcckd1", "kcckd2", "kcykd1", "kcykd2", "kcyxd1", "kcyxd2",
            "cgdd1", "cgdd2", "xsdd1", "xsdd2", "cgfp1", "cgfp2", "xsfp1", "xsfp2", "fkd1", "fkd2", "yfkd1",
            "yfkd2", "skd1", "skd2", "yskd1", "yskd2", "wlhxd1", "wlhxd2", "wwhxd1", "wwhxd2", "qv_stock_balance",
            "qv_stock_closing_date", "qv_stock_closing"};
        QStringList parts;
        for (const char *t : tables) {
            parts << QString::fromLatin1(t) + QLatin1Char('=') +
                         rows(QStringLiteral("select coalesce(md5(string_agg(t::text, '|' order by t::text)), '') "
                                             "from %1 t")
                                  .arg(QString::fromLatin1(t)));
        }
        return parts.join(QLatin1Char(' '));
    }

    CTestBook m_book;
};

void tst_CPeriodClosingService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_closing"));
    fill(db());
}

void tst_CPeriodClosingService::init()
{
    if (CTestBook::haveServer()) {
        clearDocuments(db());
        db().executeScript(QStringLiteral("delete from qv_stock_closing_date;\n"
                                          "truncate fkd1, fkd2, yfkd1, yfkd2, skd1, skd2, yskd1, yskd2, cgfp1, cgfp2, "
                                          "xsfp1, xsfp2, wlhxd1, wlhxd2, wwhxd1, wwhxd2;\n"
                                          "delete from sysmonth;\n"
                                          "insert into sysmonth select qj, begin_date, end_date "
                                          "from qv_default_periods(2024);"));
        setBook(5);
    }
}

void tst_CPeriodClosingService::cleanupTestCase()
{
    m_book.drop();
}

void tst_CPeriodClosingService::setBook(int period, int opened, int year)
{
    db().execute(QStringLiteral("update lsztxx set lsztxx_qsnd = 2024, lsztxx_qsqj = 1, lsztxx_dqnd = ?, "
                                "lsztxx_dqqj = ?, lsztxx_cshzt = ?"),
                 {year, period, opened});
}

void tst_CPeriodClosingService::insertDocument(const QString &kind, int serial, const QString &number,
                                               const QString &date, int audited)
{
    if (kind == QStringLiteral("stock")) {
        db().execute(QStringLiteral("insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, "
                                    "kcrkd1_rkcbh, kcrkd1_shbz) values (?, ?, 'A1', ?, '01', ?)"),
                     {serial, number, date, audited});
        db().execute(QStringLiteral("insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl) "
                                    "values (?, 1, 'M01', 3)"),
                     {serial});
        return;
    }
    const QString table = kind == QStringLiteral("payment") ? QStringLiteral("fkd1") : kind;
    const QString type = kind == QStringLiteral("payment") ? QStringLiteral("W1")
                         : kind == QStringLiteral("cgfp1") ? QStringLiteral("C1")
                                                           : QStringLiteral("X1");
    db().execute(QStringLiteral("insert into %1 (%1_lsbh, %1_sjdh, %1_pjlx, %1_ywrq, %1_shbz) values (?, ?, ?, ?, ?)")
                     .arg(table),
                 {serial, number, type, date, audited});
}

int tst_CPeriodClosingService::receipt(bool audit)
{
    Form f(db(), QStringLiteral("其他入库单"));
    f.startNew();
    f.setLine(1, QStringLiteral("物料编号=M01;数量=5"));
    const auto saved = f.saveNew();
    if (!saved.ok) {
        qWarning("saving: %s", qPrintable(saved.message));
        return 0;
    }
    if (audit && !f.service().audit(saved.value.serial).ok) {
        return 0;
    }
    return saved.value.serial;
}

void tst_CPeriodClosingService::closeAndReopenFollowTheCalendar_data()
{
    QTest::addColumn<QString>("calendar"); // periods left in the calendar, empty for all twelve
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("to");

    const QString closed = tr8(CPeriodClosingService::kClosed);
    const QString reopened = tr8(CPeriodClosingService::kReopened);
    QTest::newRow("close 09 moves to 10") << QString() << 9 << 1 << true << closed << 10;
    QTest::newRow("close skips a period the calendar lacks") << "1,2,5,7,12" << 5 << 1 << true << closed << 7;
    QTest::newRow("close in the year-end period points to the year close")
        << QString() << 12 << 1 << true << tr8(CPeriodClosingService::kYearEnd) << 12;
    QTest::newRow("close in the last period of a short calendar") << "1,2,3,4,5" << 5 << 1 << true
                                                                  << tr8(CPeriodClosingService::kYearEnd) << 5;
    QTest::newRow("close in the opening phase") << QString() << 5 << 0 << true
                                                << tr8(CPeriodClosingService::kNotOpened) << 5;
    QTest::newRow("close without the period's dates") << "1,2,3,4,6" << 5 << 1 << true
                                                      << tr8(CPeriodClosingService::kNoBookInfo) << 5;
    QTest::newRow("reopen 10 moves to 09") << QString() << 10 << 1 << false << reopened << 9;
    QTest::newRow("reopen skips a period the calendar lacks") << "1,2,5,7,12" << 7 << 1 << false << reopened << 5;
    QTest::newRow("reopen in the first period") << QString() << 1 << 1 << false
                                                << tr8(CPeriodClosingService::kFirstPeriod) << 1;
    QTest::newRow("reopen in the first period of a short calendar")
        << "3,4,5" << 3 << 1 << false << tr8(CPeriodClosingService::kFirstPeriod) << 3;
    QTest::newRow("reopen in the opening phase") << QString() << 5 << 0 << false
                                                 << tr8(CPeriodClosingService::kNotOpened) << 5;
}

void tst_CPeriodClosingService::closeAndReopenFollowTheCalendar()
{
    QV_REQUIRE_DB();
    QFETCH(QString, calendar);
    QFETCH(int, from);
    QFETCH(int, opened);
    QFETCH(bool, forward);
    QFETCH(QString, message);
    QFETCH(int, to);
    if (!calendar.isEmpty()) {
        db().execute(QStringLiteral("delete from sysmonth where sysmonth_qj <> all(string_to_array(?, ',')::int[])"),
                     {calendar});
    }
    setBook(from, opened);

    CPeriodClosingService service(db());
    const CResultOf<Move> plan = forward ? service.planClose() : service.planReopen();
    CResult r = plan;
    if (plan.ok) {
        QCOMPARE(plan.value, (Move{2024, from, to}));
        r = forward ? service.close(plan.value) : service.reopen(plan.value);
    }
    QCOMPARE(r.message, message);
    QCOMPARE(r.ok, from != to);
    QCOMPARE(period(), to);
    const CResultOf<CPeriodClosingService::Book> book = service.book();
    QVERIFY(book.ok);
    QCOMPARE(book.value.period, to);
}

// The closing stock of a period is written when it closes, follows a later change of its
// movements, goes when the period opens again, and of a closed year only the year end's stays.
void tst_CPeriodClosingService::closingStockFollowsThePeriods()
{
    QV_REQUIRE_DB();
    const QString closing = QStringLiteral(
        "select coalesce(string_agg(format('%s:%s/%s=%s;%s;%s', d.ywrq, c.ckbh, c.wlbh, trim_scale(c.sl6 * 0.000001),\n"
        "                                  trim_scale(c.fsl6 * 0.000001), trim_scale(c.je2 * 0.01)), ' '\n"
        "                       order by d.ywrq, c.wlbh), '')\n"
        "  from qv_stock_closing_date d left join qv_stock_closing c on c.ywrq = d.ywrq");
    db().executeScript(QStringLiteral(
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz)\n"
        "values (1, 'R-1', 'A1', '20240410', '01', 1), (2, 'R-2', 'A1', '20240510', '01', 1);\n"
        "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_je)\n"
        "values (1, 1, 'M01', 10, 20), (2, 1, 'M01', 5, 10.5);"));
    CPeriodClosingService service(db());
    const auto move = [&](bool forward) {
        const CResultOf<Move> plan = forward ? service.planClose() : service.planReopen();
        return plan.ok && (forward ? service.close(plan.value) : service.reopen(plan.value)).ok;
    };
    QVERIFY(move(true));
    QCOMPARE(rows(closing), QStringLiteral("20240531:01/M01=15;0;30.5"));
    // a receipt of the closed period saved afterwards, as an invoice's remainder is
    db().executeScript(QStringLiteral(
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz)\n"
        "values (3, 'R-3', 'A1', '20240520', '01', 1);\n"
        "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_je)\n"
        "values (3, 1, 'M01', 1, 1);"));
    QCOMPARE(rows(closing), QStringLiteral("20240531:01/M01=16;0;31.5"));
    QVERIFY(move(true));
    QCOMPARE(rows(closing), QStringLiteral("20240531:01/M01=16;0;31.5 20240630:01/M01=16;0;31.5"));
    QVERIFY(move(false));
    QCOMPARE(rows(closing), QStringLiteral("20240531:01/M01=16;0;31.5"));

    setBook(12);
    const CResultOf<CPeriodClosingService::YearMove> plan = service.planYearClose();
    QVERIFY2(plan.ok, qPrintable(plan.message));
    QVERIFY(service.closeYear(plan.value, false).ok);
    QCOMPARE(rows(closing), QStringLiteral("20241231:01/M01=16;0;31.5"));
}

void tst_CPeriodClosingService::documentsOfThePeriodRefuse_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("audited");
    QTest::addColumn<QString>("closeMessage"); // the refusal of a close in May, empty when it may run
    QTest::addColumn<QString>("reopenMessage");

    const QString closed = tr8(CPeriodClosingService::kClosed);
    const QString reopened = tr8(CPeriodClosingService::kReopened);
    const QString unaudited = tr8(CPeriodClosingService::kUnaudited).arg(QStringLiteral("D-1"));
    const QString audited = tr8(CPeriodClosingService::kAudited).arg(QStringLiteral("D-1"));
    QTest::newRow("unaudited receipt on the first day") << "stock" << "20240501" << 0 << unaudited << reopened;
    QTest::newRow("unaudited receipt on the last day") << "stock" << "20240531" << 0 << unaudited << reopened;
    QTest::newRow("unaudited receipt of June") << "stock" << "20240601" << 0 << closed << reopened;
    QTest::newRow("audited receipt") << "stock" << "20240515" << 1 << closed << audited;
    QTest::newRow("audited receipt of April") << "stock" << "20240430" << 1 << closed << reopened;
    QTest::newRow("unaudited payment") << "payment" << "20240515" << 0 << unaudited << reopened;
    QTest::newRow("audited payment") << "payment" << "20240515" << 1 << closed << audited;
    QTest::newRow("unaudited purchase invoice") << "cgfp1" << "20240515" << 0 << unaudited << reopened;
    QTest::newRow("audited sales invoice") << "xsfp1" << "20240515" << 1 << closed << audited;
}

void tst_CPeriodClosingService::documentsOfThePeriodRefuse()
{
    QV_REQUIRE_DB();
    QFETCH(QString, kind);
    QFETCH(QString, date);
    QFETCH(int, audited);
    QFETCH(QString, closeMessage);
    QFETCH(QString, reopenMessage);
    insertDocument(kind, 1, QStringLiteral("D-1"), date, audited);

    CPeriodClosingService service(db());
    const CResultOf<Move> close = service.planClose();
    QCOMPARE(close.ok ? tr8(CPeriodClosingService::kClosed) : close.message, closeMessage);
    const CResultOf<Move> reopen = service.planReopen();
    QCOMPARE(reopen.ok ? tr8(CPeriodClosingService::kReopened) : reopen.message, reopenMessage);
    // the run checks again: a plan made before the document came no longer holds
    if (!close.ok) {
        db().executeScript(QStringLiteral("truncate kcrkd1, kcrkd2, fkd1, fkd2, cgfp1, cgfp2, xsfp1, xsfp2"));
        const CResultOf<Move> plan = service.planClose();
        QVERIFY(plan.ok);
        insertDocument(kind, 2, QStringLiteral("D-1"), date, audited);
        QCOMPARE(service.close(plan.value).message, closeMessage);
        QCOMPARE(period(), 5);
    }
    if (!reopen.ok) {
        db().executeScript(QStringLiteral("truncate kcrkd1, kcrkd2, fkd1, fkd2, cgfp1, cgfp2, xsfp1, xsfp2"));
        const CResultOf<Move> plan = service.planReopen();
        QVERIFY(plan.ok);
        insertDocument(kind, 2, QStringLiteral("D-1"), date, audited);
        QCOMPARE(service.reopen(plan.value).message, reopenMessage);
        QCOMPARE(period(), 5);
    }
}

// Between the question and the run another user moved the period: the run changes nothing.
void tst_CPeriodClosingService::runRefusesAStateOtherThanAsked()
{
    QV_REQUIRE_DB();
    CPeriodClosingService service(db());
    const CResultOf<Move> close = service.planClose();
    const CResultOf<Move> reopen = service.planReopen();
    QVERIFY(close.ok && reopen.ok);
    QCOMPARE(CPeriodClosingService::closeQuestion(close.value), QStringLiteral("确定要转入 ［2024］ 年第 ［06］ 期吗?"));
    QCOMPARE(CPeriodClosingService::reopenQuestion(reopen.value),
             QStringLiteral("确定要反结转至 ［2024］ 年第 ［04］ 期吗?"));

    setBook(6);
    QCOMPARE(service.close(close.value).message, tr8(CPeriodClosingService::kChanged));
    QCOMPARE(period(), 6);
    setBook(5, 1, 2025);
    QCOMPARE(service.reopen(reopen.value).message, tr8(CPeriodClosingService::kChanged));
    QCOMPARE(period(), 5);
    setBook(5, 0);
    QCOMPARE(service.close(close.value).message, tr8(CPeriodClosingService::kNotOpened));
    QCOMPARE(opened(), 0);
}

void tst_CPeriodClosingService::endAndUndoInitialisation_data()
{
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("document"); // kind:date of an audited document, empty for none
    QTest::addColumn<bool>("undo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("openedAfter");

    const QString changed = tr8(CPeriodClosingService::kChanged);
    const QString booked = tr8(CPeriodClosingService::kBooked);
    QTest::newRow("end") << 0 << 2024 << QString() << false << tr8(CPeriodClosingService::kInitEnded) << 1;
    QTest::newRow("end when another user ended it") << 1 << 2024 << QString() << false << changed << 1;
    QTest::newRow("undo with opening documents only")
        << 1 << 2024 << "stock:20231231" << true << tr8(CPeriodClosingService::kInitUndone) << 0;
    QTest::newRow("undo with an unaudited document")
        << 1 << 2024 << "stock:20240105/0" << true << tr8(CPeriodClosingService::kInitUndone) << 0;
    QTest::newRow("undo with a receipt on the start period's first day")
        << 1 << 2024 << "stock:20240101" << true << booked << 1;
    QTest::newRow("undo with an audited payment") << 1 << 2024 << "payment:20240510" << true << booked << 1;
    QTest::newRow("undo after a year close") << 1 << 2025 << QString() << true
                                             << tr8(CPeriodClosingService::kYearClosed) << 1;
    QTest::newRow("undo when another user undid it") << 0 << 2024 << QString() << true << changed << 0;
}

void tst_CPeriodClosingService::endAndUndoInitialisation()
{
    QV_REQUIRE_DB();
    QFETCH(int, opened);
    QFETCH(int, year);
    QFETCH(QString, document);
    QFETCH(bool, undo);
    QFETCH(QString, message);
    QFETCH(int, openedAfter);
    setBook(5, opened, year);
    if (!document.isEmpty()) {
        const QStringList parts = document.split(QRegularExpression(QStringLiteral("[:/]")));
        insertDocument(parts.at(0), 1, QStringLiteral("D-1"), parts.at(1), parts.size() > 2 ? parts.at(2).toInt() : 1);
    }
    CPeriodClosingService service(db());
    const CResult r = undo ? service.undoInitialisation() : service.endInitialisation();
    QCOMPARE(r.message, message);
    QCOMPARE(this->opened(), openedAfter);
    QCOMPARE(period(), 5);
}

void tst_CPeriodClosingService::twoClosesAtOnceMoveThePeriodOnce_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("close") << true;
    QTest::newRow("reopen") << false;
}

// Both users were asked about the same move; the second run waits for the first and is refused.
void tst_CPeriodClosingService::twoClosesAtOnceMoveThePeriodOnce()
{
    QV_REQUIRE_DB();
    QFETCH(bool, forward);
    CDatabase first(m_book.params());
    CPeriodClosingService one(first);
    const CResultOf<Move> plan = forward ? one.planClose() : one.planReopen();
    QVERIFY(plan.ok);
    first.begin();
    const CResult won = forward ? one.close(plan.value) : one.reopen(plan.value);
    QVERIFY2(won.ok, qPrintable(won.message));
    CResult lost;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        CPeriodClosingService two(second);
        lost = forward ? two.close(plan.value) : two.reopen(plan.value);
    });
    QVERIFY(waited);
    QCOMPARE(lost.message, tr8(CPeriodClosingService::kChanged));
    QCOMPARE(period(), forward ? 6 : 4);
}

void tst_CPeriodClosingService::noAuditCommitsIntoAClosedPeriod_data()
{
    QTest::addColumn<bool>("audit");
    QTest::newRow("audit") << true;
    QTest::newRow("unaudit") << false;
}

// A document of May was saved after the close had looked for unaudited ones; the audit (or an
// unaudit) that runs while the close commits sees June and changes nothing.
void tst_CPeriodClosingService::noAuditCommitsIntoAClosedPeriod()
{
    QV_REQUIRE_DB();
    QFETCH(bool, audit);
    CDatabase first(m_book.params());
    CPeriodClosingService closing(first);
    const CResultOf<Move> plan = closing.planClose();
    QVERIFY(plan.ok);
    const int serial = receipt(!audit);
    QVERIFY(serial > 0);
    // the close as it runs once its checks passed: the book locked and moved, not yet committed
    first.begin();
    first.execute(QStringLiteral("lock table lsztxx in exclusive mode"));
    first.execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 6"));

    CResult r;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        Form f(second, QStringLiteral("其他入库单"));
        r = audit ? f.service().audit(serial) : f.service().unaudit(serial);
    });
    QVERIFY(waited);
    QCOMPARE(r.message, kOutsidePeriod);
    QCOMPARE(db().scalar(QStringLiteral("select kcrkd1_shbz from kcrkd1 where kcrkd1_lsbh = ?"), {serial}).toInt(),
             audit ? 0 : 1);
    QCOMPARE(period(), 6);
}

// A document of May waits for its audit while June is current (May closed, its closing stock
// written). A reopen to May holds the book and has dropped May's closing stock when the audit
// starts: the audit waits for the period before it writes anything (its flag would move that
// closing stock), then books into May, open again; both succeed and no closing stock is left.
void tst_CPeriodClosingService::auditWaitsForAReopenAndBooksIntoTheReopenedPeriod()
{
    QV_REQUIRE_DB();
    const int stocked = receipt(true);
    const int serial = receipt(false);
    QVERIFY(stocked > 0 && serial > 0);
    db().executeScript(QStringLiteral("select qv_stock_closing_write('20240531');\n"
                                      "update lsztxx set lsztxx_dqqj = 6;"));
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from qv_stock_closing where ywrq = '20240531'")).toInt(), 1);

    CDatabase first(m_book.params());
    CPeriodClosingService closing(first);
    const CResultOf<Move> plan = closing.planReopen();
    QVERIFY2(plan.ok, qPrintable(plan.message));
    first.begin();
    const CResult reopened = closing.reopen(plan.value);
    QVERIFY2(reopened.ok, qPrintable(reopened.message));

    CResult audited;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        Form f(second, QStringLiteral("其他入库单"));
        audited = f.service().audit(serial);
    });
    QVERIFY(waited);
    QVERIFY2(audited.ok, qPrintable(audited.message));
    QCOMPARE(period(), 5);
    QCOMPARE(db().scalar(QStringLiteral("select kcrkd1_shbz from kcrkd1 where kcrkd1_lsbh = ?"), {serial}).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("select (select count(*) from qv_stock_closing_date) + "
                                        "(select count(*) from qv_stock_closing)"))
                 .toInt(),
             0);
}

// Without clearing, the year close keeps every document and only starts the next year.
void tst_CPeriodClosingService::yearCloseMovesToTheNextYear()
{
    QV_REQUIRE_DB();
    setBook(12);
    insertDocument(QStringLiteral("stock"), 1, QStringLiteral("R-1"), QStringLiteral("20241215"), 1);
    insertDocument(QStringLiteral("payment"), 2, QStringLiteral("P-1"), QStringLiteral("20241231"), 1);
    insertDocument(QStringLiteral("cgfp1"), 3, QStringLiteral("F-1"), QStringLiteral("20240410"), 0);
    const int before = documents();

    CPeriodClosingService service(db());
    const CResultOf<CPeriodClosingService::YearMove> plan = service.planYearClose();
    QVERIFY2(plan.ok, qPrintable(plan.message));
    QCOMPARE(CPeriodClosingService::yearCloseQuestion(plan.value), QStringLiteral("确定要转入〈2025〉 年第〈01〉 期吗?"));
    QString snapshotSaw;
    service.setBackupRunner([&](const QString &snapshot) {
        // the dump's view: the book as the close found it
        if (!QRegularExpression(QStringLiteral("^[0-9A-F-]+$")).match(snapshot).hasMatch()) {
            return CResultOf<QString>::failed(snapshot);
        }
        CDatabase dump(m_book.params());
        dump.begin();
        dump.execute(QStringLiteral("set transaction isolation level repeatable read"));
        dump.execute(QStringLiteral("set transaction snapshot '%1'").arg(snapshot));
        snapshotSaw = dump.scalar(QStringLiteral("select lsztxx_dqnd || '/' || lsztxx_dqqj from lsztxx")).toString();
        dump.rollback();
        return CResultOf<QString>::done(QStringLiteral("/backup/book.bak"));
    });
    QStringList steps;
    const CResult r = service.closeYear(plan.value, false, [&](const QString &step, bool done) {
        steps << step + (done ? QStringLiteral(" 完成!") : QString());
    });
    QCOMPARE(r.message, QStringLiteral("年度结转成功!\n备份文件: /backup/book.bak"));
    QCOMPARE(snapshotSaw, QStringLiteral("2024/12"));
    QCOMPARE(steps, (QStringList{"生成新会计期......", "生成新会计期...... 完成!", "更新账套信息......",
                                 "更新账套信息...... 完成!"}));
    QCOMPARE(year(), 2025);
    QCOMPARE(period(), 1);
    QCOMPARE(calendar(), defaultCalendar(2025));
    QCOMPARE(documents(), before);
}

void tst_CPeriodClosingService::yearCloseRefusalsChangeNothing_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("message");

    QTest::newRow("not the year-end period") << "period 11" << false << tr8(CPeriodClosingService::kNotYearEnd);
    QTest::newRow("opening phase") << "opening" << false << tr8(CPeriodClosingService::kNotOpened);
    QTest::newRow("empty calendar") << "no calendar" << false << tr8(CPeriodClosingService::kNoBookInfo);
    QTest::newRow("unaudited receipt of December")
        << "unaudited" << false << tr8(CPeriodClosingService::kYearCloseUnaudited).arg(QStringLiteral("D-1"));
    QTest::newRow("backup fails") << "backup" << false
                                  << tr8(CPeriodClosingService::kBackupFailed).arg(QStringLiteral("磁盘已满"));
    QTest::newRow("backup fails before the clearing")
        << "backup" << true << tr8(CPeriodClosingService::kBackupFailed).arg(QStringLiteral("磁盘已满"));
}

void tst_CPeriodClosingService::yearCloseRefusalsChangeNothing()
{
    QV_REQUIRE_DB();
    QFETCH(QString, setup);
    QFETCH(bool, clear);
    QFETCH(QString, message);
    setBook(setup == QStringLiteral("period 11") ? 11 : 12, setup == QStringLiteral("opening") ? 0 : 1);
    if (setup == QStringLiteral("no calendar")) {
        db().execute(QStringLiteral("delete from sysmonth"));
    }
    const QString calendarBefore = calendar();
    // what the user was asked about: the book at the year end, before the state that refuses
    const CPeriodClosingService::YearMove asked{2024, setup == QStringLiteral("period 11") ? 11 : 12};
    if (setup == QStringLiteral("unaudited")) {
        insertDocument(QStringLiteral("stock"), 1, QStringLiteral("D-1"), QStringLiteral("20241231"), 0);
    }
    CPeriodClosingService service(db());
    if (setup == QStringLiteral("backup")) {
        service.setBackupRunner([](const QString &) { return CResultOf<QString>::failed(QStringLiteral("磁盘已满")); });
    }
    const CResult r = service.closeYear(asked, clear);
    QCOMPARE(r.message, message);
    QVERIFY(!r.ok);
    QCOMPARE(year(), 2024);
    QCOMPARE(calendar(), calendarBefore);
    if (setup != QStringLiteral("backup") && !clear) {
        // the plan refuses alike, before the user is asked
        QCOMPARE(service.planYearClose().message, message);
    }
}

void tst_CPeriodClosingService::clearingRefusesOpenBusiness_data()
{
    QTest::addColumn<QString>("setup"); // statements, after an audited receipt R-1 of 100 M01
    QTest::addColumn<QString>("message");

    const auto unaudited = [](const char *n) {
        return tr8(CPeriodClosingService::kClearingUnaudited).arg(QString::fromUtf8(n));
    };
    // each says what is missing
    const auto outsourcing = [](const char *text, const char *n) { return tr8(text).arg(QString::fromUtf8(n)); };
    const QString issue = QStringLiteral(
        "insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_ckcbh, kcckd1_shbz) "
        "values (5, 'WW-1', 'B6', '20240310', '01', 1);"
        "insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_sfsl, kcckd2_hxsl) values (5, 1, 'M01', 10, %1);");
    const QString ret = QStringLiteral(
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz, "
        "kcrkd1_hxbz, kcrkd1_gjbz) values (6, 'WH-1', 'A7', '20240320', '01', 1, %1, %2);");

    QTest::newRow("unaudited receipt of an earlier period")
        << "update kcrkd1 set kcrkd1_shbz = 0 where kcrkd1_sjdh = 'R-1'" << unaudited("R-1");
    QTest::newRow("unaudited payment")
        << "insert into fkd1 (fkd1_lsbh, fkd1_sjdh, fkd1_pjlx, fkd1_ywrq) values (2, 'P-1', 'W1', '20240105')"
        << unaudited("P-1");
    QTest::newRow("unaudited sales invoice")
        << "insert into xsfp1 (xsfp1_lsbh, xsfp1_sjdh, xsfp1_pjlx, xsfp1_ywrq) values (2, 'X-1', 'X1', '20240105')"
        << unaudited("X-1");
    QTest::newRow("outsourcing issue not written off")
        << issue.arg(4) << outsourcing("%1 等委外出库单尚未核销完毕，不能清理业务单据。", "WW-1");
    QTest::newRow("outsourcing return not written off")
        << ret.arg(0).arg(1) << outsourcing("%1 等委外回收单尚未核销，不能清理业务单据。", "WH-1");
    QTest::newRow("outsourcing return written off, not invoiced")
        << ret.arg(1).arg(0) << outsourcing("%1 等委外回收单尚未与委外发票勾稽，不能清理业务单据。", "WH-1");
    QTest::newRow("outsourcing return neither written off nor invoiced")
        << ret.arg(0).arg(0) << outsourcing("%1 等委外回收单尚未核销，也未与委外发票勾稽，不能清理业务单据。", "WH-1");
    QTest::newRow("outsourcing settled") << issue.arg(10) + ret.arg(1).arg(1)
                                         << tr8(CPeriodClosingService::kYearCloseDone);
}

void tst_CPeriodClosingService::clearingRefusesOpenBusiness()
{
    QV_REQUIRE_DB();
    QFETCH(QString, setup);
    QFETCH(QString, message);
    setBook(12);
    insertDocument(QStringLiteral("stock"), 1, QStringLiteral("R-1"), QStringLiteral("20240102"), 1);
    db().executeScript(setup);
    const QString before = digest();
    CPeriodClosingService service(db());
    const CResultOf<CPeriodClosingService::YearMove> plan = service.planYearClose();
    QVERIFY2(plan.ok, qPrintable(plan.message));
    // these checks are the clearing's own: the plan for a clearing close makes them before the
    // question, and the close again under its locks
    const CResultOf<CPeriodClosingService::YearMove> clearing = service.planYearClose(true);
    QCOMPARE(clearing.ok, message == QString::fromUtf8(CPeriodClosingService::kYearCloseDone));
    if (!clearing.ok) {
        QCOMPARE(clearing.message, message);
    }
    const CResult r = service.closeYear(plan.value, true);
    QCOMPARE(r.message, message);
    if (r.ok) {
        // settled outsourcing goes with the old year
        QCOMPARE(year(), 2025);
        QCOMPARE(rows(QStringLiteral("select string_agg(kcrkd1_pjlx, ' ' order by kcrkd1_lsbh) from kcrkd1")),
                 QStringLiteral("A4"));
        QCOMPARE(rows(QStringLiteral("select count(*) from kcckd1")), QStringLiteral("0"));
        return;
    }
    QCOMPARE(year(), 2024);
    QCOMPARE(digest(), before);
}

void tst_CPeriodClosingService::seedYear()
{
    setBook(12);
    // Stock of 2024 in warehouses 01 and 02; 03 received and issued the same. R-1 and I-1 were
    // invoiced (F-1, XF-1), R-2 and I-2 not, R-4 is an opening document. Orders PO-1 and SO-1 are
    // partly fulfilled by invoiced and uninvoiced documents. Payable YF-2 is partly paid by FK-1
    // (settled), receivable XF-1 partly by SK-1 (settled); FK-2 is open. WW-1/R-6 are settled
    // outsourcing. A transfer moves M01 from 01 to 02, a conversion turns BATCH B1 into PAINT R.
    db().executeScript(QStringLiteral(R"(
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('03', '备品仓') on conflict do nothing;
insert into cgdd1 (cgdd1_lsbh, cgdd1_sjdh, cgdd1_pjlx, cgdd1_ywrq, cgdd1_dwbh, cgdd1_shbz)
values (1, 'PO-1', 'C1', '20240110', 'S01', 1);
insert into cgdd2 (cgdd2_lsbh, cgdd2_flh, cgdd2_wlbh, cgdd2_sl, cgdd2_jzsl)
values (1, 1, 'M01', 150, 5), (1, 2, 'M02', 50, 0);
update cgdd2 set cgdd2_fsl = 30 where cgdd2_flh = 1;
insert into xsdd1 (xsdd1_lsbh, xsdd1_sjdh, xsdd1_pjlx, xsdd1_ywrq, xsdd1_dwbh, xsdd1_shbz)
values (1, 'SO-1', 'C2', '20240110', 'C01', 1);
insert into xsdd2 (xsdd2_lsbh, xsdd2_flh, xsdd2_wlbh, xsdd2_sl) values (1, 1, 'M01', 60);
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_shbz,
                    kcrkd1_gjbz, kcrkd1_gjrq, kcrkd1_qcbz, kcrkd1_djly, kcrkd1_hxbz) values
    (1, 'R-1', 'A2', '20240301', 'S01', '01', 1, 1, '20240305', 0, '采购订单', 0),
    (2, 'R-2', 'A2', '20240601', 'S01', '02', 1, 0, '', 0, '采购订单', 0),
    (3, 'R-3', 'A1', '20240401', '', '03', 1, 0, '', 0, '', 0),
    (4, 'R-4', 'A2', '20231231', 'S01', '01', 1, 0, '', 1, '', 0),
    (5, 'R-5', 'A1', '20240402', '', '01', 1, 0, '', 0, '', 0),
    (6, 'R-6', 'A7', '20240501', 'S01', '02', 1, 1, '20240502', 0, '', 1);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_mbbh, kcrkd2_pch, kcrkd2_sssl, kcrkd2_fsssl,
                    kcrkd2_je, kcrkd2_hsje, kcrkd2_czlsbh, kcrkd2_czflh) values
    (1, 1, 'M01', '', '', 100, 20, 200, 226, 1, 1),
    (1, 2, 'PAINT', 'R', '', 10, 20, 55.55, 62.77, null, null),
    (1, 3, 'BATCH', '', 'B1', 7, 0, 70, 79.10, null, null),
    (2, 1, 'M02', '', '', 30, 0, 90, 101.70, 1, 2),
    (2, 2, 'BATCH', '', 'B2', 3, 0, 33.33, 37.66, null, null),
    (3, 1, 'M01', '', '', 5, 0, 10, 10, null, null),
    (4, 1, 'M01', '', '', 50, 0, 100, 113, null, null),
    (5, 1, 'M02', '', '', 2, 0, 6, 6, null, null),
    (6, 1, 'PAINT', 'R', '', 2, 0, 16, 16, null, null);
insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_ckcbh, kcckd1_shbz,
                    kcckd1_gjbz, kcckd1_gjrq, kcckd1_djly) values
    (1, 'I-1', 'B2', '20240310', 'C01', '01', 1, 1, '20240312', '销售订单'),
    (2, 'I-2', 'B2', '20240610', 'C01', '01', 1, 0, '', '销售订单'),
    (3, 'I-3', 'B1', '20240405', '', '03', 1, 0, '', ''),
    (4, 'I-4', 'B1', '20240406', '', '01', 1, 0, '', ''),
    (5, 'WW-1', 'B6', '20240420', 'S01', '01', 1, 0, '', '');
insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_sfsl, kcckd2_je, kcckd2_xsje, kcckd2_xshsje,
                    kcckd2_hxsl, kcckd2_czlsbh, kcckd2_czflh) values
    (1, 1, 'M01', 30, 60, 120, 135.60, 0, 1, 1),
    (2, 1, 'M01', 10, 20, 30, 33.90, 0, 1, 1),
    (3, 1, 'M01', 5, 10, null, null, 0, null, null),
    (4, 1, 'M02', 2, 5, null, null, 0, null, null),
    (5, 1, 'M01', 4, 8, null, null, 4, null, null);
insert into kcykd1 (kcykd1_lsbh, kcykd1_sjdh, kcykd1_pjlx, kcykd1_ywrq, kcykd1_ckcbh, kcykd1_rkcbh, kcykd1_shbz)
values (1, 'T-1', 'D1', '20240315', '01', '02', 1);
insert into kcykd2 (kcykd2_lsbh, kcykd2_flh, kcykd2_wlbh, kcykd2_sl, kcykd2_je) values (1, 1, 'M01', 20, 40);
insert into kcyxd1 (kcyxd1_lsbh, kcyxd1_sjdh, kcyxd1_pjlx, kcyxd1_ywrq, kcyxd1_ckcbh, kcyxd1_rkcbh, kcyxd1_shbz)
values (1, 'Z-1', 'D4', '20240316', '01', '02', 1);
insert into kcyxd2 (kcyxd2_lsbh, kcyxd2_flh, kcyxd2_wlbh, kcyxd2_mbbh, kcyxd2_pch, kcyxd2_sl, kcyxd2_je, kcyxd2_flzt)
values (1, 1, 'BATCH', '', 'B1', 3, 30, -1), (1, 2, 'PAINT', 'R', '', 3, 30, 1);
insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq, cgfp1_dwbh, cgfp1_shbz, cgfp1_je)
values (10, 'F-1', 'C1', '20240305', 'S01', 1, 226);
insert into cgfp2 (cgfp2_lsbh, cgfp2_flh, cgfp2_czlsbh, cgfp2_czflh, cgfp2_wlbh, cgfp2_sssl, cgfp2_je, cgfp2_hsje)
values (10, 1, 1, 1, 'M01', 100, 200, 226);
insert into xsfp1 (xsfp1_lsbh, xsfp1_sjdh, xsfp1_pjlx, xsfp1_ywrq, xsfp1_dwbh, xsfp1_shbz, xsfp1_je)
values (10, 'XF-1', 'X1', '20240312', 'C01', 1, 135.60);
insert into xsfp2 (xsfp2_lsbh, xsfp2_flh, xsfp2_czlsbh, xsfp2_czflh, xsfp2_wlbh, xsfp2_sfsl, xsfp2_xsje, xsfp2_xshsje)
values (10, 1, 1, 1, 'M01', 30, 120, 135.60);
insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_dwbh, yfkd1_je, yfkd1_hxje, yfkd1_whxje,
                   yfkd1_shbz, yfkd1_jzbz) values
    (10, 'F-1', 'W2', '20240305', 'S01', 226, 0, 226, 1, 1),
    (11, 'YF-2', 'W2', '20240320', 'S01', 500, 300, 200, 1, 0);
insert into yfkd2 (yfkd2_lsbh, yfkd2_flh, yfkd2_je) values (11, 1, 500);
insert into fkd1 (fkd1_lsbh, fkd1_sjdh, fkd1_pjlx, fkd1_ywrq, fkd1_dwbh, fkd1_je, fkd1_hxje, fkd1_whxje, fkd1_shbz)
values (1, 'FK-1', 'W1', '20240325', 'S01', 300, 300, 0, 1), (2, 'FK-2', 'W1', '20240326', 'S01', 80, 0, 80, 1);
insert into fkd2 (fkd2_lsbh, fkd2_flh, fkd2_je) values (1, 1, 300), (2, 1, 80);
insert into yskd1 (yskd1_lsbh, yskd1_sjdh, yskd1_pjlx, yskd1_ywrq, yskd1_dwbh, yskd1_je, yskd1_hxje, yskd1_whxje,
                   yskd1_shbz, yskd1_jzbz)
values (10, 'XF-1', 'W4', '20240312', 'C01', 135.60, 100, 35.60, 1, 1);
insert into skd1 (skd1_lsbh, skd1_sjdh, skd1_pjlx, skd1_ywrq, skd1_dwbh, skd1_je, skd1_hxje, skd1_whxje, skd1_shbz)
values (1, 'SK-1', 'W3', '20240315', 'C01', 100, 100, 0, 1);
insert into skd2 (skd2_lsbh, skd2_flh, skd2_je) values (1, 1, 100);
insert into wlhxd1 (wlhxd1_lsbh, wlhxd1_hxlx, wlhxd1_dwbh, wlhxd1_hxrq)
values (1, '付款冲应付', 'S01', '20240325'), (2, '收款冲应收', 'C01', '20240315');
insert into wlhxd2 (wlhxd2_lsbh, wlhxd2_groupno, wlhxd2_pjlsbh, wlhxd2_pjlx, wlhxd2_bchxje)
values (1, 1, 1, 'W1', 300), (1, 2, 11, 'W2', 300), (2, 1, 1, 'W3', 100), (2, 2, 10, 'W4', 100);
insert into wwhxd1 (wwhxd1_lsbh, wwhxd1_dwbh, wwhxd1_hxrq) values (1, 'S01', '20240501');
insert into wwhxd2 (wwhxd2_lsbh, wwhxd2_groupno, wwhxd2_pjlsbh, wwhxd2_pjflh, wwhxd2_pjlx, wwhxd2_bchxsl)
values (1, 1, 6, null, 'A7', 2), (1, 2, 5, 1, 'B6', 4);
)"));
}

void tst_CPeriodClosingService::clearingCarriesTheYearForward()
{
    QV_REQUIRE_DB();
    seedYear();
    const QString stockBefore = stock();
    const QString partnersBefore = partners();
    const QString ordersBefore = openOrders();
    const QString keptLines =
        QStringLiteral("select (select md5(string_agg(l::text, '|' order by l::text)) from kcrkd2 l "
                       "where kcrkd2_lsbh in (2, 4)) || (select md5(string_agg(l::text, '|' order by l::text)) "
                       "from kcckd2 l where kcckd2_lsbh = 2)");
    const QString keptBefore = rows(keptLines);
    QCOMPARE(ordersBefore, QStringLiteral("C1/1=45;105;10 C1/2=20;30;0 X1/1=20;40;0"));

    CPeriodClosingService service(db(), QStringLiteral("张三"));
    const CResultOf<CPeriodClosingService::YearMove> plan = service.planYearClose();
    QVERIFY2(plan.ok, qPrintable(plan.message));
    QStringList steps;
    const CResult r = service.closeYear(plan.value, true, [&](const QString &step, bool done) {
        steps << step + (done ? QStringLiteral(" 完成!") : QString());
    });
    QCOMPARE(r.message, tr8(CPeriodClosingService::kYearCloseDone));
    QCOMPARE(steps, (QStringList{"结转库存成其他入库单", "结转库存成其他入库单 完成!", "清理出入库单",
                                 "清理出入库单 完成!", "清理发票", "清理发票 完成!", "清理应收应付及核销单",
                                 "清理应收应付及核销单 完成!", "生成新会计期......", "生成新会计期...... 完成!",
                                 "更新账套信息......", "更新账套信息...... 完成!"}));
    QCOMPARE(year(), 2025);
    QCOMPARE(period(), 1);

    // what the old year leaves is what the new one starts from
    QCOMPARE(stock(), stockBefore);
    QCOMPARE(partners(), partnersBefore);
    QCOMPARE(openOrders(), ordersBefore);
    QCOMPARE(balanceTable(), rebuiltBalance());
    // the year's closing stock is what it carried forward, and the only one kept
    QCOMPARE(rows(QStringLiteral("select string_agg(k, ' ' order by k) from (\n"
                                 "  select format('%s/%s/%s/%s=%s;%s;%s', ckbh, wlbh, mbbh, pch, trim_scale(sl6 * 0.000001),\n"
                                 "                trim_scale(fsl6 * 0.000001), trim_scale(je2 * 0.01)) as k\n"
                                 "    from qv_stock_closing where ywrq = '20241231') s")),
             stockBefore);
    QCOMPARE(rows(QStringLiteral("select string_agg(ywrq, ' ') from qv_stock_closing_date")),
             QStringLiteral("20241231"));

    // one receipt per warehouse numbered on from the old serials, 03 without lines; entries count
    // on across the receipts; a key with value but no quantity keeps its value at price 0
    QCOMPARE(rows(QStringLiteral("select string_agg(format('%s:%s:%s:%s:%s:%s/%s:%s%s%s', kcrkd1_lsbh, kcrkd1_rkcbh, "
                                 "kcrkd1_ywrq, coalesce(kcrkd1_sjdh, '-'), kcrkd1_je, kcrkd1_zdr, kcrkd1_shr, "
                                 "kcrkd1_shbz, kcrkd1_qcbz, kcrkd1_jzbz), ' ' order by kcrkd1_lsbh) "
                                 "from kcrkd1 where kcrkd1_pjlx = 'A4'")),
             QStringLiteral("7:01:20240101:-:168.55:张三/张三:101 8:02:20240101:-:209.33:张三/张三:101 "
                            "9:03:20240101:-:0.00:张三/张三:101"));
    QCOMPARE(rows(QStringLiteral("select string_agg(format('%s:%s:%s/%s/%s:%s;%s:%s/%s:%s/%s', kcrkd2_lsbh, "
                                 "kcrkd2_flh, kcrkd2_wlbh, kcrkd2_mbbh, kcrkd2_pch, trim_scale(kcrkd2_sssl), "
                                 "trim_scale(kcrkd2_fsssl), trim_scale(kcrkd2_dj), trim_scale(kcrkd2_hsdj), "
                                 "kcrkd2_je, kcrkd2_hsje), ' ' order by kcrkd2_flh) "
                                 "from kcrkd2 where kcrkd2_lsbh >= 7")),
             QStringLiteral("7:1:BATCH//B1:4;0:10/10:40.00/40.00 7:2:M01//:36;20:2/2:72.00/72.00 "
                            "7:3:M02//:0;0:0/0:1.00/1.00 7:4:PAINT/R/:10;20:5.555/5.555:55.55/55.55 "
                            "8:5:BATCH//B2:3;0:11.11/11.11:33.33/33.33 8:6:M01//:20;0:2/2:40.00/40.00 "
                            "8:7:M02//:30;0:3/3:90.00/90.00 8:8:PAINT/R/:5;0:9.2/9.2:46.00/46.00"));

    // the uninvoiced receipt and issue and the opening receipt stay, as opening documents, lines untouched
    QCOMPARE(rows(QStringLiteral("select string_agg(kcrkd1_sjdh || ':' || kcrkd1_qcbz, ' ' order by kcrkd1_lsbh) "
                                 "from kcrkd1 where kcrkd1_pjlx <> 'A4'")),
             QStringLiteral("R-2:1 R-4:1"));
    QCOMPARE(rows(QStringLiteral("select string_agg(kcckd1_sjdh || ':' || kcckd1_qcbz, ' ') from kcckd1")),
             QStringLiteral("I-2:1"));
    QCOMPARE(rows(keptLines), keptBefore);
    // settled money documents go with their lines, partly settled ones keep what is open
    const QString money = QStringLiteral("select coalesce(string_agg(format('%s:%s/%s/%s:%s:%s', h.%1_sjdh, h.%1_je, "
                                         "h.%1_hxje, h.%1_whxje, h.%1_jzbz, (select string_agg(l.%2_je::text, ',') "
                                         "from %2 l where l.%2_lsbh = h.%1_lsbh)), ' ' order by h.%1_lsbh), '') "
                                         "from %1 h");
    QCOMPARE(rows(money.arg("yfkd1", "yfkd2")),
             QStringLiteral("F-1:226.00/0.00/226.00:1: YF-2:200.00/0.00/200.00:1:500.00"));
    QCOMPARE(rows(money.arg("fkd1", "fkd2")), QStringLiteral("FK-2:80.00/0.00/80.00:1:80.00"));
    QCOMPARE(rows(money.arg("yskd1", "yskd2")), QStringLiteral("XF-1:35.60/0.00/35.60:1:"));
    QCOMPARE(rows(money.arg("skd1", "skd2")), QString());
    QCOMPARE(rows(QStringLiteral("select (select count(*) from kcykd2) + (select count(*) from kcyxd2) "
                                 "+ (select count(*) from cgfp2) + (select count(*) from xsfp2) "
                                 "+ (select count(*) from wlhxd2) + (select count(*) from wwhxd2) "
                                 "+ (select count(*) from fkd2 where fkd2_lsbh = 1) + (select count(*) from skd2)")),
             QStringLiteral("0"));
}

void tst_CPeriodClosingService::clearingFailureLeavesTheBookAsItWas_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("a statement of the last step fails") << "trigger";
    QTest::newRow("the connection is killed midway") << "kill";
}

void tst_CPeriodClosingService::clearingFailureLeavesTheBookAsItWas()
{
    QV_REQUIRE_DB();
    QFETCH(QString, failure);
    seedYear();
    if (failure == QStringLiteral("trigger")) {
        db().executeScript(QStringLiteral(
            "create function qv_test_refuse() returns trigger language plpgsql as $$\n"
            "begin raise exception 'refused by the test'; end $$;\n"
            "create trigger qv_test_refuse before delete on wwhxd1\n"
            "    for each statement execute function qv_test_refuse();"));
    }
    const QString before = digest();
    CResult r;
    {
        CDatabase worker(m_book.params());
        const QVariant pid = worker.scalar(QStringLiteral("select pg_backend_pid()"));
        CPeriodClosingService service(worker, QStringLiteral("张三"));
        const CResultOf<CPeriodClosingService::YearMove> plan = service.planYearClose();
        QVERIFY2(plan.ok, qPrintable(plan.message));
        r = service.closeYear(plan.value, true, [&](const QString &step, bool done) {
            if (failure == QStringLiteral("kill") && step == tr8(CPeriodClosingService::kStepInvoices) && !done) {
                db().scalar(QStringLiteral("select pg_terminate_backend(?)"), {pid});
            }
        });
    }
    if (failure == QStringLiteral("trigger")) {
        db().executeScript(QStringLiteral("drop trigger qv_test_refuse on wwhxd1; drop function qv_test_refuse();"));
        QVERIFY2(r.message.contains(QStringLiteral("refused by the test")), qPrintable(r.message));
    }
    QVERIFY(!r.ok);
    QCOMPARE(digest(), before);
}

void tst_CPeriodClosingService::documentSavedDuringTheClearingComesAfterIt_data()
{
    QTest::addColumn<bool>("midway"); // the save starts while the clearing waits for its table locks
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("saved"); // the serial, or the refusal
    const QString refused = QStringLiteral("单据日期 2024.12.20 所在的会计年度已经结转,当前会计期间为 "
                                           "2025年第1期(2025.01.01 至 2025.01.31),单据不能保存,请修改单据日期。");
    QTest::newRow("new year, clearing done") << false << "2025.01.06" << "10";
    QTest::newRow("new year, clearing midway") << true << "2025.01.06" << "10";
    QTest::newRow("closed year, clearing done") << false << "2024.12.20" << refused;
    QTest::newRow("closed year, clearing midway") << true << "2024.12.20" << refused;
}

// A receipt saved while the clearing holds its transaction waits for it: dated in the new year it
// takes the serial after the carry-forward receipts and is neither cleared nor in their way; dated
// in the year just closed it is refused. A save that starts while the clearing still waits for its
// tables (another user holds one) waits for the book's row before it numbers anything, so the
// clearing's own numbering never meets it.
void tst_CPeriodClosingService::documentSavedDuringTheClearingComesAfterIt()
{
    QV_REQUIRE_DB();
    QFETCH(bool, midway);
    QFETCH(QString, date);
    QFETCH(QString, saved);
    seedYear();
    const auto save = [&]() {
        CDatabase second(m_book.params());
        Form f(second, QStringLiteral("其他入库单"));
        f.startNew();
        f.setHeader(QStringLiteral("日期"), date);
        f.setLine(1, QStringLiteral("物料编号=M01;数量=5"));
        const auto r = f.saveNew();
        return r.ok ? QString::number(r.value.serial) : r.message;
    };
    QString outcome;
    CResult closed;
    bool waited = false;
    if (midway) {
        CDatabase other(m_book.params());
        other.begin();
        other.execute(QStringLiteral("lock table xsdd2 in row exclusive mode")); // the last the clearing locks
        std::thread closer([&]() {
            CDatabase first(m_book.params());
            CPeriodClosingService one(first, QStringLiteral("张三"));
            const CResultOf<CPeriodClosingService::YearMove> plan = one.planYearClose();
            closed = plan.ok ? one.closeYear(plan.value, true) : static_cast<CResult>(plan);
        });
        waited = LockRace::waitForLockWaiter(db());
        std::thread saver([&]() { outcome = save(); });
        waited = waited && waitForLockWaiters(2);
        other.rollback();
        closer.join();
        saver.join();
    } else {
        CDatabase first(m_book.params());
        CPeriodClosingService one(first, QStringLiteral("张三"));
        const CResultOf<CPeriodClosingService::YearMove> plan = one.planYearClose();
        QVERIFY(plan.ok);
        first.begin();
        first.execute(QStringLiteral("set transaction isolation level repeatable read"));
        closed = one.closeYear(plan.value, true);
        waited = LockRace::commitWhileWaiting(first, db(), [&]() { outcome = save(); });
    }
    QVERIFY(waited);
    QVERIFY2(closed.ok, qPrintable(closed.message));
    QCOMPARE(outcome, saved);
    QCOMPARE(year(), 2025);
    // the carry-forward receipts are the only ones without a number
    QCOMPARE(rows(QStringLiteral("select string_agg(format('%s:%s:%s:%s', kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_qcbz, "
                                 "kcrkd1_sjdh is null), ' ' order by kcrkd1_lsbh) from kcrkd1")),
             QStringLiteral("2:A2:1:f 4:A2:1:f 7:A4:0:t 8:A4:0:t 9:A4:0:t") +
                 (saved == QStringLiteral("10") ? QStringLiteral(" 10:A4:0:f") : QString()));
}

void tst_CPeriodClosingService::twoYearClosesAtOnceMoveTheYearOnce()
{
    QV_REQUIRE_DB();
    setBook(12);
    CDatabase first(m_book.params());
    CPeriodClosingService one(first);
    const CResultOf<CPeriodClosingService::YearMove> plan = one.planYearClose();
    QVERIFY(plan.ok);
    first.begin();
    first.execute(QStringLiteral("set transaction isolation level repeatable read"));
    const CResult won = one.closeYear(plan.value, false);
    QVERIFY2(won.ok, qPrintable(won.message));
    CResult lost;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        lost = CPeriodClosingService(second).closeYear(plan.value, false);
    });
    QVERIFY(waited);
    QCOMPARE(lost.message, tr8(CPeriodClosingService::kChanged));
    QCOMPARE(year(), 2025);
    QCOMPARE(period(), 1);
    QCOMPARE(calendar(), defaultCalendar(2025));
}

QTEST_GUILESS_MAIN(tst_CPeriodClosingService)
#include "tst_CPeriodClosingService.moc"
