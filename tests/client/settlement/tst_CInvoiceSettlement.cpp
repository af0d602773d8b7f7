#include "BillTestBook.h"
#include "CDatabase.h"
#include "CDecimal.h"
#include "CInvoiceSettlement.h"
#include "COpenPeriod.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QMutex>
#include <QtTest>

#include <functional>
#include <latch>
#include <thread>
#include <vector>

using namespace BillTestBook;

namespace {
const QString kPurchase = QStringLiteral("采购发票");
const QString kOutsourcing = QStringLiteral("委外发票");
const QString kSales = QStringLiteral("销售发票");
const QString kStale = QStringLiteral("该发票参照的数据已失效,请重做发票!");
const QString kStaleSales = QStringLiteral("该发票参照的数据已失效,请重新制单!");
const QString kOpen = QStringLiteral("20240510");   // the current period of the test book: May 2024
const QString kClosed = QStringLiteral("20240410"); // a closed one
} // namespace

// The invoices' audit and unaudit on a real book. Receipts, issues and invoices are written as
// their saves would leave them; a document is described as lines "flh material qty price
// price-with-tax [key=value ...]", separated by ";" (keys: fq, pch, mbbh, jgcb, cost, and amounts
// typed off the prices: je, hsje for a receipt line, xsje, xshsje, je for an issue line).
class tst_CInvoiceSettlement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void purchaseAudit_data();
    void purchaseAudit();
    void purchaseUnauditRestoresTheReceipts_data();
    void purchaseUnauditRestoresTheReceipts();
    void outsourcingAudit_data();
    void outsourcingAudit();
    void closedAdjustmentMakesTheInvoicedValue_data();
    void closedAdjustmentMakesTheInvoicedValue();
    void salesAudit_data();
    void salesAudit();
    void payableAndInvoiceAmount();
    void currentAccountView_data();
    void currentAccountView();
    void refusedAuditWritesNothing_data();
    void refusedAuditWritesNothing();
    void aNumberWithoutRoomForItsMarkIsNamed_data();
    void aNumberWithoutRoomForItsMarkIsNamed();
    void refusedUnauditWritesNothing_data();
    void refusedUnauditWritesNothing();
    void mergeBackAndRepeatedSplits();
    void splitAndMergeBackKeepTheLinesKeys_data();
    void splitAndMergeBackKeepTheLinesKeys();
    void partAndRemainderAddUpToTheLine_data();
    void partAndRemainderAddUpToTheLine();
    void lineTakenInStepsComesBackToTheCent_data();
    void lineTakenInStepsComesBackToTheCent();
    void typedTextStoredAsTyped();
    void stepsRunInTheCallersTransaction();
    void addedColumnsTravelWithTheCopies();
    void periodReadHoldsTheBookRow();

    void twoInvoicesOnOneLineOneWins();
    void twoAuditsOfOneInvoiceOneWins();
    void splitsOfADocumentAndItsRemainderAtOnce();
    void auditAndReceiptSaveNeverShareASerial();
    void unauditRacingAWriteOffOneWins_data();
    void unauditRacingAWriteOffOneWins();
    void settlementsAndAuditsOnSharedStockNeverDeadlock();
    void auditBrokenOffByADeadlockRunsAgain();

private:
    CDatabase &db() { return m_book.db(); }
    void receipt(int serial, const QString &number, const QString &date, const QString &lines,
                 const QString &type = QStringLiteral("A2"), const QString &partner = QStringLiteral("S01"),
                 int audited = 1);
    void issue(int serial, const QString &number, const QString &date, const QString &lines,
               const QString &partner = QStringLiteral("C01"));
    // Invoice lines: "stock-serial stock-line material qty price price-with-tax [key=value ...]".
    void invoice(const QString &form, int serial, const QString &number, const QString &lines,
                 const QString &date = kOpen, const QString &partner = {});
    QString receipts();
    QString issues();
    QString everything();
    QString stock(const QString &material);
    int linesOutOfEntryOrder();   // stock lines whose key is above that of a later line
    QString lineKeys(int serial); // "flh:key" of a receipt's lines in line order
    int deadlocks();              // as the server counted them in this book
    void money(const QString &table, int serial, const QString &date, const QString &partner, const QString &amount,
               int audited = 1, const QString &department = {});
    QString currentAccount();
    QString ledgerBalance(const QString &partner, const QString &upTo);
    QString viewBalance(const QString &partner, const QString &upTo);

    CTestBook m_book;
};

void tst_CInvoiceSettlement::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_settle"));
    fill(db());
}

void tst_CInvoiceSettlement::init()
{
    if (CTestBook::haveServer()) {
        clearDocuments(db());
        db().executeScript(
            QStringLiteral("truncate cgfp1, cgfp2, xsfp1, xsfp2, fkd1, fkd2, yfkd1, yfkd2, skd1, skd2, yskd1, yskd2"));
    }
}

void tst_CInvoiceSettlement::cleanupTestCase()
{
    m_book.drop();
}

namespace {
struct Line
{
    QStringList words;
    QHash<QString, QString> keys;
    QString key(const QString &k, const QString &fallback = QStringLiteral("0")) const
    {
        return keys.value(k, fallback);
    }
};

QList<Line> parse(const QString &spec)
{
    QList<Line> out;
    for (const QString &part : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        Line l;
        for (const QString &w : part.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int eq = w.indexOf(QLatin1Char('='));
            if (eq > 0) {
                l.keys.insert(w.left(eq), w.mid(eq + 1));
            } else {
                l.words << w;
            }
        }
        out << l;
    }
    return out;
}
} // namespace

void tst_CInvoiceSettlement::receipt(int serial, const QString &number, const QString &date, const QString &lines,
                                     const QString &type, const QString &partner, int audited)
{
    db().execute(QStringLiteral(
                     "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, "
                     "kcrkd1_rkcbh, kcrkd1_shbz, kcrkd1_zdr, kcrkd1_djly) values (?, ?, ?, ?, ?, '01', ?, '张三', '')"),
                 {serial, number, type, date, partner, audited});
    for (const Line &l : parse(lines)) {
        db().execute(
            QStringLiteral("insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_dj, "
                           "kcrkd2_hsdj, kcrkd2_fsssl, kcrkd2_pch, kcrkd2_mbbh, kcrkd2_jgcb) "
                           "values (?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?, ?, ?::numeric)"),
            {serial, l.words[0].toInt(), l.words[1], l.words[2], l.words[3], l.words[4], l.key("fq"), l.key("pch", ""),
             l.key("mbbh", ""), l.key("jgcb")});
    }
    db().execute(QStringLiteral("update kcrkd2 set kcrkd2_je = round(kcrkd2_sssl * kcrkd2_dj, 2), "
                                "kcrkd2_hsje = round(kcrkd2_sssl * kcrkd2_hsdj, 2) where kcrkd2_lsbh = ?"),
                 {serial});
    for (const Line &l : parse(lines)) {
        for (const QString &amount : {QStringLiteral("je"), QStringLiteral("hsje")}) {
            if (l.keys.contains(amount)) {
                db().execute(QStringLiteral("update kcrkd2 set kcrkd2_%1 = ?::numeric "
                                            "where kcrkd2_lsbh = ? and kcrkd2_flh = ?")
                                 .arg(amount),
                             {l.key(amount), serial, l.words[0].toInt()});
            }
        }
    }
    db().execute(
        QStringLiteral("update kcrkd1 set kcrkd1_je = (select sum(kcrkd2_hsje) from kcrkd2 where kcrkd2_lsbh = ?) "
                       "where kcrkd1_lsbh = ?"),
        {serial, serial});
}

// "flh material qty sales-price sales-price-with-tax cost=unit-cost"
void tst_CInvoiceSettlement::issue(int serial, const QString &number, const QString &date, const QString &lines,
                                   const QString &partner)
{
    db().execute(QStringLiteral("insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, "
                                "kcckd1_ckcbh, kcckd1_shbz, kcckd1_zdr) values (?, ?, 'B2', ?, ?, '01', 1, '张三')"),
                 {serial, number, date, partner});
    for (const Line &l : parse(lines)) {
        db().execute(
            QStringLiteral("insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_sfsl, kcckd2_xsdj, "
                           "kcckd2_xshsdj, kcckd2_fsfsl, kcckd2_pch, kcckd2_dj) "
                           "values (?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?, ?::numeric)"),
            {serial, l.words[0].toInt(), l.words[1], l.words[2], l.words[3], l.words[4], l.key("fq"), l.key("pch", ""),
             l.key("cost")});
    }
    db().execute(QStringLiteral("update kcckd2 set kcckd2_xsje = round(kcckd2_sfsl * kcckd2_xsdj, 2), "
                                "kcckd2_xshsje = round(kcckd2_sfsl * kcckd2_xshsdj, 2), "
                                "kcckd2_je = round(kcckd2_sfsl * kcckd2_dj, 2) where kcckd2_lsbh = ?"),
                 {serial});
    for (const Line &l : parse(lines)) {
        for (const QString &amount : {QStringLiteral("xsje"), QStringLiteral("xshsje"), QStringLiteral("je")}) {
            if (l.keys.contains(amount)) {
                db().execute(QStringLiteral("update kcckd2 set kcckd2_%1 = ?::numeric "
                                            "where kcckd2_lsbh = ? and kcckd2_flh = ?")
                                 .arg(amount),
                             {l.key(amount), serial, l.words[0].toInt()});
            }
        }
    }
    db().execute(
        QStringLiteral("update kcckd1 set kcckd1_je = (select sum(kcckd2_xshsje) from kcckd2 where kcckd2_lsbh = ?) "
                       "where kcckd1_lsbh = ?"),
        {serial, serial});
}

void tst_CInvoiceSettlement::invoice(const QString &form, int serial, const QString &number, const QString &lines,
                                     const QString &date, const QString &partner)
{
    const bool sales = form == kSales;
    const QString h = sales ? QStringLiteral("xsfp1") : QStringLiteral("cgfp1");
    const QString l = sales ? QStringLiteral("xsfp2") : QStringLiteral("cgfp2");
    const QString type = form == kPurchase ? QStringLiteral("F1")
        : form == kOutsourcing             ? QStringLiteral("F2")
                                           : QStringLiteral("F3");
    const QString who = partner.isEmpty() ? (sales ? QStringLiteral("C01") : QStringLiteral("S01")) : partner;
    db().execute(QStringLiteral("insert into %1 (%1_lsbh, %1_sjdh, %1_pjlx, %1_ywrq, %1_dwbh, %1_zdr) "
                                "values (?, ?, ?, ?, ?, '李四')")
                     .arg(h),
                 {serial, number, type, date, who});
    const QString p = sales ? QStringLiteral("xs") : QString();
    const QString q = sales ? QStringLiteral("sfsl") : QStringLiteral("sssl");
    int flh = 0;
    for (const Line &x : parse(lines)) {
        db().execute(QStringLiteral("insert into %1 (%1_lsbh, %1_flh, %1_czlsbh, %1_czflh, %1_wlbh, %1_%2, %1_%3dj, "
                                    "%1_%3hsdj, %1_f%2, %1_pch, %1_mbbh) "
                                    "values (?, ?, ?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?, ?)")
                         .arg(l, q, p),
                     {serial, ++flh, x.words[0].toInt(), x.words[1].toInt(), x.words[2], x.words[3], x.words[4],
                      x.words[5], x.key("fq"), x.key("pch", ""), x.key("mbbh", "")});
    }
    db().execute(
        QStringLiteral("update %1 set %1_%2je = round(%1_%3 * %1_%2dj, 2), %1_%2hsje = round(%1_%3 * %1_%2hsdj, 2) "
                       "where %1_lsbh = ?")
            .arg(l, p, q),
        {serial});
}

// Every receipt: "number type MMDD jz gj/fph/gjrq-MMDD ly je | flh material qty[/aux] price amount
// amount-with-tax [jgcb]"
// The forms show a document's lines by their key, so keys follow the line numbers.
int tst_CInvoiceSettlement::linesOutOfEntryOrder()
{
    return db()
        .scalar("select (select count(*) from kcrkd2 a join kcrkd2 b on b.kcrkd2_lsbh = a.kcrkd2_lsbh "
                "        where a.kcrkd2_flh < b.kcrkd2_flh and a.kcrkd2_id > b.kcrkd2_id) "
                "     + (select count(*) from kcckd2 a join kcckd2 b on b.kcckd2_lsbh = a.kcckd2_lsbh "
                "        where a.kcckd2_flh < b.kcckd2_flh and a.kcckd2_id > b.kcckd2_id)")
        .toInt();
}

QString tst_CInvoiceSettlement::lineKeys(int serial)
{
    return db()
        .scalar("select string_agg(kcrkd2_flh || ':' || kcrkd2_id, ' ' order by kcrkd2_flh) from kcrkd2 "
                "where kcrkd2_lsbh = ?",
                {serial})
        .toString();
}

