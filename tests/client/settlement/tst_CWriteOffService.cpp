#include "BillTestBook.h"
#include "CBillService.h"
#include "CDatabase.h"
#include "CInvoiceSettlement.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "CWriteOffService.h"
#include "LockRace.h"

#include <QtTest>

#include <utility>

using namespace BillTestBook;

namespace {
const QString kPayFirst = QStringLiteral("付款冲应付");
const QString kReceiveFirst = QStringLiteral("收款冲应收");
const QString kCross = QStringLiteral("应收冲应付");
const QString kDay = QStringLiteral("2024.05.20"); // in the open period of the test book (May 2024)
const QString kStale = QStringLiteral("数据已被修改,请刷新后重试!");
const QString kDone = QStringLiteral("核销成功!");
const QString kCancelled = QStringLiteral("往来核销已取消!");
const QString kGone = QStringLiteral("该核销记录已不存在!");
const QString kUnknownType = QStringLiteral("不可识别的凭证类型,操作将取消!");
const QString kPartner = QStringLiteral("C01");
const QString kPayableWrittenOff = QStringLiteral("该发票对应的【应付款单】已参与核销,不能取消审核!");

using Entries = QList<CWriteOffService::Entry>;

// "serial:amount;serial:amount": grid rows 1, 2 ... in that order ("serial" alone: an empty cell).
Entries entries(const QString &spec)
{
    Entries out;
    int row = 0;
    for (const QString &part : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = part.indexOf(QLatin1Char(':'));
        CWriteOffService::Entry e;
        e.row = ++row;
        e.serial = part.left(colon < 0 ? part.size() : colon).toInt();
        e.amount = colon < 0 ? QString() : part.mid(colon + 1);
        out << e;
    }
    return out;
}
} // namespace

// The current-account write-off and its cancellation on a real book: the money documents are
// written as their audit leaves them (or saved and audited through the document service where the
// test is about that service), and every check looks at the stored rows.
class tst_CWriteOffService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void eachTypeWritesItsTables_data();
    void eachTypeWritesItsTables();
    void twoWriteOffsOnADocumentAndOneCancelled();
    void aWriteOffOfNothingIsRefused_data();
    void aWriteOffOfNothingIsRefused();
    void rowsOfZeroTakeNoPart();
    void redDocumentsTakeEntriesOfTheirSign_data();
    void redDocumentsTakeEntriesOfTheirSign();
    void serialFollowsTheHighestAsNumber();
    void refusalsLeaveTheBookAsItWas_data();
    void refusalsLeaveTheBookAsItWas();
    void cancelRefusalsLeaveTheBookAsItWas_data();
    void cancelRefusalsLeaveTheBookAsItWas();
    void invoiceUnauditRefusedWhileItsPayableIsNamed_data();
    void invoiceUnauditRefusedWhileItsPayableIsNamed();
    void partnerByCodeOrName();
    void openItemsOfThePartner_data();
    void openItemsOfThePartner();
    void recordedWriteOffsOfThePartner();

    void twoWriteOffsOfOnePayableOneRefused();
    void twoCancelsOfOneWriteOffOneSucceeds();
    void writeOffRacingAMoneyUnauditOneWins_data();
    void writeOffRacingAMoneyUnauditOneWins();
    void writeOffRacingAnInvoiceUnauditOneWins_data();
    void writeOffRacingAnInvoiceUnauditOneWins();

private:
    CDatabase &db() { return m_book.db(); }
    // A money document as its audit leaves it: _JE and _WHXJE the amount, nothing settled.
    void money(const QString &table, int serial, const QString &amount, const QString &partner = kPartner,
               int audited = 1);
    // Saved and audited through the document service; its serial.
    int saved(const QString &form, const QString &amount);
    // An audited purchase invoice 40 of S01 over receipt 7 and its payable 40 (W2), amount 36.
    void invoice();
    // "serial hxje/whxje" of each document of the table, by serial.
    QString amounts(const QString &table);
    // Documents of the four tables whose amounts disagree with the write-off lines.
    int offBalance();
    QString everything();

    CTestBook m_book;
};

void tst_CWriteOffService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_wlhx"));
    fill(db());
    db().executeScript(QStringLiteral(R"(
insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc) values
    ('001', '01', '现金'), ('003', '02', '货款'), ('005', '03', '材料款');
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_xzbh) values ('C02', '北方贸易', '02');
)"));
}

void tst_CWriteOffService::init()
{
    if (CTestBook::haveServer()) {
        clearDocuments(db());
        db().executeScript(QStringLiteral("truncate fkd1, fkd2, yfkd1, yfkd2, skd1, skd2, yskd1, yskd2, "
                                          "wlhxd1, wlhxd2, cgfp1, cgfp2; update lsztxx set lsztxx_dqqj = 5"));
    }
}

void tst_CWriteOffService::cleanupTestCase()
{
    m_book.drop();
}

