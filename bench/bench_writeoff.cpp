// The current-account write-off (CWriteOffService) and a partner's balance from V_BALLZL on a copy of
// the book of 1,000,000 audited stock lines with 500,000 audited, open money documents added
// (bench/stock_1m_lines.sql, then bench/writeoff_500k_money.sql). The supplier G001 has 5,000
// payments and 5,000 payables of its own (besides its share of the rest), payment n as much as
// payable n.
// - Write-off (付款冲应付) of 1,000 of its payments against the 1,000 payables of the same amounts,
//   each settled in full: the confirm is timed, the cancellation that restores the documents for
//   the next run is reported beside it. Runs take the next 1,000 of the 5,000 in turn. Target 500 ms.
// - Balance up to a date of one partner: the sum of FF_JE*FF_FLAG over its audited rows, once as a
//   plain sum and once as the balance summaries count it (a matched stock document until its
//   matching date). Partners: G001 (over 10,000 open money documents, 25 receipts of 200 lines) and
//   K001 (about 230 money documents and 25 sales issues of 200 lines). Target 50 ms.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "CWriteOffService.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {
const int kWriteOffRuns = 11;
const int kBalanceRuns = 21;
const int kDocuments = 1000;     // of each group
const int kFirstSerial = 120001; // G001's payments and payables: 120001 to 125000
const int kOwnDocuments = 5000;
const double kWriteOffTargetMs = 500;
const double kBalanceTargetMs = 50;
const char kPartner[] = "G001";
const int kMoneyDocuments = 500000; // what writeoff_500k_money.sql adds

// 1,000 of G001's payments (group 1) and its payables of the same serials (group 2), each
// settled by what is open of it
void entries(CDatabase &db, int first, QList<CWriteOffService::Entry> &payments,
             QList<CWriteOffService::Entry> &payables)
{
    payments.clear();
    payables.clear();
    const auto read = [&](const char *table, QList<CWriteOffService::Entry> &out) {
        CRecordset rs = db.query(QStringLiteral("select %1_lsbh, %1_whxje::text from %1 where %1_lsbh between ? and ? "
                                                "and %1_dwbh = ? and %1_whxje <> 0 order by %1_lsbh")
                                     .arg(QLatin1String(table)),
                                 {first, first + kDocuments - 1, QString::fromLatin1(kPartner)});
        while (rs.next()) {
            out << CWriteOffService::Entry{int(out.size()) + 1, rs.value(0).toInt(), rs.text(1)};
        }
        if (out.size() != kDocuments) {
            throw CDbError(QStringLiteral("%1 open documents of %2 from %3 in %4, not %5")
                               .arg(out.size())
                               .arg(QLatin1String(kPartner))
                               .arg(first)
                               .arg(QLatin1String(table))
                               .arg(kDocuments));
        }
    };
    read("fkd1", payments);
    read("yfkd1", payables);
}

// what is open of G001's payments and payables from first on, and the write-off lines naming them
QString state(CDatabase &db, int first)
{
    return db
        .scalar(QStringLiteral("select concat_ws(' ', "
                               "(select sum(fkd1_whxje) from fkd1 where fkd1_lsbh between ? and ?), "
                               "(select sum(yfkd1_whxje) from yfkd1 where yfkd1_lsbh between ? and ?), "
                               "(select count(*) from wlhxd2))"),
                {first, first + kDocuments - 1, first, first + kDocuments - 1})
        .toString();
}

struct WriteOffTimes
{
    BenchStats confirm;
    BenchStats cancel;
};