int tst_CInvoiceSettlement::deadlocks()
{
    db().execute("select pg_stat_clear_snapshot()");
    return db().scalar("select deadlocks from pg_stat_database where datname = current_database()").toInt();
}

QString tst_CInvoiceSettlement::receipts()
{
    QStringList docs;
    CRecordset h = db().query(QStringLiteral(
        "select kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, right(kcrkd1_ywrq, 4), kcrkd1_jzbz, kcrkd1_gjbz, kcrkd1_fph, "
        "right(kcrkd1_gjrq, 4), coalesce(kcrkd1_lybh::text, '-'), trim_scale(kcrkd1_je)::text, kcrkd1_hzbz "
        "from kcrkd1 order by kcrkd1_lsbh"));
    while (h.next()) {
        QString d = QStringLiteral("%1 %2 %3 %4 jz%5 gj%6/%7/%8 ly%9")
                        .arg(h.text(0), h.text(1), h.text(2), h.text(3), h.text(4), h.text(5), h.text(6), h.text(7),
                             h.text(8)) +
            QStringLiteral(" je%1%2").arg(h.text(9),
                                          h.text(10) == QStringLiteral("1") ? QStringLiteral(" 红") : QString());
        CRecordset l = db().query(QStringLiteral("select kcrkd2_flh, kcrkd2_wlbh, trim_scale(kcrkd2_sssl)::text, "
                                                 "trim_scale(kcrkd2_fsssl)::text, trim_scale(kcrkd2_dj)::text, "
                                                 "trim_scale(kcrkd2_je)::text, trim_scale(kcrkd2_hsje)::text, "
                                                 "trim_scale(kcrkd2_jgcb)::text "
                                                 "from kcrkd2 where kcrkd2_lsbh = ? order by kcrkd2_flh"),
                                  {h.value(0)});
        while (l.next()) {
            QString line = QStringLiteral(" | %1 %2 %3%4 %5 %6 %7")
                               .arg(l.text(0), l.text(1), l.text(2),
                                    l.text(3) == QStringLiteral("0") ? QString() : QLatin1Char('/') + l.text(3),
                                    l.text(4), l.text(5), l.text(6));
            if (!l.text(7).isEmpty() && l.text(7) != QStringLiteral("0")) {
                line += QStringLiteral(" jgcb") + l.text(7);
            }
            d += line;
        }
        docs << d;
    }
    return docs.join(QLatin1Char('\n'));
}

// Every issue: "serial number MMDD gj/fph/gjrq-MMDD ly je | flh material qty[/aux] sales-amount
// sales-amount-with-tax cost"
QString tst_CInvoiceSettlement::issues()
{
    QStringList docs;
    CRecordset h = db().query(QStringLiteral(
        "select kcckd1_lsbh, kcckd1_sjdh, right(kcckd1_ywrq, 4), kcckd1_gjbz, kcckd1_fph, right(kcckd1_gjrq, 4), "
        "coalesce(kcckd1_lybh::text, '-'), trim_scale(kcckd1_je)::text from kcckd1 order by kcckd1_lsbh"));
    while (h.next()) {
        QString d = QStringLiteral("%1 %2 %3 gj%4/%5/%6 ly%7 je%8")
                        .arg(h.text(0), h.text(1), h.text(2), h.text(3), h.text(4), h.text(5), h.text(6), h.text(7));
        CRecordset l = db().query(QStringLiteral("select kcckd2_flh, kcckd2_wlbh, trim_scale(kcckd2_sfsl)::text, "
                                                 "trim_scale(kcckd2_fsfsl)::text, trim_scale(kcckd2_xsje)::text, "
                                                 "trim_scale(kcckd2_xshsje)::text, trim_scale(kcckd2_je)::text "
                                                 "from kcckd2 where kcckd2_lsbh = ? order by kcckd2_flh"),
                                  {h.value(0)});
        while (l.next()) {
            d += QStringLiteral(" | %1 %2 %3%4 %5 %6 %7")
                     .arg(l.text(0), l.text(1), l.text(2),
                          l.text(3) == QStringLiteral("0") ? QString() : QLatin1Char('/') + l.text(3), l.text(4),
                          l.text(5), l.text(6));
        }
        docs << d;
    }
    return docs.join(QLatin1Char('\n'));
}

// All that an audit may write: stock documents, invoices' flags and amounts, payables and receivables.
QString tst_CInvoiceSettlement::everything()
{
    QStringList parts{receipts(), issues()};
    for (const QString &t : {QStringLiteral("cgfp1"), QStringLiteral("xsfp1")}) {
        parts << db().scalar(
                         QStringLiteral("select coalesce(string_agg(concat_ws(' ', %1_lsbh, %1_shbz, %1_shr, %1_je), "
                                        "'; ' order by %1_lsbh), '') from %1")
                             .arg(t))
                     .toString();
    }
    for (const QString &t : {QStringLiteral("yfkd1"), QStringLiteral("yskd1")}) {
        parts << db().scalar(QStringLiteral("select coalesce(string_agg(concat_ws(' ', %1_lsbh, %1_je, %1_hxje), '; ' "
                                            "order by %1_lsbh), '') from %1")
                                 .arg(t))
                     .toString();
    }
    return parts.join(QStringLiteral("\n--\n"));
}

QString tst_CInvoiceSettlement::stock(const QString &material)
{
    return db()
        .scalar(QStringLiteral("select trim_scale(coalesce(sum(sl), 0))::text from qv_stock_balance where wlbh = ?"),
                {material})
        .toString();
}

// ---------------------------------------------------------------- purchase

void tst_CInvoiceSettlement::purchaseAudit_data()
{
    QTest::addColumn<QString>("receiptDate");
    QTest::addColumn<QString>("receiptLines");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<QString>("expected");

    // receipt 7 (CR0000007), 10 at 5.00 (with tax 6.00); the invoice is CF0000001 of 0510
    QTest::newRow("open, 6 of 10 at the invoice's prices, remainder of 4")
        << kOpen << "1 M01 10 5 6"
        << "7 1 M01 6 5.5 6.5"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je39 | 1 M01 6 5.5 33 39\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je24 | 1 M01 4 5 20 24";
    QTest::newRow("open, all of it: no remainder")
        << kOpen << "1 M01 10 5 6"
        << "7 1 M01 10 5.5 6.5"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je65 | 1 M01 10 5.5 55 65";
    QTest::newRow("open, lines 1 and 2 of 1, 2, 3")
        << kOpen << "1 M01 10 5 6; 2 M02 3 2 2; 3 PAINT 4 7 8 mbbh=R"
        << "7 1 M01 10 5 6; 7 2 M02 3 2 2"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je66 | 1 M01 10 5 50 60 | 2 M02 3 2 6 6\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je32 | 3 PAINT 4 7 28 32";
    QTest::newRow("open, two invoice lines on one receipt line: summed, average price")
        << kOpen << "1 M01 10 5 6"
        << "7 1 M01 4 5 6; 7 1 M01 2 6 7"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je38 | 1 M01 6 5.3333 32 38\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je24 | 1 M01 4 5 20 24";
    QTest::newRow("open, red: -6 of -10")
        << kOpen << "1 M01 -10 5 6"
        << "7 1 M01 -6 5.5 6.5"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je-39 | 1 M01 -6 5.5 -33 -39\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je-24 | 1 M01 -4 5 -20 -24";
    QTest::newRow("open, auxiliary quantity left over keeps the line")
        << kOpen << "1 M01 10 5 6 fq=5"
        << "7 1 M01 10 5 6 fq=3"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je60 | 1 M01 10/3 5 50 60\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je0 | 1 M01 0/2 5 0 0";
    QTest::newRow("closed, equal prices: no adjustment, serial of it used up")
        << kClosed << "1 M01 10 5 6"
        << "7 1 M01 6 5 6"
        << "7 CR0000007 A2 0410 jz0 gj1/CF0000001/0510 ly- je36 | 1 M01 6 5 30 36\n"
           "8 CR0000007C A2 0410 jz1 gj0// ly7 je24 | 1 M01 4 5 20 24";
    QTest::newRow("closed, 0.5 more on 6: adjustment of 3.00 on the invoice's date")
        << kClosed << "1 M01 10 5 6"
        << "7 1 M01 6 5.5 6.5"
        << "7 CR0000007 A2 0410 jz0 gj1/CF0000001/0510 ly- je36 | 1 M01 6 5 30 36\n"
           "8 CR0000007C A2 0410 jz1 gj0// ly7 je24 | 1 M01 4 5 20 24\n"
           "9 CR0000007T A6 0510 jz1 gj0// ly7 je3 红 | 1 M01 0 5 3 3";
    QTest::newRow("closed, all of it, two lines at two prices: difference of the sum")
        << kClosed << "1 M01 10 5 6"
        << "7 1 M01 3 5.333 6; 7 1 M01 7 5.333 6"
        << "7 CR0000007 A2 0410 jz0 gj1/CF0000001/0510 ly- je60 | 1 M01 10 5 50 60\n"
           "9 CR0000007T A6 0510 jz1 gj0// ly7 je3.33 红 | 1 M01 0 5 3.33 0";
}

void tst_CInvoiceSettlement::purchaseAudit()
{
    QV_REQUIRE_DB();
    QFETCH(QString, receiptDate);
    QFETCH(QString, receiptLines);
    QFETCH(QString, invoiceLines);
    QFETCH(QString, expected);
    receipt(7, QStringLiteral("CR0000007"), receiptDate, receiptLines);
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), invoiceLines);
    // another user's invoice on the same line, not audited: none of its figures may count
    invoice(kPurchase, 41, QStringLiteral("CF0000002"), QStringLiteral("7 1 M01 1 9 9"));
    const QString m01 = stock(QStringLiteral("M01"));

    const CResult r = CInvoiceSettlement(db(), kPurchase, QStringLiteral("王五")).audit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(receipts(), expected);
    QCOMPARE(linesOutOfEntryOrder(), 0);
    QCOMPARE(stock(QStringLiteral("M01")), m01); // the split moves no stock
    QCOMPARE(db().scalar("select concat_ws(' ', cgfp1_shbz, cgfp1_shr) from cgfp1 where cgfp1_lsbh = 40").toString(),
             QStringLiteral("1 王五"));
}

void tst_CInvoiceSettlement::purchaseUnauditRestoresTheReceipts_data()
{
    QTest::addColumn<QString>("receiptDate");
    QTest::addColumn<QString>("receiptLines");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<QString>("expected");

    QTest::newRow("open, same prices: as before")
        << kOpen << "1 M01 10 5 6; 2 M02 3 2 2"
        << "7 1 M01 6 5 6"
        << "7 CR0000007 A2 0510 jz0 gj0// ly- je66 | 1 M01 10 5 50 60 | 2 M02 3 2 6 6";
    QTest::newRow("open, lines 1 and 3 of 1, 2, 3: line 2 back under its number")
        << kOpen << "1 M01 10 5 6; 2 M02 3 2 2; 3 PAINT 4 7 8"
        << "7 1 M01 10 5 6; 7 3 PAINT 2 7 8"
        << "7 CR0000007 A2 0510 jz0 gj0// ly- je98 | 1 M01 10 5 50 60 | 2 M02 3 2 6 6 | 3 PAINT 4 7 28 32";
    QTest::newRow("open, at the invoice's prices: the receipt's own back")
        << kOpen << "1 M01 10 5 6"
        << "7 1 M01 6 5.5 6.5"
        << "7 CR0000007 A2 0510 jz0 gj0// ly- je60 | 1 M01 10 5 50 60";
    QTest::newRow("closed, with adjustment: as before")
        << kClosed << "1 M01 10 5 6; 2 M02 3 2 2"
        << "7 1 M01 6 5.5 6.5"
        << "7 CR0000007 A2 0410 jz0 gj0// ly- je66 | 1 M01 10 5 50 60 | 2 M02 3 2 6 6";
}

void tst_CInvoiceSettlement::purchaseUnauditRestoresTheReceipts()
{
    QV_REQUIRE_DB();
    QFETCH(QString, receiptDate);
    QFETCH(QString, receiptLines);
    QFETCH(QString, invoiceLines);
    QFETCH(QString, expected);
    receipt(7, QStringLiteral("CR0000007"), receiptDate, receiptLines);
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), invoiceLines);
    const QString m01 = stock(QStringLiteral("M01"));
    const QString m02 = stock(QStringLiteral("M02"));
    CInvoiceSettlement s(db(), kPurchase, QStringLiteral("王五"));
    QVERIFY(s.audit(40).ok);
    QVERIFY(s.checkUnauditPeriod(40).ok);
    const CResult r = s.unaudit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(receipts(), expected);
    QCOMPARE(linesOutOfEntryOrder(), 0);
    QCOMPARE(stock(QStringLiteral("M01")), m01);
    QCOMPARE(stock(QStringLiteral("M02")), m02);
    QCOMPARE(db().scalar("select concat_ws(' ', cgfp1_shbz, cgfp1_shr) from cgfp1").toString(), QStringLiteral("0 "));
    QCOMPARE(count(db(), "select count(*) from yfkd1"), 0);
    // and it can be audited again
    QVERIFY(s.audit(40).ok);
}

