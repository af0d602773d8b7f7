// The materials view on the big book of bench_masterdata: opening with its category tree and list
// header, a click on a category of 5,000 materials, and a search over all materials, each through
// the widgets a user sees.

#include "BenchMasterData.h"
#include "BenchStats.h"
#include "CBaseGoods.h"
#include "CBenchStockBook.h"
#include "CDbError.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const int kRuns = 7;

void report(const char *what, const std::function<void()> &step, double targetMs)
{
    BenchStats::time(kRuns, step).printMedian(what, targetMs);
}

QTreeWidgetItem *itemOf(QTreeWidget *tree, const QString &code)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, CMasterDataView::CodeRole).toString() == code) {
            return *it;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    try {
        std::printf("bench_mdviews: the materials view on a book of %d stock lines\n", CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_mdviews"));
        BenchMasterData::fill(book.db());

        CScriptedPrompts prompts; // a message would be a fault: it is counted, not shown
        CQVSoftApp app;
        app.m_pConnection = std::make_unique<CDatabase>(CTestBook::serverParams(book.name()));
        std::unique_ptr<CBaseGoods> view;
        report(
            "open with the tree",
            [&] {
                view.reset();
                view = std::make_unique<CBaseGoods>(CFormContext());
            },
            300);
        QTreeWidgetItem *category = itemOf(view->tree(), QStringLiteral("1001"));
        if (!category) {
            std::fprintf(stderr, "bench_mdviews: category 1001 is not in the tree\n");
            return 1;
        }
        int listed = 0;
        report(
            "category of 5,000",
            [&] {
                emit view->tree()->itemClicked(category, 0);
                listed = view->grid()->gridModel()->rows() - 1;
            },
            300);
        int found = 0;
        view->searchEdit()->setText(QStringLiteral("xh-7"));
        report(
            "search",
            [&] {
                view->searchButton()->click();
                found = view->grid()->gridModel()->rows() - 1;
            },
            300);
        std::printf("  (%d listed in the category, %d found by the search)\n", listed, found);
        if (listed != 5000 || found == 0 || !prompts.entries().isEmpty()) {
            std::fprintf(stderr, "bench_mdviews: the lists came out wrong\n");
            return 1;
        }
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_mdviews: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
