-- Invoices of the current period. The fastener supplier's receipt has been invoiced in part and the
-- invoice audited: the receipt keeps the invoiced quantities at the invoice's prices and is matched,
-- the rest waits on a remainder receipt at the receipt's prices, and the invoice's payable is open.
-- The first sales issue has its invoice entered but not yet audited.
-- Rows as the audit leaves them; the stock balances follow from the audited lines.

create temp table invoice_day as
select n, to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + n, current_date), 'YYYYMMDD') as d
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 cross join generate_series(1, 2) n
 where z.lsztxx_bh = '01';

-- The purchase invoice (serial above both the invoices' and the payables'): 3000 bolts at 0.35 of
-- the 5000 received at 0.36, and all 3000 nuts at 0.118 instead of 0.12.
create temp table invoice_line as
select * from (values
    (1, '0102001', 3000::numeric, 0.35::numeric, 5000::numeric, 0.36::numeric),
    (2, '0102002', 3000, 0.118, 3000, 0.12)
  ) v (flh, wlbh, sl, dj, received, receipt_dj);

insert into cgfp1 (cgfp1_lsbh, cgfp1_sjdh, cgfp1_pjlx, cgfp1_ywrq, cgfp1_dwbh, cgfp1_jsrbh, cgfp1_zdr, cgfp1_shr,
                   cgfp1_zy, cgfp1_djly, cgfp1_shbz)
select greatest((select coalesce(max(cgfp1_lsbh), 0) from cgfp1), (select coalesce(max(yfkd1_lsbh), 0) from yfkd1)) + 1,
       'CF0000001', 'F1', d.d, 'G002', '002', '采购员', '系统管理员', '紧固件首批到货', '采购入库单', 1
  from invoice_day d
 where d.n = 2;

-- The matched receipt, audited on the first day; its serial follows the opening receipts.
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh, kcrkd1_jsrbh,
                    kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_zy, kcrkd1_gjbz, kcrkd1_gjrq,
                    kcrkd1_fph)
select (select max(kcrkd1_lsbh) from kcrkd1) + 1, 'CR' || lpad(((select count(*) from kcrkd1) + 1)::text, 7, '0'),
       'A2', r.d, 'G002', '02', '002', '采购员', '仓库管理员', 1, '01', '紧固件首批到货', 1, i.cgfp1_ywrq,
       i.cgfp1_sjdh
  from invoice_day r
 cross join cgfp1 i
 where r.n = 1 and i.cgfp1_sjdh = 'CF0000001';

-- Its lines now hold what was invoiced, at the invoice's prices.
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_slv, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj,
                    kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
select (select max(kcrkd1_lsbh) from kcrkd1), v.flh, v.wlbh, 13, v.sl, v.sl * m.lswlzd_zhxs, v.dj,
       round(v.dj * 1.13, 6), round(v.sl * v.dj, 2), round(v.sl * round(v.dj * 1.13, 6), 2)
  from invoice_line v
  join lswlzd m on m.lswlzd_wlbh = v.wlbh
 order by v.flh;

-- The invoice's lines, each naming the receipt line it settles.
insert into cgfp2 (cgfp2_lsbh, cgfp2_flh, cgfp2_czlsbh, cgfp2_czflh, cgfp2_wlbh, cgfp2_sssl, cgfp2_fsssl, cgfp2_dj,
                   cgfp2_slv, cgfp2_hsdj, cgfp2_je, cgfp2_hsje)
select i.cgfp1_lsbh, r.kcrkd2_flh, r.kcrkd2_lsbh, r.kcrkd2_flh, r.kcrkd2_wlbh, r.kcrkd2_sssl, r.kcrkd2_fsssl,
       r.kcrkd2_dj, r.kcrkd2_slv, r.kcrkd2_hsdj, r.kcrkd2_je, r.kcrkd2_hsje
  from cgfp1 i
  join kcrkd1 h on h.kcrkd1_fph = i.cgfp1_sjdh
  join kcrkd2 r on r.kcrkd2_lsbh = h.kcrkd1_lsbh
 where i.cgfp1_sjdh = 'CF0000001'
 order by r.kcrkd2_flh;

-- The remainder: the uninvoiced 2000 bolts, a copy of the receipt under its number and "C", at the
-- receipt's price, made from the receipt (_LYBH) and not matched.
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh, kcrkd1_jsrbh,
                    kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_zy, kcrkd1_lybh)
