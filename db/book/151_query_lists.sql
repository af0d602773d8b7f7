-- The query lists of the document types (the menu commands named after a type with 查询) and the
-- overview of all documents. A list shows one row per document line with its header and orders by
-- 日期 and 单据号; every list carries 日期, 单据号, 流水号 (the header's serial) and 凭证类型, which
-- the list's commands read. The lists of the reference sources, the money documents and the
-- invoices exist already: they keep their rows and 顺序 (the pickers carry by column) and gain the
-- columns they lack after their own, carried by nothing.

-- The state of an order, shown by name: 0 open, 1 ended, 2 stopped by the user.
create table lsddzt (
    lsddzt_bh char(1) primary key,
    lsddzt_mc varchar(20) not null unique
);
insert into lsddzt (lsddzt_bh, lsddzt_mc) values ('0', '正常'), ('1', '结束'), ('2', '中止');

insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd,
                      iojcbdzd_bzmc, iojcbdzd_filter, iojcbdzd_sxxs)
select coalesce(max(iojcbdzd_bh), 0) + 1, 'DDZT', '订单状态', 'LSDDZT', 'LSDDZT_BH', 'LSDDZT_MC', '订单状态', '', 0
  from iojcbdzd;

-- The types whose lists did not exist yet: their own tables, no code.
insert into iobdzd (iobdzd_mc, iobdzd_htable, iobdzd_ftable, iobdzd_hvkey, iobdzd_fvkey, iobdzd_ioflag)
select d.iobdzd_mc || '查询', d.iobdzd_htable, d.iobdzd_ftable, d.iobdzd_hvkey, d.iobdzd_fvkey, 0
  from iobdzd d
 where d.iobdzd_mc in ('形态转换单', '调拨移库单', '盘盈入库单', '盘亏出库单', '金额调整单');

-- kind: P purchase receipt, R receipt at cost, A amount adjustment, S sales issue, I issue at cost,
-- T transfer, X conversion, PO/SO orders, F invoices, M money documents (MD with a department).
-- partner: the form shows a partner its list lacks (an invoice has its own). q, fq: the line's
-- quantity columns.
create temporary table qv_list (form text primary key, h text, l text, kind text, partner boolean, q text, fq text);
insert into qv_list values
    ('采购入库单', 'KCRKD1', 'KCRKD2', 'P',  true,  'SSSL', 'FSSSL'),
    ('委外回收单', 'KCRKD1', 'KCRKD2', 'P',  true,  'SSSL', 'FSSSL'),
    ('完工入库单', 'KCRKD1', 'KCRKD2', 'R',  false, 'SSSL', 'FSSSL'),
    ('其他入库单', 'KCRKD1', 'KCRKD2', 'R',  true,  'SSSL', 'FSSSL'),
    ('盘盈入库单', 'KCRKD1', 'KCRKD2', 'R',  false, 'SSSL', 'FSSSL'),
    ('金额调整单', 'KCRKD1', 'KCRKD2', 'A',  true,  'SSSL', 'FSSSL'),
    ('销售出库单', 'KCCKD1', 'KCCKD2', 'S',  true,  'SFSL', 'FSFSL'),
    ('领料出库单', 'KCCKD1', 'KCCKD2', 'I',  false, 'SFSL', 'FSFSL'),
    ('其他出库单', 'KCCKD1', 'KCCKD2', 'I',  true,  'SFSL', 'FSFSL'),
    ('盘亏出库单', 'KCCKD1', 'KCCKD2', 'I',  false, 'SFSL', 'FSFSL'),
    ('委外出库单', 'KCCKD1', 'KCCKD2', 'I',  true,  'SFSL', 'FSFSL'),
    ('调拨移库单', 'KCYKD1', 'KCYKD2', 'T',  false, 'SL',   'FSL'),
    ('形态转换单', 'KCYXD1', 'KCYXD2', 'X',  false, 'SL',   'FSL'),
    ('采购订单',   'CGDD1',  'CGDD2',  'PO', true,  'SL',   'FSL'),
    ('销售订单',   'XSDD1',  'XSDD2',  'SO', true,  'SL',   'FSL'),
    ('采购发票',   'CGFP1',  'CGFP2',  'F',  false, 'SSSL', 'FSSSL'),
    ('委外发票',   'CGFP1',  'CGFP2',  'F',  false, 'SSSL', 'FSSSL'),
    ('销售发票',   'XSFP1',  'XSFP2',  'F',  false, 'SFSL', 'FSFSL'),
    ('付款单',     'FKD1',   'FKD2',   'MD', true,  null,   null),
    ('收款单',     'SKD1',   'SKD2',   'MD', true,  null,   null),
    ('应付款单',   'YFKD1',  'YFKD2',  'M',  true,  null,   null),
    ('应收款单',   'YSKD1',  'YSKD2',  'M',  true,  null,   null);

