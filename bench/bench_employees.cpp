// The organisation view on a book of 2,000 employees in one department and its sub-departments:
// selecting that department fills the view's grid with all of them, through the widgets a user sees.

#include "BenchStats.h"
#include "CBaseEmps.h"
#include "CDbError.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CQVSoftApp.h"
#include "CScriptedPrompts.h"
#include "CTestBook.h"

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    try {
        std::printf("bench_employees: listing 2,000 employees in the organisation view\n");
        CTestBook book;
        book.create(QStringLiteral("bench_employees"));
        book.db().executeScript(QStringLiteral(R"(
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc)
select lpad(t::text, 2, '0'), '部门' || t from generate_series(1, 20) t;
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc)
select '01' || lpad(c::text, 2, '0'), '小组' || c from generate_series(1, 20) c;
insert into lszyzd (lszyzd_bh, lszyzd_mc, lszyzd_bmbh, lszyzd_xb, lszyzd_dh, lszyzd_bz)
select lpad(i::text, 5, '0'), '职员' || i,
       case when i <= 2000 then '01' || lpad((1 + i % 20)::text, 2, '0')
            else lpad((2 + i % 19)::text, 2, '0') end,
       case when i % 2 = 0 then '男' else '女' end, '1380000' || lpad(i::text, 4, '0'), '备注' || i
  from generate_series(1, 8000) i;
analyze;
)"));

        CScriptedPrompts prompts; // a message would be a fault: it is counted, not shown
        CQVSoftApp app;
        app.m_pConnection = std::make_unique<CDatabase>(CTestBook::serverParams(book.name()));
        CBaseEmps view{CFormContext()};
        QTreeWidgetItem *department = view.itemOf(QStringLiteral("01"));
        if (!department) {
            std::fprintf(stderr, "bench_employees: department 01 is not in the tree\n");
            return 1;
        }
        int listed = 0;
        BenchStats::time(9, [&] {
                            view.showDepartment(department);
                            listed = view.grid()->gridModel()->rows() - 1;
                        }).printMedian("department of 2,000 employees", 200);
        std::printf("  (%d listed)\n", listed);
        if (listed != 2000 || !prompts.entries().isEmpty()) {
            std::fprintf(stderr, "bench_employees: the list came out wrong\n");
            return 1;
        }
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_employees: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
