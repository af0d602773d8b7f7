// The materials and partners views on a big book: 1,000,000 stock lines, 50,000 materials in
// 2,000 categories and 20,000 partners. Measures, through the service the views call, opening
// (category tree and list header), listing a category of 5,000, a search over all materials, a
// delete's usage checks of an unused material and partner (the slowest case: every branch is
// probed and nothing found), and loading one material with its picture for the sheet.

#include "BenchMasterData.h"
#include "BenchStats.h"
#include "CBenchStockBook.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGoodsService.h"
#include "CPartnerService.h"
#include "CRecordset.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

const int kRuns = 11;

int fetchAll(CDatabase &db, const CSqlStatement &s)
{
    CRecordset rs = db.query(s.sql, s.values);
    int n = 0;
    while (rs.next()) {
        rs.text(0);
        ++n;
    }
    return n;
}

void report(const char *what, const std::function<void()> &step, double targetMs)
{
    BenchStats::time(kRuns, step).printMedian(what, targetMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        std::printf("bench_masterdata: materials and partners on a book of %d stock lines\n", CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_mdata"));
        CDatabase &db = book.db();
        // 20 top categories of 99 children; 5,000 materials in 1001, the rest spread
        BenchMasterData::fill(db);
        const int materials = db.scalar(QStringLiteral("select count(*) from lswlzd")).toInt();
        const int categories = db.scalar(QStringLiteral("select count(*) from lswllb")).toInt();
        const int partners = db.scalar(QStringLiteral("select count(*) from zwdwzd")).toInt();
        std::printf("  %d materials in %d categories, %d partners\n", materials, categories, partners);

        CGoodsService goods(db);
        CPartnerService partners2(db);
        const qint64 id =
            db.scalar(QStringLiteral("select lswlzd_id from lswlzd where lswlzd_wlbh = 'B000001'")).toLongLong();
        int listed = 0;
        int found = 0;
        report(
            "tree and header",
            [&] {
                fetchAll(db, {QStringLiteral("select lswllb_bh, lswllb_mc from lswllb order by lswllb_bh"), {}});
                db.query(goods.headerStatement());
            },
            300);
        report(
            "category of 5,000", [&] { listed = fetchAll(db, goods.listStatement(QStringLiteral("1001"))); }, 300);
        report(
            "search", [&] { found = fetchAll(db, goods.searchStatement(QStringLiteral("xh-7"))); }, 300);
        report(
            "material usage check", [&] { goods.usageRefusal(QStringLiteral("B047999")); }, 20);
        report(
            "partner usage check", [&] { partners2.usageRefusal(QStringLiteral("P019799")); }, 20);
        report(
            "load for the sheet",
            [&] {
                goods.load(id);
                goods.picture(id);
            },
            150);
        std::printf("  (%d listed in the category, %d found by the search)\n", listed, found);
        if (listed != 5000 || found == 0) {
            std::fprintf(stderr, "bench_masterdata: the lists came out wrong\n");
            return 1;
        }
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_masterdata: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
