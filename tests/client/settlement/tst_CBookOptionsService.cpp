#include "CBookOptionsService.h"
#include "CBookSession.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QtTest>

#include <map>
#include <memory>

namespace {
const QString kStateChanged = QStringLiteral("账套状态已被其他用户改变,请重新操作。");
const QString kNoRestore = QStringLiteral("系统已进入正常业务状态，操作被禁止!");

using Calendar = QList<CBookOptionsService::Period>;

// A check box as the binding reads one, without a widget.
class CheckBox : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool checked MEMBER m_checked)
    Q_PROPERTY(bool checkable MEMBER m_checkable)
public:
    bool m_checked = false;
    bool m_checkable = true;
};

// The controls of both parameter pages as plain objects: edits carry "text".
class Controls
{
public:
    Controls()
    {
        text(QStringLiteral("LSZTXX_GSMC"), QStringLiteral("岚沃机械"));
        text(QStringLiteral("LSZTXX_GSDZ"), QStringLiteral("杭州"));
        text(QStringLiteral("LSZTXX_LXFS"), QStringLiteral("0571-1"));
        text(QStringLiteral("LSZTXX_FSJD"), QStringLiteral("2"));
        text(QStringLiteral("LSZTXX_SLJD"), QStringLiteral("2"));
        text(QStringLiteral("LSZTXX_DJJD"), QStringLiteral("4"));
        text(QStringLiteral("LSZTXX_MRSL"), QStringLiteral("13"));
        text(QStringLiteral("LSZTXX_MRHS"), QStringLiteral("10"));
        check(QStringLiteral("LSZTXX_YXFKC"), false);
        check(QStringLiteral("LSZTXX_XGTRDJ"), false);
        check(QStringLiteral("LSZTXX_CGRKDGK"), false);
        check(QStringLiteral("LSZTXX_XSCKDGK"), false);
    }
    void text(const QString &field, const QString &value)
    {
        auto o = std::make_unique<QObject>();
        o->setProperty("text", value);
        m_objects[field] = std::move(o);
    }
    void check(const QString &field, bool on)
    {
        auto box = std::make_unique<CheckBox>();
        box->m_checked = on;
        m_objects[field] = std::move(box);
    }
    QHash<QString, QObject *> map() const
    {
        QHash<QString, QObject *> out;
        for (const auto &[field, object] : m_objects) {
            out.insert(field, object.get());
        }
        return out;
    }

private:
    std::map<QString, std::unique_ptr<QObject>> m_objects;
};

void setDates(Calendar &calendar, int period, const QString &begin, const QString &end)
{
    for (CBookOptionsService::Period &p : calendar) {
        if (p.period == period) {
            if (!begin.isEmpty()) {
                p.begin = begin;
            }
            if (!end.isEmpty()) {
                p.end = end;
            }
        }
    }
}
} // namespace

// The options sheet's rules on a real book: what it refuses leaves LSZTXX and SYSMONTH as they
// were, what it saves never touches the columns the closing runs own, and another client's close
// between opening and saving is neither undone nor overwritten.
class tst_CBookOptionsService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loadShowsTheBook();
    void saveWritesFieldsAndChangedRowsAndTheCopyFollows();
    void badInputLeavesTheBookUnchanged_data();
    void badInputLeavesTheBookUnchanged();
    void saveNeverWritesTheColumnsTheClosingOwns();
    void failedCalendarWriteTakesTheFieldsBack();
    void saveAfterAnotherClientsCloseKeepsThePeriod();
    void saveWaitingOnACloseRefusesStaleCalendar();
    void defaultCalendarOfTheCurrentYear_data();
    void defaultCalendarOfTheCurrentYear();

private:
    CDatabase &db() { return m_book.db(); }
    QString everything();
    CBookOptionsService::State opened();

    CTestBook m_book;
};

void tst_CBookOptionsService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_opts"));
}

void tst_CBookOptionsService::init()
{
    if (CTestBook::haveServer()) {
        // in business since January 2024, now in May
        db().executeScript(QStringLiteral(
            "drop trigger if exists lsztxx_guard on lsztxx;\n"
            "drop trigger if exists sysmonth_guard on sysmonth;\n"
            "select qv_init_book(2024, 1);\n"
            "update lsztxx set lsztxx_cshzt = 1, lsztxx_dqqj = 5, lsztxx_gsmc = '岚沃机械', lsztxx_gsdz = '杭州',\n"
            "       lsztxx_lxfs = '0571-1', lsztxx_fsjd = 2, lsztxx_sljd = 2, lsztxx_djjd = 4, lsztxx_mrsl = 13,\n"
            "       lsztxx_mrhs = 10, lsztxx_yxfkc = 0, lsztxx_xgtrdj = 0, lsztxx_cgrkdgk = 0, lsztxx_xsckdgk = 0,\n"
            "       lsztxx_ver = '3.2';"));
    }
}

