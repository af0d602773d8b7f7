#include "BillTestBook.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "COutsourcingWriteOffService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QtTest>

#include <utility>

using namespace BillTestBook;

namespace {
const QString kReturnForm = QStringLiteral("委外回收单");
const QString kIssueForm = QStringLiteral("委外出库单");
const QString kDay = QStringLiteral("2024.05.20"); // in the test book's open period, May 2024
const QString kDone = QStringLiteral("核销成功!");
const QString kStale = QStringLiteral("数据已被修改,请刷新后重试!");
const QString kGone = QStringLiteral("该核销记录已不存在!");
const QString kCancelled = QStringLiteral("委外核销已成功取消!");
const QString kUnauditRefused = QStringLiteral("该单已参与委外核销,不能反审核!");

using Return = COutsourcingWriteOffService::Return;
using IssueLine = COutsourcingWriteOffService::IssueLine;
} // namespace

// The outsourcing write-off and its cancellation on a real book: returns (A7) and outsourcing
// issues (B6) of the processor S01 are saved and audited through the document service, as users
// make them; the write-offs are driven as the view hands them over (grid row, serial, line, text).
class tst_COutsourcingWriteOffService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void returnsAreWrittenOffWholeOncePerReturn();
    void onlyMarkedReturnsAreWrittenOff_data();
    void onlyMarkedReturnsAreWrittenOff();
    void issueLineTakesTheEnteredQuantity_data();
    void issueLineTakesTheEnteredQuantity();
    void redIssueLineFollowsItsSign();
    void cancelGivesBackExactlyItsOwn();
    void cancelOfAClosedPeriodIsRefused();
    void invariantsHoldOverASequence();
    void refusalsLeaveTheBookUnchanged_data();
    void refusalsLeaveTheBookUnchanged();
    void partnerCodeByName();
    void listsFollowTheWriteOffs();

    void twoWriteOffsOfOneIssueLineOneWins();
    void twoCancelsOfOneWriteOffOneWins();
    void writeOffRacingAnUnauditOneWins_data();
    void writeOffRacingAnUnauditOneWins();

private:
    CDatabase &db() { return m_book.db(); }
    // A saved, audited document of one line per "material=quantity"; 0 on a failure (reported).
    int document(const QString &form, const QStringList &lines, bool audit = true);
    int returnOf(const QStringList &lines) { return document(kReturnForm, lines); }
    int issueOf(const QStringList &lines) { return document(kIssueForm, lines); }
    // The grid rows of a return: one per line, all naming the return, marked.
    static QList<Return> rowsOf(int serial, int lines, int firstRow = 1);
    // What the write-offs change, as text: every return's flag, every issue line's written-off
    // quantity and the write-off rows.
    QString state();
    // The invariants between the documents and the write-off rows; empty while they hold.
    QString invariantBreaches();
    QString hxsl(int serial, int line);
    // The rows of a list statement, each as its cells under the captions joined by "|" (numbers
    // plain).
    QStringList listed(const CSqlStatement &statement, const QStringList &captions);
    int hxbz(int serial);

    CTestBook m_book;
};

void tst_COutsourcingWriteOffService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_wwhx"));
    fill(db());
    db().execute(QStringLiteral("insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_xzbh) "
                                "values ('S02', '东莞精工加工厂', '01')"));
}

void tst_COutsourcingWriteOffService::init()
{
    if (CTestBook::haveServer()) {
        clearDocuments(db());
        db().executeScript(QStringLiteral("truncate wwhxd1, wwhxd2"));
        // stock for the issues
        QVERIFY(document(QStringLiteral("其他入库单"), {"M01=1000", "M02=1000"}) > 0);
    }
}

void tst_COutsourcingWriteOffService::cleanupTestCase()
{
    m_book.drop();
}

int tst_COutsourcingWriteOffService::document(const QString &form, const QStringList &lines, bool audit)
{
    Form f(db(), form);
    f.startNew();
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(QLatin1Char('='));
        f.setLine(i + 1, QStringLiteral("物料编号=%1;数量=%2").arg(parts.at(0), parts.at(1)));
    }
    const auto saved = f.saveNew();
    if (!saved.ok) {
        qWarning("saving %s: %s", qPrintable(form), qPrintable(saved.message));
        return 0;
    }
    if (audit) {
        const CResult r = f.service().audit(saved.value.serial);
        if (!r.ok) {
            qWarning("auditing %s: %s", qPrintable(form), qPrintable(r.message));
            return 0;
        }
    }
    return saved.value.serial;
}

QList<Return> tst_COutsourcingWriteOffService::rowsOf(int serial, int lines, int firstRow)
{
    QList<Return> out;
    for (int i = 0; i < lines; ++i) {
        out << Return{firstRow + i, serial, true};
    }
    return out;
}

