// Audit and unaudit of invoices (CInvoiceSettlement) on a copy of the book of 1,000,000 audited
// stock lines (CBenchStockBook) whose current period is moved one month on, so that the book's
// documents lie in a closed period. Each run invoices a fresh partner's documents: ten of the
// book's 200-line receipts (issues) of the closed period and ten made for the run in the current
// period, ten lines of each, 200 invoice lines in all. Some lines invoice less than they hold and
// the lines the invoice leaves go to a remainder; most prices differ from the document's, so each
// closed-period receipt gets an A6 adjustment. The audit is timed, then the unaudit. A run's
// documents belong to no other run.
// Targets (medians): 150 ms for the audit and for the unaudit, of both kinds.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CInvoiceSettlement.h"
#include "CRecordset.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {
const int kRuns = 21;
const int kDocuments = 20;        // half of them of the closed period
const int kLinesPerDocument = 10; // the lines newInvoice takes of each
const double kTargetMs = 150;
const char kUser[] = "系统管理员";

// What one kind of invoice is made of, by table and column.
struct InvoiceKind
{
    const char *form;    // IOBDZD name of the invoice
    const char *head;    // invoice header table
    const char *line;    // its line table
    const char *money;   // the payable's or receivable's table, which shares the serials
    const char *mark;    // number prefix
    const char *docHead; // the stock documents it settles
    const char *docLine;
    const char *docType;  // their _PJLX
    const char *docMark;  // their number prefix
    const char *qty;      // quantity column suffix of the stock lines and the invoice lines
    const char *price;    // price column prefix of the invoice lines ("" or "xs")
    const char *docPrice; // price column prefix of the stock lines
    const char *partner;  // partner code prefix
    const char *source;   // the invoice's _DJLY
};

const InvoiceKind kPurchase = {.form = "采购发票",
                               .head = "cgfp1",
                               .line = "cgfp2",
                               .money = "yfkd1",
                               .mark = "CF",
                               .docHead = "kcrkd1",
                               .docLine = "kcrkd2",
                               .docType = "A2",
                               .docMark = "CR",
                               .qty = "sssl",
                               .price = "",
                               .docPrice = "",
                               .partner = "G",
                               .source = "采购入库单"};
const InvoiceKind kSales = {.form = "销售发票",
                            .head = "xsfp1",
                            .line = "xsfp2",
                            .money = "yskd1",
                            .mark = "XF",
                            .docHead = "kcckd1",
                            .docLine = "kcckd2",
                            .docType = "B2",
                            .docMark = "XC",
                            .qty = "sfsl",
                            .price = "xs",
                            .docPrice = "xs",
                            .partner = "K",
                            .source = "销售出库单"};

QString sql(const char *text, const InvoiceKind &k)
{
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1String("$H"), QLatin1String(k.head));
    s.replace(QLatin1String("$L"), QLatin1String(k.line));
    s.replace(QLatin1String("$M"), QLatin1String(k.money));
    s.replace(QLatin1String("$DH"), QLatin1String(k.docHead));
    s.replace(QLatin1String("$DL"), QLatin1String(k.docLine));
    s.replace(QLatin1String("$Q"), QLatin1String(k.qty));
    s.replace(QLatin1String("$P"), QLatin1String(k.price));
    s.replace(QLatin1String("$DP"), QLatin1String(k.docPrice));
    return s;
}

// The book's month becomes a closed period and the next one the current period. In December the
// calendar moves instead (a year of periods ending in January), since periods run from 1 to 12.
// Returns the first day of the new current period.
QString moveCurrentPeriod(CDatabase &db)
{
    db.execute(
        QStringLiteral("update sysmonth s set sysmonth_begin = to_char(n.b, 'YYYYMMDD'), "
                       "       sysmonth_end = to_char(n.b + interval '1 month' - interval '1 day', 'YYYYMMDD') "
                       "  from (select q, (c.b + (q - c.k) * interval '1 month')::date b "
                       "          from (select least(l.lsztxx_dqqj, 11) k, to_date(m.sysmonth_begin, 'YYYYMMDD') b "
                       "                  from lsztxx l join sysmonth m on m.sysmonth_qj = l.lsztxx_dqqj) c "
                       "         cross join generate_series(1, 12) q) n "
                       " where s.sysmonth_qj = n.q"));
    db.execute(QStringLiteral("update lsztxx set lsztxx_dqqj = least(lsztxx_dqqj, 11) + 1"));
    return db
        .scalar(QStringLiteral("select m.sysmonth_begin from lsztxx l "
                               "join sysmonth m on m.sysmonth_qj = l.lsztxx_dqqj"))
        .toString();
}