-- src: H.x a header column, L.x a line column; PARTNER the header's partner; Q, FQ the quantities;
-- JE, HSJE the amounts (a sales line's under XS names), CJE a sales issue's cost; WLMC, GGXH read
-- from the material, MBMC the feature item's name. A caption a list has already is not added again.
-- A lookup shows its name through a join; one table joined twice in a list needs distinct aliases.
-- kinds: the kinds that list the column (NULL: all).
create temporary table qv_col (seq int, src text, caption text, type text, width int, filter int, total int,
                               help text, glzd text, lmark text, kinds text[]);
insert into qv_col values
    (1,  'H.YWRQ',  '日期',     'D',  1200, 1, 0, '',     '',       '',     null),
    (2,  'H.SJDH',  '单据号',   'S',  1400, 1, 0, '',     '',       '',     null),
    (3,  'H.LSBH',  '流水号',   'S',  1000, 0, 0, '',     '',       '',     null),
    (4,  'H.PJLX',  '凭证类型', 'S',  1200, 1, 0, 'DJLX', 'IOBDZD', '',     null),
    (5,  'PARTNER', '往来户',   'S',  2400, 1, 0, 'DWBZ', 'ZWDWZD', '',     null),
    (6,  'H.RKCBH', '入库仓',   'S',  1600, 1, 0, 'CKBZ', 'LSCKZD', 'rkc',  '{P,R,A,T,X}'),
    (7,  'H.CKCBH', '出库仓',   'S',  1600, 1, 0, 'CKBZ', 'LSCKZD', 'ckc',  '{S,I,T,X}'),
    (8,  'H.BMBH',  '部门',     'S',  1600, 1, 0, 'BMBZ', 'LSBMZD', 'bm',   '{P,R,A,S,I,T,X,PO,SO,MD}'),
    (9,  'H.JSRBH', '经办人',   'S',  1200, 1, 0, 'ZYBZ', 'LSZYZD', 'jsr',  null),
    (10, 'H.DDZT',  '订单状态', 'S',  1000, 1, 0, 'DDZT', 'LSDDZT', 'ddzt', '{PO,SO}'),
    (11, 'H.JHRQ',  '交货日期', 'D',  1200, 1, 0, '',     '',       '',     '{PO,SO}'),
    (12, 'H.FPH',   '发票号',   'S',  1400, 1, 0, '',     '',       '',     '{P,A,S}'),
    (13, 'H.ZY',    '摘要',     'S',  3000, 1, 0, '',     '',       '',     null),
    (14, 'H.ZDR',   '制单',     'S',  1200, 1, 0, '',     '',       '',     null),
    (15, 'H.SHR',   '审核人',   'S',  1200, 1, 0, '',     '',       '',     null),
    (16, 'H.SHBZ',  '审核',     'C',  800,  0, 0, '',     '',       '',     null),
    (17, 'H.HZBZ',  '红字',     'C',  800,  0, 0, '',     '',       '',     '{P,R,A,S,I,T,X,PO,SO,F}'),
    (20, 'L.WLBH',  '物料编号', 'S',  1400, 1, 0, '',     '',       '',     '{P,R,A,S,I,T,X,PO,SO,F}'),
    (21, 'WLMC',    '物料名称', 'S',  2000, 1, 0, 'WLBZ', '',       '',     '{P,R,A,S,I,T,X,PO,SO,F}'),
    (22, 'GGXH',    '规格型号', 'S',  1600, 1, 0, '',     '',       '',     '{P,R,A,S,I,T,X,PO,SO,F}'),
    (23, 'MBMC',    '特征项',   'S',  1200, 1, 0, '',     '',       '',     '{P,R,A,S,I,T,X,PO,SO,F}'),
    (24, 'L.PCH',   '批号',     'S',  1200, 1, 0, '',     '',       '',     '{P,R,A,S,I,T,X,PO,SO,F}'),
    (25, 'L.FLZT',  '分录状态', 'S',  1000, 1, 0, 'FLZT', 'LSFLZT', 'flzt', '{X}'),
    (26, 'FQ',      '辅数',     'NF', 1000, 0, 1, '',     '',       '',     '{P,R,A,S,I,T,X}'),
    (27, 'Q',       '数量',     'NZ', 1000, 1, 1, '',     '',       '',     '{P,R,A,S,I,T,X,F}'),
    (28, 'L.DJ',    '单价',     'ND', 1100, 0, 0, '',     '',       '',     '{R,I,T,X}'),
    (29, 'JE',      '金额',     'NJ', 1200, 1, 1, '',     '',       '',     '{P,R,A,S,I,T,X,PO,SO,F}'),
    (30, 'HSJE',    '含税金额', 'NJ', 1200, 1, 1, '',     '',       '',     '{P,S,PO,SO,F}'),
    (31, 'CJE',     '成本金额', 'NJ', 1200, 1, 1, '',     '',       '',     '{S}'),
    (32, 'L.FLH',   '分录号',   'S',  700,  0, 0, '',     '',       '',     '{P,R,A,S,I,T,X,PO,SO,F}'),
    (33, 'L.BZ',    '备注',     'S',  2000, 1, 0, '',     '',       '',     '{P,R,A,S,I,T,X,PO,SO,F}');

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 合计, 切换, 帮助, glzd, lmark)
select n.list, n.field, n.caption, n.type,
       coalesce((select max(t.顺序) from sys_tbcolumn t where t.表名 = n.list and t.表头 = 0), 0) +
           row_number() over (partition by n.list order by n.seq),
       0, n.width, 1, n.filter, n.total, (n.glzd <> '')::int, n.help, n.glzd, n.lmark
  from (select s.form || '查询' as list, c.seq, c.caption, c.type, c.width, c.filter, c.total, c.help, c.glzd,
               c.lmark,
               case
                   when c.src = 'PARTNER' then s.h || '_DWBH'
                   when c.src like 'H.%' then s.h || '_' || substr(c.src, 3)
                   when c.src like 'L.%' then s.l || '_' || substr(c.src, 3)
                   when c.src = 'Q' then s.l || '_' || s.q
                   when c.src = 'FQ' then s.l || '_' || s.fq
                   when c.src in ('JE', 'HSJE') and (s.kind in ('S', 'SO') or s.h = 'XSFP1') then s.l || '_XS' || c.src
                   when c.src in ('JE', 'HSJE') then s.l || '_' || c.src
                   when c.src = 'CJE' then s.l || '_JE'
                   when c.src = 'MBMC' then format('qv_feature_name(%s_MBBH)', s.l)
                   else format('(select lswlzd_%s from lswlzd where lswlzd_wlbh=%s_WLBH)', lower(c.src), s.l)
               end as field
          from qv_list s
          join qv_col c on (c.kinds is null or s.kind = any (c.kinds)) and (c.src <> 'PARTNER' or s.partner)
         where not exists (select 1 from sys_tbcolumn t where t.表名 = s.form || '查询' and t.显示名 = c.caption)
       ) n;

