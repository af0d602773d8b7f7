-- The import of opening balances: two dictionary forms over the payables and receivables, whose
-- grid shows the stored documents and whose inserts write what a sheet row carries. The serial and
-- the type are hidden: the import writes them, with the memo and the audit marks, whatever a sheet
-- holds there. Neither form is a document type: their FROM text is the table followed by the
-- lookups' joins.

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 新增, 更新, 主键, 必填, 置空, 切换, 帮助, glzd)
select f.form, f.tbl || '_' || c.sfx, coalesce(c.caption, f.partner), c.type, c.seq, 0, c.width, c.shown, c.ins, 0,
       c.key, c.req, 0, (c.help <> '')::int, case when c.help = '' then '' else f.help end,
       case when c.help = '' then '' else 'ZWDWZD' end
  from (values ('供应商期初余额', 'YFKD1', '供应商', 'GYSBZ'),
               ('客户期初余额',   'YSKD1', '客户',   'KHBZ')) as f(form, tbl, partner, help)
 cross join (values
    (1, 'SJDH', '单据号', 'S',  1400, 1, 1, 0, 0, ''),
    (2, 'YWRQ', '日期',   'D',  1200, 1, 1, 0, 0, ''),
    (3, 'DWBH', null,     'S',  2400, 1, 1, 0, 1, 'X'),
    (4, 'JE',   '金额',   'NJ', 1400, 1, 1, 0, 1, ''),
    (5, 'ZY',   '摘要',   'S',  2400, 1, 0, 0, 0, ''),
    (6, 'LSBH', '流水号', 'N',  1000, 0, 1, 1, 0, ''),
    (7, 'PJLX', '单据类型', 'S', 800, 0, 1, 0, 0, '')
 ) as c(seq, sfx, caption, type, width, shown, ins, key, req, help);