select h.kcrkd1_lsbh + 1, h.kcrkd1_sjdh || 'C', h.kcrkd1_pjlx, h.kcrkd1_ywrq, h.kcrkd1_dwbh, h.kcrkd1_bmbh,
       h.kcrkd1_jsrbh, h.kcrkd1_zdr, h.kcrkd1_shr, 1, h.kcrkd1_rkcbh,
       '自动拆分' || h.kcrkd1_sjdh || '生成蓝字暂估价入库单', h.kcrkd1_lsbh
  from kcrkd1 h
 where h.kcrkd1_fph = 'CF0000001';

insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_slv, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj,
                    kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
select h.kcrkd1_lsbh, v.flh, v.wlbh, 13, v.received - v.sl, (v.received - v.sl) * m.lswlzd_zhxs, v.receipt_dj,
       round(v.receipt_dj * 1.13, 6), round((v.received - v.sl) * v.receipt_dj, 2),
       round((v.received - v.sl) * round(v.receipt_dj * 1.13, 6), 2)
  from kcrkd1 h
 cross join invoice_line v
  join lswlzd m on m.lswlzd_wlbh = v.wlbh
 where h.kcrkd1_sjdh = (select kcrkd1_sjdh || 'C' from kcrkd1 where kcrkd1_fph = 'CF0000001')
   and v.received <> v.sl
 order by v.flh;

-- The receipts' and the invoice's amounts: the lines' amounts including tax, rounded once.
update kcrkd1 set kcrkd1_je = b.s
  from (select kcrkd2_lsbh, round(sum(kcrkd2_hsje), 2) s from kcrkd2 group by 1) b
 where kcrkd1_lsbh = b.kcrkd2_lsbh;
update cgfp1 set cgfp1_je = coalesce((select round(sum(cgfp2_hsje), 2) from cgfp2 where cgfp2_lsbh = cgfp1_lsbh), 0)
 where cgfp1_sjdh = 'CF0000001';

-- The payable the audit made: the invoice's serial, number, date, partner and amount, open in full.
insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_dwbh, yfkd1_zdr, yfkd1_zy, yfkd1_je,
                   yfkd1_hxje, yfkd1_whxje, yfkd1_shbz, yfkd1_jzbz)
select cgfp1_lsbh, cgfp1_sjdh, 'W2', cgfp1_ywrq, cgfp1_dwbh, cgfp1_zdr, '采购发票' || cgfp1_sjdh || '自动生成', cgfp1_je,
       0, cgfp1_je, 1, 1
  from cgfp1
 where cgfp1_sjdh = 'CF0000001';

-- The sales invoice of the first sales issue, saved by the salesman: the issue's line at its
-- sales prices, ready to be audited against the issue. It is the one document of the period left
-- unaudited: until it is audited, 月末结账 refuses and names it.
insert into xsfp1 (xsfp1_lsbh, xsfp1_sjdh, xsfp1_pjlx, xsfp1_ywrq, xsfp1_dwbh, xsfp1_jsrbh, xsfp1_zdr, xsfp1_zy,
                   xsfp1_djly, xsfp1_fph)
select greatest((select coalesce(max(xsfp1_lsbh), 0) from xsfp1), (select coalesce(max(yskd1_lsbh), 0) from yskd1)) + 1,
       'XF0000001', 'F3', d.d, c.kcckd1_dwbh, c.kcckd1_jsrbh, '销售员', '首批发货开票', '销售出库单', '33002688001'
  from invoice_day d
 cross join kcckd1 c
 where d.n = 2 and c.kcckd1_sjdh = 'XC0000001';

insert into xsfp2 (xsfp2_lsbh, xsfp2_flh, xsfp2_czlsbh, xsfp2_czflh, xsfp2_wlbh, xsfp2_mbbh, xsfp2_pch, xsfp2_sfsl,
                   xsfp2_fsfsl, xsfp2_xsdj, xsfp2_slv, xsfp2_xshsdj, xsfp2_xsje, xsfp2_xshsje)
select i.xsfp1_lsbh, l.kcckd2_flh, l.kcckd2_lsbh, l.kcckd2_flh, l.kcckd2_wlbh, l.kcckd2_mbbh, l.kcckd2_pch,
       l.kcckd2_sfsl, l.kcckd2_fsfsl, l.kcckd2_xsdj, l.kcckd2_slv, l.kcckd2_xshsdj, l.kcckd2_xsje, l.kcckd2_xshsje
  from xsfp1 i
  join kcckd1 c on c.kcckd1_sjdh = 'XC0000001'
  join kcckd2 l on l.kcckd2_lsbh = c.kcckd1_lsbh
 where i.xsfp1_sjdh = 'XF0000001'
 order by l.kcckd2_flh;

drop table invoice_line, invoice_day;
