-- Benchmark data for the stock reports: turns a fresh book into one with 1,000,000 audited stock
-- lines a year over 20,000 materials and 10 warehouses, the book in the last period (12) of 2025
-- with every earlier period closed. A year holds 2,500 purchase receipts and 2,500 sales issues of
-- 200 lines, spread over its days, each document in one warehouse. Lines 1 to 20 of every
-- document are material M00001, which so has 100,000 movements a year; lines 21 to 200 run
-- through the other 19,999 materials in turn. Issue r holds the materials of receipt r in its
-- warehouse on its day, a receipt line brings 10 to 16 and an issue line takes 1 to 8: no stock
-- goes below zero. Numbers and serials follow the document service's rules, amounts its audit.
--
-- The settings qvbench.years (default 1) and qvbench.docs (receipts a year, default 2,500) make the
-- larger and smaller books (stock_reports_10m.sql, stock_reports_45k.sql set them and run before
-- this): years before 2025 end as a year close without clearing leaves them, with their year-end
-- closing stock; the months of 2025 before December have theirs, as the period closes wrote them.
-- Set-based throughout; run it on a fresh book.

create temp table bench_p as
select coalesce(nullif(current_setting('qvbench.years', true), ''), '1')::int as years,
       coalesce(nullif(current_setting('qvbench.docs', true), ''), '2500')::int as docs,
       2025 as last_year;

update lsztxx
   set lsztxx_qsnd = (select last_year - years + 1 from bench_p), lsztxx_qsqj = 1,
       lsztxx_dqnd = (select last_year from bench_p), lsztxx_dqqj = 12, lsztxx_cshzt = 1;
select qv_default_calendar(last_year) from bench_p;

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

-- One year after the other, so that no statement's stock triggers see more than a year of lines.
-- Document r of a year (serial n over all years) lies on day (r - 1) mod 365 of its year; line l
-- of document n has material m.
create temp table bench_doc (n int, d text, ckbh text);
create temp table bench_line (n int, l int, wlbh text, m int);
do $$
declare
    prm bench_p;
    y int;
begin
    select * into prm from bench_p;
    for y in prm.last_year - prm.years + 1 .. prm.last_year loop
        truncate bench_doc, bench_line;
        insert into bench_doc
        select (y - (prm.last_year - prm.years + 1)) * prm.docs + r,
               to_char(make_date(y, 1, 1) + (r - 1) % 365, 'YYYYMMDD'),
               lpad(((r - 1) % 10 + 1)::text, 2, '0')
          from generate_series(1, prm.docs) r;
        insert into bench_line
        select n, l, 'M' || lpad(m::text, 5, '0'), m
          from bench_doc
         cross join generate_series(1, 200) l
         cross join lateral (select case when l <= 20 then 1 else ((n - 1) * 180 + l - 21) % 19999 + 2 end as m) x;

        insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh,
                            kcrkd1_jsrbh, kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_zy)
        select n, 'CR' || lpad(n::text, 7, '0'), 'A2', d, 'G' || lpad((n % 100 + 1)::text, 3, '0'), '01', '001',
               '系统管理员', '系统管理员', 1, ckbh, '入库' || n
          from bench_doc
         order by n;

        insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_slv, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj,
                            kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
        select n, l, wlbh, 13, q, case when m % 10 = 0 then q * 0.5 else 0 end, p, round(p * 1.13, 6),
               round(q * p, 2), round(q * round(p * 1.13, 6), 2)
          from bench_line
         cross join lateral (select (10 + (n + l) % 7)::numeric as q, (1 + (m % 100) / 4.0)::numeric(18,6) as p) x
         order by n, l;

        insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_bmbh,
                            kcckd1_jsrbh, kcckd1_zdr, kcckd1_shr, kcckd1_shbz, kcckd1_ckcbh, kcckd1_zy)
        select n, 'XC' || lpad(n::text, 7, '0'), 'B2', d, 'K' || lpad((n % 100 + 1)::text, 3, '0'), '02', '002',
               '系统管理员', '系统管理员', 1, ckbh, '出库' || n
          from bench_doc
         order by n;

        insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_slv, kcckd2_sfsl, kcckd2_fsfsl, kcckd2_xsdj,
                            kcckd2_xshsdj, kcckd2_xsje, kcckd2_xshsje, kcckd2_dj, kcckd2_je)
        select n, l, wlbh, 13, q, case when m % 10 = 0 then q * 0.5 else 0 end, p * 1.5, round(p * 1.5 * 1.13, 6),
               round(q * p * 1.5, 2), round(q * round(p * 1.5 * 1.13, 6), 2), p, round(q * p, 2)
          from bench_line
         cross join lateral (select (1 + (n * 3 + l) % 8)::numeric as q, (1 + (m % 100) / 4.0)::numeric(18,6) as p) x
         order by n, l;
    end loop;
end $$;
drop table bench_doc, bench_line;

update kcrkd1 set kcrkd1_je = b.s
  from (select kcrkd2_lsbh, round(sum(kcrkd2_hsje), 2) s from kcrkd2 group by 1) b
 where kcrkd1_lsbh = b.kcrkd2_lsbh;
update kcckd1 set kcckd1_je = b.s
  from (select kcckd2_lsbh, round(sum(kcckd2_xshsje), 2) s from kcckd2 group by 1) b
 where kcckd1_lsbh = b.kcckd2_lsbh;

-- the closing stock the period and year closes left: each year end before 2025, each month of
-- 2025 before December, in date order (each one starts from the one before it)
do $$
declare
    prm bench_p;
    y int;
    m int;
begin
    select * into prm from bench_p;
    for y in prm.last_year - prm.years + 1 .. prm.last_year - 1 loop
        perform qv_stock_closing_write(to_char(make_date(y, 12, 31), 'YYYYMMDD'));
    end loop;
    for m in 1 .. 11 loop
        perform qv_stock_closing_write(to_char(make_date(prm.last_year, m, 1) + interval '1 month' - interval '1 day',
                                               'YYYYMMDD'));
    end loop;
end $$;

drop table bench_p;
