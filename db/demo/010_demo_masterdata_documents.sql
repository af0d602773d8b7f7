-- Master data of the demonstration firm (a maker of worm-gear reducers) and its first audited
-- documents: stock in the raw-material and finished-goods warehouses, an open purchase order, a
-- sales order and a sales issue against it. Everything is dated in the book's current period, so
-- a new user can enter and audit a purchase receipt and a sales issue at once.

insert into lsjldw (lsjldw_bh, lsjldw_mc) values
    ('01', '个'), ('02', '套'), ('03', '台'), ('04', '件'), ('05', '张'), ('06', '米'),
    ('07', '公斤'), ('08', '吨'), ('09', '盒'), ('10', '桶'), ('11', '卷');

insert into lswllb (lswllb_bh, lswllb_mc, lswllb_mx) values
    ('01', '原材料', 0),
    ('0101', '钢材', 1),
    ('0102', '紧固件', 1),
    ('0103', '轴承', 1),
    ('0104', '焊材及油脂', 1),
    ('02', '半成品', 0),
    ('0201', '机加工件', 1),
    ('03', '产成品', 0),
    ('0301', '蜗轮蜗杆减速机', 1),
    ('04', '包装物', 1);

-- The feature items of the reducers: their paint colour.
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values
    ('0101', '01', '机床灰 RAL7035'),
    ('0102', '01', '天蓝 RAL5015'),
    ('0103', '01', '信号红 RAL3001');

-- ZHXS: quantity in the auxiliary unit per unit (a sheet of 6 mm plate weighs 423.9 kg, a box
-- holds 100 bolts). PCGL: stock is kept per batch. MBLB: lines need a feature item of that table.
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_lbbh, lswlzd_dwbh, lswlzd_dwbhf, lswlzd_zhxs,
                    lswlzd_mblb, lswlzd_pcgl) values
    ('0101001', '钢板', 'Q235B δ6×1500×6000', '0101', '05', '07', 423.9, '', 0),
    ('0101002', '圆钢', '45# Φ50', '0101', '06', '07', 15.41, '', 0),
    ('0101003', '冷轧板', 'SPCC 1.0×1250×2500', '0101', '05', '', 0, '', 0),
    ('0102001', '螺栓', 'M8×30 GB/T 5783 8.8级 镀锌', '0102', '01', '09', 0.01, '', 0),
    ('0102002', '六角螺母', 'M8 GB/T 6170 8级 镀锌', '0102', '01', '09', 0.01, '', 0),
    ('0102003', '平垫圈', '8 GB/T 97.1 镀锌', '0102', '01', '', 0, '', 0),
    ('0103001', '深沟球轴承', '6204-2RS', '0103', '02', '', 0, '', 0),
    ('0103002', '深沟球轴承', '6205-2RS', '0103', '02', '', 0, '', 0),
    ('0104001', '实心焊丝', 'ER50-6 Φ1.2 15kg/盘', '0104', '07', '', 0, '', 1),
    ('0104002', '锂基润滑脂', '3# 15kg/桶', '0104', '10', '', 0, '', 1),
    ('0201001', '输出轴', 'WPA60-01 40Cr 调质', '0201', '04', '', 0, '', 0),
    ('0301001', '蜗轮蜗杆减速机', 'WPA-60 速比1:20', '0301', '03', '', 0, '01', 0),
    ('0301002', '蜗轮蜗杆减速机', 'WPA-80 速比1:30', '0301', '03', '', 0, '01', 0),
    ('0401001', '包装木箱', '600×400×400 免熏蒸', '04', '01', '', 0, '', 0);

-- Partners: XZBH 01 supplier, 02 customer.
insert into zwdwlb (zwdwlb_bh, zwdwlb_mc, zwdwlb_mx) values ('01', '供应商', 1), ('02', '客户', 1);

insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh) values
    ('G001', '上海宝联钢材贸易有限公司', '01', '01'),
    ('G002', '无锡恒通紧固件有限公司', '01', '01'),
    ('G003', '洛阳中原轴承销售有限公司', '01', '01'),
    ('G004', '昆山金焊焊材有限公司', '01', '01'),
    ('G005', '苏州精工减速机配套厂', '01', '01'),
    ('K001', '杭州新锐自动化设备有限公司', '02', '02'),
    ('K002', '宁波港联输送机械有限公司', '02', '02'),
    ('K003', '常州恒力环保设备有限公司', '02', '02');

insert into lsckzd (lsckzd_bh, lsckzd_mc) values
    ('01', '原料仓'), ('02', '半成品仓'), ('03', '成品仓'), ('04', '辅料仓');