void tst_CBookOptionsService::cleanupTestCase()
{
    m_book.drop();
}

QString tst_CBookOptionsService::everything()
{
    CRecordset rs = db().query(QStringLiteral("select (select row_to_json(l)::text from lsztxx l)\n"
                                              "    || (select string_agg(sysmonth_qj || ':' || sysmonth_begin || '-' "
                                              "|| sysmonth_end, ',' order by sysmonth_qj)\n"
                                              "          from sysmonth)"));
    rs.next();
    return rs.text(0);
}

CBookOptionsService::State tst_CBookOptionsService::opened()
{
    CBookOptionsService::State state;
    const CResult r = CBookOptionsService(db()).load(&state, nullptr);
    if (!r.ok) {
        qWarning("%s", qPrintable(r.message));
    }
    return state;
}

void tst_CBookOptionsService::loadShowsTheBook()
{
    CBookOptionsService service(db());
    CBookOptionsService::State state;
    QHash<QString, QString> fields;
    const CResult r = service.load(&state, &fields);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(state.year, 2024);
    QCOMPARE(state.period, 5);
    QVERIFY(state.opened);
    QCOMPARE(state.calendar.size(), 12);
    QCOMPARE(state.calendar.at(1),
             (CBookOptionsService::Period{2, QStringLiteral("20240201"), QStringLiteral("20240229")}));
    QCOMPARE(fields.value(QStringLiteral("LSZTXX_GSMC")), QStringLiteral("岚沃机械"));
    QCOMPARE(fields.value(QStringLiteral("LSZTXX_MRSL")), QStringLiteral("13"));
    QCOMPARE(fields.value(QStringLiteral("LSZTXX_CSHZT")), QStringLiteral("1"));
    QCOMPARE(fields.value(QStringLiteral("LSZTXX_YXFKC")), QStringLiteral("0"));
    QCOMPARE(fields.value(QStringLiteral("LSZTXX_DQQJ")), QStringLiteral("5"));
}

void tst_CBookOptionsService::saveWritesFieldsAndChangedRowsAndTheCopyFollows()
{
    const CBookOptionsService::State state = opened();
    Controls c;
    c.text(QStringLiteral("LSZTXX_GSMC"), QStringLiteral("  新公司  "));
    c.text(QStringLiteral("LSZTXX_SLJD"), QStringLiteral("3"));
    c.text(QStringLiteral("LSZTXX_MRSL"), QStringLiteral("17.5"));
    c.check(QStringLiteral("LSZTXX_YXFKC"), true);
    // the current period closes on the 25th, the next follows; dates as the grid shows them
    Calendar calendar = state.calendar;
    setDates(calendar, 5, {}, QStringLiteral("2024-05-25"));
    setDates(calendar, 6, QStringLiteral("2024-05-26"), {});

    CBookOptionsService service(db());
    const CResult r = service.save(state, c.map(), calendar);
    QVERIFY2(r.ok, qPrintable(r.message));

    QCOMPARE(db().scalar(QStringLiteral("select lsztxx_gsmc || '|' || lsztxx_sljd || '|' || lsztxx_mrsl::float8 || '|' "
                                        "|| lsztxx_yxfkc from lsztxx"))
                 .toString(),
             QStringLiteral("新公司|3|17.5|1"));
    QCOMPARE(
        db().scalar(QStringLiteral("select string_agg(sysmonth_qj || ':' || sysmonth_begin || '-' || sysmonth_end, ',' "
                                   "order by sysmonth_qj) from sysmonth where sysmonth_qj between 4 and 7"))
            .toString(),
        QStringLiteral("4:20240401-20240430,5:20240501-20240525,6:20240526-20240630,7:20240701-20240731"));

    // the client's copy read after the save takes the new decimals at once
    CBookSession session;
    session.load(db());
    QCOMPARE(session.m_nQtyDecimals, 3);
    QVERIFY(session.m_bAllowNegativeStock);
    QCOMPARE(session.m_strCurPeriod, QStringLiteral("5"));

    // saving what was saved changes nothing and is accepted
    const QString after = everything();
    const CResult again = service.save(opened(), c.map(), calendar);
    QVERIFY2(again.ok, qPrintable(again.message));
    QCOMPARE(everything(), after);
}