QString tst_COutsourcingWriteOffService::state()
{
    QStringList parts;
    CRecordset r = db().query(
        QStringLiteral("select kcrkd1_lsbh || ':' || kcrkd1_hxbz from kcrkd1 where kcrkd1_pjlx = 'A7' order by 1"));
    while (r.next()) {
        parts << QStringLiteral("R") + r.text(0);
    }
    CRecordset i = db().query(QStringLiteral("select kcckd2_lsbh || '/' || kcckd2_flh || ':' || "
                                             "trim_scale(kcckd2_hxsl) from kcckd2 order by kcckd2_lsbh, kcckd2_flh"));
    while (i.next()) {
        parts << QStringLiteral("I") + i.text(0);
    }
    CRecordset w = db().query(QStringLiteral("select wwhxd1_lsbh || ' ' || wwhxd1_dwbh || ' ' || wwhxd1_hxrq || ' ' || "
                                             "(select count(*) from wwhxd2 where wwhxd2_lsbh = wwhxd1_lsbh) "
                                             "from wwhxd1 order by wwhxd1_lsbh"));
    while (w.next()) {
        parts << QStringLiteral("W") + w.text(0);
    }
    return parts.join(QLatin1Char(' '));
}

QString tst_COutsourcingWriteOffService::invariantBreaches()
{
    QStringList out;
    CRecordset lines = db().query(
        QStringLiteral("select kcckd2_lsbh || '/' || kcckd2_flh from kcckd2 "
                       "where kcckd2_hxsl <> coalesce((select sum(wwhxd2_bchxsl) from wwhxd2 where wwhxd2_groupno = 2 "
                       "and wwhxd2_pjlsbh = kcckd2_lsbh and wwhxd2_pjflh = kcckd2_flh), 0)"));
    while (lines.next()) {
        out << QStringLiteral("HXSL of ") + lines.text(0);
    }
    CRecordset returns = db().query(
        QStringLiteral("select kcrkd1_lsbh from kcrkd1 where (kcrkd1_hxbz <> 0) <> exists (select 1 from wwhxd2 "
                       "where wwhxd2_groupno = 1 and wwhxd2_pjlsbh = kcrkd1_lsbh)"));
    while (returns.next()) {
        out << QStringLiteral("HXBZ of ") + returns.text(0);
    }
    return out.join(QLatin1String(", "));
}

QString tst_COutsourcingWriteOffService::hxsl(int serial, int line)
{
    return db()
        .scalar(QStringLiteral("select trim_scale(kcckd2_hxsl)::text from kcckd2 "
                               "where kcckd2_lsbh = ? and kcckd2_flh = ?"),
                {serial, line})
        .toString();
}

int tst_COutsourcingWriteOffService::hxbz(int serial)
{
    return count(db(), QStringLiteral("select kcrkd1_hxbz from kcrkd1 where kcrkd1_lsbh = ?"), {serial});
}

// A return of three lines in three grid rows is written off once, whole: three group-1 rows that
// carry its lines as stored, its flag set; the issue line's row carries the line as stored.
void tst_COutsourcingWriteOffService::returnsAreWrittenOffWholeOncePerReturn()
{
    QV_REQUIRE_DB();
    const int ret = returnOf({"M01=2", "M02=3.5", "M01=4"});
    const int other = returnOf({"M02=1"});
    const int iss = issueOf({"M01=10", "M02=5"});
    QVERIFY(ret > 0 && other > 0 && iss > 0);
    COutsourcingWriteOffService service(db());
    int serial = 0;
    const CResult r =
        service.writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 3), {{1, iss, 1, QStringLiteral("6")}}, &serial);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, kDone);
    QCOMPARE(serial, 1);
    QCOMPARE(hxbz(ret), 1);
    QCOMPARE(hxbz(other), 0);
    QCOMPARE(hxsl(iss, 1), QStringLiteral("6"));
    QCOMPARE(hxsl(iss, 2), QStringLiteral("0"));

    const QString number = db().scalar(QStringLiteral("select kcrkd1_sjdh from kcrkd1 where kcrkd1_lsbh = ?"), {ret})
                               .toString();
    const QString issueNumber =
        db().scalar(QStringLiteral("select kcckd1_sjdh from kcckd1 where kcckd1_lsbh = ?"), {iss}).toString();
    QStringList rows;
    CRecordset rs = db().query(QStringLiteral(
        "select concat_ws(' ', wwhxd2_lsbh, wwhxd2_groupno, wwhxd2_ywrq, wwhxd2_sjdh, wwhxd2_dwbh, wwhxd2_pjlsbh, "
        "coalesce(wwhxd2_pjflh::text, '-'), wwhxd2_pjlx, wwhxd2_wlbh, trim_scale(wwhxd2_bchxsl)) "
        "from wwhxd2 order by wwhxd2_id"));
    while (rs.next()) {
        rows << rs.text(0);
    }
    const QString r1 = QStringLiteral("1 1 20240510 %1 S01 %2 - A7 ").arg(number).arg(ret);
    QCOMPARE(rows, QStringList({r1 + QStringLiteral("M01 2"), r1 + QStringLiteral("M02 3.5"),
                                r1 + QStringLiteral("M01 4"),
                                QStringLiteral("1 2 20240510 %1 S01 %2 1 B6 M01 6").arg(issueNumber).arg(iss)}));
    QCOMPARE(db().scalar(QStringLiteral("select wwhxd1_dwbh || ' ' || wwhxd1_hxrq from wwhxd1")).toString(),
             QStringLiteral("S01 20240520"));

    // the flag now refuses a second write-off of the return, and the next serial follows
    QCOMPARE(service.writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 1), {{1, iss, 1, QStringLiteral("1")}}).message,
             kStale);
    QVERIFY(service.writeOff(QStringLiteral("S01"), kDay, rowsOf(other, 1), {{1, iss, 2, QString()}}, &serial).ok);
    QCOMPARE(serial, 2);
    QCOMPARE(invariantBreaches(), QString());
}