// Ten audited, unmatched documents of the partner from before the current period, and ten new
// audited 200-line documents of the partner dated on day; their serials.
QStringList pickDocuments(CDatabase &db, const InvoiceKind &k, const QString &partner, const QString &day)
{
    QStringList serials;
    CRecordset rs = db.query(sql("select $DH_lsbh from $DH where $DH_dwbh = ? and $DH_pjlx = ? and $DH_shbz = 1 "
                                 "and $DH_gjbz = 0 and $DH_ywrq < ? order by $DH_lsbh limit ?",
                                 k),
                             {partner, QString::fromLatin1(k.docType), day, kDocuments / 2});
    while (rs.next()) {
        serials << rs.text(0);
    }
    if (serials.size() != kDocuments / 2) {
        throw CDbError(
            QStringLiteral("%1 has only %2 documents of the closed period").arg(partner).arg(serials.size()));
    }
    const int first = db.scalar(sql("select coalesce(max($DH_lsbh), 0) + 1 from $DH", k)).toInt();
    const int last = first + kDocuments / 2 - 1;
    const bool purchase = QLatin1String(k.docHead) == QLatin1String("kcrkd1");
    db.execute(sql(purchase ? "insert into $DH ($DH_lsbh, $DH_sjdh, $DH_pjlx, $DH_ywrq, $DH_dwbh, $DH_bmbh, "
                              "$DH_jsrbh, $DH_zdr, $DH_shr, $DH_shbz, $DH_rkcbh, $DH_zy) "
                              "select s, ? || lpad(s::text, 7, '0'), ?, ?, ?, '01', '001', ?, ?, 1, '01', '入库' || s "
                              "from generate_series(?::int, ?::int) s"
                            : "insert into $DH ($DH_lsbh, $DH_sjdh, $DH_pjlx, $DH_ywrq, $DH_dwbh, $DH_bmbh, "
                              "$DH_jsrbh, $DH_zdr, $DH_shr, $DH_shbz, $DH_ckcbh, $DH_zy) "
                              "select s, ? || lpad(s::text, 7, '0'), ?, ?, ?, '02', '002', ?, ?, 1, '01', '出库' || s "
                              "from generate_series(?::int, ?::int) s",
                   k),
               {QString::fromLatin1(k.docMark), QString::fromLatin1(k.docType), day, partner, QString::fromUtf8(kUser),
                QString::fromUtf8(kUser), first, last});
    // the lines as the book's generator writes them: 200 different materials each
    if (purchase) {
        db.execute(
            QStringLiteral(
                "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_slv, kcrkd2_sssl, "
                "kcrkd2_fsssl, kcrkd2_dj, kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje) "
                "select r, l, 'M' || lpad(m::text, 5, '0'), 13, q, case when m % 10 = 0 then q * 0.5 else 0 end, "
                "p, round(p * 1.13, 6), round(q * p, 2), round(q * round(p * 1.13, 6), 2) "
                "from generate_series(?::int, ?::int) r cross join generate_series(1, 200) l "
                "cross join lateral (select ((r - 1) * 200 + l - 1) % 2000 + 1 as m, "
                "(10 + (r + l) % 7)::numeric as q) x "
                "cross join lateral (select (1 + (x.m % 100) / 4.0)::numeric(18,6) as p) y"),
            {first, last});
    } else {
        db.execute(
            QStringLiteral(
                "insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_slv, kcckd2_sfsl, "
                "kcckd2_fsfsl, kcckd2_xsdj, kcckd2_xshsdj, kcckd2_xsje, kcckd2_xshsje, kcckd2_dj, kcckd2_je) "
                "select r, l, 'M' || lpad(m::text, 5, '0'), 13, q, case when m % 10 = 0 then q * 0.5 else 0 end, "
                "p * 1.5, round(p * 1.5 * 1.13, 6), round(q * p * 1.5, 2), "
                "round(q * round(p * 1.5 * 1.13, 6), 2), p, round(q * p, 2) "
                "from generate_series(?::int, ?::int) r cross join generate_series(1, 200) l "
                "cross join lateral (select ((r - 1) * 200 + l + 999) % 2000 + 1 as m, "
                "(1 + (r * 3 + l) % 8)::numeric as q) x "
                "cross join lateral (select (1 + (x.m % 100) / 4.0)::numeric(18,6) as p) y"),
            {first, last});
    }
    db.execute(sql("update $DH set $DH_je = s.je "
                   "from (select $DL_lsbh, round(sum($DL_$DPhsje), 2) je from $DL "
                   "where $DL_lsbh between ? and ? group by 1) s where $DH_lsbh = s.$DL_lsbh",
                   k),
               {first, last});
    for (int s = first; s <= last; ++s) {
        serials << QString::number(s);
    }
    return serials;
}

