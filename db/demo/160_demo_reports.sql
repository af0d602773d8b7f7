-- A month of business after the opening stock, so the stock and current-account reports show
-- lines at once: steel, welding supplies, bearings, fasteners and reducers bought in; the machine
-- shop and the assembly shop drawing material; bearings and bolts moved between warehouses;
-- reducers sold to three customers; two payables booked and two customers' money received.
-- Everything is audited. The materials the costing runs look at (the 6204 bearings, the washers,
-- the round bar, the WPA-60 reducers and the output shafts) stay out of it, so their costs keep
-- what the costing documents show. Rows as the audit leaves them; the stock balances follow from
-- the audited lines and never go below zero on any day.

-- the days of the month, never after today
create temp table report_day as
select n, to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + n, current_date), 'YYYYMMDD') as d
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 cross join generate_series(0, 27) n
 where z.lsztxx_bh = '01';

-- Purchase receipts: serials after the book's last one, numbers after the last CR number.
create temp table report_receipt (k int, n int, dwbh text, ckbh text, zy text);
insert into report_receipt values
    (1, 4, 'G001', '01', '钢板冷轧板月度采购'),
    (2, 8, 'G004', '04', '焊丝润滑脂补货'),
    (3, 11, 'G003', '01', '6205 轴承补货'),
    (4, 15, 'G002', '01', '螺栓螺母补货'),
    (5, 19, 'G005', '03', 'WPA-80 外购成品及包装箱');

insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh, kcrkd1_jsrbh,
                    kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_zy)
select b.lsbh + v.k, 'CR' || lpad((b.n + v.k)::text, 7, '0'), 'A2', d.d, v.dwbh, '02', '002', '采购员', '仓库管理员',
       1, v.ckbh, v.zy
  from report_receipt v
 cross join (select max(kcrkd1_lsbh) as lsbh,
                    (select count(*) from kcrkd1 where kcrkd1_pjlx = 'A2' and kcrkd1_lybh is null) as n
               from kcrkd1) b
  join report_day d on d.n = v.n
 order by v.k;

insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_mbbh, kcrkd2_pch, kcrkd2_slv, kcrkd2_sssl,
                    kcrkd2_fsssl, kcrkd2_dj, kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
select h.kcrkd1_lsbh, v.flh, v.wlbh, v.mbbh, v.pch, 13, v.sl, v.sl * m.lswlzd_zhxs, v.dj, round(v.dj * 1.13, 6),
       round(v.sl * v.dj, 2), round(v.sl * round(v.dj * 1.13, 6), 2)
  from (values
    (1, 1, '0101001', '', '', 6::numeric, 1790.00::numeric),
    (1, 2, '0101003', '', '', 30, 120.00),
    (2, 1, '0104001', '', '202601-C', 200, 9.7),
    (2, 2, '0104002', '', 'RZ2602', 10, 270),
    (3, 1, '0103002', '', '', 100, 8.6),
    (4, 1, '0102001', '', '', 2000, 0.36),
    (4, 2, '0102002', '', '', 2000, 0.12),
    (5, 1, '0301002', '0102', '', 5, 1650),
    (5, 2, '0401001', '', '', 20, 45)
  ) v (k, flh, wlbh, mbbh, pch, sl, dj)
  join report_receipt r on r.k = v.k
  join kcrkd1 h on h.kcrkd1_zy = r.zy and h.kcrkd1_pjlx = 'A2'
  join lswlzd m on m.lswlzd_wlbh = v.wlbh
 order by v.k, v.flh;

update kcrkd1 set kcrkd1_je = (select round(sum(kcrkd2_hsje), 2) from kcrkd2 where kcrkd2_lsbh = kcrkd1_lsbh)
 where kcrkd1_zy in (select zy from report_receipt);

-- Transfers: bearings to the semi-finished warehouse for the assembly line, bolts to the
-- auxiliary warehouse, at the receipt prices.
create temp table report_transfer (k int, n int, ckbh text, rkcbh text, zy text, wlbh text, sl numeric,
                                   dj numeric);
insert into report_transfer values
    (1, 14, '01', '02', '6205 轴承转装配线边库', '0103002', 40, 8.45),
    (2, 16, '01', '04', '螺栓转辅料仓', '0102001', 1000, 0.36);