// A remainder line of another material or batch under the receipt's line number is moved back
// under a new number, not added to the receipt's line.
void tst_CInvoiceSettlement::mergeBackAndRepeatedSplits()
{
    QV_REQUIRE_DB();
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6; 2 M02 3 2 2"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    CInvoiceSettlement s(db(), kPurchase, QStringLiteral("王五"));
    QVERIFY(s.audit(40).ok);
    // the remainder's line 1 is another material now: it moves back under a new number; its line 2,
    // which the receipt lost, under its own
    db().execute("update kcrkd2 set kcrkd2_wlbh = 'BATCH', kcrkd2_pch = 'B1' where kcrkd2_lsbh = 8 and kcrkd2_flh = 1");
    QVERIFY(s.unaudit(40).ok);
    QCOMPARE(receipts(),
             QStringLiteral("7 CR0000007 A2 0510 jz0 gj0// ly- je66 | 1 M01 6 5 30 36 | 2 M02 3 2 6 6 | "
                            "3 BATCH 4 5 20 24"));
    QCOMPARE(linesOutOfEntryOrder(), 0);

    // remainder of a remainder: "CC", and a number already taken gets one more "C"
    clearDocuments(db());
    db().execute("truncate cgfp1, cgfp2, yfkd1, yfkd2");
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
    receipt(3, QStringLiteral("CR0000007CC"), kOpen, QStringLiteral("1 M02 1 1 1"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    invoice(kPurchase, 41, QStringLiteral("CF0000002"), QStringLiteral("8 1 M01 1 5 6"));
    QVERIFY(s.audit(40).ok);
    const CResult r = s.audit(41);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(db().scalar("select string_agg(kcrkd1_sjdh || ':' || coalesce(kcrkd1_lybh::text, '-'), ' ' order by "
                         "kcrkd1_lsbh) from kcrkd1")
                 .toString(),
             QStringLiteral("CR0000007CC:- CR0000007:- CR0000007C:7 CR0000007CCC:8"));
}

// The lines stay where they are: a line with something left moves to the remainder and back
// under its own key, only the lines the invoice takes in part (and its lines after such a line) are
// written anew, and the unaudit gives them their keys back. Both documents keep their entry order.
void tst_CInvoiceSettlement::splitAndMergeBackKeepTheLinesKeys_data()
{
    QTest::addColumn<QString>("receiptDate");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<QString>("audited");

    // receipt 7: 1 M01 10 at 5 (6), 2 M02 3 at 2 (2), 3 PAINT 4 at 7 (8), 4 M02 5 at 2 (2)
    QTest::newRow("part of line 1, line 3 whole: line 3 written after it")
        << kOpen << "7 1 M01 6 5 6; 7 3 PAINT 4 7 8"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je68 | 1 M01 6 5 30 36 | 3 PAINT 4 7 28 32\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je40 | 1 M01 4 5 20 24 | 2 M02 3 2 6 6 | 4 M02 5 2 10 10";
    QTest::newRow("line 1 whole, part of line 3: line 1 stays")
        << kOpen << "7 1 M01 10 5 6; 7 3 PAINT 1 7 8"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je68 | 1 M01 10 5 50 60 | 3 PAINT 1 7 7 8\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je40 | 2 M02 3 2 6 6 | 3 PAINT 3 7 21 24 | 4 M02 5 2 10 10";
    QTest::newRow("closed, part of line 2 and of line 4, with adjustments")
        << kClosed << "7 2 M02 1 2.5 3; 7 4 M02 5 2 2"
        << "7 CR0000007 A2 0410 jz0 gj1/CF0000001/0510 ly- je12 | 2 M02 1 2 2 2 | 4 M02 5 2 10 10\n"
           "8 CR0000007C A2 0410 jz1 gj0// ly7 je96 | 1 M01 10 5 50 60 | 2 M02 2 2 4 4 | 3 PAINT 4 7 28 32\n"
           "9 CR0000007T A6 0510 jz1 gj0// ly7 je0.5 红 | 2 M02 0 2 0.5 1";
}

void tst_CInvoiceSettlement::splitAndMergeBackKeepTheLinesKeys()
{
    QV_REQUIRE_DB();
    QFETCH(QString, receiptDate);
    QFETCH(QString, invoiceLines);
    QFETCH(QString, audited);
    receipt(7, QStringLiteral("CR0000007"), receiptDate,
            QStringLiteral("1 M01 10 5 6; 2 M02 3 2 2; 3 PAINT 4 7 8; 4 M02 5 2 2"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), invoiceLines);
    const QString before = receipts();
    const QString keys = lineKeys(7);
    const QString m02 = stock(QStringLiteral("M02"));
    CInvoiceSettlement s(db(), kPurchase, QStringLiteral("王五"));
    CResult r = s.audit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(receipts(), audited);
    QCOMPARE(linesOutOfEntryOrder(), 0);
    // what went whole to the remainder went under its own key
    const QStringList kept = keys.split(QLatin1Char(' '));
    QVERIFY2(lineKeys(8).contains(kept.at(1)), qPrintable(lineKeys(8) + QStringLiteral(" / ") + keys));
    QCOMPARE(stock(QStringLiteral("M02")), m02);
    r = s.unaudit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    // as it was, under the same keys (the invoice's prices are the receipt's)
    QCOMPARE(receipts(), before);
    QCOMPARE(lineKeys(7), keys);
    QCOMPARE(stock(QStringLiteral("M02")), m02);
}

// A line invoiced in part and its remainder add up to the line, to the cent, in each of its
// amounts, however the two parts round; the unaudit adds them back to the line as it was.
void tst_CInvoiceSettlement::partAndRemainderAddUpToTheLine_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("documentLines");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<QString>("audited");

    // receipt 7 (issue 5) and its remainder 8 (6), invoiced at the document's prices
    QTest::newRow("purchase, 5 of 10 at 0.125: halves of 1.25")
        << kPurchase << kOpen << "1 M01 10 0.125 0.125"
        << "7 1 M01 5 0.125 0.125"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je0.63 | 1 M01 5 0.125 0.63 0.63\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je0.62 | 1 M01 5 0.125 0.62 0.62";
    QTest::newRow("purchase, 5 of 10 at 0.335")
        << kPurchase << kOpen << "1 M01 10 0.335 0.335"
        << "7 1 M01 5 0.335 0.335"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je1.68 | 1 M01 5 0.335 1.68 1.68\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je1.67 | 1 M01 5 0.335 1.67 1.67";
    QTest::newRow("purchase, 3 of 10 at 2.5 with 17% tax: the amount with tax")
        << kPurchase << kOpen << "1 M01 10 2.5 2.925"
        << "7 1 M01 3 2.5 2.925"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je8.78 | 1 M01 3 2.5 7.5 8.78\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je20.47 | 1 M01 7 2.5 17.5 20.47";
    QTest::newRow("purchase of a closed period, 5 of 10 at 0.335: no adjustment")
        << kPurchase << kClosed << "1 M01 10 0.335 0.335"
        << "7 1 M01 5 0.335 0.335"
        << "7 CR0000007 A2 0410 jz0 gj1/CF0000001/0510 ly- je1.68 | 1 M01 5 0.335 1.68 1.68\n"
           "8 CR0000007C A2 0410 jz1 gj0// ly7 je1.67 | 1 M01 5 0.335 1.67 1.67";
    QTest::newRow("purchase, red: -5 of -10 at 0.125")
        << kPurchase << kOpen << "1 M01 -10 0.125 0.125"
        << "7 1 M01 -5 0.125 0.125"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je-0.63 | 1 M01 -5 0.125 -0.63 -0.63\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je-0.62 | 1 M01 -5 0.125 -0.62 -0.62";
    QTest::newRow("purchase, amounts typed off the price: 400 of 1000")
        << kPurchase << kOpen << "1 M01 1000 1.2346 1.3951 je=1234.57 hsje=1395.06"
        << "7 1 M01 400 1.2346 1.3951"
        << "7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je558.04 | 1 M01 400 1.2346 493.84 558.04\n"
           "8 CR0000007C A2 0510 jz0 gj0// ly7 je837.02 | 1 M01 600 1.2346 740.73 837.02";
    QTest::newRow("sales, 5 of 10 at 0.125, cost 0.335")
        << kSales << kOpen << "1 M01 10 0.125 0.125 cost=0.335"
        << "5 1 M01 5 0.125 0.125"
        << "5 XC0000005 0505 gj1/XF0000001/0510 ly- je0.63 | 1 M01 5 0.63 0.63 1.68\n"
           "6 XC0000005C 0510 gj0// ly5 je0.62 | 1 M01 5 0.62 0.62 1.67";
    QTest::newRow("sales, 3 of 10 at 2.5 with 17% tax")
        << kSales << kOpen << "1 M01 10 2.5 2.925 cost=2.5"
        << "5 1 M01 3 2.5 2.925"
        << "5 XC0000005 0505 gj1/XF0000001/0510 ly- je8.78 | 1 M01 3 7.5 8.78 7.5\n"
           "6 XC0000005C 0510 gj0// ly5 je20.47 | 1 M01 7 17.5 20.47 17.5";
}

void tst_CInvoiceSettlement::partAndRemainderAddUpToTheLine()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, date);
    QFETCH(QString, documentLines);
    QFETCH(QString, invoiceLines);
    QFETCH(QString, audited);
    const bool sales = form == kSales;
    if (sales) {
        issue(5, QStringLiteral("XC0000005"), QStringLiteral("20240505"), documentLines);
        invoice(kSales, 40, QStringLiteral("XF0000001"), invoiceLines);
    } else {
        receipt(7, QStringLiteral("CR0000007"), date, documentLines);
        invoice(kPurchase, 40, QStringLiteral("CF0000001"), invoiceLines);
    }
    const QString amounts = sales
        ? QStringLiteral("select concat_ws(' ', sum(kcckd2_sfsl), sum(kcckd2_xsje), sum(kcckd2_xshsje), "
                         "sum(kcckd2_je)) from kcckd2")
        : QStringLiteral("select concat_ws(' ', sum(kcrkd2_sssl), sum(kcrkd2_je), sum(kcrkd2_hsje)) from kcrkd2 "
                         "join kcrkd1 on kcrkd1_lsbh = kcrkd2_lsbh where kcrkd1_pjlx <> 'A6'");
    const QString line = db().scalar(amounts).toString();
    const QString before = sales ? issues() : receipts();
    CInvoiceSettlement s(db(), form, QStringLiteral("王五"));
    CResult r = s.audit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(sales ? issues() : receipts(), audited);
    QCOMPARE(db().scalar(amounts).toString(), line);
    r = s.unaudit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    if (sales) {
        // the sales unaudit leaves the split as it is
        QCOMPARE(issues(), QString(audited).replace(QStringLiteral("gj1/XF0000001/0510"), QStringLiteral("gj0//")));
    } else {
        QCOMPARE(receipts(), before);
    }
}