-- What the lists had already: quantities and amounts are summed, text, date and amount columns
-- offered to the filter, and a material's name takes the material picker, which writes names.
update sys_tbcolumn t
   set 合计 = case when t.类型 in ('NF', 'NZ', 'NJ') then 1 else t.合计 end,
       筛选 = case when t.类型 in ('S', 'D', 'NJ') and t.显示名 not in ('流水号', '分录号') then 1 else t.筛选 end,
       帮助 = case when t.显示名 = '物料名称' and t.切换 = 0 and t.帮助 = '' then 'WLBZ' else t.帮助 end
  from qv_list s
 where t.表名 = s.form || '查询';

drop table qv_list, qv_col;

-- The overview of all documents that move current accounts.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 合计, 切换, 帮助, glzd)
select '业务单据总览', c.field, c.caption, c.type, c.seq, 0, c.width, 1, c.filter, c.total, (c.glzd <> '')::int,
       c.help, c.glzd
  from (values
    (1,  'FF_YWRQ', '日期',     'D',  1200, 1, 0, '',     ''),
    (2,  'FF_SJDH', '单据号',   'S',  1400, 1, 0, '',     ''),
    (3,  'FF_LSBH', '流水号',   'S',  1000, 0, 0, '',     ''),
    (4,  'FF_PJLX', '业务类型', 'S',  1200, 1, 0, 'DJLX', 'IOBDZD'),
    (5,  'FF_DWBH', '往来户',   'S',  2400, 1, 0, 'DWBZ', 'ZWDWZD'),
    (6,  'FF_BMBH', '部门',     'S',  1600, 1, 0, 'BMBZ', 'LSBMZD'),
    (7,  'FF_ZY',   '摘要',     'S',  3000, 1, 0, '',     ''),
    (8,  'FF_JE',   '金额',     'NJ', 1400, 1, 1, '',     ''),
    (9,  'FF_SHBZ', '审核',     'C',  800,  0, 0, '',     ''),
    (10, 'FF_GJBZ', '已开票',   'C',  800,  0, 0, '',     '')
  ) as c(seq, field, caption, type, width, filter, total, help, glzd);