insert into kcykd1 (kcykd1_lsbh, kcykd1_sjdh, kcykd1_pjlx, kcykd1_ywrq, kcykd1_bmbh, kcykd1_jsrbh, kcykd1_zdr,
                    kcykd1_shr, kcykd1_shbz, kcykd1_ckcbh, kcykd1_rkcbh, kcykd1_zy)
select b.lsbh + v.k, 'DB' || lpad((b.n + v.k)::text, 7, '0'), 'D1', d.d, '04', '004', '仓库管理员', '系统管理员', 1,
       v.ckbh, v.rkcbh, v.zy
  from report_transfer v
 cross join (select coalesce(max(kcykd1_lsbh), 0) as lsbh, count(*) as n from kcykd1) b
  join report_day d on d.n = v.n
 order by v.k;

insert into kcykd2 (kcykd2_lsbh, kcykd2_flh, kcykd2_wlbh, kcykd2_sl, kcykd2_fsl, kcykd2_dj, kcykd2_je)
select h.kcykd1_lsbh, 1, v.wlbh, v.sl, v.sl * m.lswlzd_zhxs, v.dj, round(v.sl * v.dj, 2)
  from report_transfer v
  join kcykd1 h on h.kcykd1_zy = v.zy
  join lswlzd m on m.lswlzd_wlbh = v.wlbh
 order by v.k;

update kcykd1 set kcykd1_je = (select round(sum(kcykd2_je), 2) from kcykd2 where kcykd2_lsbh = kcykd1_lsbh)
 where kcykd1_zy in (select zy from report_transfer);

-- Issues: the shops' draws (B3, no partner) at the receipt prices, and reducers sold (B2) at the
-- order's prices, costed at the receipt price.
create temp table report_issue (k int, n int, pjlx text, mark text, dwbh text, bmbh text, jsrbh text, ckbh text,
                                zy text);
insert into report_issue values
    (1, 5, 'B3', 'LL', '', '0501', '006', '01', '机加工车间领用板材'),
    (2, 10, 'B2', 'XC', 'K002', '03', '003', '03', '输送机配套 WPA-80'),
    (3, 12, 'B3', 'LL', '', '0502', '006', '04', '装配车间领用焊材油脂'),
    (4, 17, 'B3', 'LL', '', '0502', '006', '02', '装配车间领用 6205 轴承'),
    (5, 21, 'B2', 'XC', 'K003', '03', '007', '03', '环保设备配套 WPA-80 天蓝'),
    (6, 24, 'B2', 'XC', 'K001', '03', '003', '03', '输送线配套 WPA-80 第二批');

insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_bmbh, kcckd1_jsrbh,
                    kcckd1_zdr, kcckd1_shr, kcckd1_shbz, kcckd1_ckcbh, kcckd1_zy)
select b.lsbh + v.k, v.mark || lpad((c.n + row_number() over (partition by v.mark order by v.k))::text, 7, '0'),
       v.pjlx, d.d, v.dwbh, v.bmbh, v.jsrbh, case v.pjlx when 'B2' then '销售员' else '仓库管理员' end,
       '仓库管理员', 1, v.ckbh, v.zy
  from report_issue v
 cross join (select max(kcckd1_lsbh) as lsbh from kcckd1) b
  join (select kcckd1_pjlx as pjlx, count(*) as n from kcckd1 group by 1) c on c.pjlx = v.pjlx
  join report_day d on d.n = v.n
 order by v.k;

insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_mbbh, kcckd2_pch, kcckd2_slv, kcckd2_sfsl,
                    kcckd2_fsfsl, kcckd2_xsdj, kcckd2_xshsdj, kcckd2_xsje, kcckd2_xshsje, kcckd2_dj, kcckd2_je)
