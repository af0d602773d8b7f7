// Proposing the next code of a numbered list of 100,000 entries, for each numbered list of the
// book: the largest all-digit code must come from the code's numeric index, not a scan.

#include "BenchStats.h"
#include "CCodeNumbering.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication qapp(argc, argv);
    try {
        std::printf("bench_codes: the next code of lists of 100,000 entries\n");
        CTestBook book;
        book.create(QStringLiteral("bench_codes"));
        // every tenth code is not a number and must not count
        book.db().executeScript(QStringLiteral(R"(
insert into lsmblb (lsmblb_bh, lsmblb_mc) select lpad(c::text, 2, '0'), '类别' || c from generate_series(1, 50) c;
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc)
select case when i % 10 = 0 then 'M' || i else lpad(i::text, 6, '0') end, lpad((1 + i % 50)::text, 2, '0'), '码表' || i
  from generate_series(1, 100000) i;
insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc)
select case when i % 10 = 0 then 'F' || i else lpad(i::text, 6, '0') end, '01', '资料' || i
  from generate_series(1, 100000) i;
insert into lsckzd (lsckzd_bh, lsckzd_mc)
select case when i % 10 = 0 then 'C' || i else lpad(i::text, 6, '0') end, '仓库' || i from generate_series(1, 100000) i;
insert into lsjldw (lsjldw_bh, lsjldw_mc)
select case when i % 10 = 0 then 'J' || i else lpad(i::text, 6, '0') end, '单位' || i from generate_series(1, 100000) i;
insert into lszyzd (lszyzd_bh, lszyzd_mc)
select case when i % 10 = 0 then 'Z' || i else lpad(i::text, 6, '0') end, '职员' || i from generate_series(1, 100000) i;
analyze;
)"));
        const struct
        {
            const char *what;
            const char *table;
            const char *column;
        } lists[] = {
            {"code tables", "lsmb", "lsmb_mbbh"},  {"auxiliary data", "lsfzzlzd", "lsfzzlzd_bh"},
            {"warehouses", "lsckzd", "lsckzd_bh"}, {"units", "lsjldw", "lsjldw_bh"},
            {"employees", "lszyzd", "lszyzd_bh"},
        };
        for (const auto &list : lists) {
            QString code;
            BenchStats::time(50, [&] {
                code = CCodeNumbering::nextCode(book.db(), QLatin1String(list.table), QLatin1String(list.column));
            }).printMedian(list.what, 10);
            if (code != QLatin1String("100000")) {
                std::fprintf(stderr, "bench_codes: %s proposed %s\n", list.what, qPrintable(code));
                return 1;
            }
        }
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_codes: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
