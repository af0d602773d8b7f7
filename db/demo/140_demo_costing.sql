-- Documents of the current period for the costing runs. The 6204 bearings, the round bar and the
-- WPA-60 reducers are costed by the moving average, the washers by the full-month weighted
-- average. A second lot of bearings and one of washers came in dearer than the opening stock; the
-- assembly shop has drawn both at the opening prices and part of the bearings went to the
-- semi-finished warehouse, so 出库核算 gives the draw and the transfer new costs. Two grey
-- reducers were repainted sky blue (a form conversion), and a second lot of round bar went out to
-- the machine shop and came back as output shafts, written off against each other, so 入库核算
-- charges the bar's cost to the shafts. Rows as the audit and the write-off leave them; the stock
-- balances follow from the audited lines.

update lswlzd set lswlzd_hsfsbh = '01' where lswlzd_wlbh in ('0103001', '0101002', '0301001');
update lswlzd set lswlzd_hsfsbh = '02' where lswlzd_wlbh = '0102003';

-- The purchase receipts of the second lots, on the first day after the opening stock.
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh, kcrkd1_jsrbh,
                    kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_zy)
with day as (
    select to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + 1, current_date), 'YYYYMMDD') as d
      from lsztxx z
      join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
     where z.lsztxx_bh = '01'
), base as (
    select max(kcrkd1_lsbh) as lsbh,
           (select count(*) from kcrkd1 where kcrkd1_pjlx = 'A2' and kcrkd1_lybh is null) as n
      from kcrkd1
)
select b.lsbh + v.k, 'CR' || lpad((b.n + v.k)::text, 7, '0'), 'A2', d.d, v.dwbh, '02', '002', '采购员', '仓库管理员',
       1, '01', v.zy
  from (values (1, 'G002', '垫圈补货'), (2, 'G003', '轴承紧急补货')) v (k, dwbh, zy)
 cross join base b
 cross join day d
 order by v.k;

insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_slv, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj,
                    kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
select h.kcrkd1_lsbh, 1, v.wlbh, 13, v.sl, v.sl * m.lswlzd_zhxs, v.dj, round(v.dj * 1.13, 6), round(v.sl * v.dj, 2),
       round(v.sl * round(v.dj * 1.13, 6), 2)
  from (values ('垫圈补货', '0102003', 4000::numeric, 0.041::numeric), ('轴承紧急补货', '0103001', 100, 7.4))
       v (zy, wlbh, sl, dj)
  join kcrkd1 h on h.kcrkd1_zy = v.zy and h.kcrkd1_pjlx = 'A2'
  join lswlzd m on m.lswlzd_wlbh = v.wlbh
 order by h.kcrkd1_lsbh;

update kcrkd1 set kcrkd1_je = (select round(sum(kcrkd2_hsje), 2) from kcrkd2 where kcrkd2_lsbh = kcrkd1_lsbh)
 where kcrkd1_zy in ('垫圈补货', '轴承紧急补货');

-- The assembly shop's draw, two days in, at the opening prices the storekeeper typed.
insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_bmbh, kcckd1_jsrbh,
                    kcckd1_zdr, kcckd1_shr, kcckd1_shbz, kcckd1_ckcbh, kcckd1_zy)
select (select max(kcckd1_lsbh) from kcckd1) + 1, 'LL0000001', 'B3',
       to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + 2, current_date), 'YYYYMMDD'), '', '0502', '006',
       '仓库管理员', '系统管理员', 1, '01', '装配车间领用 WPA-60'
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 where z.lsztxx_bh = '01';

insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_sfsl, kcckd2_fsfsl, kcckd2_dj, kcckd2_je)
select h.kcckd1_lsbh, v.flh, v.wlbh, v.sl, v.sl * m.lswlzd_zhxs, v.dj, round(v.sl * v.dj, 2)
  from (values (1, '0103001', 50::numeric, 6.8::numeric), (2, '0102003', 3000, 0.035)) v (flh, wlbh, sl, dj)
  join kcckd1 h on h.kcckd1_sjdh = 'LL0000001'
  join lswlzd m on m.lswlzd_wlbh = v.wlbh
 order by v.flh;

-- a draw's amount holds its lines at cost, as the other draws' do
update kcckd1 set kcckd1_je = (select round(sum(kcckd2_je), 2) from kcckd2 where kcckd2_lsbh = kcckd1_lsbh)
 where kcckd1_sjdh = 'LL0000001';

