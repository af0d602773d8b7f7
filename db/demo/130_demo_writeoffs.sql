-- Documents waiting for a write-off. The steel supplier has been paid part of its open payable, so
-- 往来核销 (付款冲应付) lists the payment beside the payable; the gear-case machine shop has turned
-- round bar into output shafts, so 委外核销 lists its return beside the open outsourcing issue.
-- Rows as the audit leaves them; the stock balances follow from the audited lines.

create temp table writeoff_day as
select n, to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + n, current_date), 'YYYYMMDD') as d
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 cross join generate_series(1, 2) n
 where z.lsztxx_bh = '01';

-- The payment by bank transfer: audited, open in full, as the audit leaves a payment.
insert into fkd1 (fkd1_lsbh, fkd1_sjdh, fkd1_pjlx, fkd1_ywrq, fkd1_dwbh, fkd1_bmbh, fkd1_jsrbh, fkd1_zdr, fkd1_shr,
                  fkd1_zy, fkd1_je, fkd1_hxje, fkd1_whxje, fkd1_shbz)
select (select coalesce(max(fkd1_lsbh), 0) from fkd1) + 1,
       'FK' || lpad(((select count(*) from fkd1) + 1)::text, 7, '0'), 'W1', d.d, 'G001', '06', '005', '会计',
       '系统管理员', '支付钢板货款', 10000.00, 0, 10000.00, 1
  from writeoff_day d
 where d.n = 2;
insert into fkd2 (fkd2_lsbh, fkd2_flh, fkd2_zhbh, fkd2_je, fkd2_zy)
select fkd1_lsbh, 1, '002', 10000.00, '电汇'
  from fkd1
 where fkd1_sjdh = 'FK' || lpad((select count(*) from fkd1)::text, 7, '0');

-- The outsourcing issue: 40 round bars out of the raw-material warehouse at their receipt cost, to
-- be machined into output shafts; no quantity written off yet.
insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_bmbh, kcckd1_jsrbh,
                    kcckd1_zdr, kcckd1_shr, kcckd1_shbz, kcckd1_ckcbh, kcckd1_zy)
select (select max(kcckd1_lsbh) from kcckd1) + 1, 'WC0000001', 'B6', d.d, 'G005', '0501', '006', '仓库管理员',
       '系统管理员', 1, '01', '输出轴外协粗加工'
  from writeoff_day d
 where d.n = 1;

insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_slv, kcckd2_sfsl, kcckd2_fsfsl, kcckd2_dj,
                    kcckd2_je, kcckd2_hxsl)
select h.kcckd1_lsbh, 1, r.kcrkd2_wlbh, 13, 40, 40 * m.lswlzd_zhxs, r.kcrkd2_dj, round(40 * r.kcrkd2_dj, 2), 0
  from kcckd1 h
 cross join kcrkd2 r
  join lswlzd m on m.lswlzd_wlbh = r.kcrkd2_wlbh
 where h.kcckd1_sjdh = 'WC0000001' and r.kcrkd2_lsbh = 1 and r.kcrkd2_wlbh = '0101002';

-- The return of the first 38 shafts into the semi-finished warehouse, at the shop's machining fee;
-- not yet written off.
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh, kcrkd1_jsrbh,
                    kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_zy, kcrkd1_hxbz)
select (select max(kcrkd1_lsbh) from kcrkd1) + 1, 'WH0000001', 'A7', d.d, 'G005', '0501', '006', '仓库管理员',
       '系统管理员', 1, '02', '输出轴外协加工收回', 0
  from writeoff_day d
 where d.n = 2;

insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_slv, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj,
                    kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)
select h.kcrkd1_lsbh, 1, '0201001', 13, 38, 0, 12.5, round(12.5 * 1.13, 6), round(38 * 12.5, 2),
       round(38 * round(12.5 * 1.13, 6), 2)
  from kcrkd1 h
 where h.kcrkd1_sjdh = 'WH0000001';

-- The header amounts: the return's lines with tax, the issue's lines at cost.
update kcrkd1 set kcrkd1_je = (select round(sum(kcrkd2_hsje), 2) from kcrkd2 where kcrkd2_lsbh = kcrkd1_lsbh)
 where kcrkd1_sjdh = 'WH0000001';
update kcckd1 set kcckd1_je = (select round(sum(kcckd2_je), 2) from kcckd2 where kcckd2_lsbh = kcckd1_lsbh)
 where kcckd1_sjdh = 'WC0000001';

drop table writeoff_day;
