-- The money documents: payments (FKD), payables (YFKD), receipts (SKD) and receivables (YSKD).
-- A header holds the partner and the amount; its lines are keyed by a settlement account, an
-- expense item or an income item from the auxiliary data. Serials are unique per header table;
-- payables and receivables share theirs with the purchase and sales invoices that make them.

-- Auxiliary data: short coded lists under categories. An entry's code is unique over the whole
-- table, so a code names the entry alone; a name is unique within its category.
create table lsfzzllb (
    lsfzzllb_bh varchar(20) primary key,
    lsfzzllb_mc varchar(100) not null default '',
    constraint lsfzzllb_bh_set check (lsfzzllb_bh <> '')
);
create unique index lsfzzllb_mc_idx on lsfzzllb (lsfzzllb_mc) where lsfzzllb_mc <> '';

create table lsfzzlzd (
    lsfzzlzd_bh   varchar(40) primary key,
    lsfzzlzd_lbbh varchar(20) not null default '',
    lsfzzlzd_mc   varchar(100) not null,
    constraint lsfzzlzd_mc_set check (btrim(lsfzzlzd_mc) <> ''),
    constraint lsfzzlzd_mc_key unique (lsfzzlzd_lbbh, lsfzzlzd_mc)
);

-- The categories the money lines draw from, named by the lookups' filters below.
insert into lsfzzllb (lsfzzllb_bh, lsfzzllb_mc) values ('01', '结算账户'), ('02', '收入项目'), ('03', '支出项目');

-- One lookup per category: a picker lists only its category's entries, and a name shown in a
-- line is found again within the same category.
insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd,
                      iojcbdzd_bzmc, iojcbdzd_filter, iojcbdzd_sxxs)
select 14 + n, code, '辅助资料', 'LSFZZLZD', 'LSFZZLZD_BH', 'LSFZZLZD_MC', category,
       format(' and LSFZZLZD_LBBH=(select LSFZZLLB_BH from LSFZZLLB where LSFZZLLB_MC=%L)', category), 0
  from (values (1, 'ZHBZ', '结算账户'), (2, 'SRBZ', '收入项目'), (3, 'ZCBZ', '支出项目')) as v(n, code, category);

-- The dictionary view carries each lookup's filter, which the name-to-code conversion of a save
-- applies as the pickers do.
create or replace view v_tbcolumn as
select t.*, j.iojcbdzd_bh, j.iojcbdzd_table, j.iojcbdzd_byzd, j.iojcbdzd_vkey, j.iojcbdzd_filter
  from sys_tbcolumn t
  left join iojcbdzd j on j.iojcbdzd_bzbh = t.帮助 and t.帮助 <> '';

-- Headers. _JE is the document's amount, _HXJE what write-offs took, _WHXJE what is still open;
-- _JZBZ marks a document an invoice made. Flags are 0 or 1; the amounts are never NULL, so that
-- the comparisons of audit, unaudit and write-off hold.
create temporary table qv_money (h text primary key, l text, item text, department boolean, amount boolean);
insert into qv_money values
    ('fkd1',  'fkd2',  'zhbh', true,  false),
    ('yfkd1', 'yfkd2', 'zcxm', false, true),
    ('skd1',  'skd2',  'zhbh', true,  false),
    ('yskd1', 'yskd2', 'srxm', false, true);

do $$
declare
    m record;
begin
    for m in select * from pg_temp.qv_money loop
        execute format($sql$
create table %1$I (
    %1$s_lsbh  integer primary key,
    %1$s_sjdh  varchar(20) not null default '',
    %1$s_pjlx  varchar(4) not null,
    %1$s_ywrq  char(8) not null check (qv_is_date8(%1$s_ywrq)),
    %1$s_dwbh  varchar(40) not null default '',
    %1$s_jsrbh varchar(40) not null default '',
    %1$s_zdr   varchar(50) not null default '',
    %1$s_shr   varchar(50) not null default '',
    %1$s_zy    varchar(200) not null default '',
    %1$s_je    numeric(18,2) not null default 0,
    %1$s_hxje  numeric(18,2) not null default 0,
    %1$s_whxje numeric(18,2) not null default 0,
    %1$s_shbz  smallint not null default 0 check (%1$s_shbz in (0, 1)),
    %1$s_jzbz  smallint not null default 0 check (%1$s_jzbz in (0, 1))
);
-- opening balances may come without a number
create unique index %1$s_sjdh_idx on %1$I (%1$s_sjdh) where %1$s_sjdh <> '';
create index %1$s_ywrq_idx on %1$I (%1$s_ywrq);
create index %1$s_dwbh_idx on %1$I (%1$s_dwbh);

create table %2$I (
    %2$s_id    integer generated always as identity primary key,
    %2$s_lsbh  integer not null references %1$I (%1$s_lsbh) on delete cascade,
    %2$s_flh   integer,
    %2$s_%3$s  varchar(40) not null default '',
    %2$s_je    numeric(18,2) not null default 0,
    %2$s_zy    varchar(200) not null default ''
);
create index %2$s_lsbh_idx on %2$I (%2$s_lsbh);
$sql$, m.h, m.l, m.item);
        if m.department then
            execute format('alter table %1$I add column %1$s_bmbh varchar(40) not null default %2$L', m.h, '');
        end if;
    end loop;