// A line taken in steps, each invoice taking what the one before left (its remainder), then the
// invoices unaudited in the given order; an unaudit refused because a later invoice matched its
// remainder changes nothing and is tried again after the others. The invoices are at the line's
// prices. After every step the parts are worth the line to the cent: a part taken whole keeps its
// own amount, however its quantity times its price rounds; a purchase invoice's receipts and
// adjustments are worth what it says; and the purchase unaudits give the receipt back as it was.
void tst_CInvoiceSettlement::lineTakenInStepsComesBackToTheCent_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("line");  // the document's only line, "1 M01 ..."
    QTest::addColumn<QString>("steps"); // per invoice the quantities of its lines, "+" between them
    QTest::addColumn<QString>("order"); // of the unaudits, the invoices counted from 1

    QTest::newRow("purchase, open, 10 at 0.125 in 5, 3 and 2")
        << kPurchase << kOpen << "1 M01 10 0.125 0.125" << "5, 3, 2" << "3 2 1";
    QTest::newRow("purchase, closed, 10 at 0.125 in 5, 3 and 2, unaudits first to last")
        << kPurchase << kClosed << "1 M01 10 0.125 0.125" << "5, 3, 2" << "1 2 3";
    QTest::newRow("sales, 10 at 0.125 in 5, 3 and 2, cost 0.125")
        << kSales << kOpen << "1 M01 10 0.125 0.125 cost=0.125" << "5, 3, 2" << "1 3 2";
    QTest::newRow("purchase, closed, 9 at 1.1111 in 2+2, 3 and 2")
        << kPurchase << kClosed << "1 M01 9 1.1111 1.1111" << "2+2, 3, 2" << "2 3 1";
    QTest::newRow("purchase, open, 9 at 1.1111 in 2+2, 3 and 2")
        << kPurchase << kOpen << "1 M01 9 1.1111 1.1111" << "2+2, 3, 2" << "3 1 2";
    QTest::newRow("sales, 9 at 1.1111 in 2+2, 3 and 2")
        << kSales << kOpen << "1 M01 9 1.1111 1.1111 cost=1.1111" << "2+2, 3, 2" << "2 1 3";
    QTest::newRow("purchase, closed, 100 at 0.015 in 33, 33 and 34")
        << kPurchase << kClosed << "1 M01 100 0.015 0.015" << "33, 33, 34" << "3 2 1";
    QTest::newRow("sales, 100 at 0.015 in 33, 33 and 34, cost 0.2287")
        << kSales << kOpen << "1 M01 100 0.015 0.015 cost=0.2287" << "33, 33, 34" << "3 2 1";
    QTest::newRow("purchase, closed, 3000 for 10.00 whole")
        << kPurchase << kClosed << "1 M01 3000 0.0033 0.0033 je=10 hsje=10" << "3000" << "1";
    QTest::newRow("purchase, open, 3000 for 10.00 whole")
        << kPurchase << kOpen << "1 M01 3000 0.0033 0.0033 je=10 hsje=10" << "3000" << "1";
    QTest::newRow("sales, 3000 for 10.00 whole")
        << kSales << kOpen << "1 M01 3000 0.0033 0.0033 xsje=10 xshsje=10 cost=0.0033 je=10" << "3000" << "1";
    QTest::newRow("purchase, open, 6 at 0.166667 in three lines of 1")
        << kPurchase << kOpen << "1 M01 6 0.166667 0.166667" << "1+1+1" << "1";
    QTest::newRow("purchase, closed, red -10 at 0.125 in -5, -3 and -2")
        << kPurchase << kClosed << "1 M01 -10 0.125 0.125" << "-5, -3, -2" << "3 2 1";
    QTest::newRow("purchase, open, red -10 at 0.125 in -5, -3 and -2")
        << kPurchase << kOpen << "1 M01 -10 0.125 0.125" << "-5, -3, -2" << "2 1 3";
    QTest::newRow("sales, red -10 at 0.125 in -5, -3 and -2")
        << kSales << kOpen << "1 M01 -10 0.125 0.125 cost=0.125" << "-5, -3, -2" << "3 1 2";
}

void tst_CInvoiceSettlement::lineTakenInStepsComesBackToTheCent()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, date);
    QFETCH(QString, line);
    QFETCH(QString, steps);
    QFETCH(QString, order);
    const bool sales = form == kSales;
    if (sales) {
        issue(5, QStringLiteral("XC0000005"), date, line);
    } else {
        receipt(7, QStringLiteral("CR0000007"), date, line);
    }
    const QString before = sales ? issues() : receipts();
    // the parts of the line, a purchase's adjustments apart
    const QString parts =
        sales ? QStringLiteral("select concat_ws(' ', sum(kcckd2_sfsl), sum(kcckd2_xsje), sum(kcckd2_xshsje), "
                               "sum(kcckd2_je)) from kcckd2")
              : QStringLiteral("select concat_ws(' ', sum(kcrkd2_sssl), sum(kcrkd2_je), sum(kcrkd2_hsje)) "
                               "from kcrkd2 join kcrkd1 on kcrkd1_lsbh = kcrkd2_lsbh where kcrkd1_pjlx <> 'A6'");
    const QString whole = db().scalar(parts).toString();
    // a receipt of the open period takes the invoice's amounts; the others keep the line's value
    const bool kept = sales || date == kClosed;
    CInvoiceSettlement s(db(), form, QStringLiteral("王五"));
    const QStringList invoices = steps.split(QStringLiteral(", "));
    const QString price = line.split(QLatin1Char(' ')).at(3);
    for (int n = 1; n <= invoices.size(); ++n) {
        // the document that holds what is left: the line's, then its newest remainder
        const int doc = sales ? db().scalar("select max(kcckd1_lsbh) from kcckd1").toInt()
                              : db().scalar("select max(kcrkd1_lsbh) from kcrkd1 where kcrkd1_pjlx <> 'A6'").toInt();
        QStringList lines;
        for (const QString &q : invoices.at(n - 1).split(QLatin1Char('+'))) {
            lines << QStringLiteral("%1 1 M01 %2 %3 %3").arg(doc).arg(q, price);
        }
        invoice(form, 40 + n, QStringLiteral("%1F000000%2").arg(sales ? QLatin1Char('X') : QLatin1Char('C')).arg(n),
                lines.join(QStringLiteral("; ")));
        const CResult r = s.audit(40 + n);
        QVERIFY2(r.ok, qPrintable(r.message));
        if (kept) {
            QCOMPARE(db().scalar(parts).toString(), whole);
        }
    }
    if (!sales) {
        // the receipts the invoices matched and their adjustments are worth what the invoices say
        QCOMPARE(db().scalar("select concat_ws(' ', sum(kcrkd2_je), sum(kcrkd2_hsje)) from kcrkd2 join kcrkd1 "
                             "on kcrkd1_lsbh = kcrkd2_lsbh where kcrkd1_gjbz = 1 or kcrkd1_pjlx = 'A6'")
                     .toString(),
                 db().scalar("select concat_ws(' ', sum(cgfp2_je), sum(cgfp2_hsje)) from cgfp2").toString());
    }

    QStringList pending = order.split(QLatin1Char(' '));
    for (int tries = 0; !pending.isEmpty(); ++tries) {
        QVERIFY(tries < 10);
        const int n = pending.takeFirst().toInt();
        const QString state = everything();
        const CResult r = s.unaudit(40 + n);
        if (!r.ok) {
            QVERIFY2(!sales, qPrintable(r.message));
            QCOMPARE(everything(), state);
            pending << QString::number(n);
            continue;
        }
        if (kept) {
            QCOMPARE(db().scalar(parts).toString(), whole);
        }
    }
    if (!sales) {
        QCOMPARE(receipts(), before);
        QCOMPARE(count(db(), "select count(*) from qv_invoiced_receipt_line"), 0);
    }
    QCOMPARE(linesOutOfEntryOrder(), 0);
}

// ---------------------------------------------------------------- outsourcing

void tst_CInvoiceSettlement::outsourcingAudit_data()
{
    QTest::addColumn<QString>("receiptDate");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("afterUnaudit");

    // return 7: line 1 of 10 with a processing cost of 12, line 2 of 2 without
    QTest::newRow("open: the amounts become the processing cost")
        << kOpen << "7 1 M01 10 3 3.3; 7 2 M02 2 1 1"
        << "7 WH0000007 A7 0510 jz0 gj1/WF0000001/0510 ly- je64 | 1 M01 10 5 50 60 jgcb30 | 2 M02 2 2 4 4 jgcb2"
        << "7 WH0000007 A7 0510 jz0 gj0// ly- je64 | 1 M01 10 5 50 60 | 2 M02 2 2 4 4";
    QTest::newRow("closed: an adjustment of amount less processing cost")
        << kClosed << "7 1 M01 10 3 3.3; 7 2 M02 2 0 0"
        << "7 WH0000007 A7 0410 jz0 gj1/WF0000001/0510 ly- je64 | 1 M01 10 5 50 60 jgcb12 | 2 M02 2 2 4 4\n"
           "8 WH0000007T A6 0510 jz1 gj0// ly7 je18 红 | 1 M01 0 5 18 60 jgcb12"
        << "7 WH0000007 A7 0410 jz0 gj0// ly- je64 | 1 M01 10 5 50 60 jgcb12 | 2 M02 2 2 4 4";
}

void tst_CInvoiceSettlement::outsourcingAudit()
{
    QV_REQUIRE_DB();
    QFETCH(QString, receiptDate);
    QFETCH(QString, invoiceLines);
    QFETCH(QString, expected);
    QFETCH(QString, afterUnaudit);
    receipt(7, QStringLiteral("WH0000007"), receiptDate, QStringLiteral("1 M01 10 5 6 jgcb=12; 2 M02 2 2 2"),
            QStringLiteral("A7"));
    invoice(kOutsourcing, 40, QStringLiteral("WF0000001"), invoiceLines);
    CInvoiceSettlement s(db(), kOutsourcing, QStringLiteral("王五"));
    CResult r = s.audit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(receipts(), expected);
    QCOMPARE(db().scalar("select concat_ws(' ', yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_zy) from yfkd1").toString(),
             QStringLiteral("40 WF0000001 W2 委外发票WF0000001自动生成"));
    r = s.unaudit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(receipts(), afterUnaudit);
}

// A receipt of a closed period keeps its own value and the adjustment carries the rest: together
// they are worth what the invoice lines say, to the cent, however the lines round.
void tst_CInvoiceSettlement::closedAdjustmentMakesTheInvoicedValue_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("receiptLines");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<QString>("adjustment"); // the adjustment line's amount/amount with tax

    QTest::newRow("two lines of 3 at 5.335, each rounding up")
        << kPurchase << "1 M01 6 5 6"
        << "7 1 M01 3 5.335 6.035; 7 1 M01 3 5.335 6.035"
        << "2.02/0.22";
    QTest::newRow("two lines of 3 at 5.331, each rounding down")
        << kPurchase << "1 M01 6 5 6"
        << "7 1 M01 3 5.331 6; 7 1 M01 3 5.331 6"
        << "1.98/0";
    QTest::newRow("the receipt's own amount rounds")
        << kPurchase << "1 M01 3 1.115 1.115"
        << "7 1 M01 3 1.2 1.2"
        << "0.25/0.25";
    QTest::newRow("part of a red receipt, two lines rounding away from zero")
        << kPurchase << "1 M01 -10 5 6"
        << "7 1 M01 -3 5.335 6; 7 1 M01 -3 5.335 6"
        << "-2.02/0";
    QTest::newRow("outsourcing, two lines rounding up against the processing cost")
        << kOutsourcing << "1 M01 10 5 6 jgcb=12"
        << "7 1 M01 5 1.333 1.5; 7 1 M01 5 1.333 1.5"
        << "1.34";
}

void tst_CInvoiceSettlement::closedAdjustmentMakesTheInvoicedValue()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, receiptLines);
    QFETCH(QString, invoiceLines);
    QFETCH(QString, adjustment);
    const bool purchase = form == kPurchase;
    receipt(7, QStringLiteral("CR0000007"), kClosed, receiptLines,
            purchase ? QStringLiteral("A2") : QStringLiteral("A7"));
    invoice(form, 40, QStringLiteral("CF0000001"), invoiceLines);
    const CResult r = CInvoiceSettlement(db(), form, QStringLiteral("王五")).audit(40);
    QVERIFY2(r.ok, qPrintable(r.message));

    const QString adjustmentLine = QStringLiteral(
        "select %1 from kcrkd2 join kcrkd1 on kcrkd1_lsbh = kcrkd2_lsbh where kcrkd1_pjlx = 'A6' and kcrkd1_lybh = 7");
    QCOMPARE(db().scalar(adjustmentLine.arg(purchase ? QStringLiteral("trim_scale(kcrkd2_je) || '/' || "
                                                                      "trim_scale(kcrkd2_hsje)")
                                                     : QStringLiteral("trim_scale(kcrkd2_je)::text")))
                 .toString(),
             adjustment);
    // what the receipt keeps and its adjustment add up to what was invoiced: without tax (the
    // processing cost for a return) and, for a purchase, with tax as its payable says
    const QString kept = purchase ? QStringLiteral("kcrkd2_je") : QStringLiteral("kcrkd2_jgcb");
    const QString stockValue = QStringLiteral("select sum(case when kcrkd2_lsbh = 7 then %1 else kcrkd2_je end)::text "
                                              "from kcrkd2 where kcrkd2_lsbh = 7 or kcrkd2_lsbh in "
                                              "(select kcrkd1_lsbh from kcrkd1 where kcrkd1_pjlx = 'A6')")
                                   .arg(kept);
    QCOMPARE(db().scalar(stockValue).toString(), db().scalar("select sum(cgfp2_je)::text from cgfp2").toString());
    if (purchase) {
        QCOMPARE(db().scalar("select sum(kcrkd2_hsje)::text from kcrkd2 where kcrkd2_lsbh = 7 or kcrkd2_lsbh in "
                             "(select kcrkd1_lsbh from kcrkd1 where kcrkd1_pjlx = 'A6')")
                     .toString(),
                 db().scalar("select yfkd1_je::text from yfkd1 where yfkd1_lsbh = 40").toString());
    }
}

// ---------------------------------------------------------------- sales