void tst_CWriteOffService::money(const QString &table, int serial, const QString &amount, const QString &partner,
                                 int audited)
{
    static const QHash<QString, QString> codes{{QStringLiteral("fkd1"), QStringLiteral("W1")},
                                               {QStringLiteral("yfkd1"), QStringLiteral("W2")},
                                               {QStringLiteral("skd1"), QStringLiteral("W3")},
                                               {QStringLiteral("yskd1"), QStringLiteral("W4")}};
    db().execute(QStringLiteral("insert into %1 (%1_lsbh, %1_sjdh, %1_pjlx, %1_ywrq, %1_dwbh, %1_je, %1_whxje, "
                                "%1_shbz) values (?, ?, ?, ?, ?, ?::numeric, ?::numeric, ?)")
                     .arg(table),
                 {serial, table.toUpper() + QString::number(serial), codes.value(table),
                  QStringLiteral("202405%1").arg(serial % 28 + 1, 2, 10, QLatin1Char('0')), partner, amount, amount,
                  audited});
}

int tst_CWriteOffService::saved(const QString &form, const QString &amount)
{
    static const QHash<QString, QString> keys{{QStringLiteral("付款单"), QStringLiteral("账户=现金")},
                                              {QStringLiteral("收款单"), QStringLiteral("账户=现金")},
                                              {QStringLiteral("应付款单"), QStringLiteral("支出项目=材料款")},
                                              {QStringLiteral("应收款单"), QStringLiteral("收入项目=货款")}};
    Form f(db(), form);
    f.startNew();
    f.setLine(1, keys.value(form) + QStringLiteral(";金额=") + amount);
    const auto s = f.saveNew();
    if (!s.ok) {
        qWarning("saving %s: %s", qPrintable(form), qPrintable(s.message));
        return 0;
    }
    const CResult a = f.service().audit(s.value.serial);
    if (!a.ok) {
        qWarning("auditing %s: %s", qPrintable(form), qPrintable(a.message));
        return 0;
    }
    return s.value.serial;
}

void tst_CWriteOffService::invoice()
{
    db().executeScript(QStringLiteral(R"(
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_shbz,
                    kcrkd1_zdr, kcrkd1_djly)
    values (7, 'CR0000007', 'A2', '20240510', 'S01', '01', 1, '张三', '');
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_dj, kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
    values (7, 1, 'M01', 10, 5, 6, 50, 60);
update kcrkd1 set kcrkd1_je = 60 where kcrkd1_lsbh = 7;
insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq, cgfp1_dwbh, cgfp1_zdr)
    values (40, 'CF0000001', 'F1', '20240510', 'S01', '李四');
insert into cgfp2 (cgfp2_lsbh, cgfp2_flh, cgfp2_czlsbh, cgfp2_czflh, cgfp2_wlbh, cgfp2_sssl, cgfp2_dj, cgfp2_hsdj,
                   cgfp2_je, cgfp2_hsje)
    values (40, 1, 7, 1, 'M01', 6, 5, 6, 30, 36);
)"));
    const CResult r = CInvoiceSettlement(db(), QStringLiteral("采购发票"), QStringLiteral("王五")).audit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(amounts(QStringLiteral("yfkd1")), QStringLiteral("40 0.00/36.00"));
}

QString tst_CWriteOffService::amounts(const QString &table)
{
    return db()
        .scalar(QStringLiteral("select coalesce(string_agg(%1_lsbh || ' ' || %1_hxje || '/' || %1_whxje, ';' "
                               "order by %1_lsbh), '') from %1")
                    .arg(table))
        .toString();
}

int tst_CWriteOffService::offBalance()
{
    int off = 0;
    for (const char *t : {"fkd1", "yfkd1", "skd1", "yskd1"}) {
        off += db()
                   .scalar(QStringLiteral("select count(*) from %1 d\n"
                                          "where d.%1_hxje <> (select coalesce(sum(w.wlhxd2_bchxje), 0) from wlhxd2 w\n"
                                          "                    where w.wlhxd2_pjlx = d.%1_pjlx\n"
                                          "                      and w.wlhxd2_pjlsbh = d.%1_lsbh)\n"
                                          "   or d.%1_whxje <> d.%1_je - d.%1_hxje")
                               .arg(QLatin1String(t)))
                   .toInt();
    }
    return off;
}

QString tst_CWriteOffService::everything()
{
    QStringList parts;
    for (const char *t : {"fkd1", "yfkd1", "skd1", "yskd1", "wlhxd1", "wlhxd2"}) {
        parts << db()
                     .scalar(QStringLiteral("select coalesce(string_agg(t::text, ';' order by t::text), '') from %1 t")
                                 .arg(QLatin1String(t)))
                     .toString();
    }
    return parts.join(QLatin1Char('|'));
}

// ---------------------------------------------------------------- writing off

void tst_CWriteOffService::eachTypeWritesItsTables_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("form1");
    QTest::addColumn<QString>("form2");
    QTest::addColumn<QString>("table1");
    QTest::addColumn<QString>("table2");

    QTest::newRow("payments against payables") << kPayFirst << "付款单" << "应付款单" << "fkd1" << "yfkd1";
    QTest::newRow("receipts against receivables") << kReceiveFirst << "收款单" << "应收款单" << "skd1" << "yskd1";
    QTest::newRow("receivables against payables") << kCross << "应收款单" << "应付款单" << "yskd1" << "yfkd1";
}