void tst_COutsourcingWriteOffService::onlyMarkedReturnsAreWrittenOff_data()
{
    QTest::addColumn<QString>("marks"); // of the rows: return A's two lines, then return B's line
    QTest::addColumn<QString>("flags"); // HXBZ of A and B after, or the refusal
    QTest::newRow("A marked, B not") << "√√-" << "1 0";
    QTest::newRow("one line of A marked: A whole") << "-√-" << "1 0";
    QTest::newRow("B marked, A not") << "--√" << "0 1";
    QTest::newRow("both marked") << "√√√" << "1 1";
    QTest::newRow("none marked") << "---" << "缺少核销记录";
}

// Of the listed returns only those the user marked are written off; the others stay open for a
// later write-off and take no share of the issue's cost.
void tst_COutsourcingWriteOffService::onlyMarkedReturnsAreWrittenOff()
{
    QV_REQUIRE_DB();
    QFETCH(QString, marks);
    QFETCH(QString, flags);
    const int a = returnOf({"M01=2", "M02=3"});
    const int b = returnOf({"M01=1"});
    const int iss = issueOf({"M01=10"});
    QVERIFY(a > 0 && b > 0 && iss > 0);
    const QList<Return> listed{{1, a, marks.at(0) == QChar(u'√')},
                               {2, a, marks.at(1) == QChar(u'√')},
                               {3, b, marks.at(2) == QChar(u'√')}};
    const QString before = state();
    const CResult r = COutsourcingWriteOffService(db()).writeOff(QStringLiteral("S01"), kDay, listed,
                                                                 {{1, iss, 1, QStringLiteral("3")}});
    if (!flags.contains(QLatin1Char(' '))) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, flags);
        QCOMPARE(state(), before);
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(QStringLiteral("%1 %2").arg(hxbz(a)).arg(hxbz(b)), flags);
    // a group-1 row for each line of a written-off return, none for the other
    QCOMPARE(count(db(), "select count(*) from wwhxd2 where wwhxd2_groupno = 1 and wwhxd2_pjlsbh = ?", {a}),
             hxbz(a) * 2);
    QCOMPARE(count(db(), "select count(*) from wwhxd2 where wwhxd2_groupno = 1 and wwhxd2_pjlsbh = ?", {b}), hxbz(b));
    QCOMPARE(invariantBreaches(), QString());
}

void tst_COutsourcingWriteOffService::issueLineTakesTheEnteredQuantity_data()
{
    QTest::addColumn<QString>("entry");    // against 10 open on the line
    QTest::addColumn<QString>("recorded"); // WWHXD2_BCHXSL
    QTest::addColumn<QString>("after");    // KCCKD2_HXSL
    QTest::newRow("the whole open quantity closes the line") << "10" << "10" << "10";
    QTest::newRow("part of it leaves the rest open") << "3.25" << "3.25" << "3.25";
    QTest::newRow("zero is recorded and takes nothing") << "0" << "0" << "0";
    QTest::newRow("an empty cell is zero") << " " << "0" << "0";
    QTest::newRow("rounded to the book's two quantity decimals") << "9.996" << "10" << "10";
    QTest::newRow("written with blanks and a sign") << " +4.5 " << "4.5" << "4.5";
}