void tst_CInvoiceSettlement::salesAudit_data()
{
    QTest::addColumn<QString>("issueLines");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<QString>("expected");

    // issue 5 (XC0000005) of 0505 at sales price 8 (with tax 9) and cost 5; the invoice XF0000001 of 0510
    QTest::newRow("6 of 10 on a line of two: each half its own cost")
        << "1 M01 10 8 9 cost=5; 2 M02 3 4 4.5 cost=2"
        << "5 1 M01 6 8 9"
        << "5 XC0000005 0505 gj1/XF0000001/0510 ly- je54 | 1 M01 6 48 54 30\n"
           "6 XC0000005C 0510 gj0// ly5 je49.5 | 1 M01 4 32 36 20 | 2 M02 3 12 13.5 6";
    QTest::newRow("part of line 1, line 2 left, line 3 whole: entry order in both")
        << "1 M01 10 8 9 cost=5; 2 M02 3 4 4.5 cost=2; 3 PAINT 2 10 11 cost=7"
        << "5 1 M01 6 8 9; 5 3 PAINT 2 10 11"
        << "5 XC0000005 0505 gj1/XF0000001/0510 ly- je76 | 1 M01 6 48 54 30 | 3 PAINT 2 20 22 14\n"
           "6 XC0000005C 0510 gj0// ly5 je49.5 | 1 M01 4 32 36 20 | 2 M02 3 12 13.5 6";
    QTest::newRow("all of it: no remainder") << "1 M01 10 8 9 cost=5"
                                             << "5 1 M01 10 8 9"
                                             << "5 XC0000005 0505 gj1/XF0000001/0510 ly- je90 | 1 M01 10 80 90 50";
    QTest::newRow("two invoice lines on one issue line")
        << "1 M01 10 8 9 cost=5"
        << "5 1 M01 3 8 9; 5 1 M01 4 8 9"
        << "5 XC0000005 0505 gj1/XF0000001/0510 ly- je63 | 1 M01 7 56 63 35\n"
           "6 XC0000005C 0510 gj0// ly5 je27 | 1 M01 3 24 27 15";
    QTest::newRow("red: -4 of -10") << "1 M01 -10 8 9 cost=5"
                                    << "5 1 M01 -4 8 9"
                                    << "5 XC0000005 0505 gj1/XF0000001/0510 ly- je-36 | 1 M01 -4 -32 -36 -20\n"
                                       "6 XC0000005C 0510 gj0// ly5 je-54 | 1 M01 -6 -48 -54 -30";
    QTest::newRow("a cost that does not divide evenly")
        << "1 M01 3 8 9 cost=3.335"
        << "5 1 M01 1 8 9"
        << "5 XC0000005 0505 gj1/XF0000001/0510 ly- je9 | 1 M01 1 8 9 3.34\n"
           "6 XC0000005C 0510 gj0// ly5 je18 | 1 M01 2 16 18 6.67";
}

void tst_CInvoiceSettlement::salesAudit()
{
    QV_REQUIRE_DB();
    QFETCH(QString, issueLines);
    QFETCH(QString, invoiceLines);
    QFETCH(QString, expected);
    issue(5, QStringLiteral("XC0000005"), QStringLiteral("20240505"), issueLines);
    invoice(kSales, 40, QStringLiteral("XF0000001"), invoiceLines);
    invoice(kSales, 41, QStringLiteral("XF0000002"), QStringLiteral("5 1 M01 1 1 1"));
    CInvoiceSettlement s(db(), kSales, QStringLiteral("王五"));
    CResult r = s.audit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(issues(), expected);
    QCOMPARE(linesOutOfEntryOrder(), 0);
    // the unaudit leaves the split as it is and frees the issue for another invoice
    r = s.unaudit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(issues(), QString(expected).replace(QStringLiteral("gj1/XF0000001/0510"), QStringLiteral("gj0//")));
    QCOMPARE(count(db(), "select count(*) from yskd1"), 0);
}

void tst_CInvoiceSettlement::payableAndInvoiceAmount()
{
    QV_REQUIRE_DB();
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
    receipt(9, QStringLiteral("CR0000009"), kClosed, QStringLiteral("1 M02 3 1 1.13"));
    // stale amount in the header: the audit totals it
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("9 1 M02 3 1.2 1.35; 7 1 M01 6 5 6.333"));
    db().execute("update cgfp1 set cgfp1_je = 999");
    QVERIFY(CInvoiceSettlement(db(), kPurchase, QStringLiteral("王五")).audit(40).ok);
    QCOMPARE(db().scalar("select concat_ws(' ', yfkd1_lsbh, yfkd1_pjlx, yfkd1_sjdh, yfkd1_dwbh, yfkd1_ywrq, yfkd1_je, "
                         "yfkd1_hxje, yfkd1_whxje, yfkd1_zdr, yfkd1_shbz, yfkd1_jzbz, yfkd1_zy) from yfkd1")
                 .toString(),
             QStringLiteral("40 W2 CF0000001 S01 20240510 42.05 0.00 42.05 李四 1 1 采购发票CF0000001自动生成"));
    QCOMPARE(db().scalar("select cgfp1_je from cgfp1").toString(), QStringLiteral("42.05"));
    // two receipts in serial order, from the next free serial on: 7 takes 10, the closed 9 takes
    // 11 (its remainder, not needed) and 12 (its adjustment)
    QCOMPARE(db().scalar("select string_agg(kcrkd1_lsbh || ' ' || kcrkd1_sjdh, ', ' order by kcrkd1_lsbh) from kcrkd1")
                 .toString(),
             QStringLiteral("7 CR0000007, 9 CR0000009, 10 CR0000007C, 12 CR0000009T"));

    issue(5, QStringLiteral("XC0000005"), kOpen, QStringLiteral("1 M01 2 8 9.005"));
    invoice(kSales, 41, QStringLiteral("XF0000001"), QStringLiteral("5 1 M01 1 8 9.005; 5 1 M01 1 8 9.005"));
    QVERIFY(CInvoiceSettlement(db(), kSales, QStringLiteral("王五")).audit(41).ok);
    QCOMPARE(db().scalar("select concat_ws(' ', yskd1_lsbh, yskd1_pjlx, yskd1_je, yskd1_whxje, yskd1_zy) from yskd1")
                 .toString(),
             QStringLiteral("41 W4 18.02 18.02 销售发票XF0000001自动生成"));
}

// ---------------------------------------------------------------- current account

// A money document as its audit leaves it: open in full.
void tst_CInvoiceSettlement::money(const QString &table, int serial, const QString &date, const QString &partner,
                                   const QString &amount, int audited, const QString &department)
{
    const QString number = table.left(2).toUpper() + QString::number(serial).rightJustified(7, QLatin1Char('0'));
    db().execute(QStringLiteral("insert into %1 (%1_lsbh, %1_sjdh, %1_pjlx, %1_ywrq, %1_dwbh, %1_je, %1_whxje, "
                                "%1_shbz) values (?, ?, ?, ?, ?, ?::numeric, ?::numeric, ?)")
                     .arg(table),
                 {serial, number,
                  db().scalar(QStringLiteral("select iobdzd_bh from iobdzd where iobdzd_htable = upper(?) "
                                             "and iobdzd_bh <> ''"),
                              {table}),
                  date, partner, amount, amount, audited});
    if (!department.isEmpty()) {
        db().execute(QStringLiteral("update %1 set %1_bmbh = ? where %1_lsbh = ?").arg(table), {department, serial});
    }
}

// Every row of the movement view: "partner type serial number MMDD amount flag audited matched
// matching-date [department]", the matching date "null" when NULL.
QString tst_CInvoiceSettlement::currentAccount()
{
    return db()
        .scalar(
            QStringLiteral("select string_agg(concat_ws(' ', ff_dwbh, ff_pjlx, ff_lsbh, ff_sjdh, right(ff_ywrq, 4), "
                           "ff_je, ff_flag, ff_shbz, ff_gjbz, coalesce(ff_gjrq, 'null'), '[' || ff_bmbh || ']'), "
                           "E'\\n' order by ff_dwbh, ff_pjlx, ff_lsbh) from v_ballzl"))
        .toString();
}

// A partner's balance up to a date as its detail ledgers make it, read from the documents
// themselves: payables and receipts of money raise it, payments and receivables lower it; a
// purchase receipt raises it and a sales issue lowers it by its lines with tax until the invoice
// that matched it, which brings the payable (receivable) in its place. Audited documents only.
QString tst_CInvoiceSettlement::ledgerBalance(const QString &partner, const QString &upTo)
{
    CDecimal sum;
    const QList<std::pair<QString, int>> moneyTables{{QStringLiteral("fkd1"), -1},
                                                     {QStringLiteral("yfkd1"), 1},
                                                     {QStringLiteral("skd1"), 1},
                                                     {QStringLiteral("yskd1"), -1}};
    for (const auto &[table, sign] : moneyTables) {
        CRecordset rs = db().query(
            QStringLiteral("select %1_ywrq, %1_shbz, %1_je::text from %1 where %1_dwbh = ?").arg(table), {partner});
        while (rs.next()) {
            if (rs.text(0) <= upTo && rs.value(1).toInt() == 1) {
                sum += sign == 1 ? CDecimal::fromString(rs.text(2)) : -CDecimal::fromString(rs.text(2));
            }
        }
    }
    const QList<std::tuple<QString, QString, int>> stock{
        {QStringLiteral("select h.kcrkd1_ywrq, h.kcrkd1_shbz, h.kcrkd1_gjbz, h.kcrkd1_gjrq, l.kcrkd2_hsje::text, "
                        "l.kcrkd2_je::text from kcrkd1 h join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh "
                        "where h.kcrkd1_pjlx = 'A2' and h.kcrkd1_dwbh = ?"),
         QStringLiteral("A2"), 1},
        {QStringLiteral("select h.kcckd1_ywrq, h.kcckd1_shbz, h.kcckd1_gjbz, h.kcckd1_gjrq, l.kcckd2_xshsje::text, "
                        "l.kcckd2_xsje::text from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh "
                        "where h.kcckd1_pjlx = 'B2' and h.kcckd1_dwbh = ?"),
         QStringLiteral("B2"), -1}};
    for (const auto &[sql, type, sign] : stock) {
        CRecordset rs = db().query(sql, {partner});
        while (rs.next()) {
            const bool invoiced = rs.value(2).toInt() != 0 && rs.text(3) <= upTo;
            if (rs.text(0) > upTo || rs.value(1).toInt() != 1 || invoiced) {
                continue;
            }
            const CDecimal amount = CDecimal::fromString(!rs.isNull(4) ? rs.text(4) : rs.text(5));
            sum += sign == 1 ? amount : -amount;
        }
    }
    return sum.toString(2);
}

// The same from the view, as the balance summaries read it.
QString tst_CInvoiceSettlement::viewBalance(const QString &partner, const QString &upTo)
{
    return db()
        .scalar(QStringLiteral("select coalesce(sum(ff_je * ff_flag), 0)::numeric(18,2)::text from v_ballzl "
                               "where ff_dwbh = ? and ff_ywrq <= ? and ff_shbz = 1 "
                               "and (ff_gjbz = 0 or ff_gjrq > ?)"),
                {partner, upTo, upTo})
        .toString();
}

void tst_CInvoiceSettlement::currentAccountView_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<bool>("balanceKept"); // the invoice takes over the documents at their own prices
    QTest::addColumn<QString>("expected");

    // S01: receipts 7 (66 with tax, 0505), red 9 (-12; its header's amount is stale), 11 not
    // audited (a line without its amount with tax) and 3 of the closed period (5.65); a return 13
    // (A7, no row); payments 21 (50, department 01) and red 22, a payable 23 not audited.
    // C01: issue 5 (36, 0505), receipt of money 24 (20, department 02), a receivable 25 of 0512.
    const QString c01 = QStringLiteral("C01 B2 5 XC0000005 0505 36.00 -1 1 0  []\n"
                                       "C01 W3 24 SK0000024 0503 20.00 1 1 0 null [02]\n"
                                       "C01 W4 25 YS0000025 0512 7.00 -1 1 0 null []\n");
    const QString s01 = QStringLiteral("S01 A2 3 CR0000003 0410 5.65 1 1 0  []\n"
                                       "S01 A2 7 CR0000007 0505 66.00 1 1 0  []\n"
                                       "S01 A2 9 CR0000009 0506 -12.00 1 1 0  []\n"
                                       "S01 A2 11 CR0000011 0507 2.00 1 0 0  []\n"
                                       "S01 W1 21 FK0000021 0502 50.00 -1 1 0 null [01]\n"
                                       "S01 W1 22 FK0000022 0508 -10.00 -1 1 0 null []\n"
                                       "S01 W2 23 YF0000023 0509 3.00 1 0 0 null []");
    QTest::newRow("nothing invoiced") << QString() << QString() << true << c01 + s01;
    // 6 of receipt 7's 10 M01: the receipt keeps them and is matched on the invoice's date, the
    // rest is a remainder of its own, unmatched; the payable comes in their place
    QTest::newRow("purchase invoice on part of a receipt, at its prices") << kPurchase << "7 1 M01 6 5 6" << true
                                                                          << c01 +
            QString(s01)
                .replace(QStringLiteral("S01 A2 7 CR0000007 0505 66.00 1 1 0  []"),
                         QStringLiteral("S01 A2 7 CR0000007 0505 36.00 1 1 1 20240510 []"))
                .replace(QStringLiteral("S01 A2 11 CR0000011 0507 2.00 1 0 0  []"),
                         QStringLiteral("S01 A2 11 CR0000011 0507 2.00 1 0 0  []\n"
                                        "S01 A2 14 CR0000007C 0505 30.00 1 1 0  []"))
                .append(QStringLiteral("\nS01 W2 40 CF0000001 0510 36.00 1 1 0 null []"));
    QTest::newRow("sales invoice on all of an issue, at its prices")
        << kSales << "5 1 M01 4 8 9" << true
        << QString(c01).replace(QStringLiteral("C01 B2 5 XC0000005 0505 36.00 -1 1 0  []"),
                                QStringLiteral("C01 B2 5 XC0000005 0505 36.00 -1 1 1 20240510 []")) +
            QStringLiteral("C01 W4 40 XF0000001 0510 36.00 -1 1 0 null []\n") + s01;
    // the receipt of the closed period keeps its amounts and gets an adjustment, which is no row;
    // the payable owes the invoice's 6.75
    QTest::newRow("purchase invoice above the prices of a closed period's receipt")
        << kPurchase << "3 1 M02 5 1.2 1.35" << false
        << c01 +
            QString(s01)
                .replace(QStringLiteral("S01 A2 3 CR0000003 0410 5.65 1 1 0  []"),
                         QStringLiteral("S01 A2 3 CR0000003 0410 5.65 1 1 1 20240510 []"))
                .append(QStringLiteral("\nS01 W2 40 CF0000001 0510 6.75 1 1 0 null []"));
}