void tst_CWriteOffService::eachTypeWritesItsTables()
{
    QV_REQUIRE_DB();
    QFETCH(QString, type);
    QFETCH(QString, form1);
    QFETCH(QString, form2);
    QFETCH(QString, table1);
    QFETCH(QString, table2);
    // the documents as the money forms save and audit them
    const int a = saved(form1, QStringLiteral("100"));
    const int b = saved(form2, QStringLiteral("70"));
    const int c = saved(form2, QStringLiteral("50"));
    QVERIFY(a > 0 && b > 0 && c > 0);

    CWriteOffService s(db());
    int serial = 0;
    const CResult r = s.writeOff(type, kPartner, kDay, entries(QStringLiteral("%1:100").arg(a)),
                                 entries(QStringLiteral("%1:70;%2:30").arg(b).arg(c)), &serial);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, kDone);
    QCOMPARE(serial, 1);
    QCOMPARE(db().scalar("select wlhxd1_lsbh || ' ' || wlhxd1_hxlx || ' ' || wlhxd1_dwbh || ' ' || wlhxd1_hxrq "
                         "from wlhxd1")
                 .toString(),
             QStringLiteral("1 %1 C01 20240520").arg(type));
    // each line carries its document's date, number and type, read from the document itself
    const QString lines =
        QStringLiteral("select string_agg(concat_ws(' ', w.wlhxd2_groupno, w.wlhxd2_pjlx, w.wlhxd2_pjlsbh, "
                       "w.wlhxd2_bchxje, w.wlhxd2_dwbh, w.wlhxd2_ywrq = d.%1_ywrq and w.wlhxd2_sjdh = d.%1_sjdh "
                       "and w.wlhxd2_pjlx = d.%1_pjlx), ';' order by w.wlhxd2_id) "
                       "from wlhxd2 w join %1 d on d.%1_lsbh = w.wlhxd2_pjlsbh where w.wlhxd2_groupno = ?");
    const QString code1 = db().scalar(QStringLiteral("select %1_pjlx from %1").arg(table1)).toString();
    const QString code2 = db().scalar(QStringLiteral("select max(%1_pjlx) from %1").arg(table2)).toString();
    QCOMPARE(db().scalar(lines.arg(table1), {1}).toString(), QStringLiteral("1 %1 %2 100.00 C01 t").arg(code1).arg(a));
    QCOMPARE(db().scalar(lines.arg(table2), {2}).toString(),
             QStringLiteral("2 %1 %2 70.00 C01 t;2 %1 %3 30.00 C01 t").arg(code2).arg(b).arg(c));
    QCOMPARE(amounts(table1), QStringLiteral("%1 100.00/0.00").arg(a));
    QCOMPARE(amounts(table2), QStringLiteral("%1 70.00/0.00;%2 30.00/20.00").arg(b).arg(c));
    QCOMPARE(offBalance(), 0);
}

void tst_CWriteOffService::twoWriteOffsOnADocumentAndOneCancelled()
{
    QV_REQUIRE_DB();
    money(QStringLiteral("fkd1"), 1, QStringLiteral("30"));
    money(QStringLiteral("fkd1"), 2, QStringLiteral("50"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("100"));
    CWriteOffService s(db());
    int first = 0, second = 0;
    QVERIFY(s.writeOff(kPayFirst, kPartner, kDay, entries("1:30"), entries("11:30"), &first).ok);
    QVERIFY(s.writeOff(kPayFirst, kPartner, kDay, entries("2:50"), entries("11:50"), &second).ok);
    QCOMPARE(second, first + 1);
    QCOMPARE(amounts(QStringLiteral("yfkd1")), QStringLiteral("11 80.00/20.00"));
    QCOMPARE(offBalance(), 0);

    const CResult r = s.cancel(first);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, kCancelled);
    // the other write-off's amount stays settled
    QCOMPARE(amounts(QStringLiteral("yfkd1")), QStringLiteral("11 50.00/50.00"));
    QCOMPARE(amounts(QStringLiteral("fkd1")), QStringLiteral("1 0.00/30.00;2 50.00/0.00"));
    QCOMPARE(count(db(), "select count(*) from wlhxd2 where wlhxd2_lsbh = ?", {first}), 0);
    QCOMPARE(count(db(), "select count(*) from wlhxd1"), 1);
    QCOMPARE(offBalance(), 0);

    QCOMPARE(s.cancel(second).message, kCancelled);
    QCOMPARE(amounts(QStringLiteral("yfkd1")), QStringLiteral("11 0.00/100.00"));
    QCOMPARE(count(db(), "select count(*) from wlhxd2"), 0);
    QCOMPARE(s.cancel(second).message, kGone);
}

void tst_CWriteOffService::aWriteOffOfNothingIsRefused_data()
{
    QTest::addColumn<QString>("group1");
    QTest::addColumn<QString>("group2");
    QTest::newRow("every cell empty") << "1;2" << "11;12";
    QTest::newRow("every entry 0") << "1:0;2:0.00" << "11:0;12:0";
    QTest::newRow("minus zero") << "1:-0;2:-0.00" << "11:-0;12";
    QTest::newRow("what rounds to nothing at cents") << "1: 0.004 ;2:-0.004" << "11:0.001;12";
    // one side settling nothing is no write-off either, whatever the other side holds
    QTest::newRow("a payment and a red one against a payable of 0") << "2:50;3:-50" << "11:0;12";
    QTest::newRow("payments of 0 against a payable and a red one") << "1:0;2" << "11:40;13:-40";
}

