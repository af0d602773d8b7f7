-- Auxiliary data for the money documents, and one payable and one receipt of the current period:
-- the supplier's invoice amount owed, and a customer's transfer into the bank account.

insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc) values
    ('001', '01', '现金'),
    ('002', '01', '工商银行基本户'),
    ('003', '01', '建设银行一般户'),
    ('004', '02', '货款'),
    ('005', '02', '其他收入'),
    ('006', '03', '材料款'),
    ('007', '03', '运输费'),
    ('008', '03', '其他支出');

-- the first day of the current period, or today when that is earlier
create temp table money_day as
select to_char(least(to_date(m.sysmonth_begin, 'YYYYMMDD'), current_date), 'YYYYMMDD') as d
  from lsztxx z
  join sysmonth m on m.sysmonth_qj = z.lsztxx_dqqj
 where z.lsztxx_bh = '01';

insert into yfkd1 (yfkd1_lsbh, yfkd1_sjdh, yfkd1_pjlx, yfkd1_ywrq, yfkd1_dwbh, yfkd1_jsrbh, yfkd1_zdr, yfkd1_shr,
                   yfkd1_zy, yfkd1_je, yfkd1_whxje, yfkd1_shbz)
select 1, 'YF0000001', 'W2', d, 'G001', '002', '李敏', '陈静', '钢板货款', 12680.00, 12680.00, 1
  from money_day;
insert into yfkd2 (yfkd2_lsbh, yfkd2_flh, yfkd2_zcxm, yfkd2_je, yfkd2_zy) values
    (1, 1, '006', 12500.00, 'Q235 钢板'), (1, 2, '007', 180.00, '送货运费');

-- audited as the audit leaves it: the amount is its lines' sum, all of it open
insert into skd1 (skd1_lsbh, skd1_sjdh, skd1_pjlx, skd1_ywrq, skd1_dwbh, skd1_bmbh, skd1_jsrbh, skd1_zdr, skd1_shr,
                  skd1_zy, skd1_je, skd1_whxje, skd1_shbz)
select 1, 'SK0000001', 'W3', d, 'K001', '03', '003', '陈静', '陈静', '预收货款', 30000.00, 30000.00, 1
  from money_day;
insert into skd2 (skd2_lsbh, skd2_flh, skd2_zhbh, skd2_je, skd2_zy) values (1, 1, '002', 30000.00, '电汇');

drop table money_day;