void tst_COutsourcingWriteOffService::issueLineTakesTheEnteredQuantity()
{
    QV_REQUIRE_DB();
    QFETCH(QString, entry);
    QFETCH(QString, recorded);
    QFETCH(QString, after);
    const int ret = returnOf({"M01=1"});
    const int iss = issueOf({"M02=2", "M01=10"});
    QVERIFY(ret > 0 && iss > 0);
    const CResult r = COutsourcingWriteOffService(db()).writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 1),
                                                                 {{1, iss, 2, entry}});
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(db().scalar(QStringLiteral("select trim_scale(wwhxd2_bchxsl)::text from wwhxd2 where wwhxd2_groupno = 2"))
                 .toString(),
             recorded);
    QCOMPARE(hxsl(iss, 2), after);
    QCOMPARE(hxsl(iss, 1), QStringLiteral("0"));
    QCOMPARE(invariantBreaches(), QString());
}

// A red issue has its quantities negative: its entries are negative too, down to what is open.
void tst_COutsourcingWriteOffService::redIssueLineFollowsItsSign()
{
    QV_REQUIRE_DB();
    const int ret = returnOf({"M01=1"});
    const int iss = issueOf({"M01=10"});
    QVERIFY(ret > 0 && iss > 0);
    // a red issue as its save leaves it: the quantity stored negative
    db().execute(QStringLiteral("update kcckd2 set kcckd2_sfsl = -10 where kcckd2_lsbh = ?"), {iss});
    COutsourcingWriteOffService service(db());
    const CResult positive = service.writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 1), {{1, iss, 1, "5"}});
    QCOMPARE(positive.message, QStringLiteral("第1行核销数量超出上限!"));
    QCOMPARE(positive.field, QStringLiteral("2:1"));
    const CResult beyond = service.writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 1), {{1, iss, 1, "-10.01"}});
    QCOMPARE(beyond.message, QStringLiteral("第1行核销数量超出上限!"));
    const CResult r = service.writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 1), {{1, iss, 1, "-4"}});
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(hxsl(iss, 1), QStringLiteral("-4"));
    QCOMPARE(service.cancel(1).message, kCancelled);
    QCOMPARE(hxsl(iss, 1), QStringLiteral("0"));
}

// Two write-offs on one line: cancelling the first subtracts its quantity alone and frees its
// return alone; cancelling again finds nothing.
void tst_COutsourcingWriteOffService::cancelGivesBackExactlyItsOwn()
{
    QV_REQUIRE_DB();
    const int ret1 = returnOf({"M01=1", "M02=1"});
    const int ret2 = returnOf({"M01=2"});
    const int iss = issueOf({"M01=10", "M02=10"});
    QVERIFY(ret1 > 0 && ret2 > 0 && iss > 0);
    COutsourcingWriteOffService service(db());
    int first = 0;
    int second = 0;
    QVERIFY(service.writeOff(QStringLiteral("S01"), kDay, rowsOf(ret1, 2), {{1, iss, 1, "3"}, {2, iss, 2, "0"}}, &first)
                .ok);
    // the line listed twice in one write-off: both rows are added and both given back
    QVERIFY(service.writeOff(QStringLiteral("S01"), kDay, rowsOf(ret2, 1), {{1, iss, 1, "4"}, {2, iss, 1, "1.5"}},
                             &second)
                .ok);
    QCOMPARE(hxsl(iss, 1), QStringLiteral("8.5"));

    const CResult r = service.cancel(first);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, kCancelled);
    QCOMPARE(hxsl(iss, 1), QStringLiteral("5.5"));
    QCOMPARE(hxsl(iss, 2), QStringLiteral("0"));
    QCOMPARE(hxbz(ret1), 0);
    QCOMPARE(hxbz(ret2), 1);
    QCOMPARE(count(db(), QStringLiteral("select count(*) from wwhxd2 where wwhxd2_lsbh = ?"), {first}), 0);
    QCOMPARE(count(db(), QStringLiteral("select count(*) from wwhxd1 where wwhxd1_lsbh = ?"), {first}), 0);
    QCOMPARE(count(db(), QStringLiteral("select count(*) from wwhxd2 where wwhxd2_lsbh = ?"), {second}), 3);
    QCOMPARE(invariantBreaches(), QString());

    const CResult again = service.cancel(first);
    QVERIFY(!again.ok);
    QCOMPARE(again.message, kGone);
    QCOMPARE(hxsl(iss, 1), QStringLiteral("5.5"));

    QVERIFY(service.cancel(second).ok);
    QCOMPARE(hxsl(iss, 1), QStringLiteral("0"));
    QCOMPARE(hxbz(ret2), 0);
    // free again: the documents may be unaudited
    Form returns(db(), kReturnForm);
    QVERIFY(returns.service().unaudit(ret1).ok);
    Form issues(db(), kIssueForm);
    QVERIFY(issues.service().unaudit(iss).ok);
}