// Every document listed, none with an amount on one side at least: nothing is recorded, no
// document is marked.
void tst_CWriteOffService::aWriteOffOfNothingIsRefused()
{
    QV_REQUIRE_DB();
    QFETCH(QString, group1);
    QFETCH(QString, group2);
    money(QStringLiteral("fkd1"), 1, QStringLiteral("30"));
    money(QStringLiteral("fkd1"), 2, QStringLiteral("50"));
    money(QStringLiteral("fkd1"), 3, QStringLiteral("-50"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("100"));
    money(QStringLiteral("yfkd1"), 12, QStringLiteral("40"));
    money(QStringLiteral("yfkd1"), 13, QStringLiteral("-40"));
    const QString before = everything();
    int serial = -1;
    const CResult r = CWriteOffService(db()).writeOff(kPayFirst, kPartner, kDay, entries(group1), entries(group2),
                                                      &serial);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, QStringLiteral("缺少核销记录"));
    QCOMPARE(serial, 0);
    QCOMPARE(everything(), before);
}

// Beside real entries, a row of 0 is neither recorded nor checked: its document is not part of
// the write-off, even when it changed since the grid was filled.
void tst_CWriteOffService::rowsOfZeroTakeNoPart()
{
    QV_REQUIRE_DB();
    money(QStringLiteral("fkd1"), 1, QStringLiteral("30"));
    money(QStringLiteral("fkd1"), 2, QStringLiteral("50"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("100"));
    money(QStringLiteral("yfkd1"), 12, QStringLiteral("40"));
    db().execute("update yfkd1 set yfkd1_shbz = 0 where yfkd1_lsbh = 12"); // unaudited meanwhile
    CWriteOffService s(db());
    // the entries are stored as rounded to cents, and the checks see what is stored
    const CResult r = s.writeOff(kPayFirst, kPartner, kDay, entries("1:29.995;2:0"), entries("11:30.001;12"));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(db().scalar("select string_agg(wlhxd2_pjlsbh || '=' || wlhxd2_bchxje, ' ' order by wlhxd2_id) "
                         "from wlhxd2")
                 .toString(),
             QStringLiteral("1=30.00 11=30.00"));
    QCOMPARE(amounts(QStringLiteral("fkd1")), QStringLiteral("1 30.00/0.00;2 0.00/50.00"));
    QCOMPARE(amounts(QStringLiteral("yfkd1")), QStringLiteral("11 30.00/70.00;12 0.00/40.00"));
    QCOMPARE(offBalance(), 0);
}

void tst_CWriteOffService::redDocumentsTakeEntriesOfTheirSign_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");

    QTest::newRow("half of a red payable") << "-50" << "核销成功!" << "";
    QTest::newRow("all of it") << "-100" << "核销成功!" << "";
    QTest::newRow("more than it") << "-150" << "第1行核销金额超出上限!" << "2:1";
    QTest::newRow("of the other sign") << "10" << "第1行核销金额超出上限!" << "2:1";
}

void tst_CWriteOffService::redDocumentsTakeEntriesOfTheirSign()
{
    QV_REQUIRE_DB();
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(QString, field);
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("-100"));
    money(QStringLiteral("fkd1"), 1, QStringLiteral("-200")); // a red payment takes the negative entries
    money(QStringLiteral("fkd1"), 2, QStringLiteral("200"));
    const int payment = entry.startsWith(QLatin1Char('-')) ? 1 : 2;
    const QString before = everything();
    const CResult r = CWriteOffService(db()).writeOff(kPayFirst, kPartner, kDay,
                                                      entries(QStringLiteral("%1:%2").arg(payment).arg(entry)),
                                                      entries(QStringLiteral("11:%1").arg(entry)));
    QCOMPARE(r.message, message);
    QCOMPARE(r.field, field);
    if (r.ok) {
        QCOMPARE(amounts(QStringLiteral("yfkd1")),
                 QStringLiteral("11 %1.00/%2.00").arg(entry).arg(-100 - entry.toInt()));
        QCOMPARE(offBalance(), 0);
    } else {
        QCOMPARE(everything(), before);
    }
}

