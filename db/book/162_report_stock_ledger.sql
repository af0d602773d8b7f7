-- 库存明细账: the band's boxes (表头=1) and the ledger's columns (表头=0) over the working table
-- rpt_sfmx. No column carries 合计: the 本期合计 line holds the period's sums, and a totals row would
-- count them twice. 流水号 stays hidden; 显示单据 reads it with 业务类型, which shows the type by the
-- name its document form bears.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 合计, 切换, 帮助, glzd)
select '库存明细账', f, caption, type, seq, head, width, shown, filter, 0, (glzd <> '')::int, help, glzd
  from (values
    ('F_QSRQ',    '起始日期', 'S',  1,  1, 1200, 1, 0, '',     ''),
    ('F_JSRQ',    '截止日期', 'S',  2,  1, 1200, 1, 0, '',     ''),
    ('F_CKMC',    '仓库名称', 'S',  3,  1, 1600, 1, 0, '',     ''),
    ('F_WLBH',    '物料编号', 'S',  4,  1, 1400, 1, 0, '',     ''),
    ('F_WLMC',    '物料名称', 'S',  5,  1, 2000, 1, 0, '',     ''),
    ('F_GGXH',    '规格型号', 'S',  6,  1, 1600, 1, 0, '',     ''),
    ('F_MBMC',    '特征项',   'S',  7,  1, 1200, 1, 0, '',     ''),
    ('F_PCH',     '批次号',   'S',  8,  1, 1200, 1, 0, '',     ''),
    ('FF_YEAR',   '年',       'S',  1,  0, 600,  1, 1, '',     ''),
    ('FF_MONTH',  '月',       'S',  2,  0, 400,  1, 1, '',     ''),
    ('FF_DAY',    '日',       'S',  3,  0, 400,  1, 1, '',     ''),
    ('FF_SJDH',   '单据号',   'S',  4,  0, 1600, 1, 1, '',     ''),
    ('FF_PJLX',   '业务类型', 'S',  5,  0, 1400, 1, 1, 'DJLX', 'IOBDZD'),
    ('FF_LSBH',   '流水号',   'S',  6,  0, 800,  0, 0, '',     ''),
    ('FF_ZY',     '摘要',     'S',  7,  0, 2000, 1, 1, '',     ''),
    ('FF_DWBH',   '往来户',   'S',  8,  0, 2000, 1, 1, 'DWBZ', 'ZWDWZD'),
    ('FF_BMBH',   '部门',     'S',  9,  0, 1400, 1, 1, 'BMBZ', 'LSBMZD'),
    ('FF_FIN',    '收入辅数', 'NF', 10, 0, 1000, 1, 0, '',     ''),
    ('FF_IN',     '收入数量', 'NZ', 11, 0, 1000, 1, 0, '',     ''),
    ('FF_JIN',    '收入金额', 'NJ', 12, 0, 1200, 1, 0, '',     ''),
    ('FF_FOUT',   '发出辅数', 'NF', 13, 0, 1000, 1, 0, '',     ''),
    ('FF_OUT',    '发出数量', 'NZ', 14, 0, 1000, 1, 0, '',     ''),
    ('FF_JOUT',   '发出金额', 'NJ', 15, 0, 1200, 1, 0, '',     ''),
    ('FF_FEND',   '结存辅数', 'NF', 16, 0, 1000, 1, 1, '',     ''),
    ('FF_END',    '结存数量', 'NZ', 17, 0, 1000, 1, 1, '',     ''),
    ('FF_JEND',   '结存金额', 'NJ', 18, 0, 1200, 1, 1, '',     '')
  ) as r (f, caption, type, seq, head, width, shown, filter, help, glzd);

-- Codes and names stand left, also when a code is all digits.
update sys_tbcolumn set 对齐 = 1
 where 表名 in ('库存明细账')
   and 类型 = 'S' and 表头 = 0 and 字段名 not in ('FF_YEAR', 'FF_MONTH', 'FF_DAY');