insert into lsbmzd (lsbmzd_bh, lsbmzd_mc, lsbmzd_mx) values
    ('01', '总经理办公室', 1),
    ('02', '采购部', 1),
    ('03', '销售部', 1),
    ('04', '仓储部', 1),
    ('05', '生产部', 0),
    ('0501', '机加工车间', 1),
    ('0502', '装配车间', 1),
    ('06', '财务部', 1);

insert into lszyzd (lszyzd_bh, lszyzd_mc, lszyzd_bmbh) values
    ('001', '王建国', '01'),
    ('002', '李敏', '02'),
    ('003', '张伟', '03'),
    ('004', '刘洋', '04'),
    ('005', '陈静', '06'),
    ('006', '赵强', '0501'),
    ('007', '孙丽', '03');

-- The documents are dated from the first day of the current period on, never after today.
create temp table demo_day as
select n, to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD') + n, current_date), 'YYYYMMDD') as d
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 cross join generate_series(0, 2) n
 where z.lsztxx_bh = '01';

-- Purchase receipts: the opening stock, entered by the buyer and audited by the storekeeper.
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_bmbh, kcrkd1_jsrbh,
                    kcrkd1_zdr, kcrkd1_shr, kcrkd1_shbz, kcrkd1_rkcbh, kcrkd1_fph, kcrkd1_zy)
select v.lsbh, v.sjdh, 'A2', d.d, v.dwbh, '02', '002', '采购员', '仓库管理员', 1, v.rkcbh, v.fph, v.zy
  from (values
    (1, 'CR0000001', 'G001', '01', '31002600117', '期初库存 钢材'),
    (2, 'CR0000002', 'G002', '01', '', '期初库存 紧固件'),
    (3, 'CR0000003', 'G003', '01', '', '期初库存 轴承'),
    (4, 'CR0000004', 'G004', '04', '', '期初库存 焊材及油脂'),
    (5, 'CR0000005', 'G005', '03', '', '期初库存 外协减速机')
  ) v (lsbh, sjdh, dwbh, rkcbh, fph, zy)
  join demo_day d on d.n = 0;

insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_mbbh, kcrkd2_pch, kcrkd2_slv, kcrkd2_sssl,
                    kcrkd2_fsssl, kcrkd2_dj, kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje, kcrkd2_bz)
select v.lsbh, v.flh, v.wlbh, v.mbbh, v.pch, 13, v.sl, v.sl * m.lswlzd_zhxs, v.dj, round(v.dj * 1.13, 6),
       round(v.sl * v.dj, 2), round(v.sl * round(v.dj * 1.13, 6), 2), ''
  from (values
    (1, 1, '0101001', '', '', 10::numeric, 1780.38::numeric),
    (1, 2, '0101002', '', '', 120, 64.72),
    (1, 3, '0101003', '', '', 50, 118.5),
    (2, 1, '0102001', '', '', 5000, 0.36),
    (2, 2, '0102002', '', '', 5000, 0.12),
    (2, 3, '0102003', '', '', 8000, 0.035),
    (3, 1, '0103001', '', '', 200, 6.8),
    (3, 2, '0103002', '', '', 150, 8.45),
    (4, 1, '0104001', '', '202601-A', 300, 9.6),
    (4, 2, '0104001', '', '202601-B', 150, 9.8),
    (4, 3, '0104002', '', 'RZ2601', 12, 268),
    (5, 1, '0301001', '0101', '', 20, 1180),
    (5, 2, '0301001', '0102', '', 10, 1180),
    (5, 3, '0301002', '0101', '', 8, 1650),
    (5, 4, '0201001', '', '', 40, 56.4)
  ) v (lsbh, flh, wlbh, mbbh, pch, sl, dj)
  join lswlzd m on m.lswlzd_wlbh = v.wlbh
 order by v.lsbh, v.flh;

-- A purchase order for bearings, not yet received.
insert into cgdd1 (cgdd1_lsbh, cgdd1_sjdh, cgdd1_pjlx, cgdd1_ywrq, cgdd1_dwbh, cgdd1_bmbh, cgdd1_jsrbh,
                   cgdd1_zdr, cgdd1_shr, cgdd1_shbz, cgdd1_jhrq, cgdd1_zy)
select 1, 'CD0000001', 'C1', d.d, 'G003', '02', '002', '采购员', '系统管理员', 1,
       to_char(to_date(d.d, 'YYYYMMDD') + 15, 'YYYYMMDD'), '轴承补货'
  from demo_day d
 where d.n = 1;

insert into cgdd2 (cgdd2_lsbh, cgdd2_flh, cgdd2_wlbh, cgdd2_slv, cgdd2_sl, cgdd2_dj, cgdd2_hsdj, cgdd2_je,
                   cgdd2_hsje)