void tst_CWriteOffService::serialFollowsTheHighestAsNumber()
{
    QV_REQUIRE_DB();
    db().executeScript(QStringLiteral("insert into wlhxd1 values (9, '付款冲应付', 'C01', '20240501'), "
                                      "(2, '付款冲应付', 'C01', '20240501')"));
    money(QStringLiteral("fkd1"), 1, QStringLiteral("30"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("30"));
    int serial = 0;
    QVERIFY(CWriteOffService(db()).writeOff(kPayFirst, kPartner, kDay, entries("1:30"), entries("11:30"), &serial).ok);
    QCOMPARE(serial, 10);
    QCOMPARE(count(db(), "select count(*) from wlhxd2 where wlhxd2_lsbh = 10"), 2);
}

void tst_CWriteOffService::refusalsLeaveTheBookAsItWas_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("group1");
    QTest::addColumn<QString>("group2");
    QTest::addColumn<QString>("meanwhile"); // what another user did since the grids were filled
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");

    // payments 1 (100) and 2 (50) and payables 11 (100) and 12 (60) of C01 are open; payment 3 is
    // not audited, payment 4 is another partner's
    const QString ok1 = QStringLiteral("1:60"), ok2 = QStringLiteral("11:60");
    QTest::newRow("no type") << "" << "C01" << kDay << ok1 << ok2 << "" << "请先选择核销类型。" << "HXLX";
    QTest::newRow("a type of no list") << "付款冲应收" << "C01" << kDay << ok1 << ok2 << "" << "请先选择核销类型。"
                                       << "HXLX";
    QTest::newRow("no partner") << kPayFirst << " " << kDay << ok1 << ok2 << "" << "往来户无效或为空!" << "DWBH";
    QTest::newRow("unknown partner") << kPayFirst << "X99" << kDay << ok1 << ok2 << ""
                                     << "往来户 \"X99\" 不存在,请输入往来户的编号或名称!" << "DWBH";
    QTest::newRow("no date") << kPayFirst << "C01" << " . . " << ok1 << ok2 << "" << "核销日期不能为空" << "HXRQ";
    QTest::newRow("no real date") << kPayFirst << "C01" << "2024.13.01" << ok1 << ok2 << ""
                                  << "单据日期 \"20241301\" 不是有效的日期(应为8位数字:年月日),操作被取消。" << "HXRQ";
    QTest::newRow("date of a closed period")
        << kPayFirst << "C01" << "2024.04.30" << ok1 << ok2 << ""
        << "核销日期 2024.04.30 不在当前会计期间 2024年第5期(2024.05.01 至 2024.05.31)内,操作被取消。" << "HXRQ";
    QTest::newRow("period closed meanwhile")
        << kPayFirst << "C01" << kDay << ok1 << ok2 << "update lsztxx set lsztxx_dqqj = 6"
        << "核销日期 2024.05.20 不在当前会计期间 2024年第6期(2024.06.01 至 2024.06.30)内,操作被取消。" << "HXRQ";
    QTest::newRow("no rows in group 1") << kPayFirst << "C01" << kDay << "" << ok2 << "" << "缺少核销记录" << "";
    QTest::newRow("no rows in group 2") << kPayFirst << "C01" << kDay << ok1 << "" << "" << "缺少核销记录" << "";
    QTest::newRow("text in an amount") << kPayFirst << "C01" << kDay << ok1 << "11:60;12:六十" << ""
                                       << "第2行核销金额格式不正确!" << "2:2";
    QTest::newRow("an amount with a thousands mark") << kPayFirst << "C01" << kDay << "1:1,000" << ok2 << ""
                                                     << "第1行核销金额格式不正确!" << "1:1";
    QTest::newRow("above what is open") << kPayFirst << "C01" << kDay << "1:100;2:20" << "11:60;12:60.01" << ""
                                        << "第2行核销金额超出上限!" << "2:2";
    QTest::newRow("of the wrong sign") << kPayFirst << "C01" << kDay << "1:-10" << "11:-10" << ""
                                       << "第1行核销金额超出上限!" << "1:1";
    QTest::newRow("one document twice, above it together") << kPayFirst << "C01" << kDay << "1:100;2:20"
                                                           << "11:60;11:60" << "" << "第2行核销金额超出上限!"
                                                           << "2:2";
    QTest::newRow("totals apart") << kPayFirst << "C01" << kDay << "1:60;2:1" << ok2 << "" << "两组合计金额不一致"
                                  << "";
    QTest::newRow("an unaudited document") << kPayFirst << "C01" << kDay << "3:60" << ok2 << "" << kStale << "1:1";
    QTest::newRow("another partner's document") << kPayFirst << "C01" << kDay << "4:60" << ok2 << "" << kStale
                                                << "1:1";
    QTest::newRow("a document of the other group's table") << kPayFirst << "C01" << kDay << ok1 << "1:60" << ""
                                                           << kStale << "2:1";
    QTest::newRow("stale grid: unaudited meanwhile") << kPayFirst << "C01" << kDay << ok1 << ok2
                                                     << "update yfkd1 set yfkd1_shbz = 0 where yfkd1_lsbh = 11"
                                                     << kStale << "2:1";
    QTest::newRow("stale grid: deleted meanwhile") << kPayFirst << "C01" << kDay << ok1 << ok2
                                                   << "delete from fkd1 where fkd1_lsbh = 1" << kStale << "1:1";
    QTest::newRow("stale grid: settled meanwhile")
        << kPayFirst << "C01" << kDay << ok1 << ok2
        << "update yfkd1 set yfkd1_hxje = 50, yfkd1_whxje = 50 where yfkd1_lsbh = 11" << "第1行核销金额超出上限!"
        << "2:1";
}

void tst_CWriteOffService::refusalsLeaveTheBookAsItWas()
{
    QV_REQUIRE_DB();
    QFETCH(QString, type);
    QFETCH(QString, partner);
    QFETCH(QString, date);
    QFETCH(QString, group1);
    QFETCH(QString, group2);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    QFETCH(QString, field);
    money(QStringLiteral("fkd1"), 1, QStringLiteral("100"));
    money(QStringLiteral("fkd1"), 2, QStringLiteral("50"));
    money(QStringLiteral("fkd1"), 3, QStringLiteral("80"), kPartner, 0);
    money(QStringLiteral("fkd1"), 4, QStringLiteral("70"), QStringLiteral("C02"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("100"));
    money(QStringLiteral("yfkd1"), 12, QStringLiteral("60"));
    if (!meanwhile.isEmpty()) {
        db().executeScript(meanwhile);
    }
    const QString before = everything();
    int serial = -1;
    const CResult r = CWriteOffService(db()).writeOff(type, partner, date, entries(group1), entries(group2), &serial);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(r.field, field);
    QCOMPARE(serial, 0);
    QCOMPARE(everything(), before);
}

// ---------------------------------------------------------------- cancelling

void tst_CWriteOffService::cancelRefusalsLeaveTheBookAsItWas_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("serial");
    QTest::addColumn<QString>("meanwhile"); // after the write-off of May
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown write-off") << "W2" << 5 << "" << kGone;
    QTest::newRow("a code without a document type") << "ZZ" << 1 << "" << kUnknownType;
    QTest::newRow("a code of a stock document") << "A2" << 1 << "" << kUnknownType;
    QTest::newRow("a write-off of a closed period")
        << "W2" << 1 << "update lsztxx set lsztxx_dqqj = 6"
        << "该核销的核销日期 2024.05.20 不在当前会计期间 2024年第6期(2024.06.01 至 2024.06.30)内,不能取消核销。";
}

