-- The forms of the write-offs: the two views' own fields, the grids of open documents they settle
-- and the lists of recorded write-offs their cancellations show.
--
-- The open-item grids have no IOBDZD row: their callers name the table (and join the lines of a
-- stock document themselves) and append the form's lookup joins. Their rows are header rows
-- (表头=1) whose 顺序 is the grid column; column 0 holds the row numbers, or 选择 in the grid of
-- returns. A column no table stores is an expression: the entry columns start at 0, and the open
-- quantity of an issue line is what its written-off quantity leaves. Only the entry columns are
-- editable (只读=0).

-- The views' own fields.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 切换, 帮助, glzd)
values
    ('往来核销', 'WLHXD1_DWBH', '往来户',   'S', 1, 1, 2400, 1, 'DWBZ', 'ZWDWZD'),
    ('往来核销', 'WLHXD1_HXRQ', '核销日期', 'D', 2, 1, 1200, 0, '',     ''),
    ('往来核销', 'WLHXD1_HXLX', '核销类型', 'S', 3, 1, 1200, 0, '',     ''),
    ('委外核销', 'WWHXD1_DWBH', '往来户',   'S', 1, 1, 2400, 1, 'DWBZ', 'ZWDWZD'),
    ('委外核销', 'WWHXD1_HXRQ', '核销日期', 'D', 2, 1, 1200, 0, '',     '');

-- The four open-item grids of the current-account write-off, one per money header table. A user
-- reads the document's kind (付款单 ...); the views read its type code from the hidden 凭证编号.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 合计, 只读, 显示, 切换, 帮助, glzd)
select f.form, coalesce(f.h || '_' || c.sfx, c.expr), c.caption, c.type, c.seq, 1, c.width, c.total, c.ro,
       c.shown, (c.help <> '')::int, c.help, c.glzd
  from (values ('未核销付款单', 'FKD1'), ('未核销应付款单', 'YFKD1'),
               ('未核销收款单', 'SKD1'), ('未核销应收款单', 'YSKD1')) as f(form, h)
 cross join (values
    (1,  'LSBH',  null, '流水号',   'S',  800,  0, 1, 1, '',     ''),
    (2,  'PJLX',  null, '单据类型', 'S',  1200, 0, 1, 1, 'DJLX', 'IOBDZD'),
    (3,  'YWRQ',  null, '业务日期', 'D',  1200, 0, 1, 1, '',     ''),
    (4,  'SJDH',  null, '单据号',   'S',  1400, 0, 1, 1, '',     ''),
    (5,  'ZY',    null, '摘要',     'S',  2400, 0, 1, 1, '',     ''),
    (6,  'JE',    null, '金额',     'NJ', 1200, 0, 1, 1, '',     ''),
    (7,  'HXJE',  null, '已核销',   'NJ', 1200, 0, 1, 1, '',     ''),
    (8,  'WHXJE', null, '未核销',   'NJ', 1200, 1, 1, 1, '',     ''),
    (9,  null,    '0',  '本次核销', 'NJ', 1200, 1, 0, 1, '',     ''),
    (10, 'PJLX',  null, '凭证编号', 'S',  800,  0, 1, 0, '',     '')
 ) as c(seq, sfx, expr, caption, type, width, total, ro, shown, help, glzd);

-- The outsourcing returns not yet written off, one row per line, after the leading 选择 column.
-- As above, the kind shows and the type code stays hidden at the end.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 合计, 切换, 帮助, glzd, lmark, 只读)
values
    ('未核销回收单', 'KCRKD1_LSBH',  '流水号',   'S',  1, 1, 800,  0, 0, '',     '',       '',     1),
    ('未核销回收单', 'KCRKD1_PJLX',  '单据类型', 'S',  2, 1, 1200, 0, 1, 'DJLX', 'IOBDZD', '',     1),
    ('未核销回收单', 'KCRKD1_YWRQ',  '业务日期', 'D',  3, 1, 1200, 0, 0, '',     '',       '',     1),
    ('未核销回收单', 'KCRKD1_SJDH',  '单据号',   'S',  4, 1, 1400, 0, 0, '',     '',       '',     1),
    ('未核销回收单', 'KCRKD2_FLH',   '分录号',   'S',  5, 1, 700,  0, 0, '',     '',       '',     1),
    ('未核销回收单', 'KCRKD2_WLBH',  '物料编号', 'S',  6, 1, 1400, 0, 0, '',     '',       '',     1),
    ('未核销回收单', 'KCRKD2_WLBH',  '物料名称', 'S',  7, 1, 2000, 0, 1, 'WLMC', 'LSWLZD', 'wlmc', 1),
    ('未核销回收单', 'KCRKD2_FSSSL', '辅数',     'NF', 8, 1, 1000, 0, 0, '',     '',       '',     1),
    ('未核销回收单', 'KCRKD2_SSSL',  '数量',     'NZ', 9, 1, 1000, 1, 0, '',     '',       '',     1),
    ('未核销回收单', 'KCRKD1_PJLX',  '凭证编号', 'S', 10, 1, 800,  0, 0, '',     '',       '',     1);