// What a closed period wrote off stays: the cancellation is refused naming the write-off's date
// and the open period, and nothing changes.
void tst_COutsourcingWriteOffService::cancelOfAClosedPeriodIsRefused()
{
    QV_REQUIRE_DB();
    const int ret = returnOf({"M01=1"});
    const int iss = issueOf({"M01=10"});
    QVERIFY(ret > 0 && iss > 0);
    COutsourcingWriteOffService service(db());
    int serial = 0;
    QVERIFY(service.writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 1), {{1, iss, 1, "3"}}, &serial).ok);
    db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 6"));
    const QString before = state();
    const CResult r = service.cancel(serial);
    db().execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 5"));
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, QStringLiteral("该核销的核销日期 %1 不在当前会计期间 2024年第6期(2024.06.01 至 2024.06.30)内,"
                                       "不能取消核销。")
                            .arg(kDay));
    QCOMPARE(state(), before);
    QCOMPARE(hxsl(iss, 1), QStringLiteral("3"));
    QVERIFY(service.cancel(serial).ok);
}

// Write-offs and cancellations in turn keep KCCKD2_HXSL the sum of the recorded quantities and
// KCRKD1_HXBZ set exactly while a write-off names the return; the last cancellation restores the
// state before the first write-off.
void tst_COutsourcingWriteOffService::invariantsHoldOverASequence()
{
    QV_REQUIRE_DB();
    QList<int> rets;
    for (int i = 0; i < 4; ++i) {
        rets << returnOf({"M01=1", "M02=2"});
    }
    const int issA = issueOf({"M01=20", "M02=20"});
    const int issB = issueOf({"M01=7"});
    QVERIFY(!rets.contains(0) && issA > 0 && issB > 0);
    const QString before = state();
    COutsourcingWriteOffService service(db());
    struct Step
    {
        int cancel; // a write-off (by its order) to cancel, or -1 to write off
        QList<int> returns;
        QList<IssueLine> lines;
    };
    const QList<Step> steps = {
        {-1, {0}, {{1, issA, 1, "5"}, {2, issB, 1, "7"}}},
        {-1, {1, 2}, {{1, issA, 1, "5"}, {2, issA, 2, "12.5"}}},
        {0, {}, {}},
        {-1, {0, 3}, {{1, issA, 1, "10"}, {2, issB, 1, "2"}, {3, issA, 2, ""}}},
        {1, {}, {}},
        {-1, {1}, {{1, issA, 2, "20"}}},
        {2, {}, {}},
        {3, {}, {}},
    };
    QList<int> serials;
    for (const Step &step : steps) {
        CResult r;
        if (step.cancel >= 0) {
            r = service.cancel(serials.at(step.cancel));
        } else {
            QList<Return> returns;
            for (int k : step.returns) {
                returns << rowsOf(rets.at(k), 2, returns.size() + 1);
            }
            int serial = 0;
            r = service.writeOff(QStringLiteral("S01"), kDay, returns, step.lines, &serial);
            serials << serial;
        }
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(invariantBreaches(), QString());
    }
    QCOMPARE(serials, QList<int>({1, 2, 3, 4}));
    QCOMPARE(state(), before);
}

void tst_COutsourcingWriteOffService::refusalsLeaveTheBookUnchanged_data()
{
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("returns"); // "ret", "done", "unaudited", "other" or "" (none)
    QTest::addColumn<QString>("issues");  // "line=text" over the issue's lines 1 and 2, ","-separated; "sales=text"
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    const QString badPartner = QStringLiteral("往来户无效或为空!");
    const QString above = QStringLiteral("第%1行核销数量超出上限!");
    QTest::newRow("unknown partner") << "S99" << kDay << "ret" << "1=1" << badPartner << "DWBH";
    QTest::newRow("no partner") << " " << kDay << "ret" << "1=1" << badPartner << "DWBH";
    QTest::newRow("empty date") << "S01" << " . . " << "ret" << "1=1" << "核销日期不能为空" << "HXRQ";
    QTest::newRow("date in a closed period")
        << "S01" << "2024.04.30" << "ret" << "1=1"
        << "核销日期 2024.04.30 不在当前会计期间 2024年第5期(2024.05.01 至 2024.05.31)内,操作被取消。" << "HXRQ";
    QTest::newRow("no return") << "S01" << kDay << "" << "1=1" << "缺少核销记录" << "";
    QTest::newRow("no issue line") << "S01" << kDay << "ret" << "" << "缺少核销记录" << "";
    QTest::newRow("text for a quantity") << "S01" << kDay << "ret" << "1=1,2=abc" << "第2行核销数量格式不正确!"
                                         << "2:2";
    QTest::newRow("more than is open") << "S01" << kDay << "ret" << "1=1,2=5.01" << above.arg(2) << "2:2";
    QTest::newRow("rounding up past what is open") << "S01" << kDay << "ret" << "2=5.005" << above.arg(1) << "2:1";
    QTest::newRow("wrong sign") << "S01" << kDay << "ret" << "1=-1" << above.arg(1) << "2:1";
    QTest::newRow("one line twice, together more than is open")
        << "S01" << kDay << "ret" << "2=3,2=2.5" << above.arg(2) << "2:2";
    QTest::newRow("the return already written off") << "S01" << kDay << "done" << "1=1" << kStale << "1:3";
    QTest::newRow("the return not audited") << "S01" << kDay << "unaudited" << "1=1" << kStale << "1:3";
    QTest::newRow("another processor's return") << "S01" << kDay << "other" << "1=1" << kStale << "1:3";
    QTest::newRow("a line of a sales issue") << "S01" << kDay << "ret" << "sales=1" << kStale << "2:1";
    QTest::newRow("another processor's issue") << "S02" << kDay << "other" << "1=1" << kStale << "2:1";
    QTest::newRow("a line the issue does not have") << "S01" << kDay << "ret" << "3=1" << kStale << "2:1";
}