// V_BALLZL against the documents: its rows and signs, and every partner's balance at several dates
// equal to what its ledgers add up, before and after an invoice takes stock documents over, and
// the rows as they were once the invoice is unaudited.
void tst_CInvoiceSettlement::currentAccountView()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, invoiceLines);
    QFETCH(bool, balanceKept);
    QFETCH(QString, expected);
    receipt(3, QStringLiteral("CR0000003"), kClosed, QStringLiteral("1 M02 5 1 1.13"));
    receipt(7, QStringLiteral("CR0000007"), QStringLiteral("20240505"), QStringLiteral("1 M01 10 5 6; 2 M02 3 2 2"));
    receipt(9, QStringLiteral("CR0000009"), QStringLiteral("20240506"), QStringLiteral("1 M01 -2 5 6"));
    db().execute("update kcrkd1 set kcrkd1_je = 999 where kcrkd1_lsbh = 9");
    receipt(11, QStringLiteral("CR0000011"), QStringLiteral("20240507"), QStringLiteral("1 M02 1 2 2.26"),
            QStringLiteral("A2"), QStringLiteral("S01"), 0);
    db().execute("update kcrkd2 set kcrkd2_hsje = null where kcrkd2_lsbh = 11");
    receipt(13, QStringLiteral("WH0000013"), QStringLiteral("20240507"), QStringLiteral("1 M01 1 5 6"),
            QStringLiteral("A7"));
    issue(5, QStringLiteral("XC0000005"), QStringLiteral("20240505"), QStringLiteral("1 M01 4 8 9"));
    money(QStringLiteral("fkd1"), 21, QStringLiteral("20240502"), QStringLiteral("S01"), QStringLiteral("50"), 1,
          QStringLiteral("01"));
    money(QStringLiteral("fkd1"), 22, QStringLiteral("20240508"), QStringLiteral("S01"), QStringLiteral("-10"));
    money(QStringLiteral("yfkd1"), 23, QStringLiteral("20240509"), QStringLiteral("S01"), QStringLiteral("3"), 0);
    money(QStringLiteral("skd1"), 24, QStringLiteral("20240503"), QStringLiteral("C01"), QStringLiteral("20"), 1,
          QStringLiteral("02"));
    money(QStringLiteral("yskd1"), 25, QStringLiteral("20240512"), QStringLiteral("C01"), QStringLiteral("7"));

    const QStringList partners{QStringLiteral("S01"), QStringLiteral("C01")};
    const QStringList dates{QStringLiteral("20240430"), QStringLiteral("20240506"), QStringLiteral("20240531")};
    QStringList before;
    for (const QString &p : partners) {
        for (const QString &d : dates) {
            before << viewBalance(p, d);
        }
    }
    // S01 on 0531: 5.65 + 66 - 12 (11 is not audited) - 50 + 10; C01: -36 + 20 - 7
    QCOMPARE(before.at(2), QStringLiteral("19.65"));
    QCOMPARE(before.at(5), QStringLiteral("-23.00"));

    const QString rows = currentAccount();
    if (!form.isEmpty()) {
        invoice(form, 40, form == kSales ? QStringLiteral("XF0000001") : QStringLiteral("CF0000001"), invoiceLines);
        const CResult r = CInvoiceSettlement(db(), form, QStringLiteral("王五")).audit(40);
        QVERIFY2(r.ok, qPrintable(r.message));
    }
    QCOMPARE(currentAccount(), expected);
    QStringList after;
    for (const QString &p : partners) {
        for (const QString &d : dates) {
            const QString balance = viewBalance(p, d);
            QCOMPARE(balance, ledgerBalance(p, d));
            after << balance;
        }
    }
    if (balanceKept) {
        QCOMPARE(after, before);
    } else {
        QVERIFY(after != before);
    }
    // the filters reach the rows: one partner's, up to a date
    QCOMPARE(count(db(), "select count(*) from v_ballzl where ff_dwbh = 'C01' and ff_ywrq <= '20240505'"), 2);
    // the unaudit gives the stock documents back to the current account as they were
    if (!form.isEmpty()) {
        const CResult r = CInvoiceSettlement(db(), form, QStringLiteral("王五")).unaudit(40);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(currentAccount(), rows);
    }
}

// ---------------------------------------------------------------- refusals

void tst_CInvoiceSettlement::refusedAuditWritesNothing_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("message");

    // receipts: 7 audited of S01, 8 unaudited, 9 matched, 10 of another supplier, 11 another type
    // (其他入库单), 12 an outsourcing return of two lines; issue 5 of C01
    QTest::newRow("line of a matched receipt") << kPurchase << "9 1 M01 1 5 6" << kOpen << "" << kStale;
    QTest::newRow("line of an unaudited receipt") << kPurchase << "8 1 M01 1 5 6" << kOpen << "" << kStale;
    QTest::newRow("another supplier's receipt") << kPurchase << "10 1 M01 1 5 6" << kOpen << "" << kStale;
    QTest::newRow("receipt of another type") << kPurchase << "11 1 M01 1 5 6" << kOpen << "" << kStale;
    QTest::newRow("line gone") << kPurchase << "7 2 M01 1 5 6" << kOpen << "" << kStale;
    QTest::newRow("material differs") << kPurchase << "7 1 M02 1 5 6" << kOpen << "" << kStale;
    QTest::newRow("batch differs") << kPurchase << "7 1 M01 1 5 6 pch=B9" << kOpen << "" << kStale;
    QTest::newRow("one good line, one stale") << kPurchase << "7 1 M01 1 5 6; 9 1 M01 1 5 6" << kOpen << "" << kStale;
    QTest::newRow("invoice of another supplier") << kPurchase << "7 1 M01 1 5 6" << kOpen << "S02" << kStale;
    QTest::newRow("more than received") << kPurchase << "7 1 M01 11 5 6" << kOpen << ""
                                        << "采购发票数量不能超出入库单数量";
    QTest::newRow("two lines together more than received") << kPurchase << "7 1 M01 6 5 6; 7 1 M01 5 5 6" << kOpen << ""
                                                           << "采购发票数量不能超出入库单数量";
    QTest::newRow("auxiliary quantity more than received") << kPurchase << "7 1 M01 1 5 6 fq=3" << kOpen << ""
                                                           << "采购发票数量不能超出入库单数量";
    QTest::newRow("red line on a blue receipt") << kPurchase << "7 1 M01 -1 5 6" << kOpen << ""
                                                << "采购发票数量不能超出入库单数量";
    QTest::newRow("outsourcing, part of the return") << kOutsourcing << "12 1 M01 10 1 1" << kOpen << ""
                                                     << "委外发票参照委外回单时必须整单参照!";
    QTest::newRow("outsourcing, quantity differs") << kOutsourcing << "12 1 M01 9 1 1; 12 2 M02 2 1 1" << kOpen << ""
                                                   << "发票和回收单数量必须一致!";
    QTest::newRow("date outside the open period") << kPurchase << "7 1 M01 1 5 6" << kClosed << ""
                                                  << "当前日期不属于本会计期,操作被取消。";
    QTest::newRow("sales, more than issued") << kSales << "5 1 M01 11 8 9" << kOpen << ""
                                             << "发票数量不能超出出库单数量";
    QTest::newRow("sales, red more than issued") << kSales << "6 1 M01 -11 8 9" << kOpen << ""
                                                 << "发票数量不能超出出库单数量";
    QTest::newRow("sales, another customer's issue") << kSales << "5 1 M01 1 8 9" << kOpen << "C02" << kStaleSales;
    QTest::newRow("sales, a receipt's serial") << kSales << "7 1 M01 1 8 9" << kOpen << "" << kStaleSales;
    QTest::newRow("no lines") << kPurchase << "" << kOpen << ""
                              << "分录不能为空!";
}

void tst_CInvoiceSettlement::refusedAuditWritesNothing()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, invoiceLines);
    QFETCH(QString, date);
    QFETCH(QString, partner);
    QFETCH(QString, message);
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6 fq=2"));
    receipt(8, QStringLiteral("CR0000008"), kOpen, QStringLiteral("1 M01 10 5 6"), QStringLiteral("A2"),
            QStringLiteral("S01"), 0);
    receipt(9, QStringLiteral("CR0000009"), kOpen, QStringLiteral("1 M01 10 5 6"));
    db().execute("update kcrkd1 set kcrkd1_gjbz = 1, kcrkd1_fph = 'CF0000099' where kcrkd1_lsbh = 9");
    receipt(10, QStringLiteral("CR0000010"), kOpen, QStringLiteral("1 M01 10 5 6"), QStringLiteral("A2"),
            QStringLiteral("S02"));
    receipt(11, QStringLiteral("QR0000011"), kOpen, QStringLiteral("1 M01 10 5 6"), QStringLiteral("A4"));
    receipt(12, QStringLiteral("WH0000012"), kOpen, QStringLiteral("1 M01 10 5 6; 2 M02 2 2 2"), QStringLiteral("A7"));
    issue(5, QStringLiteral("XC0000005"), kOpen, QStringLiteral("1 M01 10 8 9 fq=2"));
    issue(6, QStringLiteral("XC0000006"), kOpen, QStringLiteral("1 M01 -10 8 9"));
    invoice(form, 40, QStringLiteral("FP0000001"), invoiceLines, date, partner);
    const QString before = everything();

    const CResult r = CInvoiceSettlement(db(), form, QStringLiteral("王五")).audit(40);
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    if (date != kOpen) {
        QCOMPARE(r.field, QStringLiteral("YWRQ"));
    }
    QCOMPARE(everything(), before);
    // audited already, or no such invoice
    if (!invoiceLines.isEmpty() && message == kStale) {
        db().execute("update cgfp1 set cgfp1_shbz = 1");
        QCOMPARE(CInvoiceSettlement(db(), form, QStringLiteral("王五")).audit(40).message,
                 QStringLiteral("该单已审核,操作被取消!"));
        QCOMPARE(CInvoiceSettlement(db(), form, QStringLiteral("王五")).audit(99).message,
                 QStringLiteral("该单已审核,操作被取消!"));
    }
}

// A document whose number leaves no room for the mark of the document the audit would make from
// it ("C" for the remainder, "T" for the adjustment) is named with the reason, before anything is
// written; the same document with room to spare is settled.
void tst_CInvoiceSettlement::aNumberWithoutRoomForItsMarkIsNamed_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("number"); // of the stock document 7
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("invoiceLines");
    QTest::addColumn<QString>("taken"); // a stored number, or ""
    QTest::addColumn<QString>("message"); // "" for an audit that goes through

    const auto remainder = [](const char *form, const QString &number, const QString &made) {
        return QStringLiteral("%1 %2 的单据号太长:部分开票要拆出的余量单 %3 超过了单据号允许的长度(最长 20 个字符),"
                              "发票不能审核。请将 %2 全数开票,或先改短它的单据号。")
            .arg(QString::fromUtf8(form), number, made);
    };
    const auto adjustment = [](const char *form, const QString &number) {
        return QStringLiteral("%1 %2 的单据号太长:要生成的金额调整单 %2T 超过了单据号允许的长度(最长 20 个字符),"
                              "发票不能审核。请先改短 %2 的单据号。")
            .arg(QString::fromUtf8(form), number);
    };
    const QString twenty = QStringLiteral("CR000000000000000007");
    const QString nineteen = QStringLiteral("CR00000000000000007");
    QTest::newRow("purchase, part of a receipt of 20 characters")
        << kPurchase << twenty << kOpen << "7 1 M01 6 5 6" << "" << remainder("采购入库单", twenty, twenty + "C");
    QTest::newRow("purchase, 19 characters whose remainder's number is taken")
        << kPurchase << nineteen << kOpen << "7 1 M01 6 5 6" << nineteen + "C"
        << remainder("采购入库单", nineteen, nineteen + "CC");
    QTest::newRow("purchase, 19 characters: the remainder fits")
        << kPurchase << nineteen << kOpen << "7 1 M01 6 5 6" << "" << "";
    QTest::newRow("purchase, all of a closed receipt of 20 characters at another price")
        << kPurchase << twenty << kClosed << "7 1 M01 10 5.5 6.5" << "" << adjustment("采购入库单", twenty);
    QTest::newRow("outsourcing, a closed return of 20 characters at another cost")
        << kOutsourcing << twenty << kClosed << "7 1 M01 10 1 1" << "" << adjustment("委外回收单", twenty);
    QTest::newRow("sales, part of an issue of 20 characters")
        << kSales << twenty << kOpen << "7 1 M01 6 8 9" << "" << remainder("销售出库单", twenty, twenty + "C");
}

