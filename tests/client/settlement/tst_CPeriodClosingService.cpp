#include "BillTestBook.h"
#include "CDatabase.h"
#include "CPeriodClosingService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QtTest>

using namespace BillTestBook;

namespace {
using Move = CPeriodClosingService::Move;

QString tr8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kOutsidePeriod = QStringLiteral("当前日期不属于本会计期,操作被取消。");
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

    void twoClosesAtOnceMoveThePeriodOnce_data();
    void twoClosesAtOnceMoveThePeriodOnce();
    void noAuditCommitsIntoAClosedPeriod_data();
    void noAuditCommitsIntoAClosedPeriod();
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
    // A header of a stock receipt (with one line), payment or purchase / sales invoice.
    void insertDocument(const QString &kind, int serial, const QString &number, const QString &date, int audited);
    // A saved document of the book's form, audited or not, dated in May; its serial, 0 on failure.
    int receipt(bool audit);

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
        db().executeScript(QStringLiteral("truncate fkd1, fkd2, cgfp1, cgfp2, xsfp1, xsfp2;\n"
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
    QTest::newRow("clearing the documents") << QString() << true << tr8(CPeriodClosingService::kClearingLater);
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
    const auto outsourcing = [](const char *n) {
        return tr8(CPeriodClosingService::kClearingOutsourcing).arg(QString::fromUtf8(n));
    };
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
    QTest::newRow("outsourcing issue not written off") << issue.arg(4) << outsourcing("WW-1");
    QTest::newRow("outsourcing return not written off") << ret.arg(0).arg(1) << outsourcing("WH-1");
    QTest::newRow("outsourcing return not invoiced") << ret.arg(1).arg(0) << outsourcing("WH-1");
    QTest::newRow("outsourcing settled") << issue.arg(10) + ret.arg(1).arg(1)
                                         << tr8(CPeriodClosingService::kClearingLater);
}

void tst_CPeriodClosingService::clearingRefusesOpenBusiness()
{
    QV_REQUIRE_DB();
    QFETCH(QString, setup);
    QFETCH(QString, message);
    setBook(12);
    insertDocument(QStringLiteral("stock"), 1, QStringLiteral("R-1"), QStringLiteral("20240102"), 1);
    db().executeScript(setup);
    const int before = documents();
    CPeriodClosingService service(db());
    const CResultOf<CPeriodClosingService::YearMove> plan = service.planYearClose();
    QVERIFY2(plan.ok, qPrintable(plan.message));
    // the plan passes: these checks are the clearing's own
    const CResult r = service.closeYear(plan.value, true);
    QCOMPARE(r.message, message);
    QCOMPARE(year(), 2024);
    QCOMPARE(documents(), before);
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
