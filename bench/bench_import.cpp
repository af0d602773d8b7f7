// The master-data import on a big book (1,000,000 stock lines, 48,000 materials, 19,800 partners):
// reading an .xlsx of 10,000 materials, checking every row (lookups, codes against the stored
// ones) and adding them in one transaction; the same for 5,000 partners. The workbooks are
// written first with the import's own template writer; the imported rows are removed between
// runs, outside the timing.

#include "BenchMasterData.h"
#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CImportService.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const int kRuns = 5;

// One row per item in the form's column order: code and name, and the named columns filled.
CImportService::Rows rows(CImportService &service, CImportService::Kind kind, int count, const QString &prefix,
                          const QHash<QString, std::function<QString(int)>> &cells)
{
    const QList<CColumnDef> cols = service.columns(kind);
    CImportService::Rows out;
    out.reserve(count);
    for (int i = 1; i <= count; ++i) {
        QStringList row(cols.size());
        row[0] = prefix + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        row[1] = QStringLiteral("导入%1%2").arg(prefix).arg(i);
        for (int c = 2; c < cols.size(); ++c) {
            const auto cell = cells.constFind(cols.at(c).caption.trimmed());
            if (cell != cells.constEnd()) {
                row[c] = (*cell)(i);
            }
        }
        out << row;
    }
    return out;
}

void measure(CDatabase &db, CImportService &service, CImportService::Kind kind, const QString &path,
             const QString &cleanup, int expected, const char *what, double targetMs)
{
    int imported = 0;
    QString failure;
    BenchStats stats;
    for (int run = 0; run < kRuns; ++run) {
        db.execute(cleanup);
        stats.ms << BenchStats::time(1, [&] {
                        const CResultOf<CImportService::Rows> read = service.readWorkbook(kind, path);
                        if (!read.ok) {
                            failure = read.message;
                            return;
                        }
                        imported = int(read.value.size());
                        const CResult r = service.import(kind, read.value, CImportService::Mode::Incremental);
                        if (!r.ok) {
                            failure = r.message;
                        }
                    }).ms;
    }
    db.execute(cleanup);
    if (!failure.isEmpty() || imported != expected) {
        std::printf("  %s failed: %s (%d rows)\n", what, qPrintable(failure), imported);
        BenchVerdict::fail();
        return;
    }
    stats.printMedian(what, targetMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        std::printf("bench_import: workbooks into a book of %d stock lines\n", CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_import"));
        CDatabase &db = book.db();
        BenchMasterData::fill(db);
        db.executeScript(QStringLiteral(
            "insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('B1', '件'), ('B2', '盒') on conflict do nothing;"));
        std::printf("  %d materials, %d partners stored\n",
                    db.scalar(QStringLiteral("select count(*) from lswlzd")).toInt(),
                    db.scalar(QStringLiteral("select count(*) from zwdwzd")).toInt());

        CImportService service(db);
        QTemporaryDir dir;
        const QString materials = dir.filePath(QStringLiteral("物料信息.xlsx"));
        const QString partners = dir.filePath(QStringLiteral("往来户信息.xlsx"));
        const CResult m = service.writeTemplate(
            CImportService::Kind::Materials, materials,
            rows(service, CImportService::Kind::Materials, 10000, QStringLiteral("N"),
                 {{QStringLiteral("规格型号"), [](int i) { return QStringLiteral("GG-%1").arg(i % 97); }},
                  {QStringLiteral("所属类别"),
                   [](int i) { return QStringLiteral("小类%1-%2").arg(10 + i % 20).arg(1 + i % 99); }},
                  {QStringLiteral("单位"), [](int i) { return i % 2 ? QStringLiteral("件") : QStringLiteral("盒"); }},
                  {QStringLiteral("辅助单位"), [](int) { return QStringLiteral("盒"); }},
                  {QStringLiteral("转换系数"), [](int i) { return QString::number(1 + i % 12); }},
                  {QStringLiteral("库存上限"), [](int i) { return QStringLiteral("%1.5").arg(i); }},
                  {QStringLiteral("核算方式"), [](int) { return QStringLiteral("移动平均"); }},
                  {QStringLiteral("批次管理"), [](int i) { return QString::number(i % 2); }}}));
        const CResult p = service.writeTemplate(
            CImportService::Kind::Partners, partners,
            rows(service, CImportService::Kind::Partners, 5000, QStringLiteral("Q"),
                 {{QStringLiteral("全称"), [](int i) { return QStringLiteral("导入往来单位%1有限公司").arg(i); }},
                  {QStringLiteral("类别"), [](int i) { return QStringLiteral("客户%1").arg(1 + i % 50); }},
                  {QStringLiteral("单位性质"), [](int) { return QStringLiteral("客户"); }},
                  {QStringLiteral("信用额度"), [](int i) { return QStringLiteral("%1.25").arg(i * 10); }},
                  {QStringLiteral("电话"), [](int i) { return QStringLiteral("0571-%1").arg(80000000 + i); }}}));
        if (!m.ok || !p.ok) {
            std::printf("  writing the workbooks failed: %s\n", qPrintable(m.ok ? p.message : m.message));
            return 1;
        }

        measure(db, service, CImportService::Kind::Materials, materials,
                      QStringLiteral("delete from lswlzd where lswlzd_wlbh like 'N%'"), 10000,
                      "10,000 materials from .xlsx", 5000);
        measure(db, service, CImportService::Kind::Partners, partners,
                      QStringLiteral("delete from zwdwzd where zwdwzd_dwbh like 'Q%'"), 5000,
                      "5,000 partners from .xlsx", 3000);
    } catch (const CDbError &e) {
        std::printf("bench_import: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