select 1, v.flh, v.wlbh, 13, v.sl, v.dj, round(v.dj * 1.13, 6), round(v.sl * v.dj, 2),
       round(v.sl * round(v.dj * 1.13, 6), 2)
  from (values (1, '0103001', 300::numeric, 6.8::numeric), (2, '0103002', 200, 8.45)) v (flh, wlbh, sl, dj);

-- A sales order for reducers, partly delivered by the sales issue below.
insert into xsdd1 (xsdd1_lsbh, xsdd1_sjdh, xsdd1_pjlx, xsdd1_ywrq, xsdd1_dwbh, xsdd1_bmbh, xsdd1_jsrbh,
                   xsdd1_zdr, xsdd1_shr, xsdd1_shbz, xsdd1_jhrq, xsdd1_zy)
select 1, 'XD0000001', 'C2', d.d, 'K001', '03', '003', '销售员', '系统管理员', 1,
       to_char(to_date(d.d, 'YYYYMMDD') + 10, 'YYYYMMDD'), '输送线配套减速机'
  from demo_day d
 where d.n = 1;

insert into xsdd2 (xsdd2_lsbh, xsdd2_flh, xsdd2_wlbh, xsdd2_mbbh, xsdd2_slv, xsdd2_sl, xsdd2_xsdj, xsdd2_xshsdj,
                   xsdd2_xsje, xsdd2_xshsje)
select 1, v.flh, v.wlbh, v.mbbh, 13, v.sl, v.dj, round(v.dj * 1.13, 6), round(v.sl * v.dj, 2),
       round(v.sl * round(v.dj * 1.13, 6), 2)
  from (values (1, '0301001', '0101', 5::numeric, 1637.17::numeric), (2, '0301002', '0101', 2, 2300.88))
       v (flh, wlbh, mbbh, sl, dj);

-- The sales issue of the order's first line, out of the finished-goods warehouse at the receipt cost.
insert into kcckd1 (kcckd1_lsbh, kcckd1_sjdh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh, kcckd1_bmbh, kcckd1_jsrbh,
                    kcckd1_zdr, kcckd1_shr, kcckd1_shbz, kcckd1_ckcbh, kcckd1_djly, kcckd1_zy)
select 1, 'XC0000001', 'B2', d.d, 'K001', '03', '003', '销售员', '仓库管理员', 1, '03', '销售订单', '首批发货'
  from demo_day d
 where d.n = 2;

insert into kcckd2 (kcckd2_lsbh, kcckd2_flh, kcckd2_wlbh, kcckd2_mbbh, kcckd2_slv, kcckd2_sfsl, kcckd2_xsdj,
                    kcckd2_xshsdj, kcckd2_xsje, kcckd2_xshsje, kcckd2_dj, kcckd2_je, kcckd2_czlsbh, kcckd2_czflh)
select 1, 1, o.xsdd2_wlbh, o.xsdd2_mbbh, o.xsdd2_slv, 3, o.xsdd2_xsdj, o.xsdd2_xshsdj,
       round(3 * o.xsdd2_xsdj, 2), round(3 * o.xsdd2_xshsdj, 2), r.kcrkd2_dj, round(3 * r.kcrkd2_dj, 2),
       o.xsdd2_lsbh, o.xsdd2_flh
  from xsdd2 o
  join kcrkd2 r on r.kcrkd2_wlbh = o.xsdd2_wlbh and r.kcrkd2_mbbh = o.xsdd2_mbbh
 where o.xsdd2_lsbh = 1 and o.xsdd2_flh = 1;

-- The header amounts as audit sets them: the lines' amounts including tax, rounded once.
update kcrkd1 set kcrkd1_je = b.s
  from (select kcrkd2_lsbh, round(sum(kcrkd2_hsje), 2) s from kcrkd2 group by 1) b
 where kcrkd1_lsbh = b.kcrkd2_lsbh;
update kcckd1 set kcckd1_je = b.s
  from (select kcckd2_lsbh, round(sum(kcckd2_xshsje), 2) s from kcckd2 group by 1) b
 where kcckd1_lsbh = b.kcckd2_lsbh;
update cgdd1 set cgdd1_je = b.s
  from (select cgdd2_lsbh, round(sum(cgdd2_hsje), 2) s from cgdd2 group by 1) b
 where cgdd1_lsbh = b.cgdd2_lsbh;
update xsdd1 set xsdd1_je = b.s
  from (select xsdd2_lsbh, round(sum(xsdd2_xshsje), 2) s from xsdd2 group by 1) b
 where xsdd1_lsbh = b.xsdd2_lsbh;

drop table demo_day;