-- Bearings moved to the semi-finished warehouse for the assembly line, the same day.
insert into kcykd1 (kcykd1_lsbh, kcykd1_sjdh, kcykd1_pjlx, kcykd1_ywrq, kcykd1_bmbh, kcykd1_jsrbh, kcykd1_zdr,
                    kcykd1_shr, kcykd1_shbz, kcykd1_ckcbh, kcykd1_rkcbh, kcykd1_zy)
select (select coalesce(max(kcykd1_lsbh), 0) from kcykd1) + 1, 'DB0000001', 'D1',
       to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + 2, current_date), 'YYYYMMDD'), '04', '004',
       '仓库管理员', '系统管理员', 1, '01', '02', '轴承转装配线边库'
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 where z.lsztxx_bh = '01';

insert into kcykd2 (kcykd2_lsbh, kcykd2_flh, kcykd2_wlbh, kcykd2_sl, kcykd2_fsl, kcykd2_dj, kcykd2_je)
select h.kcykd1_lsbh, 1, '0103001', 30, 0, 6.8, 204.00
  from kcykd1 h
 where h.kcykd1_sjdh = 'DB0000001';

update kcykd1 set kcykd1_je = (select round(sum(kcykd2_je), 2) from kcykd2 where kcykd2_lsbh = kcykd1_lsbh)
 where kcykd1_sjdh = 'DB0000001';

-- Two grey reducers repainted sky blue in the finished-goods warehouse: the grey ones go out
-- (FLZT -1), the blue ones come in (FLZT 1), both at the reducers' cost.
insert into kcyxd1 (kcyxd1_lsbh, kcyxd1_sjdh, kcyxd1_pjlx, kcyxd1_ywrq, kcyxd1_bmbh, kcyxd1_jsrbh, kcyxd1_zdr,
                    kcyxd1_shr, kcyxd1_shbz, kcyxd1_ckcbh, kcyxd1_rkcbh, kcyxd1_zy)
select (select coalesce(max(kcyxd1_lsbh), 0) from kcyxd1) + 1, 'XZ0000001', 'D4',
       to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + 2, current_date), 'YYYYMMDD'), '0502', '006',
       '仓库管理员', '系统管理员', 1, '03', '03', 'WPA-60 改涂天蓝'
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 where z.lsztxx_bh = '01';

insert into kcyxd2 (kcyxd2_lsbh, kcyxd2_flh, kcyxd2_wlbh, kcyxd2_mbbh, kcyxd2_sl, kcyxd2_fsl, kcyxd2_dj, kcyxd2_je,
                    kcyxd2_flzt)
select h.kcyxd1_lsbh, v.flh, '0301001', v.mbbh, 2, 0, 1180, 2360.00, v.flzt
  from (values (1, '0101', -1), (2, '0102', 1)) v (flh, mbbh, flzt)
  join kcyxd1 h on h.kcyxd1_sjdh = 'XZ0000001'
 order by v.flh;

-- a conversion's amount is what it converts: its produced lines
update kcyxd1 set kcyxd1_je = (select round(sum(kcyxd2_je), 2) from kcyxd2
                                where kcyxd2_lsbh = kcyxd1_lsbh and kcyxd2_flzt = 1)
 where kcyxd1_sjdh = 'XZ0000001';

-- The second lot of round bar to the machine shop, a day in, and the 20 shafts it came back as,
-- two days in, at the shop's machining fee.
insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_bmbh, kcckd1_jsrbh,
                    kcckd1_zdr, kcckd1_shr, kcckd1_shbz, kcckd1_ckcbh, kcckd1_zy)
select (select max(kcckd1_lsbh) from kcckd1) + 1, 'WC0000002', 'B6',
       to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + 1, current_date), 'YYYYMMDD'), 'G005', '0501', '006',
       '仓库管理员', '系统管理员', 1, '01', '输出轴外协粗加工 第二批'
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 where z.lsztxx_bh = '01';

insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_slv, kcckd2_sfsl, kcckd2_fsfsl, kcckd2_dj,
                    kcckd2_je, kcckd2_hxsl)