void tst_CWriteOffService::cancelRefusalsLeaveTheBookAsItWas()
{
    QV_REQUIRE_DB();
    QFETCH(QString, code);
    QFETCH(int, serial);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    money(QStringLiteral("fkd1"), 1, QStringLiteral("100"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("100"));
    QVERIFY(CWriteOffService(db()).writeOff(kPayFirst, kPartner, kDay, entries("1:40"), entries("11:40")).ok);
    db().execute(QStringLiteral("update wlhxd2 set wlhxd2_pjlx = ? where wlhxd2_groupno = 2"), {code});
    if (!meanwhile.isEmpty()) {
        db().executeScript(meanwhile);
    }
    const QString before = everything();
    const CResult r = CWriteOffService(db()).cancel(serial);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(everything(), before);
}

void tst_CWriteOffService::invoiceUnauditRefusedWhileItsPayableIsNamed_data()
{
    QTest::addColumn<QString>("payables"); // group 2: the invoice's payable 40 and payable 41
    QTest::addColumn<bool>("named");
    QTest::newRow("part of the payable") << "40:20;41" << true;
    QTest::newRow("listed with nothing beside another payable") << "40:0;41:20" << false;
}

void tst_CWriteOffService::invoiceUnauditRefusedWhileItsPayableIsNamed()
{
    QV_REQUIRE_DB();
    QFETCH(QString, payables);
    QFETCH(bool, named);
    invoice();
    money(QStringLiteral("fkd1"), 1, QStringLiteral("36"), QStringLiteral("S01"));
    money(QStringLiteral("yfkd1"), 41, QStringLiteral("20"), QStringLiteral("S01"));
    CWriteOffService s(db());
    int serial = 0;
    const CResult w = s.writeOff(kPayFirst, QStringLiteral("S01"), kDay, entries("1:20"), entries(payables), &serial);
    QVERIFY2(w.ok, qPrintable(w.message));
    CInvoiceSettlement invoices(db(), QStringLiteral("采购发票"), QStringLiteral("王五"));
    if (named) {
        QCOMPARE(invoices.unaudit(40).message, kPayableWrittenOff);
        QCOMPARE(count(db(), "select count(*) from yfkd1 where yfkd1_lsbh = 40"), 1);
        QVERIFY(s.cancel(serial).ok);
    }
    const CResult u = invoices.unaudit(40);
    QVERIFY2(u.ok, qPrintable(u.message));
    QCOMPARE(count(db(), "select count(*) from yfkd1 where yfkd1_lsbh = 40"), 0);
    // a write-off that never named the payable stays as it was
    QCOMPARE(count(db(), "select count(*) from wlhxd1"), named ? 0 : 1);
}

void tst_CWriteOffService::partnerByCodeOrName()
{
    QV_REQUIRE_DB();
    db().execute("insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('C07', 'C02')");
    CWriteOffService s(db());
    QString code = QStringLiteral("old");
    // by name, by code as typed, and a name that is another partner's code means that code
    for (const auto &[typed, found] : {std::pair(QStringLiteral("深圳创新科技"), kPartner),
                                       std::pair(QStringLiteral(" C01 "), kPartner),
                                       std::pair(QStringLiteral("C02"), QStringLiteral("C02"))}) {
        const CResult r = s.partnerCode(typed, &code);
        QVERIFY2(r.ok, qPrintable(typed + QStringLiteral(": ") + r.message));
        QCOMPARE(code, found);
    }
    // quotes and a name far beyond any column are texts like any other: named, the long one cut
    const QString unknown = QStringLiteral("往来户 \"%1\" 不存在,请输入往来户的编号或名称!");
    for (const auto &[typed, message] :
         {std::pair(QStringLiteral("没有这个户"), unknown.arg(QStringLiteral("没有这个户"))),
          std::pair(QStringLiteral("c01"), unknown.arg(QStringLiteral("c01"))),
          std::pair(QStringLiteral("深圳创新科技' or ''='"), unknown.arg(QStringLiteral("深圳创新科技' or ''='"))),
          std::pair(QString(10000, QChar(u'户')), unknown.arg(QString(40, QChar(u'户')) + QStringLiteral("…"))),
          // nothing, or a NUL pasted from elsewhere, names no partner
          std::pair(QString(), QStringLiteral("往来户无效或为空!")),
          std::pair(QStringLiteral("深圳创新科技") + QChar(0) + QStringLiteral("x"), QStringLiteral("往来户无效或为空!"))}) {
        const CResult r = s.partnerCode(typed, &code);
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, QStringLiteral("DWBH"));
        QVERIFY(code.isEmpty());
    }
    db().execute("delete from zwdwzd where zwdwzd_dwbh = 'C07'");
}