// false when a run went wrong
bool measureWriteOff(CDatabase &db, const QString &date, WriteOffTimes &out)
{
    CWriteOffService service(db);
    QList<CWriteOffService::Entry> payments;
    QList<CWriteOffService::Entry> payables;
    for (int run = 0; run < kWriteOffRuns; ++run) {
        const int first = kFirstSerial + (run * kDocuments) % kOwnDocuments;
        entries(db, first, payments, payables);
        const QString before = state(db, first);

        int serial = 0;
        QElapsedTimer t;
        t.start();
        const CResult done = service.writeOff(QStringLiteral("付款冲应付"), QString::fromLatin1(kPartner), date,
                                              payments, payables, &serial);
        out.confirm.ms << t.nsecsElapsed() / 1e6;
        if (!done.ok) {
            std::fprintf(stderr, "bench_writeoff: the write-off was refused: %s (%s)\n", qPrintable(done.message),
                         qPrintable(done.field));
            return false;
        }
        const QString settled = state(db, first);
        const QString expected = QStringLiteral("0.00 0.00 %1").arg(2 * kDocuments);
        if (settled != expected) {
            std::fprintf(stderr, "bench_writeoff: after the write-off open, open and lines are %s, not %s\n",
                         qPrintable(settled), qPrintable(expected));
            return false;
        }

        t.start();
        const CResult cancelled = service.cancel(serial);
        out.cancel.ms << t.nsecsElapsed() / 1e6;
        if (!cancelled.ok) {
            std::fprintf(stderr, "bench_writeoff: the cancellation was refused: %s\n", qPrintable(cancelled.message));
            return false;
        }
        const QString after = state(db, first);
        if (after != before) {
            std::fprintf(stderr, "bench_writeoff: the cancellation left %s, not %s\n", qPrintable(after),
                         qPrintable(before));
            return false;
        }
    }
    return true;
}

void printBeside(const char *what, const BenchStats &stats)
{
    const QList<double> s = stats.sorted();
    std::printf("  %-22s median %7.1f ms   (best %.1f, worst %.1f)\n", what, stats.median(), s.first(), s.last());
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_writeoff: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        std::printf("bench_writeoff: %d stock lines and %d money documents in the book; a write-off of "
                    "%d payments against %d payables of a supplier with %d of each open\n",
                    CBenchStockBook::kLines, kMoneyDocuments, kDocuments, kDocuments, kOwnDocuments);
        CBenchStockBook book({QStringLiteral("stock_1m_lines.sql"), QStringLiteral("writeoff_500k_money.sql")},
                             QStringLiteral("writeoff500k"));
        book.create(QStringLiteral("bench_writeoff"));
        CDatabase &db = book.db();
        // the stock documents' day, in the book's current period; the money documents reach up to it
        const QString day = db.scalar(QStringLiteral("select max(kcrkd1_ywrq) from kcrkd1")).toString();

        for (const char *partner : {kPartner, "K001"}) {
            QVariant balance;
            QVariant counted;
            const BenchStats plain = BenchStats::time(kBalanceRuns, [&]() {
                balance = db.scalar(QStringLiteral("select coalesce(sum(ff_je*ff_flag),0) from v_ballzl "
                                                   "where ff_dwbh=? and ff_ywrq<=? and ff_shbz=1"),
                                    {QString::fromLatin1(partner), day});
            });
            const BenchStats summary = BenchStats::time(kBalanceRuns, [&]() {
                counted = db.scalar(QStringLiteral("select coalesce(sum(ff_je*ff_flag),0) from v_ballzl "
                                                   "where ff_dwbh=? and ff_ywrq<=? and ff_shbz=1 "
                                                   "and (ff_gjbz=0 or ff_gjrq>?)"),
                                    {QString::fromLatin1(partner), day, day});
            });
            std::printf("  balance of %s up to %s: %s (as the summaries count it: %s)\n", partner, qPrintable(day),
                        qPrintable(balance.toString()), qPrintable(counted.toString()));
            plain.printMedian(qPrintable(QStringLiteral("balance %1").arg(QLatin1String(partner))), kBalanceTargetMs);
            summary.printMedian(qPrintable(QStringLiteral("summary balance %1").arg(QLatin1String(partner))),
                                kBalanceTargetMs);
        }

        WriteOffTimes writeOff;
        if (!measureWriteOff(db, day, writeOff)) {
            return 1;
        }
        writeOff.confirm.printMedian("write-off confirm", kWriteOffTargetMs);
        std::printf("  %-22s best %.1f ms, worst %.1f ms\n", "", writeOff.confirm.sorted().first(),
                    writeOff.confirm.sorted().last());
        printBeside("cancellation", writeOff.cancel);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_writeoff: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