end $$;

-- the payment's account of the whole document, bound by the control table
alter table fkd1 add column fkd1_zhbh varchar(40) not null default '';

-- Header fields, as the forms bind them. forms: the header tables that have the field.
create temporary table qv_head (seq int, sfx text, caption text, type text, width int, ins int, upd int, key int,
                                req int, clr int, help text, glzd text, forms text[]);
insert into qv_head values
    (10,  'LSBH',  '流水号',   'S',  1000, 1, 0, 1, 0, 0, '',     '',       null),
    (20,  'SJDH',  '单据号',   'S',  1400, 1, 0, 0, 0, 1, '',     '',       null),
    (30,  'PJLX',  '单据类型', 'S',  1400, 1, 0, 0, 0, 0, 'DJLX', 'IOBDZD', null),
    (40,  'YWRQ',  '日期',     'D',  1200, 1, 1, 0, 1, 1, '',     '',       null),
    (50,  'DWBH',  '往来户',   'S',  2400, 1, 1, 0, 1, 1, 'DWBZ', 'ZWDWZD', null),
    (60,  'BMBH',  '部门',     'S',  1600, 1, 1, 0, 0, 1, 'BMBZ', 'LSBMZD', '{fkd1,skd1}'),
    (70,  'JSRBH', '经办人',   'S',  1200, 1, 1, 0, 0, 1, 'ZYBZ', 'LSZYZD', null),
    (80,  'JE',    '总金额',   'NJ', 1400, 1, 1, 0, 0, 1, '',     '',       '{yfkd1,yskd1}'),
    (150, 'ZY',    '摘要',     'S',  3000, 1, 1, 0, 0, 1, '',     '',       null),
    (160, 'ZDR',   '制单',     'S',  1200, 1, 0, 0, 0, 1, '',     '',       null),
    (170, 'SHR',   '审核人',   'S',  1200, 0, 0, 0, 0, 1, '',     '',       null),
    (190, 'SHBZ',  '审核',     'C',  800,  0, 0, 0, 0, 1, '',     '',       null);

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 新增, 更新, 主键, 必填, 置空, 切换, 帮助, glzd)
select d.iobdzd_mc, d.iobdzd_htable || '_' || t.sfx, t.caption, t.type,
       row_number() over (partition by d.iobdzd_mc order by t.seq), 1, t.width, t.ins, t.upd, t.key, t.req, t.clr,
       (t.glzd <> '')::int, t.help, t.glzd
  from iobdzd d
  join pg_temp.qv_money m on m.h = lower(d.iobdzd_htable)
  join qv_head t on t.forms is null or m.h = any (t.forms)
 where d.iobdzd_bh <> '';

-- Grid columns: the line id (caption fid, as every form's line key), the serial stamped by the
-- save, the entry number, the line's item, its amount and memo. The item is shown by name and
-- stored by code.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 对齐, 新增, 更新, 主键, 必填, 合计, 切换,
                          帮助, glzd, 不控, 只读)
select d.iobdzd_mc, d.iobdzd_ftable || '_' || t.sfx, t.caption, t.type, t.seq, 0, t.width, t.shown, t.align, t.ins,
       t.upd, t.key, t.req, t.total, (t.glzd <> '')::int, t.help, t.glzd, t.fixed, t.ro
  from iobdzd d
  join pg_temp.qv_money m on m.h = lower(d.iobdzd_htable)
 cross join lateral (values
    (1, 'ID',   'fid',    'S',  800,  0, 9, 0, 0, 1, 0, 0, '',    '',         1, 1),
    (2, 'LSBH', '流水号', 'S',  800,  0, 9, 1, 0, 0, 0, 0, '',    '',         1, 1),
    (3, 'FLH',  '分录号', 'S',  700,  1, 4, 1, 1, 0, 0, 0, '',    '',         0, 1),
    (4, upper(m.item), case m.item when 'zhbh' then '账户' when 'srxm' then '收入项目' else '支出项目' end,
                          'S',  2400, 1, 1, 1, 1, 0, 1, 0,
        case m.item when 'zhbh' then 'ZHBZ' when 'srxm' then 'SRBZ' else 'ZCBZ' end, 'LSFZZLZD', 0, 0),
    (5, 'JE',   '金额',   'NJ', 1400, 1, 9, 1, 1, 0, 0, 1, '',    '',         0, 0),
    (6, 'ZY',   '分录摘要', 'S', 3000, 1, 9, 1, 1, 0, 0, 0, '',    '',         0, 0)
 ) as t(seq, sfx, caption, type, width, shown, align, ins, upd, key, req, total, help, glzd, fixed, ro)
 where d.iobdzd_bh <> '';