-- The overview's node of the recorded write-offs filters its list as the others do.
update sys_tbcolumn
   set 筛选 = 1
 where 表名 = '往来核销单' and 类型 in ('S', 'D', 'NJ') and 显示名 <> '流水号';

-- Codes stand left, as text, also when they are all digits.
update sys_tbcolumn
   set 对齐 = 1
 where 表名 like '%查询' and 显示名 = '物料编号';

-- The lists read the first lines of a type by date and number.
do $$
declare
    h text;
begin
    for h in select distinct lower(iobdzd_htable) from iobdzd where iobdzd_bh <> '' and iobdzd_htable <> '' loop
        execute format('create index %1$s_list_idx on %1$I (%1$s_pjlx, %1$s_ywrq, %1$s_sjdh)', h);
    end loop;
end $$;

-- Deleting from a list is a right of its own, after the operations the type's forms have.
insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, syswspace_loc, syswspace_btn, admin)
select f.syswspace_bh ||
           lpad((coalesce((select max(substr(c.syswspace_bh, length(f.syswspace_bh) + 1)::int)
                             from syswspace c
                            where c.syswspace_js = f.syswspace_js + 1
                              and c.syswspace_bh like f.syswspace_bh || '%'), 0) + 1)::text, 2, '0'),
       f.syswspace_mc || '删除', f.syswspace_js + 1, 1, f.syswspace_loc, 1, 1
  from syswspace f
  join iobdzd d on d.iobdzd_mc = f.syswspace_mc
 where f.syswspace_btn = 0 and d.iobdzd_bh <> ''
   and exists (select 1 from iobdzd q where q.iobdzd_mc = d.iobdzd_mc || '查询')
   and not exists (select 1 from syswspace x where x.syswspace_mc = d.iobdzd_mc || '删除');