void tst_CWriteOffService::openItemsOfThePartner_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QStringList seen;
    for (const CWriteOffService::Type &t : CWriteOffService::types()) {
        for (const auto &[form, table] : {std::pair(t.form1, t.table1), std::pair(t.form2, t.table2)}) {
            if (!seen.contains(form)) {
                seen << form;
                QTest::addRow("%s over %s", qPrintable(form), qPrintable(table)) << form << table.toLower();
            }
        }
    }
}

void tst_CWriteOffService::openItemsOfThePartner()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, table);
    money(table, 8, QStringLiteral("100"));
    money(table, 2, QStringLiteral("-30")); // a red one is open too, and dated later (serial % 28)
    money(table, 1, QStringLiteral("50"));
    money(table, 3, QStringLiteral("70"));
    money(table, 4, QStringLiteral("40"), kPartner, 0);           // not audited
    money(table, 5, QStringLiteral("60"), QStringLiteral("C02")); // another partner's
    money(table, 6, QStringLiteral("0"));                          // nothing open
    db().execute(QStringLiteral("update %1 set %1_hxje = 70, %1_whxje = 0 where %1_lsbh = 3").arg(table));
    db().execute(QStringLiteral("update %1 set %1_ywrq = '20240501' where %1_lsbh = 8").arg(table));

    const CSqlStatement st = CWriteOffService(db()).openItems(form, table.toUpper(), kPartner);
    QVERIFY(!st.isEmpty());
    CRecordset rs = db().query(st.sql, st.values);
    for (const char *caption : {"未核销", "本次核销", "流水号", "凭证编号", "业务日期", "单据号"}) {
        QVERIFY2(rs.indexOf(QString::fromUtf8(caption)) >= 0, caption);
    }
    QStringList rows;
    while (rs.next()) {
        rows << rs.text(QStringLiteral("流水号")) + QLatin1Char(' ') + rs.text(QStringLiteral("未核销")) +
                    QLatin1Char(' ') + rs.text(QStringLiteral("本次核销"));
    }
    // by date, then serial
    QCOMPARE(rows.join(QLatin1Char(';')), QStringLiteral("8 100 0;1 50 0;2 -30 0"));
    // a partner typed as a way into the SQL text is only a value
    const CSqlStatement quoted = CWriteOffService(db()).openItems(form, table, QStringLiteral("C01' or ''='"));
    QCOMPARE(db().query(quoted.sql, quoted.values).size(), 0);
    QVERIFY(CWriteOffService(db()).openItems(form, QStringLiteral("kcrkd1"), kPartner).isEmpty());
}

void tst_CWriteOffService::recordedWriteOffsOfThePartner()
{
    QV_REQUIRE_DB();
    money(QStringLiteral("fkd1"), 1, QStringLiteral("100"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("60"));
    money(QStringLiteral("yfkd1"), 12, QStringLiteral("40"));
    money(QStringLiteral("skd1"), 21, QStringLiteral("90"), QStringLiteral("C02"));
    money(QStringLiteral("yskd1"), 31, QStringLiteral("90"), QStringLiteral("C02"));
    CWriteOffService s(db());
    QVERIFY(s.writeOff(kPayFirst, kPartner, kDay, entries("1:30"), entries("11:30")).ok);
    QVERIFY(s.writeOff(kReceiveFirst, QStringLiteral("C02"), kDay, entries("21:90"), entries("31:90")).ok);
    QVERIFY(s.writeOff(kPayFirst, kPartner, kDay, entries("1:70"), entries("11:30;12:40")).ok);

    const CSqlStatement st = s.recorded(kPartner);
    CRecordset rs = db().query(st.sql, st.values);
    QStringList serials;
    while (rs.next()) {
        serials << rs.text(QStringLiteral("流水号"));
    }
    // one row per line of each of the partner's write-offs, by serial
    QCOMPARE(serials.join(QLatin1Char(' ')), QStringLiteral("1 1 3 3 3"));
}

// ---------------------------------------------------------------- several users

void tst_CWriteOffService::twoWriteOffsOfOnePayableOneRefused()
{
    QV_REQUIRE_DB();
    money(QStringLiteral("fkd1"), 1, QStringLiteral("100"));
    money(QStringLiteral("fkd1"), 2, QStringLiteral("100"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("100"));
    CDatabase first(m_book.params());
    first.begin();
    const CResult one =
        CWriteOffService(first).writeOff(kPayFirst, kPartner, kDay, entries("1:100"), entries("11:100"));
    QVERIFY2(one.ok, qPrintable(one.message));
    CResult two;
    // both users saw the payable open; the second's grid is stale once the first commits
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        two = CWriteOffService(second).writeOff(kPayFirst, kPartner, kDay, entries("2:100"), entries("11:100"));
    });
    QVERIFY(waited);
    QCOMPARE(two.message, kStale);
    QCOMPARE(amounts(QStringLiteral("yfkd1")), QStringLiteral("11 100.00/0.00"));
    QCOMPARE(amounts(QStringLiteral("fkd1")), QStringLiteral("1 100.00/0.00;2 0.00/100.00"));
    QCOMPARE(count(db(), "select count(*) from wlhxd1"), 1);
    QCOMPARE(offBalance(), 0);
}

