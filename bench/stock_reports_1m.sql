-- Benchmark data for the stock reports: turns a fresh book into one with 1,000,000 audited stock
-- lines in business in the current month, over 20,000 materials and 10 warehouses. 2,500 purchase
-- receipts and 2,500 sales issues of 200 lines, spread over the days of the month up to today,
-- each document in one warehouse. Lines 1 to 20 of every document are material M00001, which so
-- has 100,000 movements; lines 21 to 200 run through the other 19,999 materials in turn. Issue r
-- holds the materials of receipt r in its warehouse on its day, a receipt line brings 10 to 16 and
-- an issue line takes 1 to 8: no stock goes below zero. Numbers and serials follow the document
-- service's rules, amounts its audit. Set-based throughout; run it on a fresh book.

update lsztxx set lsztxx_cshzt = 1, lsztxx_dqqj = extract(month from current_date)::int;

insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('01', '个'), ('02', '公斤');
insert into lswllb (lswllb_bh, lswllb_mc, lswllb_mx) values ('01', '原材料', 0), ('0101', '通用件', 1);
insert into lsckzd (lsckzd_bh, lsckzd_mc) values
    ('01', '原料一仓'), ('02', '原料二仓'), ('03', '辅料仓'), ('04', '半成品仓'), ('05', '成品一仓'),
    ('06', '成品二仓'), ('07', '包装物仓'), ('08', '备件仓'), ('09', '退货仓'), ('10', '外协仓');
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('01', '采购部'), ('02', '销售部');
insert into lszyzd (lszyzd_bh, lszyzd_mc, lszyzd_bmbh) values ('001', '采购员甲', '01'), ('002', '销售员乙', '02');
insert into zwdwlb (zwdwlb_bh, zwdwlb_mc) values ('01', '供应商'), ('02', '客户');

insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh)
select 'G' || lpad(g::text, 3, '0'), '供应商' || g, '01', '01' from generate_series(1, 100) g
union all
select 'K' || lpad(g::text, 3, '0'), '客户' || g, '02', '02' from generate_series(1, 100) g;

-- a tenth of the materials convert to kilograms
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_lbbh, lswlzd_dwbh, lswlzd_dwbhf, lswlzd_zhxs)
select 'M' || lpad(g::text, 5, '0'), '物料' || g, '规格' || (g % 97), '0101', '01',
       case when g % 10 = 0 then '02' else '' end, case when g % 10 = 0 then 0.5 else 0 end
  from generate_series(1, 20000) g;

-- document r's day and warehouse
create temp table bench_doc as
select r, to_char(to_date(m.sysmonth_begin, 'YYYYMMDD')
                  + (r - 1) % (current_date - to_date(m.sysmonth_begin, 'YYYYMMDD') + 1), 'YYYYMMDD') as d,
       lpad(((r - 1) % 10 + 1)::text, 2, '0') as ckbh
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 cross join generate_series(1, 2500) r;

-- line l of document r: its material
create temp table bench_line as
select r, l, 'M' || lpad((case when l <= 20 then 1 else ((r - 1) * 180 + l - 21) % 19999 + 2 end)::text, 5, '0')
           as wlbh,
       case when l <= 20 then 1 else ((r - 1) * 180 + l - 21) % 19999 + 2 end as m
  from generate_series(1, 2500) r
 cross join generate_series(1, 200) l;

insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh, kcrkd1_jsrbh,
                    kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_zy)
select r, 'CR' || lpad(r::text, 7, '0'), 'A2', d, 'G' || lpad((r % 100 + 1)::text, 3, '0'), '01', '001',
       '系统管理员', '系统管理员', 1, ckbh, '入库' || r
  from bench_doc
 order by r;

insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_slv, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj,
                    kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
select r, l, wlbh, 13, q, case when m % 10 = 0 then q * 0.5 else 0 end, p, round(p * 1.13, 6), round(q * p, 2),
       round(q * round(p * 1.13, 6), 2)
  from bench_line
 cross join lateral (select (10 + (r + l) % 7)::numeric as q, (1 + (m % 100) / 4.0)::numeric(18,6) as p) x
 order by r, l;

insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_bmbh, kcckd1_jsrbh,
                    kcckd1_zdr, kcckd1_shr, kcckd1_shbz, kcckd1_ckcbh, kcckd1_zy)
select r, 'XC' || lpad(r::text, 7, '0'), 'B2', d, 'K' || lpad((r % 100 + 1)::text, 3, '0'), '02', '002',
       '系统管理员', '系统管理员', 1, ckbh, '出库' || r
  from bench_doc
 order by r;

insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_slv, kcckd2_sfsl, kcckd2_fsfsl, kcckd2_xsdj,
                    kcckd2_xshsdj, kcckd2_xsje, kcckd2_xshsje, kcckd2_dj, kcckd2_je)
select r, l, wlbh, 13, q, case when m % 10 = 0 then q * 0.5 else 0 end, p * 1.5, round(p * 1.5 * 1.13, 6),
       round(q * p * 1.5, 2), round(q * round(p * 1.5 * 1.13, 6), 2), p, round(q * p, 2)
  from bench_line
 cross join lateral (select (1 + (r * 3 + l) % 8)::numeric as q, (1 + (m % 100) / 4.0)::numeric(18,6) as p) x
 order by r, l;

update kcrkd1 set kcrkd1_je = b.s
  from (select kcrkd2_lsbh, round(sum(kcrkd2_hsje), 2) s from kcrkd2 group by 1) b
 where kcrkd1_lsbh = b.kcrkd2_lsbh;
update kcckd1 set kcckd1_je = b.s
  from (select kcckd2_lsbh, round(sum(kcckd2_xshsje), 2) s from kcckd2 group by 1) b
 where kcckd1_lsbh = b.kcckd2_lsbh;

drop table bench_doc, bench_line;