void tst_CBookOptionsService::badInputLeavesTheBookUnchanged_data()
{
    QTest::addColumn<int>("opened");  // LSZTXX_CSHZT
    QTest::addColumn<int>("current"); // LSZTXX_DQQJ
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("dates"); // "period|begin|end", either date may be empty
    QTest::addColumn<int>("drop");          // a calendar row left out, 0 for none
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("at");

    const QStringList none;
    QTest::newRow("decimals above 6") << 1 << 5 << "LSZTXX_SLJD"
                                      << "7" << none << 0 << "数量小数位必须是0到6之间的整数。"
                                      << "LSZTXX_SLJD";
    QTest::newRow("decimals with a fraction") << 1 << 5 << "LSZTXX_DJJD"
                                              << "1.5" << none << 0 << "单价小数位必须是0到6之间的整数。"
                                              << "LSZTXX_DJJD";
    QTest::newRow("decimals negative") << 1 << 5 << "LSZTXX_FSJD"
                                       << "-1" << none << 0 << "辅助数量小数位必须是0到6之间的整数。"
                                       << "LSZTXX_FSJD";
    QTest::newRow("decimals empty") << 1 << 5 << "LSZTXX_SLJD"
                                    << "" << none << 0 << "数量小数位必须是0到6之间的整数。"
                                    << "LSZTXX_SLJD";
    QTest::newRow("tax rate text") << 1 << 5 << "LSZTXX_MRSL"
                                   << "13%" << none << 0 << "默认税率必须是0到100之间的数字。"
                                   << "LSZTXX_MRSL";
    QTest::newRow("tax rate above 100") << 1 << 5 << "LSZTXX_MRSL"
                                        << "100.5" << none << 0 << "默认税率必须是0到100之间的数字。"
                                        << "LSZTXX_MRSL";
    QTest::newRow("no entry rows") << 1 << 5 << "LSZTXX_MRHS"
                                   << "0" << none << 0 << "单据分录行数必须是1到999之间的整数。"
                                   << "LSZTXX_MRHS";
    QTest::newRow("begin after end") << 1 << 5 << ""
                                     << "" << QStringList{"7|2024-07-01|2024-06-30", "6||2024-06-30"} << 0
                                     << "第07期的开始日期不能晚于结束日期"
                                     << "SYSMONTH:07";
    QTest::newRow("gap") << 1 << 5 << ""
                         << "" << QStringList{"8|2024-08-03|"} << 0 << "第08期必须紧接上一期"
                         << "SYSMONTH:08";
    QTest::newRow("overlap") << 1 << 5 << ""
                             << "" << QStringList{"9|2024-08-31|"} << 0 << "第09期必须紧接上一期"
                             << "SYSMONTH:09";
    QTest::newRow("no such day") << 1 << 5 << ""
                                 << "" << QStringList{"6||2024-06-31", "7|2024-07-01|"} << 0 << "第06期的日期无效"
                                 << "SYSMONTH:06";
    QTest::newRow("missing row") << 1 << 5 << ""
                                 << "" << none << 6 << "会计日历缺少第06期,请完善会计日历!"
                                 << "SYSMONTH:06";
    QTest::newRow("missing year-end row")
        << 1 << 5 << ""
        << "" << QStringList{"11||2024-12-31"} << 12 << "会计日历缺少第12期,请完善会计日历!"
        << "SYSMONTH:12";
    QTest::newRow("closed period") << 1 << 5 << ""
                                   << "" << QStringList{"3||2024-03-30", "4|2024-03-31|"} << 0
                                   << "第03期已经结转,日期不能修改。"
                                   << "SYSMONTH:03";
    QTest::newRow("closed period's end") << 1 << 5 << ""
                                         << "" << QStringList{"4||2024-04-29", "5|2024-04-30|"} << 0
                                         << "第04期已经结转,日期不能修改。"
                                         << "SYSMONTH:04";
    QTest::newRow("current period's begin")
        << 1 << 1 << ""
        << "" << QStringList{"1|2024-01-02|"} << 0 << "第01期是当前会计期,开始日期不能修改。"
        << "SYSMONTH:01";
    // in the opening phase every date may move, the rules of the dates still hold
    QTest::newRow("opening phase gap") << 0 << 5 << ""
                                       << "" << QStringList{"2|2024-02-02|"} << 0 << "第02期必须紧接上一期"
                                       << "SYSMONTH:02";
}

