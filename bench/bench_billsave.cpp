// Save of a new 200-line purchase receipt through CBillService::save (validation of the header
// and lines, serial and number under their locks, the header insert and the batched line inserts,
// in one transaction) on a book of 1,000,000 audited stock lines (CBenchStockBook). The form is
// filled as a user leaves it before 保存; only the save is timed. Target: 50 ms.

#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CPlainBillForm.h"
#include "CTestBook.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {
const int kRuns = 21;
const int kLines = 200;
const double kTargetMs = 50;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_billsave: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        std::printf("bench_billsave: save of a new %d-line purchase receipt, %d stock lines in the book\n", kLines,
                    CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_billsave"));
        CDatabase &db = book.db();
        CBillService::Context context;
        context.userName = QStringLiteral("系统管理员");
        context.bookDate = QDate::currentDate();
        CPlainBillForm form(db, QStringLiteral("采购入库单"), context);
        if (!form.problem().isEmpty()) {
            std::fprintf(stderr, "bench_billsave: %s\n", qPrintable(form.problem()));
            return 1;
        }
        const QHash<QString, QString> header{
            {QStringLiteral("日期"), context.bookDate.toString(QStringLiteral("yyyy.MM.dd"))},
            {QStringLiteral("供应商"), QStringLiteral("供应商1")},
            {QStringLiteral("入库仓"), QStringLiteral("原料仓")},
            {QStringLiteral("部门"), QStringLiteral("采购部")},
            {QStringLiteral("经办人"), QStringLiteral("采购员甲")},
            {QStringLiteral("摘要"), QStringLiteral("性能测试")}};
        QList<double> ms;
        for (int run = 0; run < kRuns; ++run) {
            form.startNew(header);
            for (int line = 1; line <= kLines; ++line) {
                const int material = (line * 9 + run * 7) % 2000 + 1;
                form.setLine(
                    line,
                    {{QStringLiteral("物料编号"), QStringLiteral("M%1").arg(material, 5, 10, QLatin1Char('0'))},
                     {QStringLiteral("数量"), QStringLiteral("10")},
                     {QStringLiteral("单价"), QStringLiteral("5.25")},
                     {QStringLiteral("税率"), QStringLiteral("13")},
                     {QStringLiteral("金额"), QStringLiteral("52.50")},
                     {QStringLiteral("含税单价"), QStringLiteral("5.9325")},
                     {QStringLiteral("含税金额"), QStringLiteral("59.33")}});
            }
            QElapsedTimer t;
            t.start();
            const CResultOf<CBillService::Saved> saved = form.service().save(true, 0, form.fields(), form.grid());
            ms << t.nsecsElapsed() / 1e6;
            if (!saved.ok) {
                std::fprintf(stderr, "bench_billsave: the save was refused: %s\n", qPrintable(saved.message));
                return 1;
            }
            CRecordset rs =
                db.query(QStringLiteral("select count(*), sum(kcrkd2_sssl) from kcrkd2 where kcrkd2_lsbh = ?"),
                         {saved.value.serial});
            if (!rs.next() || rs.value(0).toInt() != kLines || rs.text(1).toDouble() != kLines * 10.0) {
                std::fprintf(stderr, "bench_billsave: the lines were not stored as entered\n");
                return 1;
            }
        }
        const double first = ms.first();
        std::sort(ms.begin(), ms.end());
        const double median = ms.at(ms.size() / 2);
        std::printf("  save    median %7.1f ms  (best %.1f, worst %.1f, first %.1f; %d runs)   target <= %.0f ms\n",
                    median, ms.first(), ms.last(), first, kRuns, kTargetMs);
        const bool met = median <= kTargetMs;
        std::printf("  %s\n", met ? "within the target" : "TARGET MISSED");
        return met ? 0 : 1;
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_billsave: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return 0;
}
