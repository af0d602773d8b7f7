-- Benchmark data: turns a fresh book into one with 1,000,000 purchase receipt headers (采购入库单,
-- CR0000001 to CR1000000, without lines) in the receipts' header table, beside 10,000 other receipts
-- (其他入库单, QR) and a few hundred numbers typed by hand in other shapes, most of which sort
-- above CR1000000. Set-based; run it on a fresh book (CBenchStockBook, or psql on a qvbook-made book).

update lsztxx set lsztxx_cshzt = 1, lsztxx_dqqj = extract(month from current_date)::int;

insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_zdr, kcrkd1_rkcbh)
select r, 'CR' || lpad(r::text, 7, '0'), 'A2', to_char(current_date, 'YYYYMMDD'), '系统管理员', '01'
  from generate_series(1, 1000000) r;

insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_zdr, kcrkd1_rkcbh)
select 1000000 + r, 'QR' || lpad(r::text, 7, '0'), 'A4', to_char(current_date, 'YYYYMMDD'), '系统管理员', '01'
  from generate_series(1, 10000) r;

-- typed by hand: longer digit runs, letters after the prefix, a lower-case prefix
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_zdr, kcrkd1_rkcbh)
select 1010000 + r, n, 'A2', to_char(current_date, 'YYYYMMDD'), '系统管理员', '01'
  from (select row_number() over () as r, n
          from (select 'CR9' || lpad(g::text, 8, '0') as n from generate_series(1, 100) g
                union all
                select 'CR1000000-' || g from generate_series(1, 100) g
                union all
                select 'CRX' || lpad(g::text, 7, '0') from generate_series(1, 100) g
                union all
                select 'cr' || lpad((2000000 + g)::text, 7, '0') from generate_series(1, 100) g) s) t;