void tst_COutsourcingWriteOffService::refusalsLeaveTheBookUnchanged()
{
    QV_REQUIRE_DB();
    QFETCH(QString, partner);
    QFETCH(QString, date);
    QFETCH(QString, returns);
    QFETCH(QString, issues);
    QFETCH(QString, message);
    QFETCH(QString, field);
    const int ret = returnOf({"M01=1", "M02=1"});
    const int iss = issueOf({"M01=10", "M02=5"});
    const int sales = document(QStringLiteral("销售出库单"), {"M01=3"});
    const int unaudited = document(kReturnForm, {"M01=1"}, false);
    const int other = returnOf({"M01=1"});
    QVERIFY(ret > 0 && iss > 0 && sales > 0 && unaudited > 0 && other > 0);
    db().execute(QStringLiteral("update kcrkd1 set kcrkd1_dwbh = 'S02' where kcrkd1_lsbh = ?"), {other});
    db().execute(QStringLiteral("update kcckd1 set kcckd1_dwbh = 'S01' where kcckd1_lsbh = ?"), {sales});
    COutsourcingWriteOffService service(db());
    const int done = returnOf({"M02=2"});
    QVERIFY(service.writeOff(QStringLiteral("S01"), kDay, rowsOf(done, 1), {{1, iss, 2, "0"}}).ok);

    QList<Return> listed;
    const QHash<QString, int> serials{{QStringLiteral("ret"), ret},
                                      {QStringLiteral("done"), done},
                                      {QStringLiteral("unaudited"), unaudited},
                                      {QStringLiteral("other"), other}};
    if (!returns.isEmpty()) {
        listed << rowsOf(ret, 2);
        if (returns != QStringLiteral("ret")) {
            listed << Return{3, serials.value(returns), true};
        }
    }
    QList<IssueLine> lines;
    int row = 0;
    for (const QString &entry : issues.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('='));
        if (parts.at(0) == QStringLiteral("sales")) {
            lines << IssueLine{++row, sales, 1, parts.at(1)};
        } else {
            lines << IssueLine{++row, iss, parts.at(0).toInt(), parts.at(1)};
        }
    }
    const QString before = state();
    int serial = -1;
    const CResult r = service.writeOff(partner, date, listed, lines, &serial);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(r.field, field);
    QCOMPARE(serial, -1);
    QCOMPARE(state(), before);
    QCOMPARE(count(db(), QStringLiteral("select kcrkd1_hxbz from kcrkd1 where kcrkd1_lsbh = ?"), {ret}), 0);
}

void tst_COutsourcingWriteOffService::partnerCodeByName()
{
    QV_REQUIRE_DB();
    COutsourcingWriteOffService service(db());
    QString code;
    for (const QString &typed : {QStringLiteral(" 东莞精工加工厂 "), QStringLiteral("S02")}) {
        QVERIFY(service.partnerCode(typed, &code).ok);
        QCOMPARE(code, QStringLiteral("S02"));
    }
    for (const auto &[typed, message] :
         {std::pair(QString(), QStringLiteral("往来户无效或为空!")),
          std::pair(QStringLiteral("东莞精工"), QStringLiteral("往来户 \"东莞精工\" 不存在,请输入往来户的编号或名称!"))}) {
        const CResult r = service.partnerCode(typed, &code);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, QStringLiteral("DWBH"));
    }
}

