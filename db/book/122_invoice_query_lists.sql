-- The query lists of the three invoices (their menu commands 采购发票查询 and so on): the
-- invoices' lines with their header, for the query view and the find command, which filters them
-- by the header's type code (purchase and outsourcing invoices share their tables).
insert into iobdzd (iobdzd_mc, iobdzd_htable, iobdzd_ftable, iobdzd_hvkey, iobdzd_fvkey, iobdzd_ioflag)
select d.iobdzd_mc || '查询', d.iobdzd_htable, d.iobdzd_ftable, d.iobdzd_hvkey, d.iobdzd_fvkey, 0
  from iobdzd d
 where d.iobdzd_mc in ('采购发票', '委外发票', '销售发票');

-- src: H.x a header column, L.x a line column; Q, JE and HSJE the line's quantity and amounts
-- (the sales invoice's under XS names); WLMC read from the material. forms: the forms that list
-- the column (NULL: all).
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 切换, 帮助, glzd)
select d.iobdzd_mc || '查询',
       case
           when c.src like 'H.%' then d.iobdzd_htable || '_' || substr(c.src, 3)
           when c.src like 'L.%' then d.iobdzd_ftable || '_' || substr(c.src, 3)
           when c.src = 'Q' then d.iobdzd_slzd
           when c.src in ('JE', 'HSJE') and d.iobdzd_htable = 'XSFP1' then d.iobdzd_ftable || '_XS' || c.src
           when c.src in ('JE', 'HSJE') then d.iobdzd_ftable || '_' || c.src
           else format('(select lswlzd_wlmc from lswlzd where lswlzd_wlbh=%s_WLBH)', d.iobdzd_ftable)
       end,
       c.caption, c.type, row_number() over (partition by d.iobdzd_mc order by c.seq), 0, c.width, 1, c.filter,
       (c.glzd <> '')::int, c.help, c.glzd
  from iobdzd d
 cross join (values
    (1,  'H.YWRQ',  '日期',     'D',  1200, 1, '',      '',       null::text[]),
    (2,  'H.SJDH',  '单据号',   'S',  1400, 1, '',      '',       null),
    (3,  'H.LSBH',  '流水号',   'S',  1000, 0, '',      '',       null),
    (4,  'H.PJLX',  '凭证类型', 'S',  1200, 0, 'DJLX',  'IOBDZD', null),
    (5,  'H.DWBH',  '供应商',   'S',  2400, 1, 'GYSBZ', 'ZWDWZD', '{采购发票,委外发票}'),
    (5,  'H.DWBH',  '客户',     'S',  2400, 1, 'KHBZ',  'ZWDWZD', '{销售发票}'),
    (6,  'H.FPH',   '发票号',   'S',  1400, 1, '',      '',       '{销售发票}'),
    (7,  'L.WLBH',  '物料编号', 'S',  1400, 1, '',      '',       null),
    (8,  'WLMC',    '物料名称', 'S',  2000, 1, '',      '',       null),
    (9,  'L.PCH',   '批号',     'S',  1200, 1, '',      '',       null),
    (10, 'Q',       '数量',     'NZ', 1000, 0, '',      '',       null),
    (11, 'JE',      '金额',     'NJ', 1200, 0, '',      '',       null),
    (12, 'HSJE',    '含税金额', 'NJ', 1200, 0, '',      '',       null),
    (13, 'H.ZY',    '摘要',     'S',  3000, 1, '',      '',       null),
    (14, 'H.ZDR',   '制单',     'S',  1200, 1, '',      '',       null),
    (15, 'H.SHR',   '审核人',   'S',  1200, 1, '',      '',       null),
    (16, 'H.SHBZ',  '审核',     'C',  800,  0, '',      '',       null),
    -- the line's own entry, by which the find command orders a document's lines
    (17, 'L.FLH',   '分录号',   'S',  800,  0, '',      '',       null)
 ) as c(seq, src, caption, type, width, filter, help, glzd, forms)
 where d.iobdzd_mc in ('采购发票', '委外发票', '销售发票')
   and (c.forms is null or d.iobdzd_mc = any (c.forms));
