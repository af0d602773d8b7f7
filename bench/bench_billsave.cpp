// Saves through CBillService::save (the checks of the header and lines, serial and number under
// their locks, the header and the lines written in one transaction, each table with one statement)
// and the audits that follow (CBillService::audit), on a book of 1,000,000 audited stock lines
// (CBenchStockBook). The forms are filled as a user leaves them before 保存; only the service calls
// are timed, after a few saves that warm the connection. Each figure is held by its median against
// its target, and the program exits 1 when one misses it:
//   a 200-line purchase receipt, save + audit: 20 ms (0.1 ms a line); the save alone is shown;
//   a 200-line sales issue, guarded against negative stock, save + audit: 20 ms;
//   a one-line sales issue, guarded, save + audit: 5 ms.
// "bench_billsave 10m" runs the same on a book of 10,000,000 lines (stock_10m_lines.sql before
// stock_1m_lines.sql), with the same targets: a save reads and writes only its own lines.

#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CPlainBillForm.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <functional>

namespace {
const int kRuns = 21;
const int kLines = 200;
const double kSaveAuditMs = 20;
const double kOneLineMs = 5;

// A material of the book, different for each line and run.
QString material(int line, int run)
{
    return QStringLiteral("M%1").arg((line * 9 + run * 7) % 2000 + 1, 5, 10, QLatin1Char('0'));
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_billsave: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        const bool tenMillion = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("10m");
        std::printf("bench_billsave: saves and audits of new documents, %d stock lines in the book\n",
                    tenMillion ? 10 * CBenchStockBook::kLines : CBenchStockBook::kLines);
        CBenchStockBook book = tenMillion
            ? CBenchStockBook({QStringLiteral("stock_10m_lines.sql"), QStringLiteral("stock_1m_lines.sql")},
                              QStringLiteral("stock10m"))
            : CBenchStockBook();
        book.create(QStringLiteral("bench_billsave"));
        CDatabase &db = book.db();
        CBillService::Context context;
        context.userName = QStringLiteral("系统管理员");
        context.bookDate = QDate::currentDate();
        const QString date = context.bookDate.toString(QStringLiteral("yyyy.MM.dd"));
        CPlainBillForm receipt(db, QStringLiteral("采购入库单"), context);
        CPlainBillForm issue(db, QStringLiteral("销售出库单"), context);
        for (const CPlainBillForm *form : {&receipt, &issue}) {
            if (!form->problem().isEmpty()) {
                std::fprintf(stderr, "bench_billsave: %s\n", qPrintable(form->problem()));
                return 1;
            }
        }
        const QHash<QString, QString> receiptHeader{{QStringLiteral("日期"), date},
                                                    {QStringLiteral("供应商"), QStringLiteral("供应商1")},
                                                    {QStringLiteral("入库仓"), QStringLiteral("原料仓")},
                                                    {QStringLiteral("部门"), QStringLiteral("采购部")},
                                                    {QStringLiteral("经办人"), QStringLiteral("采购员甲")},
                                                    {QStringLiteral("摘要"), QStringLiteral("性能测试")}};
        const QHash<QString, QString> issueHeader{{QStringLiteral("日期"), date},
                                                  {QStringLiteral("客户"), QStringLiteral("客户1")},
                                                  {QStringLiteral("出库仓"), QStringLiteral("原料仓")},
                                                  {QStringLiteral("部门"), QStringLiteral("销售部")},
                                                  {QStringLiteral("经办人"), QStringLiteral("销售员乙")},
                                                  {QStringLiteral("摘要"), QStringLiteral("性能测试")}};
        const auto fillReceipt = [&](int lines, int run) {
            receipt.startNew(receiptHeader);
            for (int line = 1; line <= lines; ++line) {
                receipt.setLine(line, {{QStringLiteral("物料编号"), material(line, run)},
                                       {QStringLiteral("数量"), QStringLiteral("10")},
                                       {QStringLiteral("单价"), QStringLiteral("5.25")},
                                       {QStringLiteral("税率"), QStringLiteral("13")},
                                       {QStringLiteral("金额"), QStringLiteral("52.50")},
                                       {QStringLiteral("含税单价"), QStringLiteral("5.9325")},
                                       {QStringLiteral("含税金额"), QStringLiteral("59.33")}});
            }
        };
        const auto fillIssue = [&](int lines, int run) {
            issue.startNew(issueHeader);
            for (int line = 1; line <= lines; ++line) {
                issue.setLine(line, {{QStringLiteral("物料编号"), material(line, run + 1000)},
                                     {QStringLiteral("数量"), QStringLiteral("1")},
                                     {QStringLiteral("单价"), QStringLiteral("10")},
                                     {QStringLiteral("税率"), QStringLiteral("13")},
                                     {QStringLiteral("金额"), QStringLiteral("10.00")},
                                     {QStringLiteral("含税单价"), QStringLiteral("11.3")},
                                     {QStringLiteral("含税金额"), QStringLiteral("11.30")}});
            }
        };
        // the save (and the audit) of the form as filled; throws what refused them
        const auto save = [](CPlainBillForm &form, bool audit) {
            const CResultOf<CBillService::Saved> saved = form.saveNew();
            if (!saved.ok) {
                throw CDbError(QStringLiteral("the save was refused: ") + saved.message);
            }
            if (audit) {
                const CResult audited = form.service().audit(saved.value.serial);
                if (!audited.ok) {
                    throw CDbError(QStringLiteral("the audit was refused: ") + audited.message);
                }
            }
            return saved.value.serial;
        };
        // the form is filled before the clock starts
        const auto timed = [](int runs, const std::function<void(int)> &fill, const std::function<void()> &step) {
            BenchStats stats;
            for (int run = 0; run < runs; ++run) {
                fill(run);
                stats.ms << BenchStats::time(1, step).ms.first();
            }
            return stats;
        };

        // the first saves of a connection read the dictionary and prepare their statements
        for (int run = 0; run < 3; ++run) {
            fillReceipt(kLines, run + 100);
            save(receipt, true);
            fillIssue(kLines, run + 100);
            save(issue, true);
        }
        int lastSerial = 0;
        const BenchStats receiptSave = timed(
            kRuns, [&](int run) { fillReceipt(kLines, run); }, [&]() { lastSerial = save(receipt, false); });
        CRecordset rs = db.query(QStringLiteral("select count(*), sum(kcrkd2_sssl) from kcrkd2 where kcrkd2_lsbh = ?"),
                                 {lastSerial});
        if (!rs.next() || rs.value(0).toInt() != kLines || rs.text(1).toDouble() != kLines * 10.0) {
            std::fprintf(stderr, "bench_billsave: the lines were not stored as entered\n");
            return 1;
        }
        const BenchStats receiptAudited = timed(
            kRuns, [&](int run) { fillReceipt(kLines, run + kRuns); }, [&]() { save(receipt, true); });
        const BenchStats issueAudited = timed(
            kRuns, [&](int run) { fillIssue(kLines, run); }, [&]() { save(issue, true); });
        const BenchStats oneLine = timed(
            kRuns * 5, [&](int run) { fillIssue(1, run + kRuns); }, [&]() { save(issue, true); });

        std::printf("  200-line purchase receipt\n");
        std::printf("  %-22s median %7.1f ms\n", "save", receiptSave.median());
        receiptAudited.printMedian("save + audit", kSaveAuditMs);
        std::printf("  %-22s median %7.3f ms a line\n", "", receiptAudited.median() / kLines);
        std::printf("  200-line sales issue, guarded\n");
        issueAudited.printMedian("save + audit", kSaveAuditMs);
        std::printf("  one-line sales issue, guarded\n");
        oneLine.printMedian("save + audit", kOneLineMs);
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_billsave: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