void tst_CInvoiceSettlement::aNumberWithoutRoomForItsMarkIsNamed()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QString, invoiceLines);
    QFETCH(QString, taken);
    QFETCH(QString, message);
    if (form == kSales) {
        issue(7, number, date, QStringLiteral("1 M01 10 8 9 cost=5"));
    } else {
        receipt(7, number, date, QStringLiteral("1 M01 10 5 6"),
                form == kPurchase ? QStringLiteral("A2") : QStringLiteral("A7"));
    }
    if (!taken.isEmpty()) {
        receipt(3, taken, kOpen, QStringLiteral("1 M02 1 1 1"));
    }
    invoice(form, 40, QStringLiteral("FP0000001"), invoiceLines);
    const QString before = everything();

    const CResult r = CInvoiceSettlement(db(), form, QStringLiteral("王五")).audit(40);
    if (message.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(db().scalar("select kcrkd1_sjdh from kcrkd1 where kcrkd1_lybh = 7").toString(), number + "C");
        return;
    }
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(everything(), before);
}

void tst_CInvoiceSettlement::refusedUnauditWritesNothing_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");

    QTest::newRow("remainder matched by another invoice")
        << kPurchase << "update kcrkd1 set kcrkd1_gjbz = 1, kcrkd1_fph = 'CF0000002' where kcrkd1_lsbh = 8"
        << "收缩合并单据时发生错误...暂估单 CR0000007C 已被其他发票勾稽!";
    QTest::newRow("remainder unaudited") << kPurchase << "update kcrkd1 set kcrkd1_shbz = 0 where kcrkd1_lsbh = 8"
                                         << "收缩合并单据时发生错误...暂估单 CR0000007C 未审核!";
    QTest::newRow("payable partly written off")
        << kPurchase << "update yfkd1 set yfkd1_hxje = 1, yfkd1_whxje = yfkd1_je - 1"
        << "该发票对应的【应付款单】已参与核销,不能取消审核!";
    QTest::newRow("payable in a write-off of nothing")
        << kPurchase
        << "insert into wlhxd1 values (1, '付款冲应付', 'S01', '20240510');"
           "insert into wlhxd2 (wlhxd2_lsbh, wlhxd2_groupno, wlhxd2_pjlsbh, wlhxd2_pjlx) values (1, 2, 40, 'W2')"
        << "该发票对应的【应付款单】已参与核销,不能取消审核!";
    QTest::newRow("receivable written off") << kSales << "update yskd1 set yskd1_hxje = 5, yskd1_whxje = yskd1_je - 5"
                                            << "该发票对应的【应收款单】已参与核销,不能取消审核!";
    QTest::newRow("not audited") << kPurchase << "update cgfp1 set cgfp1_shbz = 0"
                                 << "该单已处于未审核状态,不需取消审核!";
    QTest::newRow("invoice gone") << kPurchase << "delete from cgfp1"
                                  << "当前指向的单据已不存在!";
    QTest::newRow("period closed meanwhile") << kPurchase << "update lsztxx set lsztxx_dqqj = 6"
                                             << "当前日期不属于本会计期,操作被取消。";
}

void tst_CInvoiceSettlement::refusedUnauditWritesNothing()
{
    QV_REQUIRE_DB();
    QFETCH(QString, form);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    if (form == kSales) {
        issue(5, QStringLiteral("XC0000005"), kOpen, QStringLiteral("1 M01 10 8 9"));
        invoice(kSales, 40, QStringLiteral("XF0000001"), QStringLiteral("5 1 M01 6 8 9"));
    } else {
        receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
        invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    }
    CInvoiceSettlement s(db(), form, QStringLiteral("王五"));
    QVERIFY(s.audit(40).ok);
    db().executeScript(meanwhile);
    const QString before = everything();
    const CResult r = s.unaudit(40);
    const CResult beforeAsking = s.checkUnauditPeriod(40);
    db().executeScript(QStringLiteral("truncate wlhxd1, wlhxd2; update lsztxx set lsztxx_dqqj = 5"));
    if (QByteArray(QTest::currentDataTag()).startsWith("period")) {
        QCOMPARE(beforeAsking.message, message);
        QCOMPARE(beforeAsking.field, QStringLiteral("YWRQ"));
        QCOMPARE(r.field, QStringLiteral("YWRQ"));
    }
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(everything(), before);
}

void tst_CInvoiceSettlement::typedTextStoredAsTyped()
{
    QV_REQUIRE_DB();
    const QString odd = QStringLiteral("O'Brien \\ \"x\" %s ?");
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 BATCH 10 5 6"));
    db().execute("update kcrkd2 set kcrkd2_pch = ?", {odd});
    db().execute("update kcrkd1 set kcrkd1_zy = ?", {odd});
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 BATCH 6 5 6"));
    db().execute("update cgfp2 set cgfp2_pch = ?", {odd});
    db().execute("update cgfp1 set cgfp1_zy = ?", {odd});
    const CResult r = CInvoiceSettlement(db(), kPurchase, QStringLiteral("王'五\\")).audit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(db().scalar("select string_agg(kcrkd2_pch, '|' order by kcrkd2_lsbh) from kcrkd2").toString(),
             odd + QLatin1Char('|') + odd);
    QCOMPARE(db().scalar("select kcrkd1_zy from kcrkd1 where kcrkd1_lsbh = 8").toString(),
             QStringLiteral("自动拆分CR0000007生成蓝字暂估价入库单"));
    QCOMPARE(db().scalar("select cgfp1_zy || '/' || cgfp1_shr from cgfp1").toString(),
             odd + QStringLiteral("/王'五\\"));
}

// Columns the dictionary added travel into remainders; generated and dropped ones are left to the
// server.
void tst_CInvoiceSettlement::addedColumnsTravelWithTheCopies()
{
    QV_REQUIRE_DB();
    db().executeScript(QStringLiteral(
        "alter table kcrkd2 add column kcrkd2_gone integer; alter table kcrkd2 drop column kcrkd2_gone;"
        "alter table kcrkd2 add column \"kcrkd2_Note\" varchar(20) not null default '';"
        "alter table kcrkd2 add column kcrkd2_twice numeric generated always as (kcrkd2_sssl * 2) stored;"
        "alter table kcckd1 add column kcckd1_route varchar(20) not null default ''"));
    const auto restore = qScopeGuard([this]() {
        db().executeScript(QStringLiteral("alter table kcrkd2 drop column \"kcrkd2_Note\", drop column kcrkd2_twice;"
                                          "alter table kcckd1 drop column kcckd1_route"));
    });
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
    db().execute("update kcrkd2 set \"kcrkd2_Note\" = 'n7'");
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    issue(5, QStringLiteral("XC0000005"), kOpen, QStringLiteral("1 M01 10 8 9"));
    db().execute("update kcckd1 set kcckd1_route = 'r5'");
    invoice(kSales, 41, QStringLiteral("XF0000001"), QStringLiteral("5 1 M01 6 8 9"));
    CResult r = CInvoiceSettlement(db(), kPurchase, QStringLiteral("王五")).audit(40);
    QVERIFY2(r.ok, qPrintable(r.message));
    r = CInvoiceSettlement(db(), kSales, QStringLiteral("王五")).audit(41);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(db().scalar("select string_agg(concat_ws(' ', kcrkd2_lsbh, \"kcrkd2_Note\", kcrkd2_twice::int), '; ' "
                         "order by kcrkd2_lsbh) from kcrkd2")
                 .toString(),
             QStringLiteral("7 n7 12; 8 n7 8"));
    QCOMPARE(db().scalar("select string_agg(kcckd1_route, ' ') from kcckd1").toString(), QStringLiteral("r5 r5"));
}