void tst_CBookOptionsService::badInputLeavesTheBookUnchanged()
{
    QFETCH(int, opened);
    QFETCH(int, current);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, dates);
    QFETCH(int, drop);
    QFETCH(QString, message);
    QFETCH(QString, at);

    db().execute(QStringLiteral("update lsztxx set lsztxx_cshzt = ?, lsztxx_dqqj = ?"), {opened, current});
    const CBookOptionsService::State state = this->opened();
    const QString before = everything();

    Controls c;
    c.text(QStringLiteral("LSZTXX_GSMC"), QStringLiteral("不应保存"));
    if (!field.isEmpty()) {
        c.text(field, value);
    }
    Calendar calendar = state.calendar;
    for (const QString &d : std::as_const(dates)) {
        const QStringList parts = d.split(QLatin1Char('|'));
        setDates(calendar, parts.at(0).toInt(), parts.at(1), parts.at(2));
    }
    if (drop) {
        calendar.removeIf([&](const CBookOptionsService::Period &p) { return p.period == drop; });
    }

    const CResult r = CBookOptionsService(db()).save(state, c.map(), calendar);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(r.field, at);
    QCOMPARE(everything(), before);
}

void tst_CBookOptionsService::saveNeverWritesTheColumnsTheClosingOwns()
{
    // any statement that names these columns fails, even one writing the values they hold
    db().executeScript(QStringLiteral(
        "create or replace function qv_test_lsztxx_guard() returns trigger language plpgsql as $$\n"
        "begin raise exception 'year, period, initialisation or version written'; end $$;\n"
        "create trigger lsztxx_guard before update of lsztxx_qsnd, lsztxx_qsqj, lsztxx_dqnd, lsztxx_dqqj,\n"
        "    lsztxx_cshzt, lsztxx_ver, lsztxx_bh on lsztxx for each row execute function qv_test_lsztxx_guard();"));
    const CBookOptionsService::State state = opened();
    // the disabled edits of the company page show what they read at opening, or anything at all
    Controls c;
    c.text(QStringLiteral("LSZTXX_QSND"), QStringLiteral("2020"));
    c.text(QStringLiteral("LSZTXX_QSQJ"), QStringLiteral("3"));
    c.text(QStringLiteral("LSZTXX_DQND"), QStringLiteral("2024"));
    c.text(QStringLiteral("LSZTXX_DQQJ"), QStringLiteral("5"));
    c.check(QStringLiteral("LSZTXX_CSHZT"), false);
    c.text(QStringLiteral("LSZTXX_VER"), QStringLiteral("9.9"));
    c.text(QStringLiteral("LSZTXX_BH"), QStringLiteral("02"));
    c.text(QStringLiteral("LSZTXX_MRHS"), QStringLiteral("12"));
    Calendar calendar = state.calendar;
    setDates(calendar, 12, {}, QStringLiteral("2024-12-30"));

    const CResult r = CBookOptionsService(db()).save(state, c.map(), calendar);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(db().scalar(QStringLiteral("select concat_ws('|', lsztxx_qsnd, lsztxx_qsqj, lsztxx_dqnd, lsztxx_dqqj, "
                                        "lsztxx_cshzt, lsztxx_ver, lsztxx_mrhs) from lsztxx"))
                 .toString(),
             QStringLiteral("2024|1|2024|5|1|3.2|12"));
    QCOMPARE(db().scalar(QStringLiteral("select sysmonth_end from sysmonth where sysmonth_qj = 12")).toString(),
             QStringLiteral("20241230"));
}

void tst_CBookOptionsService::failedCalendarWriteTakesTheFieldsBack()
{
    db().executeScript(QStringLiteral(
        "create or replace function qv_test_sysmonth_guard() returns trigger language plpgsql as $$\n"
        "begin raise exception 'calendar write failed'; end $$;\n"
        "create trigger sysmonth_guard before update on sysmonth for each row execute function "
        "qv_test_sysmonth_guard();"));
    const CBookOptionsService::State state = opened();
    const QString before = everything();
    Controls c;
    c.text(QStringLiteral("LSZTXX_GSMC"), QStringLiteral("不应保存"));
    c.text(QStringLiteral("LSZTXX_SLJD"), QStringLiteral("5"));
    Calendar calendar = state.calendar;
    setDates(calendar, 11, {}, QStringLiteral("2024-11-29"));
    setDates(calendar, 12, QStringLiteral("2024-11-30"), {});

    const CResult r = CBookOptionsService(db()).save(state, c.map(), calendar);
    QVERIFY(!r.ok);
    QVERIFY(r.failure);
    QVERIFY2(r.message.contains(QLatin1String("calendar write failed")), qPrintable(r.message));
    QCOMPARE(everything(), before);
}

