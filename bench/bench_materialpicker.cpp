// Opening the material picker (category tree, material list columns) on a book of 50,000
// materials in 500 categories, and, for information, a category choice and a search over all of
// them. The materials are made set-based on a fresh CTestBook copy. Target: open <= 300 ms.

#include "BenchStats.h"
#include "CChooseGoods.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {
const int kRuns = 11;
const int kMaterials = 50000;
const double kTargetMs = 300;

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_materialpicker: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 2;
    }
    try {
        std::printf("bench_materialpicker: opening the picker on %d materials\n", kMaterials);
        CTestBook book;
        book.create(QStringLiteral("bench_matpick"));
        // 20 top categories of 24 children each; every material in a child category
        book.db().executeScript(QStringLiteral(R"(
insert into lswllb (lswllb_bh, lswllb_mc)
select lpad(t::text, 2, '0'), '大类' || t from generate_series(1, 20) t;
insert into lswllb (lswllb_bh, lswllb_mc)
select lpad(t::text, 2, '0') || lpad(c::text, 2, '0'), '小类' || t || '-' || c
  from generate_series(1, 20) t cross join generate_series(1, 24) c;
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_lbbh, lswlzd_zhxs)
select 'W' || lpad(i::text, 6, '0'), '物料' || i, 'GG-' || (i % 97),
       lpad((1 + i % 20)::text, 2, '0') || lpad((1 + i % 24)::text, 2, '0'), 1 + i % 5
  from generate_series(1, %1) i;
analyze lswllb;
analyze lswlzd;
)")
                                    .arg(kMaterials));
        CQVSoftApp qv;
        qv.m_pConnection = std::make_unique<CDatabase>(book.params());
        CScriptedPrompts prompts;

        BenchStats open, category, search;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            CChooseGoods picker;
            picker.m_nMode = 1;
            const bool opened = picker.Open();
            picker.show();
            QApplication::processEvents();
            open.ms << t.nsecsElapsed() / 1e6;
            if (!opened || picker.m_tree->topLevelItemCount() != 20 || !prompts.entries().isEmpty()) {
                std::fprintf(stderr, "bench_materialpicker: the picker did not open (%s)\n",
                             qPrintable(prompts.lastText()));
                return 1;
            }
            t.restart();
            picker.m_tree->setCurrentItem(picker.m_tree->topLevelItem(run % 20));
            category.ms << t.nsecsElapsed() / 1e6;
            const int categoryRows = picker.m_goods->gridModel()->rows() - 1;
            t.restart();
            picker.SearchGoods(QStringLiteral("gg-1"));
            search.ms << t.nsecsElapsed() / 1e6;
            if (categoryRows != kMaterials / 20 || picker.m_goods->gridModel()->rows() <= 1) {
                std::fprintf(stderr, "bench_materialpicker: the lists came out wrong (%d in a category)\n",
                             categoryRows);
                return 1;
            }
        }
        open.printMedian("open", kTargetMs);
        std::printf("  category  median %7.1f ms   (%d materials listed)\n", category.median(), kMaterials / 20);
        std::printf("  search    median %7.1f ms   (a text found in 11 of 97 models)\n", search.median());
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_materialpicker: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
