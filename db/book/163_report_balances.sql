-- The current-account balance summaries and detail ledgers: their dictionary rows. A summary's
-- grid groups by the partner and sums each bucket (标识 A1..A9) of its working table; a ledger
-- shows its working table's lines as they are, the 本期合计 line holding the totals.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 合计, 切换, 帮助, glzd, 标识)
select t.title, c.field, c.caption, c.type, c.seq, c.header, c.width, 1, c.filter, c.total,
       (c.glzd <> '')::int, c.help, c.glzd, c.bucket
  from (values ('供应商往来余额汇总表', '供应商', '期初应付', '期初暂估', '本期入库', '本期其他', '本期应付',
                '本期付款', '期末应付', '期末暂估', '应付及暂估合计'),
               ('客户往来余额汇总表', '客户', '期初应收', '期初未开票', '本期出库', '本期其他', '本期应收',
                '本期收款', '期末应收', '期末未开票', '往来余额合计'))
       as t(title, partner, a1, a2, a3, a4, a5, a6, a7, a8, a9),
       lateral (values
    (1,  1, 'F_GLTJ',  '过滤条件',            'S',  3000, 0, 0, '',     '',       ''),
    (1,  0, 'FF_DWBH', t.partner || '编号',   'S',  1200, 1, 0, '',     '',       ''),
    (2,  0, 'FF_DWBH', t.partner || '名称',   'S',  2800, 1, 0, 'DWBZ', 'ZWDWZD', ''),
    (3,  0, 'FF_JE',   t.a1,                  'NJ', 1400, 1, 1, '',     '',       'A1'),
    (4,  0, 'FF_JE',   t.a2,                  'NJ', 1400, 1, 1, '',     '',       'A2'),
    (5,  0, 'FF_JE',   t.a3,                  'NJ', 1400, 1, 1, '',     '',       'A3'),
    (6,  0, 'FF_JE',   t.a4,                  'NJ', 1400, 1, 1, '',     '',       'A4'),
    (7,  0, 'FF_JE',   t.a5,                  'NJ', 1400, 1, 1, '',     '',       'A5'),
    (8,  0, 'FF_JE',   t.a6,                  'NJ', 1400, 1, 1, '',     '',       'A6'),
    (9,  0, 'FF_JE',   t.a7,                  'NJ', 1400, 1, 1, '',     '',       'A7'),
    (10, 0, 'FF_JE',   t.a8,                  'NJ', 1400, 1, 1, '',     '',       'A8'),
    (11, 0, 'FF_JE',   t.a9,                  'NJ', 1600, 1, 1, '',     '',       'A9')
  ) as c(seq, header, field, caption, type, width, filter, total, help, glzd, bucket);

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 合计, 切换, 帮助, glzd)
select t.title, c.field, c.caption, c.type, c.seq, 0, c.width, c.shown, c.filter, 0, (c.glzd <> '')::int, c.help,
       c.glzd
  from (values ('供应商往来余额明细账'), ('客户往来余额明细账')) as t(title),
       (values
    (1,  'FF_YEAR',  '年',       'S',  700,  1, 0, '',     ''),
    (2,  'FF_MONTH', '月',       'S',  500,  1, 0, '',     ''),
    (3,  'FF_DAY',   '日',       'S',  500,  1, 0, '',     ''),
    (4,  'FF_SJDH',  '单据号',   'S',  1400, 1, 1, '',     ''),
    (5,  'FF_PJLX',  '业务类型', 'S',  1200, 1, 1, 'DJLX', 'IOBDZD'),
    (6,  'FF_LSBH',  '流水号',   'S',  1000, 0, 0, '',     ''),
    (7,  'FF_ZY',    '摘要',     'S',  3000, 1, 0, '',     ''),
    (8,  'FF_IN',    '增加',     'NJ', 1400, 1, 1, '',     ''),
    (9,  'FF_OUT',   '减少',     'NJ', 1400, 1, 1, '',     ''),
    (10, 'FF_END',   '余额',     'NJ', 1600, 1, 1, '',     '')
  ) as c(seq, field, caption, type, width, shown, filter, help, glzd);

-- Codes and names stand left, also when a code is all digits.
update sys_tbcolumn set 对齐 = 1
 where 表名 in ('供应商往来余额汇总表', '客户往来余额汇总表', '供应商往来余额明细账', '客户往来余额明细账')
   and 类型 = 'S' and 表头 = 0 and 字段名 not in ('FF_YEAR', 'FF_MONTH', 'FF_DAY');