select h.kcckd1_lsbh, v.flh, v.wlbh, v.mbbh, v.pch, 13, v.sl, v.sl * m.lswlzd_zhxs, v.xsdj,
       round(v.xsdj * 1.13, 6), round(v.sl * v.xsdj, 2), round(v.sl * round(v.xsdj * 1.13, 6), 2), v.dj,
       round(v.sl * v.dj, 2)
  from (values
    (1, 1, '0101001', '', '', 2::numeric, 0::numeric, 1780.38::numeric),
    (1, 2, '0101003', '', '', 10, 0, 118.5),
    (2, 1, '0301002', '0101', '', 3, 2300.88, 1650),
    (3, 1, '0104001', '', '202601-A', 50, 0, 9.6),
    (3, 2, '0104002', '', 'RZ2601', 2, 0, 268),
    (4, 1, '0103002', '', '', 20, 0, 8.45),
    (5, 1, '0301002', '0102', '', 2, 2400.00, 1650),
    (6, 1, '0301002', '0101', '', 2, 2300.88, 1650)
  ) v (k, flh, wlbh, mbbh, pch, sl, xsdj, dj)
  join report_issue r on r.k = v.k
  join kcckd1 h on h.kcckd1_zy = r.zy and h.kcckd1_pjlx = r.pjlx
  join lswlzd m on m.lswlzd_wlbh = v.wlbh
 order by v.k, v.flh;

-- a sales issue's amount holds its lines with tax, a draw's its lines at cost
update kcckd1 set kcckd1_je = (select round(sum(case kcckd1_pjlx when 'B2' then kcckd2_xshsje else kcckd2_je end), 2)
                                 from kcckd2 where kcckd2_lsbh = kcckd1_lsbh)
 where kcckd1_zy in (select zy from report_issue);

-- Payables booked by the accountant for the welding supplies and the bearings, open in full;
-- serials after both the payables' and the purchase invoices'.
create temp table report_payable (k int, n int, dwbh text, zy text, je numeric);
insert into report_payable values
    (1, 9, 'G004', '焊丝润滑脂货款', 5243.20),
    (2, 18, 'G003', '6205 轴承货款', 971.80);

insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_dwbh, yfkd1_jsrbh, yfkd1_zdr, yfkd1_shr,
                   yfkd1_zy, yfkd1_je, yfkd1_hxje, yfkd1_whxje, yfkd1_shbz)
select b.lsbh + v.k, 'YF' || lpad((b.n + v.k)::text, 7, '0'), 'W2', d.d, v.dwbh, '002', '李敏', '陈静', v.zy,
       v.je, 0, v.je, 1
  from report_payable v
 cross join (select greatest((select coalesce(max(yfkd1_lsbh), 0) from yfkd1),
                             (select coalesce(max(cgfp1_lsbh), 0) from cgfp1)) as lsbh,
                    (select count(*) from yfkd1 where yfkd1_sjdh like 'YF%') as n) b
  join report_day d on d.n = v.n
 order by v.k;

insert into yfkd2 (yfkd2_lsbh, yfkd2_flh, yfkd2_zcxm, yfkd2_je, yfkd2_zy)
select h.yfkd1_lsbh, 1, '006', v.je, v.zy
  from report_payable v
  join yfkd1 h on h.yfkd1_zy = v.zy
 order by v.k;

-- Customers' transfers into the bank account, audited and open in full.
create temp table report_money (k int, n int, dwbh text, zy text, je numeric);
insert into report_money values
    (1, 13, 'K002', '收 WPA-80 货款', 7799.98),
    (2, 25, 'K003', '收环保设备配套货款', 5000.00);

insert into skd1 (skd1_lsbh, skd1_sjdh, skd1_pjlx, skd1_ywrq, skd1_dwbh, skd1_bmbh, skd1_jsrbh, skd1_zdr, skd1_shr,
                  skd1_zy, skd1_je, skd1_hxje, skd1_whxje, skd1_shbz)
select b.lsbh + v.k, 'SK' || lpad((b.n + v.k)::text, 7, '0'), 'W3', d.d, v.dwbh, '03', '003', '陈静', '系统管理员',
       v.zy, v.je, 0, v.je, 1
  from report_money v
 cross join (select coalesce(max(skd1_lsbh), 0) as lsbh, count(*) as n from skd1) b
  join report_day d on d.n = v.n
 order by v.k;

insert into skd2 (skd2_lsbh, skd2_flh, skd2_zhbh, skd2_je, skd2_zy)
select h.skd1_lsbh, 1, '002', v.je, '电汇'
  from report_money v
  join skd1 h on h.skd1_zy = v.zy
 order by v.k;

drop table report_day, report_receipt, report_transfer, report_issue, report_payable, report_money;