-- The query lists of the four types (their menu commands 付款单查询 and so on): the documents'
-- lines with their header, for the query view and the find command.
insert into iobdzd (iobdzd_mc, iobdzd_htable, iobdzd_ftable, iobdzd_hvkey, iobdzd_fvkey, iobdzd_ioflag)
select d.iobdzd_mc || '查询', d.iobdzd_htable, d.iobdzd_ftable, d.iobdzd_hvkey, d.iobdzd_fvkey, 0
  from iobdzd d
  join pg_temp.qv_money m on m.h = lower(d.iobdzd_htable)
 where d.iobdzd_bh <> '';

-- They are also the source lists of a money reversal, which takes the item and the amount.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 冲销, 切换, 帮助, glzd)
select d.iobdzd_mc || '查询',
       case when c.part = 'H' then d.iobdzd_htable else d.iobdzd_ftable end || '_' || coalesce(c.sfx, upper(m.item)),
       coalesce(c.caption, case m.item when 'zhbh' then '账户' when 'srxm' then '收入项目' else '支出项目' end),
       c.type, c.seq, 0, c.width, 1, c.filter, (c.part = 'L' and c.sfx is distinct from 'FLH')::int,
       (c.glzd <> '')::int, coalesce(c.help,
           case m.item when 'zhbh' then 'ZHBZ' when 'srxm' then 'SRBZ' else 'ZCBZ' end), c.glzd
  from iobdzd d
  join pg_temp.qv_money m on m.h = lower(d.iobdzd_htable)
 cross join (values
    (1,  'H', 'YWRQ', '日期',     'D',  1200, 1, '',     ''),
    (2,  'H', 'SJDH', '单据号',   'S',  1400, 1, '',     ''),
    (3,  'H', 'LSBH', '流水号',   'S',  1000, 0, '',     ''),
    (4,  'H', 'PJLX', '凭证类型', 'S',  1200, 0, 'DJLX', 'IOBDZD'),
    (5,  'H', 'DWBH', '往来户',   'S',  2400, 1, 'DWBZ', 'ZWDWZD'),
    (6,  'L', null,   null,       'S',  2400, 1, null,   'LSFZZLZD'),
    (7,  'L', 'JE',   '金额',     'NJ', 1400, 0, '',     ''),
    (8,  'H', 'ZY',   '摘要',     'S',  3000, 1, '',     ''),
    (9,  'H', 'ZDR',  '制单',     'S',  1200, 1, '',     ''),
    (10, 'H', 'SHR',  '审核人',   'S',  1200, 1, '',     ''),
    -- the line's own key, by which a reversal reads the line it takes
    (11, 'L', 'FLH',  '分录号',   'S',  800,  0, '',     '')
 ) as c(seq, part, sfx, caption, type, width, filter, help, glzd)
 where d.iobdzd_bh <> '';

drop table qv_head, pg_temp.qv_money;

-- A select list names its columns by caption: two shown columns of one form with one caption
-- would make the print data ambiguous.
create unique index sys_tbcolumn_shown_caption on sys_tbcolumn (表名, 显示名) where 显示 = 1;

-- The rights of the money forms' remaining commands, after the seven every document type has
-- (01-07). 红字参照\n冲销 is the reversal's whole prompt, line feed included.
insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, syswspace_loc, syswspace_btn, admin)
select f.syswspace_bh || lpad((7 + o.n)::text, 2, '0'), f.syswspace_mc || o.op, f.syswspace_js + 1, 1,
       f.syswspace_loc, 1, 1
  from syswspace f
  join iobdzd d on d.iobdzd_mc = f.syswspace_mc
 cross join unnest(array['取消', '前单', '后单', '蓝字', '红字', '复制', '删除分录', '刷新', '查找单据',
                         E'红字参照\n冲销']) with ordinality as o(op, n)
 where f.syswspace_btn = 0 and d.iobdzd_type = 'WLL' and d.iobdzd_bh <> '';