void tst_CWriteOffService::twoCancelsOfOneWriteOffOneSucceeds()
{
    QV_REQUIRE_DB();
    money(QStringLiteral("fkd1"), 1, QStringLiteral("100"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("100"));
    int serial = 0;
    QVERIFY(CWriteOffService(db()).writeOff(kPayFirst, kPartner, kDay, entries("1:70"), entries("11:70"), &serial).ok);
    CDatabase first(m_book.params());
    first.begin();
    const CResult one = CWriteOffService(first).cancel(serial);
    QVERIFY2(one.ok, qPrintable(one.message));
    CResult two;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        two = CWriteOffService(second).cancel(serial);
    });
    QVERIFY(waited);
    QCOMPARE(two.message, kGone);
    QCOMPARE(amounts(QStringLiteral("yfkd1")), QStringLiteral("11 0.00/100.00"));
    QCOMPARE(amounts(QStringLiteral("fkd1")), QStringLiteral("1 0.00/100.00"));
    QCOMPARE(count(db(), "select count(*) from wlhxd1"), 0);
}

void tst_CWriteOffService::writeOffRacingAMoneyUnauditOneWins_data()
{
    QTest::addColumn<bool>("writeOffFirst");
    QTest::newRow("write-off first: the unaudit is refused") << true;
    QTest::newRow("unaudit first: the write-off is told to refresh") << false;
}

void tst_CWriteOffService::writeOffRacingAMoneyUnauditOneWins()
{
    QV_REQUIRE_DB();
    QFETCH(bool, writeOffFirst);
    const int payment = saved(QStringLiteral("付款单"), QStringLiteral("100"));
    money(QStringLiteral("yfkd1"), 11, QStringLiteral("100"));
    QVERIFY(payment > 0);
    const auto unaudit = [&](CDatabase &conn) {
        CBillService bills(conn, context());
        const CResult set = bills.setup(QStringLiteral("付款单"));
        return set.ok ? bills.unaudit(payment) : set;
    };
    const auto writeOff = [&](CDatabase &conn) {
        return CWriteOffService(conn).writeOff(kPayFirst, kPartner, kDay, entries(QStringLiteral("%1:40").arg(payment)),
                                               entries("11:40"));
    };
    CDatabase first(m_book.params());
    first.begin();
    CResult won = writeOffFirst ? writeOff(first) : unaudit(first);
    QVERIFY2(won.ok, qPrintable(won.message));
    CResult lost;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        lost = writeOffFirst ? unaudit(second) : writeOff(second);
    });
    QVERIFY(waited);
    QVERIFY(!lost.ok);
    if (writeOffFirst) {
        QCOMPARE(lost.message, QStringLiteral("改单已参与核销,不能反审核。"));
        QCOMPARE(count(db(), "select fkd1_shbz from fkd1"), 1);
        QCOMPARE(amounts(QStringLiteral("fkd1")), QStringLiteral("%1 40.00/60.00").arg(payment));
    } else {
        QCOMPARE(lost.message, kStale);
        QCOMPARE(count(db(), "select fkd1_shbz from fkd1"), 0);
        QCOMPARE(count(db(), "select count(*) from wlhxd1"), 0);
        QCOMPARE(amounts(QStringLiteral("yfkd1")), QStringLiteral("11 0.00/100.00"));
    }
    QCOMPARE(offBalance(), 0);
}

void tst_CWriteOffService::writeOffRacingAnInvoiceUnauditOneWins_data()
{
    QTest::addColumn<bool>("writeOffFirst");
    QTest::newRow("write-off first: the unaudit is refused") << true;
    QTest::newRow("unaudit first: the write-off is told to refresh") << false;
}

void tst_CWriteOffService::writeOffRacingAnInvoiceUnauditOneWins()
{
    QV_REQUIRE_DB();
    QFETCH(bool, writeOffFirst);
    invoice();
    money(QStringLiteral("fkd1"), 1, QStringLiteral("36"), QStringLiteral("S01"));
    const auto unaudit = [&](CDatabase &conn) {
        return CInvoiceSettlement(conn, QStringLiteral("采购发票"), QStringLiteral("王五")).unaudit(40);
    };
    const auto writeOff = [&](CDatabase &conn) {
        return CWriteOffService(conn).writeOff(kPayFirst, QStringLiteral("S01"), kDay, entries("1:36"),
                                               entries("40:36"));
    };
    CDatabase first(m_book.params());
    first.begin();
    CResult won = writeOffFirst ? writeOff(first) : unaudit(first);
    QVERIFY2(won.ok, qPrintable(won.message));
    CResult lost;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        lost = writeOffFirst ? unaudit(second) : writeOff(second);
    });
    QVERIFY(waited);
    QVERIFY(!lost.ok);
    if (writeOffFirst) {
        QCOMPARE(lost.message, kPayableWrittenOff);
        QCOMPARE(amounts(QStringLiteral("yfkd1")), QStringLiteral("40 36.00/0.00"));
        QCOMPARE(count(db(), "select cgfp1_shbz from cgfp1"), 1);
    } else {
        QCOMPARE(lost.message, kStale);
        QCOMPARE(count(db(), "select count(*) from yfkd1"), 0);
        QCOMPARE(count(db(), "select count(*) from wlhxd1"), 0);
        QCOMPARE(amounts(QStringLiteral("fkd1")), QStringLiteral("1 0.00/36.00"));
    }
    QCOMPARE(offBalance(), 0);
}

QTEST_GUILESS_MAIN(tst_CWriteOffService)
#include "tst_CWriteOffService.moc"