// An unaudited invoice of the partner dated on day over lines 1, 30, 41, 70, ..., 190 of each
// document (those ending in 0 carry an auxiliary quantity too); its serial. Lines 1, 70, 121 and
// 190 invoice less than they hold; all but lines 41 and 161 are priced 0.5 above the document.
int newInvoice(CDatabase &db, const InvoiceKind &k, const QString &type, const QString &partner, const QString &day,
               const QStringList &documents)
{
    const int serial = db.scalar(sql("select greatest((select coalesce(max($H_lsbh), 0) from $H), "
                                     "(select coalesce(max($M_lsbh), 0) from $M)) + 1",
                                     k))
                           .toInt();
    db.execute(sql("insert into $H ($H_lsbh, $H_sjdh, $H_pjlx, $H_ywrq, $H_dwbh, $H_jsrbh, $H_zdr, $H_djly, $H_zy) "
                   "values (?, ?, ?, ?, ?, '001', ?, ?, ?)",
                   k),
               {serial, QStringLiteral("%1%2").arg(QLatin1String(k.mark)).arg(serial, 7, 10, QLatin1Char('0')), type,
                day, partner, QString::fromUtf8(kUser), QString::fromUtf8(k.source),
                QStringLiteral("发票 %1").arg(serial)});
    // quantities less than the line's keep its sign; the auxiliary quantity follows the quantity
    db.execute(sql("insert into $L ($L_lsbh, $L_flh, $L_czlsbh, $L_czflh, $L_wlbh, $L_mbbh, $L_pch, $L_slv, "
                   "$L_$Q, $L_f$Q, $L_$Pdj, $L_$Phsdj, $L_$Pje, $L_$Phsje) "
                   "select ?, row_number() over (order by r.n, d.$DL_flh), d.$DL_lsbh, d.$DL_flh, d.$DL_wlbh, "
                   "d.$DL_mbbh, d.$DL_pch, d.$DL_slv, x.q, "
                   "case when d.$DL_$Q <> 0 then round(d.$DL_f$Q * x.q / d.$DL_$Q, 6) else 0 end, "
                   "y.p, round(y.p * 1.13, 6), round(x.q * y.p, 2), round(x.q * round(y.p * 1.13, 6), 2) "
                   "from unnest(?::int[]) with ordinality r (lsbh, n) "
                   "join $DL d on d.$DL_lsbh = r.lsbh and d.$DL_flh % 40 in (1, 30) "
                   "cross join lateral (select case when d.$DL_flh % 3 = 1 and d.$DL_$Q > 1 "
                   "then d.$DL_$Q - 1 else d.$DL_$Q end q) x "
                   "cross join lateral (select case when d.$DL_flh % 120 = 41 then d.$DL_$DPdj "
                   "else d.$DL_$DPdj + 0.5 end p) y",
                   k),
               {serial, CDatabase::textArray(documents)});
    const int lines = db.scalar(sql("select count(*) from $L where $L_lsbh = ?", k), {serial}).toInt();
    if (lines != kDocuments * kLinesPerDocument) {
        throw CDbError(QStringLiteral("the invoice got %1 lines").arg(lines));
    }
    return serial;
}

struct Timings
{
    BenchStats audit;
    BenchStats unaudit;
};

