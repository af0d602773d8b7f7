-- Benchmark data: turns a fresh book into one with 1,000,000 audited stock lines, in business in
-- the current month. 2,000 materials; 2,500 purchase receipts and 2,500 sales issues of 200 lines,
-- each document holding 200 different materials, so every material has 250 receipt lines and 250
-- issue lines. A receipt line brings 10 to 16, an issue line takes 1 to 8: every material keeps at
-- least 500 on hand. Numbers and serials follow the document service's rules, amounts its audit.
-- Set-based throughout; run it on a fresh book (CBenchStockBook, or psql on a qvbook-made book).
-- The setting qv.bench_documents, when the session has it, gives the number of receipts and of
-- issues instead of 2,500: stock_10m_lines.sql sets 25,000 for a book of 10,000,000 lines
-- (psql -f stock_10m_lines.sql -f stock_1m_lines.sql, in one session).

update lsztxx set lsztxx_cshzt = 1, lsztxx_dqqj = extract(month from current_date)::int;

insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('01', '个'), ('02', '公斤');
insert into lswllb (lswllb_bh, lswllb_mc, lswllb_mx) values ('01', '原材料', 0), ('0101', '通用件', 1);
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓'), ('02', '成品仓');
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
  from generate_series(1, 2000) g;

create temp table bench_day as
select to_char(to_date(m.sysmonth_begin, 'YYYYMMDD') + (current_date - to_date(m.sysmonth_begin, 'YYYYMMDD')) / 2,
               'YYYYMMDD') as d,
       coalesce(nullif(current_setting('qv.bench_documents', true), '')::int, 2500) as n
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj;

insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh, kcrkd1_jsrbh,
                    kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_zy)
select r, 'CR' || lpad(r::text, 7, '0'), 'A2', d.d, 'G' || lpad((r % 100 + 1)::text, 3, '0'), '01', '001',
       '系统管理员', '系统管理员', 1, '01', '入库' || r
  from generate_series(1, (select n from bench_day)) r
 cross join bench_day d;

insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_slv, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj,
                    kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
select r, l, 'M' || lpad(m::text, 5, '0'), 13, q, case when m % 10 = 0 then q * 0.5 else 0 end, p,
       round(p * 1.13, 6), round(q * p, 2), round(q * round(p * 1.13, 6), 2)
  from generate_series(1, (select n from bench_day)) r
 cross join generate_series(1, 200) l
 cross join lateral (select ((r - 1) * 200 + l - 1) % 2000 + 1 as m, (10 + (r + l) % 7)::numeric as q) x
 cross join lateral (select (1 + (x.m % 100) / 4.0)::numeric(18,6) as p) y
 order by r, l;

insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_bmbh, kcckd1_jsrbh,
                    kcckd1_zdr, kcckd1_shr, kcckd1_shbz, kcckd1_ckcbh, kcckd1_zy)
select r, 'XC' || lpad(r::text, 7, '0'), 'B2', d.d, 'K' || lpad((r % 100 + 1)::text, 3, '0'), '02', '002',
       '系统管理员', '系统管理员', 1, '01', '出库' || r
  from generate_series(1, (select n from bench_day)) r
 cross join bench_day d;

insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_slv, kcckd2_sfsl, kcckd2_fsfsl, kcckd2_xsdj,
                    kcckd2_xshsdj, kcckd2_xsje, kcckd2_xshsje, kcckd2_dj, kcckd2_je)
select r, l, 'M' || lpad(m::text, 5, '0'), 13, q, case when m % 10 = 0 then q * 0.5 else 0 end, p * 1.5,
       round(p * 1.5 * 1.13, 6), round(q * p * 1.5, 2), round(q * round(p * 1.5 * 1.13, 6), 2), p, round(q * p, 2)
  from generate_series(1, (select n from bench_day)) r
 cross join generate_series(1, 200) l
 cross join lateral (select ((r - 1) * 200 + l + 999) % 2000 + 1 as m, (1 + (r * 3 + l) % 8)::numeric as q) x
 cross join lateral (select (1 + (x.m % 100) / 4.0)::numeric(18,6) as p) y
 order by r, l;

update kcrkd1 set kcrkd1_je = b.s
  from (select kcrkd2_lsbh, round(sum(kcrkd2_hsje), 2) s from kcrkd2 group by 1) b
 where kcrkd1_lsbh = b.kcrkd2_lsbh;
update kcckd1 set kcckd1_je = b.s
  from (select kcckd2_lsbh, round(sum(kcckd2_xshsje), 2) s from kcckd2 group by 1) b
 where kcckd1_lsbh = b.kcckd2_lsbh;

drop table bench_day;