QStringList tst_COutsourcingWriteOffService::listed(const CSqlStatement &statement, const QStringList &captions)
{
    QStringList out;
    CRecordset rs = db().query(statement.sql, statement.values);
    while (rs.next()) {
        QStringList cells;
        for (const QString &caption : captions) {
            const QString text = rs.text(caption).trimmed();
            bool ok = false;
            const CDecimal number = CDecimal::fromString(text, &ok);
            cells << (ok && !text.isEmpty() ? number.toString() : text);
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The grids list the processor's audited returns not yet written off, a row per line, and its
// audited outsourcing issue lines with quantity open; the cancellation list its write-offs.
void tst_COutsourcingWriteOffService::listsFollowTheWriteOffs()
{
    QV_REQUIRE_DB();
    const int ret = returnOf({"M01=2", "M02=3", "M01=4"});
    const int other = returnOf({"M02=1"});
    const int unaudited = document(kReturnForm, {"M01=1"}, false);
    const int foreign = returnOf({"M01=1"});
    const int iss = issueOf({"M01=10", "M02=5"});
    const int issUnaudited = document(kIssueForm, {"M01=1"}, false);
    const int sales = document(QStringLiteral("销售出库单"), {"M01=1"});
    QVERIFY(ret > 0 && other > 0 && unaudited > 0 && foreign > 0 && iss > 0 && issUnaudited > 0 && sales > 0);
    db().execute(QStringLiteral("update kcrkd1 set kcrkd1_dwbh = 'S02' where kcrkd1_lsbh = ?"), {foreign});
    db().execute(QStringLiteral("update kcckd1 set kcckd1_dwbh = 'S01' where kcckd1_lsbh = ?"), {sales});
    COutsourcingWriteOffService service(db());
    const QStringList returnCaptions{QStringLiteral("选择"), QStringLiteral("流水号"), QStringLiteral("凭证编号"),
                                     QStringLiteral("物料编号"), QStringLiteral("数量")};
    const QStringList issueCaptions{QStringLiteral("流水号"), QStringLiteral("凭证编号"), QStringLiteral("凭证分录"),
                                    QStringLiteral("物料编号"), QStringLiteral("未核销数量"),
                                    QStringLiteral("本次核销数量")};
    const QString r = QStringLiteral("|%1|A7|").arg(ret);
    const QString o = QStringLiteral("|%1|A7|").arg(other);
    QCOMPARE(listed(service.openReturns(QStringLiteral("S01")), returnCaptions),
             QStringList({r + "M01|2", r + "M02|3", r + "M01|4", o + "M02|1"}));
    const QString i = QStringLiteral("%1|B6|").arg(iss);
    QCOMPARE(listed(service.openIssueLines(QStringLiteral("S01")), issueCaptions),
             QStringList({i + "1|M01|10|0", i + "2|M02|5|0"}));

    int serial = 0;
    QVERIFY(service.writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 3), {{1, iss, 1, "10"}, {2, iss, 2, "2"}},
                             &serial)
                .ok);
    QCOMPARE(listed(service.openReturns(QStringLiteral("S01")), returnCaptions), QStringList({o + "M02|1"}));
    QCOMPARE(listed(service.openIssueLines(QStringLiteral("S01")), issueCaptions), QStringList({i + "2|M02|3|0"}));
    const QStringList recordCaptions{QStringLiteral("流水号"), QStringLiteral("凭证流水"), QStringLiteral("物料编号"),
                                     QStringLiteral("核销数量")};
    QCOMPARE(listed(service.recorded(QStringLiteral("S01")), recordCaptions),
             QStringList({QStringLiteral("1|%1|M01|2").arg(ret), QStringLiteral("1|%1|M02|3").arg(ret),
                          QStringLiteral("1|%1|M01|4").arg(ret), QStringLiteral("1|%1|M01|10").arg(iss),
                          QStringLiteral("1|%1|M02|2").arg(iss)}));
    QCOMPARE(listed(service.recorded(QStringLiteral("S02")), recordCaptions), QStringList());

    QVERIFY(service.cancel(serial).ok);
    QCOMPARE(listed(service.openReturns(QStringLiteral("S01")), returnCaptions).size(), 4);
    QCOMPARE(listed(service.openIssueLines(QStringLiteral("S01")), issueCaptions).size(), 2);
    QCOMPARE(listed(service.recorded(QStringLiteral("S01")), recordCaptions), QStringList());
}

// ---------------------------------------------------------------- several users at once

// Both users were shown the line with 10 open and write all of it off with returns of their own:
// the second waits for the first and is told to refresh; nothing is over-settled.
void tst_COutsourcingWriteOffService::twoWriteOffsOfOneIssueLineOneWins()
{
    QV_REQUIRE_DB();
    const int ret1 = returnOf({"M01=1"});
    const int ret2 = returnOf({"M01=1"});
    const int iss = issueOf({"M01=10"});
    QVERIFY(ret1 > 0 && ret2 > 0 && iss > 0);
    CDatabase first(m_book.params());
    first.begin();
    const CResult won =
        COutsourcingWriteOffService(first).writeOff(QStringLiteral("S01"), kDay, rowsOf(ret1, 1), {{1, iss, 1, "10"}});
    QVERIFY2(won.ok, qPrintable(won.message));
    CResult lost;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        lost = COutsourcingWriteOffService(second).writeOff(QStringLiteral("S01"), kDay, rowsOf(ret2, 1),
                                                            {{1, iss, 1, "10"}});
    });
    QVERIFY(waited);
    QVERIFY(!lost.ok);
    QCOMPARE(lost.message, kStale);
    QCOMPARE(hxsl(iss, 1), QStringLiteral("10"));
    QCOMPARE(hxbz(ret2), 0);
    QCOMPARE(count(db(), QStringLiteral("select count(*) from wwhxd1")), 1);
    QCOMPARE(invariantBreaches(), QString());
}

