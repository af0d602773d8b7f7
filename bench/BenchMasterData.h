#pragma once

#include "CDatabase.h"

// The master data of the materials benchmarks, on a stock book: 20 top categories of 99
// children; 5,000 materials in 1001 (B000001 with a picture), the rest spread; 19,800 partners.
inline void fillMasterData(CDatabase &db)
{
    db.executeScript(QStringLiteral(R"(
insert into lswllb (lswllb_bh, lswllb_mc)
select t::text, '大类' || t from generate_series(10, 29) t;
insert into lswllb (lswllb_bh, lswllb_mc)
select t::text || lpad(c::text, 2, '0'), '小类' || t || '-' || c
  from generate_series(10, 29) t cross join generate_series(1, 99) c;
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_lbbh, lswlzd_dwbh)
select 'B' || lpad(i::text, 6, '0'), '备件' || i, 'XH-' || (i % 89),
       case when i <= 5000 then '1001'
            else (10 + i % 20)::text || lpad((2 + i % 98)::text, 2, '0') end, '01'
  from generate_series(1, 48000) i;
update lswlzd set lswlzd_tp = decode(repeat('ff', 20000), 'hex') where lswlzd_wlbh = 'B000001';
insert into zwdwlb (zwdwlb_bh, zwdwlb_mc)
select '02' || lpad(c::text, 2, '0'), '客户' || c from generate_series(1, 50) c;
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh)
select 'P' || lpad(i::text, 6, '0'), '往来单位' || i, '02' || lpad((1 + i % 50)::text, 2, '0'), '02'
  from generate_series(1, 19800) i;
analyze;
)"));
}