void tst_CBookOptionsService::saveAfterAnotherClientsCloseKeepsThePeriod()
{
    const CBookOptionsService::State state = opened();
    // another client closes May after this sheet opened
    CDatabase other(m_book.params());
    other.execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 6"));

    CBookOptionsService service(db());
    Controls c;
    c.text(QStringLiteral("LSZTXX_GSMC"), QStringLiteral("改名"));

    // a stale calendar edit (May's end, now a closed period) is refused with nothing written
    Calendar calendar = state.calendar;
    setDates(calendar, 5, {}, QStringLiteral("2024-05-25"));
    setDates(calendar, 6, QStringLiteral("2024-05-26"), {});
    const QString before = everything();
    const CResult stale = service.save(state, c.map(), calendar);
    QVERIFY(!stale.ok);
    QCOMPARE(stale.message, kStateChanged);
    QCOMPARE(everything(), before);

    // the parameters alone are saved, and the period stays where the close put it
    const CResult fields = service.save(state, c.map(), state.calendar);
    QVERIFY2(fields.ok, qPrintable(fields.message));
    QCOMPARE(db().scalar(QStringLiteral("select lsztxx_gsmc || '|' || lsztxx_dqqj from lsztxx")).toString(),
             QStringLiteral("改名|6"));
}

void tst_CBookOptionsService::saveWaitingOnACloseRefusesStaleCalendar()
{
    const CBookOptionsService::State state = opened();
    // the close holds its lock and has moved the period, not yet committed
    CDatabase closer(m_book.params());
    closer.begin();
    closer.execute(QStringLiteral("lock table lsztxx in exclusive mode"));
    closer.execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 6 where lsztxx_dqqj = 5 and lsztxx_dqnd = 2024"));

    Calendar calendar = state.calendar;
    setDates(calendar, 9, {}, QStringLiteral("2024-09-29"));
    setDates(calendar, 10, QStringLiteral("2024-09-30"), {});
    CResult r;
    const bool waited = LockRace::commitWhileWaiting(closer, db(), [&] {
        CDatabase mine(m_book.params());
        Controls c;
        r = CBookOptionsService(mine).save(state, c.map(), calendar);
    });
    QVERIFY(waited);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, kStateChanged);
    QCOMPARE(db().scalar(QStringLiteral("select lsztxx_dqqj::text || '|' || (select sysmonth_end from sysmonth "
                                        "where sysmonth_qj = 9) from lsztxx"))
                 .toString(),
             QStringLiteral("6|20240930"));
}

void tst_CBookOptionsService::defaultCalendarOfTheCurrentYear_data()
{
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("message");
    QTest::newRow("opening phase") << 0 << QString();
    QTest::newRow("in business") << 1 << kNoRestore;
}

void tst_CBookOptionsService::defaultCalendarOfTheCurrentYear()
{
    QFETCH(int, opened);
    QFETCH(QString, message);
    // the sheet opened in the opening phase of 2024 ...
    db().executeScript(QStringLiteral("update lsztxx set lsztxx_cshzt = 0, lsztxx_dqqj = 1;"));
    const CBookOptionsService::State state = this->opened();
    QVERIFY(!state.opened);
    // ... and then the year and the state are what they are now, read afresh
    CDatabase other(m_book.params());
    other.execute(QStringLiteral("update lsztxx set lsztxx_qsnd = 2025, lsztxx_dqnd = 2025, lsztxx_cshzt = ?"),
                  {opened});

    Calendar calendar;
    const CResult r = CBookOptionsService(db()).defaultCalendar(&calendar);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message);
    if (!r.ok) {
        QVERIFY(calendar.isEmpty());
        return;
    }
    QCOMPARE(calendar.size(), 12);
    QCOMPARE(calendar.first(),
             (CBookOptionsService::Period{1, QStringLiteral("20250101"), QStringLiteral("20250131")}));
    QCOMPARE(calendar.at(1).end, QStringLiteral("20250228"));
    QCOMPARE(calendar.last(),
             (CBookOptionsService::Period{12, QStringLiteral("20251201"), QStringLiteral("20251231")}));
    // nothing is written until the sheet is saved
    QCOMPARE(db().scalar(QStringLiteral("select sysmonth_begin from sysmonth where sysmonth_qj = 1")).toString(),
             QStringLiteral("20240101"));
}

QTEST_GUILESS_MAIN(tst_CBookOptionsService)
#include "tst_CBookOptionsService.moc"