void tst_COutsourcingWriteOffService::twoCancelsOfOneWriteOffOneWins()
{
    QV_REQUIRE_DB();
    const int ret = returnOf({"M01=1"});
    const int iss = issueOf({"M01=10"});
    QVERIFY(ret > 0 && iss > 0);
    int serial = 0;
    QVERIFY(COutsourcingWriteOffService(db())
                .writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 1), {{1, iss, 1, "6"}}, &serial)
                .ok);
    CDatabase first(m_book.params());
    first.begin();
    QVERIFY(COutsourcingWriteOffService(first).cancel(serial).ok);
    CResult lost;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        lost = COutsourcingWriteOffService(second).cancel(serial);
    });
    QVERIFY(waited);
    QCOMPARE(lost.message, kGone);
    // given back once, not twice
    QCOMPARE(hxsl(iss, 1), QStringLiteral("0"));
    QCOMPARE(hxbz(ret), 0);
    QCOMPARE(invariantBreaches(), QString());
}

void tst_COutsourcingWriteOffService::writeOffRacingAnUnauditOneWins_data()
{
    QTest::addColumn<bool>("ofTheReturn"); // else of the issue
    QTest::addColumn<bool>("writeOffFirst");
    QTest::newRow("write-off, then the return's unaudit") << true << true;
    QTest::newRow("the return's unaudit, then the write-off") << true << false;
    QTest::newRow("write-off, then the issue's unaudit") << false << true;
    QTest::newRow("the issue's unaudit, then the write-off") << false << false;
}

// The unaudit and the write-off lock the same header: whichever comes second sees the other's
// outcome and is refused.
void tst_COutsourcingWriteOffService::writeOffRacingAnUnauditOneWins()
{
    QV_REQUIRE_DB();
    QFETCH(bool, ofTheReturn);
    QFETCH(bool, writeOffFirst);
    const int ret = returnOf({"M01=1", "M02=1"});
    const int iss = issueOf({"M02=3", "M01=10"});
    QVERIFY(ret > 0 && iss > 0);
    const QString form = ofTheReturn ? kReturnForm : kIssueForm;
    const int target = ofTheReturn ? ret : iss;
    const QList<IssueLine> lines{{1, iss, 2, "4"}};
    CDatabase first(m_book.params());
    first.begin();
    CResult firstResult;
    CResult secondResult;
    if (writeOffFirst) {
        firstResult = COutsourcingWriteOffService(first).writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 2), lines);
    } else {
        Form f(first, form);
        firstResult = f.service().unaudit(target);
    }
    QVERIFY2(firstResult.ok, qPrintable(firstResult.message));
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        if (writeOffFirst) {
            Form f(second, form);
            secondResult = f.service().unaudit(target);
        } else {
            secondResult =
                COutsourcingWriteOffService(second).writeOff(QStringLiteral("S01"), kDay, rowsOf(ret, 2), lines);
        }
    });
    QVERIFY(waited);
    QVERIFY(!secondResult.ok);
    QCOMPARE(secondResult.message, writeOffFirst ? kUnauditRefused : kStale);
    const QString head = ofTheReturn ? QStringLiteral("kcrkd1") : QStringLiteral("kcckd1");
    QCOMPARE(count(db(), QStringLiteral("select %1_shbz from %1 where %1_lsbh = ?").arg(head), {target}),
             writeOffFirst ? 1 : 0);
    QCOMPARE(count(db(), QStringLiteral("select count(*) from wwhxd1")), writeOffFirst ? 1 : 0);
    QCOMPARE(hxsl(iss, 2), writeOffFirst ? QStringLiteral("4") : QStringLiteral("0"));
    QCOMPARE(hxbz(ret), writeOffFirst ? 1 : 0);
    QCOMPARE(invariantBreaches(), QString());
}

QTEST_GUILESS_MAIN(tst_COutsourcingWriteOffService)
#include "tst_COutsourcingWriteOffService.moc"