// kRuns invoices of one kind, each over a partner of its own; false when a run went wrong.
bool measure(CDatabase &db, const InvoiceKind &k, const QString &day, Timings &out)
{
    CInvoiceSettlement settlement(db, QString::fromUtf8(k.form), QString::fromUtf8(kUser));
    if (!settlement.isKnown()) {
        std::fprintf(stderr, "bench_invoiceaudit: %s is not an invoice form of the settlement\n", k.form);
        return false;
    }
    const QString type =
        db.scalar(QStringLiteral("select iobdzd_bh from iobdzd where iobdzd_mc = ?"), {QString::fromUtf8(k.form)})
            .toString();
    for (int run = 0; run < kRuns; ++run) {
        const QString partner =
            QStringLiteral("%1%2").arg(QLatin1String(k.partner)).arg(run + 1, 3, 10, QLatin1Char('0'));
        const QStringList documents = pickDocuments(db, k, partner, day);
        const QString set = CDatabase::textArray(documents);
        const int serial = newInvoice(db, k, type, partner, day, documents);

        QElapsedTimer t;
        t.start();
        const CResult audited = settlement.audit(serial);
        out.audit.ms << t.nsecsElapsed() / 1e6;
        if (!audited.ok) {
            std::fprintf(stderr, "bench_invoiceaudit: the %s audit was refused: %s\n", k.form,
                         qPrintable(audited.message));
            return false;
        }
        // the work the audit was timed for: every document matched and split, the closed-period
        // receipts adjusted, the payable (receivable) made
        CRecordset after =
            db.query(sql("select (select count(*) from $DH where $DH_lsbh = any(?::int[]) and $DH_gjbz <> 0), "
                         "(select count(*) from $DH where $DH_lybh = any(?::int[]) and $DH_pjlx <> 'A6'), "
                         "(select count(*) from $DH where $DH_lybh = any(?::int[]) and $DH_pjlx = 'A6'), "
                         "(select count(*) from $M where $M_lsbh = ?)",
                         k),
                     {set, set, set, serial});
        after.next();
        const int adjustments = QLatin1String(k.docHead) == QLatin1String("kcrkd1") ? kDocuments / 2 : 0;
        if (after.value(0).toInt() != kDocuments || after.value(1).toInt() != kDocuments ||
            after.value(2).toInt() != adjustments || after.value(3).toInt() != 1) {
            std::fprintf(stderr,
                         "bench_invoiceaudit: the %s audit matched %d documents, made %d remainders, %d "
                         "adjustments and %d money documents, not %d, %d, %d and 1\n",
                         k.form, after.value(0).toInt(), after.value(1).toInt(), after.value(2).toInt(),
                         after.value(3).toInt(), kDocuments, kDocuments, adjustments);
            return false;
        }

        t.start();
        const CResult unaudited = settlement.unaudit(serial);
        out.unaudit.ms << t.nsecsElapsed() / 1e6;
        if (!unaudited.ok) {
            std::fprintf(stderr, "bench_invoiceaudit: the %s unaudit was refused: %s\n", k.form,
                         qPrintable(unaudited.message));
            return false;
        }
        // a purchase unaudit merges the remainders back and drops the adjustments; a sales one
        // leaves the division as it is
        CRecordset back =
            db.query(sql("select (select count(*) from $DH where $DH_lsbh = any(?::int[]) and $DH_gjbz <> 0), "
                         "(select count(*) from $DH where $DH_lybh = any(?::int[])), "
                         "(select count(*) from $M where $M_lsbh = ?)",
                         k),
                     {set, set, serial});
        back.next();
        const int madeLeft = adjustments != 0 ? back.value(1).toInt() : 0;
        if (back.value(0).toInt() != 0 || madeLeft != 0 || back.value(2).toInt() != 0) {
            std::fprintf(stderr,
                         "bench_invoiceaudit: the %s unaudit left %d documents matched, %d remainders or "
                         "adjustments and %d money documents\n",
                         k.form, back.value(0).toInt(), madeLeft, back.value(2).toInt());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_invoiceaudit: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        std::printf("bench_invoiceaudit: audit of %d-line invoices over %d documents, half of a closed period, "
                    "%d stock lines in the book\n",
                    kDocuments * kLinesPerDocument, kDocuments, CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_invoiceaudit"));
        CDatabase &db = book.db();
        const QString day = moveCurrentPeriod(db);

        Timings purchase;
        Timings sales;
        if (!measure(db, kPurchase, day, purchase) || !measure(db, kSales, day, sales)) {
            return 1;
        }
        purchase.audit.printMedian("purchase invoice audit", kTargetMs);
        purchase.unaudit.printMedian("purchase unaudit", kTargetMs);
        sales.audit.printMedian("sales invoice audit", kTargetMs);
        sales.unaudit.printMedian("sales unaudit", kTargetMs);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_invoiceaudit: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