-- The open lines of the outsourcing issues.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 合计, 切换, 帮助, glzd, lmark, 只读)
values
    ('未核销委外出库单', 'KCCKD1_LSBH',                 '流水号',       'S',  1,  1, 800,  0, 0, '',     '',       '',     1),
    ('未核销委外出库单', 'KCCKD1_PJLX',                 '单据类型',     'S',  2,  1, 1200, 0, 1, 'DJLX', 'IOBDZD', '',     1),
    ('未核销委外出库单', 'KCCKD2_FLH',                  '凭证分录',     'S',  3,  1, 800,  0, 0, '',     '',       '',     1),
    ('未核销委外出库单', 'KCCKD1_YWRQ',                 '业务日期',     'D',  4,  1, 1200, 0, 0, '',     '',       '',     1),
    ('未核销委外出库单', 'KCCKD1_SJDH',                 '单据号',       'S',  5,  1, 1400, 0, 0, '',     '',       '',     1),
    ('未核销委外出库单', 'KCCKD2_WLBH',                 '物料编号',     'S',  6,  1, 1400, 0, 0, '',     '',       '',     1),
    ('未核销委外出库单', 'KCCKD2_WLBH',                 '物料名称',     'S',  7,  1, 2000, 0, 1, 'WLMC', 'LSWLZD', 'wlmc', 1),
    ('未核销委外出库单', 'KCCKD2_SFSL',                 '数量',         'NZ', 8,  1, 1000, 0, 0, '',     '',       '',     1),
    ('未核销委外出库单', 'KCCKD2_HXSL',                 '已核销数量',   'NZ', 9,  1, 1000, 0, 0, '',     '',       '',     1),
    ('未核销委外出库单', '(KCCKD2_SFSL-KCCKD2_HXSL)',   '未核销数量',   'NZ', 10, 1, 1000, 1, 0, '',     '',       '',     1),
    ('未核销委外出库单', '0',                           '本次核销数量', 'NZ', 11, 1, 1200, 1, 0, '',     '',       '',     0),
    ('未核销委外出库单', 'KCCKD1_PJLX',                 '凭证编号',     'S',  12, 1, 800,  0, 0, '',     '',       '',     1);

-- The lists of recorded write-offs, one row per line with its header, read-only: the cancellations
-- and the overview of all documents read them through their FROM texts.
insert into iobdzd (iobdzd_mc, iobdzd_htable, iobdzd_ftable, iobdzd_hvkey, iobdzd_fvkey, iobdzd_ioflag, iobdzd_type)
values
    ('往来核销单', 'WLHXD1', 'WLHXD2', 'WLHXD1_LSBH', 'WLHXD2_LSBH', 0, 'WLL'),
    ('委外核销单', 'WWHXD1', 'WWHXD2', 'WWHXD1_LSBH', 'WWHXD2_LSBH', 0, '');

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 合计, 切换, 帮助, glzd, lmark, 只读)
select f.form, f.h || c.sfx, c.caption, c.type,
       row_number() over (partition by f.form order by c.seq), 1, c.width, c.total,
       (c.help <> '')::int, c.help, c.glzd, c.lmark, 1
  from (values ('往来核销单', 'WLHXD'), ('委外核销单', 'WWHXD')) as f(form, h)
 cross join (values
    (1,  '1_LSBH',    '流水号',   'S',  800,  0, '',     '',       '',     null::text),
    (2,  '1_HXRQ',    '日期',     'D',  1200, 0, '',     '',       '',     null),
    (3,  '1_HXLX',    '核销类型', 'S',  1200, 0, '',     '',       '',     'WLHXD'),
    (4,  '1_DWBH',    '往来户',   'S',  2400, 0, 'DWBZ', 'ZWDWZD', '',     null),
    (5,  '2_GROUPNO', '组别',     'S',  600,  0, '',     '',       '',     null),
    (6,  '2_PJLX',    '凭证类型', 'S',  1200, 0, 'DJLX', 'IOBDZD', '',     null),
    (7,  '2_PJLSBH',  '凭证流水', 'S',  800,  0, '',     '',       '',     null),
    (8,  '2_PJFLH',   '凭证分录', 'S',  800,  0, '',     '',       '',     'WWHXD'),
    (9,  '2_SJDH',    '单据号',   'S',  1400, 0, '',     '',       '',     null),
    (10, '2_YWRQ',    '业务日期', 'D',  1200, 0, '',     '',       '',     null),
    (11, '2_WLBH',    '物料编号', 'S',  1400, 0, '',     '',       '',     'WWHXD'),
    (12, '2_WLBH',    '物料名称', 'S',  2000, 0, 'WLMC', 'LSWLZD', 'wlmc', 'WWHXD'),
    (13, '2_BCHXJE',  '本次核销', 'NJ', 1200, 1, '',     '',       '',     'WLHXD'),
    (14, '2_BCHXSL',  '核销数量', 'NZ', 1000, 1, '',     '',       '',     'WWHXD')
 ) as c(seq, sfx, caption, type, width, total, help, glzd, lmark, kind)
 where c.kind is null or c.kind = f.h;

-- Material codes stand left, as text, also when they are all digits.
update sys_tbcolumn set 对齐 = 1
 where 表名 in ('未核销回收单', '未核销委外出库单', '委外核销单') and 显示名 = '物料编号';

-- The outsourcing grids' type codes are for the views, not for reading.
update sys_tbcolumn set 显示 = 0
 where 表名 in ('未核销回收单', '未核销委外出库单') and 显示名 = '凭证编号';