// A period close waits for an audit that has read the period; a period that cannot be read fails
// the audit instead of counting as a closed one.
void tst_CInvoiceSettlement::periodReadHoldsTheBookRow()
{
    QV_REQUIRE_DB();
    CDatabase first(m_book.params());
    first.begin();
    QVERIFY(COpenPeriod::checkLocked(first, kOpen).ok);
    int closed = -1;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        closed = second.execute(QStringLiteral("update lsztxx set lsztxx_dqqj = 5 where lsztxx_bh = '01'"));
    });
    QVERIFY(waited);
    QCOMPARE(closed, 1);

    receipt(7, QStringLiteral("CR0000007"), kClosed, QStringLiteral("1 M01 10 5 6"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5.5 6.5"));
    const QString before = everything();
    db().execute("alter table lsztxx rename to lsztxx_away");
    const CResult r = CInvoiceSettlement(db(), kPurchase, QStringLiteral("王五")).audit(40);
    db().execute("alter table lsztxx_away rename to lsztxx");
    QVERIFY(!r.ok);
    QVERIFY(r.failure);
    QCOMPARE(everything(), before);
}

// The forms run the named steps one by one inside a transaction of their own (a trial rolled back).
void tst_CInvoiceSettlement::stepsRunInTheCallersTransaction()
{
    QV_REQUIRE_DB();
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    CInvoiceSettlement s(db(), kPurchase, QStringLiteral("王五"));
    db().begin();
    QVERIFY(s.CheckReferences(40).ok);
    QVERIFY(s.CheckQuantities(40).ok);
    QVERIFY(s.MatchReceipt(40, 7).ok);
    QCOMPARE(count(db(), "select max(kcrkd1_lsbh) from kcrkd1"), 8);
    db().rollback();
    QCOMPARE(count(db(), "select count(*) from kcrkd1"), 1);
    // receipts saved meanwhile: the next transaction's serials come after them
    receipt(8, QStringLiteral("CR0000008"), kOpen, QStringLiteral("1 M01 1 5 6"));
    receipt(9, QStringLiteral("CR0000009"), kOpen, QStringLiteral("1 M01 1 5 6"));
    db().begin();
    const CResult r = s.MatchReceipt(40, 7);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(count(db(), "select kcrkd1_lsbh from kcrkd1 where kcrkd1_lybh = 7"), 10);
    db().rollback();
}

// ---------------------------------------------------------------- several users

namespace {
void runTogether(const std::vector<std::function<void()>> &jobs)
{
    std::latch start(static_cast<std::ptrdiff_t>(jobs.size()));
    std::vector<std::thread> threads;
    for (const auto &job : jobs) {
        threads.emplace_back([&start, job]() {
            start.arrive_and_wait();
            job();
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
}
} // namespace

void tst_CInvoiceSettlement::twoInvoicesOnOneLineOneWins()
{
    QV_REQUIRE_DB();
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    invoice(kPurchase, 41, QStringLiteral("CF0000002"), QStringLiteral("7 1 M01 4 5.5 6"));
    // a third session holds the receipt, so both audits have claimed their invoice and wait on it
    CDatabase holder(m_book.params());
    holder.begin();
    holder.query(QStringLiteral("select 1 from kcrkd1 where kcrkd1_lsbh = 7 for update"));
    CResult results[2];
    std::vector<std::function<void()>> jobs;
    for (int u = 0; u < 2; ++u) {
        jobs.push_back([this, u, &results]() {
            CDatabase db(m_book.params());
            results[u] = CInvoiceSettlement(db, kPurchase, QStringLiteral("王五")).audit(40 + u);
        });
    }
    std::thread auditors([&]() { runTogether(jobs); });
    bool both = false;
    for (int i = 0; i < 250 && !both; ++i) {
        both = count(db(),
                     "select count(*) from pg_stat_activity where datname = current_database() "
                     "and wait_event_type = 'Lock'") >= 2;
        QThread::msleep(20);
    }
    holder.rollback();
    auditors.join();
    QVERIFY(both);
    QCOMPARE(int(results[0].ok) + int(results[1].ok), 1);
    const int loser = results[0].ok ? 41 : 40;
    QCOMPARE(results[results[0].ok ? 1 : 0].message, kStale);
    QCOMPARE(count(db(), "select cgfp1_shbz from cgfp1 where cgfp1_lsbh = ?", {loser}), 0);
    QCOMPARE(count(db(), "select count(*) from yfkd1"), 1);
    QCOMPARE(count(db(), "select count(*) from yfkd1 where yfkd1_lsbh = ?", {loser}), 0);
    QCOMPARE(count(db(), "select count(*) from kcrkd1"), 2);
    QCOMPARE(stock(QStringLiteral("M01")), QStringLiteral("10"));
}

void tst_CInvoiceSettlement::twoAuditsOfOneInvoiceOneWins()
{
    QV_REQUIRE_DB();
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    CDatabase holder(m_book.params());
    holder.begin();
    holder.query(QStringLiteral("select 1 from cgfp1 where cgfp1_lsbh = 40 for update"));
    CResult results[2];
    std::vector<std::function<void()>> jobs;
    for (int u = 0; u < 2; ++u) {
        jobs.push_back([this, u, &results]() {
            CDatabase db(m_book.params());
            results[u] =
                CInvoiceSettlement(db, kPurchase, u ? QStringLiteral("李四") : QStringLiteral("王五")).audit(40);
        });
    }
    std::thread auditors([&]() { runTogether(jobs); });
    bool both = false;
    for (int i = 0; i < 250 && !both; ++i) {
        both = count(db(),
                     "select count(*) from pg_stat_activity where datname = current_database() "
                     "and wait_event_type = 'Lock'") >= 2;
        QThread::msleep(20);
    }
    holder.rollback();
    auditors.join();
    QVERIFY(both);
    QCOMPARE(int(results[0].ok) + int(results[1].ok), 1);
    QCOMPARE(results[results[0].ok ? 1 : 0].message, QStringLiteral("该单已审核,操作被取消!"));
    QCOMPARE(count(db(), "select count(*) from kcrkd1"), 2);
    QCOMPARE(count(db(), "select count(*) from yfkd1"), 1);
}

// Both want the number CR0000007CC for their remainders: one takes the next.
void tst_CInvoiceSettlement::splitsOfADocumentAndItsRemainderAtOnce()
{
    QV_REQUIRE_DB();
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
    receipt(8, QStringLiteral("CR0000007C"), kOpen, QStringLiteral("1 M01 10 5 6"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    invoice(kPurchase, 41, QStringLiteral("CF0000002"), QStringLiteral("8 1 M01 6 5 6"));
    CDatabase holder(m_book.params());
    holder.begin();
    holder.query(QStringLiteral("select 1 from kcrkd1 where kcrkd1_lsbh in (7, 8) for update"));
    CResult results[2];
    std::vector<std::function<void()>> jobs;
    for (int u = 0; u < 2; ++u) {
        jobs.push_back([this, u, &results]() {
            CDatabase db(m_book.params());
            results[u] = CInvoiceSettlement(db, kPurchase, QStringLiteral("王五")).audit(40 + u);
        });
    }
    std::thread auditors([&]() { runTogether(jobs); });
    bool both = false;
    for (int i = 0; i < 250 && !both; ++i) {
        both = count(db(),
                     "select count(*) from pg_stat_activity where datname = current_database() "
                     "and wait_event_type = 'Lock'") >= 2;
        QThread::msleep(20);
    }
    holder.rollback();
    auditors.join();
    QVERIFY(both);
    QVERIFY2(results[0].ok, qPrintable(results[0].message));
    QVERIFY2(results[1].ok, qPrintable(results[1].message));
    QCOMPARE(
        db().scalar(
                "select string_agg(kcrkd1_sjdh, ' ' order by kcrkd1_sjdh) from kcrkd1 where kcrkd1_lybh is not null")
            .toString(),
        QStringLiteral("CR0000007CC CR0000007CCC"));
}

// The audit's remainder takes its serial after a receipt save holding the serial lock.
void tst_CInvoiceSettlement::auditAndReceiptSaveNeverShareASerial()
{
    QV_REQUIRE_DB();
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    CDatabase first(m_book.params());
    Form f(first, QStringLiteral("采购入库单"));
    f.startNew();
    f.setLine(1, QStringLiteral("物料编号=M02;数量=1"));
    first.begin();
    const auto saved = f.saveNew();
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(saved.value.serial, 8);
    CResult audited;
    const bool waited = LockRace::commitWhileWaiting(first, db(), [&]() {
        CDatabase second(m_book.params());
        audited = CInvoiceSettlement(second, kPurchase, QStringLiteral("王五")).audit(40);
    });
    QVERIFY(waited);
    QVERIFY2(audited.ok, qPrintable(audited.message));
    QCOMPARE(db().scalar("select string_agg(kcrkd1_lsbh || ' ' || kcrkd1_sjdh, ', ' order by kcrkd1_lsbh) from kcrkd1")
                 .toString(),
             QStringLiteral("7 CR0000007, 8 %1, 9 CR0000007C").arg(saved.value.number));
}

void tst_CInvoiceSettlement::unauditRacingAWriteOffOneWins_data()
{
    QTest::addColumn<bool>("writeOffFirst");
    QTest::newRow("write-off first: the unaudit is refused") << true;
    QTest::newRow("unaudit first: the write-off finds no payable") << false;
}

void tst_CInvoiceSettlement::unauditRacingAWriteOffOneWins()
{
    QV_REQUIRE_DB();
    QFETCH(bool, writeOffFirst);
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6"));
    QVERIFY(CInvoiceSettlement(db(), kPurchase, QStringLiteral("王五")).audit(40).ok);
    const QString writeOff = QStringLiteral("update yfkd1 set yfkd1_hxje = 10, yfkd1_whxje = yfkd1_je - 10 "
                                            "where yfkd1_lsbh = 40 and yfkd1_shbz = 1");
    CDatabase first(m_book.params());
    first.begin();
    CResult unaudited;
    int writtenOff = -1;
    bool waited = false;
    if (writeOffFirst) {
        first.query(QStringLiteral("select 1 from yfkd1 where yfkd1_lsbh = 40 for update"));
        writtenOff = first.execute(writeOff);
        waited = LockRace::commitWhileWaiting(first, db(), [&]() {
            CDatabase second(m_book.params());
            unaudited = CInvoiceSettlement(second, kPurchase, QStringLiteral("王五")).unaudit(40);
        });
        QVERIFY(!unaudited.ok);
        QCOMPARE(unaudited.message, QStringLiteral("该发票对应的【应付款单】已参与核销,不能取消审核!"));
        QCOMPARE(writtenOff, 1);
        QCOMPARE(count(db(), "select cgfp1_shbz from cgfp1"), 1);
        QCOMPARE(count(db(), "select count(*) from kcrkd1"), 2);
    } else {
        unaudited = CInvoiceSettlement(first, kPurchase, QStringLiteral("王五")).unaudit(40);
        QVERIFY2(unaudited.ok, qPrintable(unaudited.message));
        waited = LockRace::commitWhileWaiting(first, db(), [&]() {
            CDatabase second(m_book.params());
            writtenOff = second.execute(writeOff);
        });
        QCOMPARE(writtenOff, 0);
        QCOMPARE(count(db(), "select count(*) from yfkd1"), 0);
    }
    QVERIFY(waited);
}

// Users audit and unaudit invoices that split receipts of the same two materials while others
// unaudit and audit plain receipts of them. The split writes the stock balance in several
// statements (the remainder, the receipt's quantities, the lines merged back), so without taking
// every balance row first, in one order, an audit and an unaudit took M01 and M02 the opposite way
// round and one of them ended in a deadlock.
void tst_CInvoiceSettlement::settlementsAndAuditsOnSharedStockNeverDeadlock()
{
    QV_REQUIRE_DB();
    const int invoiceUsers = 4;
    const int receiptUsers = 2;
    const int rounds = 12;
    for (int u = 0; u < invoiceUsers; ++u) {
        receipt(10 + u, QStringLiteral("CR00000%1").arg(10 + u), kOpen, QStringLiteral("1 M01 10 5 6; 2 M02 10 5 6"));
        // line 2 in part: the remainder keeps line 1 whole and the rest of line 2
        invoice(kPurchase, 40 + u, QStringLiteral("CF00000%1").arg(40 + u),
                QStringLiteral("%1 2 M02 6 5 6").arg(10 + u));
    }
    for (int u = 0; u < receiptUsers; ++u) {
        receipt(20 + u, QStringLiteral("CR00000%1").arg(20 + u), kOpen, QStringLiteral("1 M01 5 5 6; 2 M02 5 5 6"));
    }
    const QString before = receipts();
    const int deadlocksBefore = deadlocks();
    QStringList failures;
    QMutex failuresLock;
    const auto fail = [&](const QString &what, const CResult &r) {
        if (!r.ok) {
            QMutexLocker locker(&failuresLock);
            failures << what + QStringLiteral(": ") + r.message;
        }
    };
    std::vector<std::function<void()>> jobs;
    for (int u = 0; u < invoiceUsers; ++u) {
        jobs.push_back([&, u]() {
            CDatabase db(m_book.params());
            CInvoiceSettlement s(db, kPurchase, QStringLiteral("王五"));
            for (int i = 0; i < rounds; ++i) {
                fail(QStringLiteral("audit %1").arg(40 + u), s.audit(40 + u));
                fail(QStringLiteral("unaudit %1").arg(40 + u), s.unaudit(40 + u));
            }
        });
    }
    for (int u = 0; u < receiptUsers; ++u) {
        jobs.push_back([&, u]() {
            CDatabase db(m_book.params());
            Form f(db, QStringLiteral("采购入库单"));
            for (int i = 0; i < rounds; ++i) {
                fail(QStringLiteral("unaudit receipt %1").arg(20 + u), f.service().unaudit(20 + u));
                fail(QStringLiteral("audit receipt %1").arg(20 + u), f.service().audit(20 + u));
            }
        });
    }
    runTogether(jobs);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    // not even one that a second try hid
    QCOMPARE(deadlocks(), deadlocksBefore);
    QCOMPARE(receipts(), before);
    QCOMPARE(db().scalar("select count(*) from qv_stock_balance b full join (select ff_wlbh, ff_mbbh, ff_pch, ff_ckbh, "
                         "sum(ff_sl * ff_flag) sl, count(*) bs from v_ball where ff_shbz = 1 and ff_qcbz = 0 "
                         "group by 1, 2, 3, 4) v on (v.ff_wlbh, v.ff_mbbh, v.ff_pch, v.ff_ckbh) = "
                         "(b.wlbh, b.mbbh, b.pch, b.ckbh) where b.sl is distinct from v.sl or b.bs is distinct from "
                         "v.bs")
                 .toInt(),
             0);
    QCOMPARE(stock(QStringLiteral("M01")), QString::number(10 * invoiceUsers + 5 * receiptUsers));
}

// Another session holds M02's balance row and, once the audit holds M01's and waits for M02's,
// asks for M01's: the server breaks the circle by failing the audit, which runs again from its start
// once the other session is done. The user sees the audit done.
void tst_CInvoiceSettlement::auditBrokenOffByADeadlockRunsAgain()
{
    QV_REQUIRE_DB();
    receipt(7, QStringLiteral("CR0000007"), kOpen, QStringLiteral("1 M01 10 5 6; 2 M02 10 5 6"));
    invoice(kPurchase, 40, QStringLiteral("CF0000001"), QStringLiteral("7 1 M01 6 5 6; 7 2 M02 6 5 6"));
    const int deadlocksBefore = deadlocks();
    CDatabase other(m_book.params());
    other.begin();
    other.query(QStringLiteral("select 1 from qv_stock_balance where wlbh = 'M02' for update"));
    CResult audited;
    std::thread auditor([&]() {
        CDatabase db(m_book.params());
        audited = CInvoiceSettlement(db, kPurchase, QStringLiteral("王五")).audit(40);
    });
    const bool waited = LockRace::waitForLockWaiter(db());
    // waits until the server has failed the audit, whose second try then waits for this session
    other.query(QStringLiteral("select 1 from qv_stock_balance where wlbh = 'M01' for update"));
    QVERIFY(LockRace::waitForLockWaiter(db()));
    other.rollback();
    auditor.join();
    QVERIFY(waited);
    QVERIFY2(audited.ok, qPrintable(audited.message));
    QCOMPARE(deadlocks(), deadlocksBefore + 1);
    QCOMPARE(receipts(),
             QStringLiteral("7 CR0000007 A2 0510 jz0 gj1/CF0000001/0510 ly- je72 | 1 M01 6 5 30 36 | "
                            "2 M02 6 5 30 36\n"
                            "8 CR0000007C A2 0510 jz0 gj0// ly7 je48 | 1 M01 4 5 20 24 | 2 M02 4 5 20 24"));
}

QTEST_GUILESS_MAIN(tst_CInvoiceSettlement)
#include "tst_CInvoiceSettlement.moc"