select h.kcckd1_lsbh, 1, r.kcrkd2_wlbh, 13, 20, 20 * m.lswlzd_zhxs, r.kcrkd2_dj, round(20 * r.kcrkd2_dj, 2), 0
  from kcckd1 h
 cross join kcrkd2 r
  join lswlzd m on m.lswlzd_wlbh = r.kcrkd2_wlbh
 where h.kcckd1_sjdh = 'WC0000002' and r.kcrkd2_lsbh = 1 and r.kcrkd2_wlbh = '0101002';

insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh, kcrkd1_jsrbh,
                    kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_zy, kcrkd1_hxbz)
select (select max(kcrkd1_lsbh) from kcrkd1) + 1, 'WH0000002', 'A7',
       to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + 2, current_date), 'YYYYMMDD'), 'G005', '0501', '006',
       '仓库管理员', '系统管理员', 1, '02', '输出轴外协加工收回 第二批', 0
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 where z.lsztxx_bh = '01';

insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_slv, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj,
                    kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
select h.kcrkd1_lsbh, 1, '0201001', 13, 20, 0, 12.5, round(12.5 * 1.13, 6), round(20 * 12.5, 2),
       round(20 * round(12.5 * 1.13, 6), 2)
  from kcrkd1 h
 where h.kcrkd1_sjdh = 'WH0000002';

update kcrkd1 set kcrkd1_je = (select round(sum(kcrkd2_hsje), 2) from kcrkd2 where kcrkd2_lsbh = kcrkd1_lsbh)
 where kcrkd1_sjdh = 'WH0000002';
update kcckd1 set kcckd1_je = (select round(sum(kcckd2_je), 2) from kcckd2 where kcckd2_lsbh = kcckd1_lsbh)
 where kcckd1_sjdh = 'WC0000002';

-- The outsourcing write-off of the return against the whole issue line, dated with the return, as
-- 委外核销 records it: the return marked written off, the issue line's written-off quantity raised,
-- the return's lines in group 1 (by serial) and the issue line in group 2 (by serial and line).
insert into wwhxd1 (wwhxd1_lsbh, wwhxd1_dwbh, wwhxd1_hxrq)
select (select coalesce(max(wwhxd1_lsbh), 0) from wwhxd1) + 1, h.kcrkd1_dwbh, h.kcrkd1_ywrq
  from kcrkd1 h
 where h.kcrkd1_sjdh = 'WH0000002';

update kcrkd1 set kcrkd1_hxbz = 1 where kcrkd1_sjdh = 'WH0000002';
update kcckd2 set kcckd2_hxsl = kcckd2_hxsl + kcckd2_sfsl
  from kcckd1 h
 where h.kcckd1_lsbh = kcckd2_lsbh and h.kcckd1_sjdh = 'WC0000002';

insert into wwhxd2 (wwhxd2_lsbh, wwhxd2_groupno, wwhxd2_ywrq, wwhxd2_sjdh, wwhxd2_dwbh, wwhxd2_pjlsbh, wwhxd2_pjflh,
                    wwhxd2_pjlx, wwhxd2_wlbh, wwhxd2_bchxsl)
select w.wwhxd1_lsbh, 1, h.kcrkd1_ywrq, h.kcrkd1_sjdh, w.wwhxd1_dwbh, h.kcrkd1_lsbh, null, h.kcrkd1_pjlx,
       l.kcrkd2_wlbh, l.kcrkd2_sssl
  from wwhxd1 w
  join kcrkd1 h on h.kcrkd1_sjdh = 'WH0000002'
  join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh
 where w.wwhxd1_lsbh = (select max(wwhxd1_lsbh) from wwhxd1)
 order by l.kcrkd2_flh, l.kcrkd2_id;

insert into wwhxd2 (wwhxd2_lsbh, wwhxd2_groupno, wwhxd2_ywrq, wwhxd2_sjdh, wwhxd2_dwbh, wwhxd2_pjlsbh, wwhxd2_pjflh,
                    wwhxd2_pjlx, wwhxd2_wlbh, wwhxd2_bchxsl)
select w.wwhxd1_lsbh, 2, h.kcckd1_ywrq, h.kcckd1_sjdh, w.wwhxd1_dwbh, h.kcckd1_lsbh, l.kcckd2_flh, h.kcckd1_pjlx,
       l.kcckd2_wlbh, l.kcckd2_sfsl
  from wwhxd1 w
  join kcckd1 h on h.kcckd1_sjdh = 'WC0000002'
  join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh
 where w.wwhxd1_lsbh = (select max(wwhxd1_lsbh) from wwhxd1)
 order by l.kcckd2_flh;
