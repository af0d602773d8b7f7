-- Benchmark data on top of stock_1m_lines.sql: every material costed by the moving average, the
-- documents spread over the days of the current period in serial order (the receipt and the issue
-- of one serial on one day, about 80 of each a day on a book of 1,000,000 lines, so every material comes in and goes out on
-- most days and its balance never runs dry), and receipt prices that move with the serial, so the
-- issues' costs change from day to day and differ from the prices the issues were entered at.

update lswlzd set lswlzd_hsfsbh = '01';

update kcrkd1
   set kcrkd1_ywrq = to_char(p.b + (kcrkd1_lsbh - 1) * p.days / p.n, 'YYYYMMDD')
  from (select to_date(m.sysmonth_begin, 'YYYYMMDD') as b, (select count(*)::int from kcrkd1) as n,
               to_date(m.sysmonth_end, 'YYYYMMDD') - to_date(m.sysmonth_begin, 'YYYYMMDD') + 1 as days
          from lsztxx z
          join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj) p;

update kcckd1
   set kcckd1_ywrq = to_char(p.b + (kcckd1_lsbh - 1) * p.days / p.n, 'YYYYMMDD')
  from (select to_date(m.sysmonth_begin, 'YYYYMMDD') as b, (select count(*)::int from kcckd1) as n,
               to_date(m.sysmonth_end, 'YYYYMMDD') - to_date(m.sysmonth_begin, 'YYYYMMDD') + 1 as days
          from lsztxx z
          join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj) p;

-- up to 40% above the first price, in steps of 5% by serial
update kcrkd2
   set kcrkd2_dj = x.dj, kcrkd2_hsdj = round(x.dj * 1.13, 6), kcrkd2_je = round(kcrkd2_sssl * x.dj, 2),
       kcrkd2_hsje = round(kcrkd2_sssl * round(x.dj * 1.13, 6), 2)
  from (select kcrkd2_id as id, round(kcrkd2_dj * (1 + (kcrkd2_lsbh % 9) * 0.05), 6) as dj from kcrkd2) x
 where kcrkd2_id = x.id;

update kcrkd1 set kcrkd1_je = b.s
  from (select kcrkd2_lsbh, round(sum(kcrkd2_hsje), 2) s from kcrkd2 group by 1) b
 where kcrkd1_lsbh = b.kcrkd2_lsbh;
