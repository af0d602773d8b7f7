-- The query sources "<S>查询" of the document picker CQuoteBill: per source type a name with the
-- type's own tables (no document type: no code, no prefix) and the candidate columns it lists.
-- Their 顺序 is the candidate grid's column (the tick column is 0). 参照 marks what a reference
-- carries and 冲销 what a reversal carries, in 顺序: the material first, then the auxiliary
-- quantity and the quantity (each runs the conversion), then the prices; amounts are left to the
-- formulas. The source's serial and entry are listed as 流水号 and 分录号 and arrive in the target
-- as 参照流水号 and 参照分录号. An order offers its open quantity (在途数, 未完数) beside what was
-- ordered. They are also the types' query lists, whose further columns come after these.

-- kind as in the reference lists: P purchase priced with tax, S sales, R receipt at cost, I issue
-- at cost, PO/SO the orders.
create temporary table qv_src (form text primary key, h text, l text, kind text, q text, fq text, open_view text,
                               open_caption text);
insert into qv_src values
    ('采购订单',   'CGDD1',  'CGDD2',  'PO', 'SL',   'FSL',   'v_cgdd_open', '在途数'),
    ('销售订单',   'XSDD1',  'XSDD2',  'SO', 'SL',   'FSL',   'v_xsdd_open', '未完数'),
    ('采购入库单', 'KCRKD1', 'KCRKD2', 'P',  'SSSL', 'FSSSL', null, null),
    ('委外回收单', 'KCRKD1', 'KCRKD2', 'P',  'SSSL', 'FSSSL', null, null),
    ('完工入库单', 'KCRKD1', 'KCRKD2', 'R',  'SSSL', 'FSSSL', null, null),
    ('其他入库单', 'KCRKD1', 'KCRKD2', 'R',  'SSSL', 'FSSSL', null, null),
    ('销售出库单', 'KCCKD1', 'KCCKD2', 'S',  'SFSL', 'FSFSL', null, null),
    ('领料出库单', 'KCCKD1', 'KCCKD2', 'I',  'SFSL', 'FSFSL', null, null),
    ('其他出库单', 'KCCKD1', 'KCCKD2', 'I',  'SFSL', 'FSFSL', null, null),
    ('委外出库单', 'KCCKD1', 'KCCKD2', 'I',  'SFSL', 'FSFSL', null, null);

insert into iobdzd (iobdzd_mc, iobdzd_htable, iobdzd_ftable, iobdzd_hvkey, iobdzd_fvkey, iobdzd_ioflag)
select s.form || '查询', d.iobdzd_htable, d.iobdzd_ftable, d.iobdzd_hvkey, d.iobdzd_fvkey, 0
  from qv_src s
  join iobdzd d on d.iobdzd_mc = s.form;

-- src: H.x a header column, L.x a line column; Q, FQ the line's quantities (an order's open ones
-- for FQ and OPEN); WLMC/GGXH read from the material, MBMC the feature item's name; DJ/HSDJ the
-- price columns of the kind.
-- kinds: the kinds that list the column (NULL: all). carry: taken by reference and reversal.
create temporary table qv_col (seq int, src text, caption text, type text, width int, carry int, filter int,
                               kinds text[]);
insert into qv_col values
    (1,  'H.SJDH',  '单据号',   'S',  1400, 0, 1, null),
    (2,  'H.YWRQ',  '日期',     'D',  1200, 0, 1, null),
    (3,  'PARTNER', '往来户',   'S',  2400, 0, 1, null),
    (4,  'L.WLBH',  '物料编号', 'S',  1400, 1, 1, null),
    (5,  'WLMC',    '物料名称', 'S',  2000, 1, 1, null),
    (6,  'GGXH',    '规格型号', 'S',  1600, 1, 1, null),
    (7,  'MBMC',    '特征项',   'S',  1200, 1, 0, null),
    (8,  'L.PCH',   '批号',     'S',  1200, 1, 1, null),
    (9,  'FQ',      '辅数',     'NF', 1000, 1, 0, null),
    (10, 'Q',       '数量',     'NZ', 1000, 1, 1, '{P,S,R,I}'),
    (10, 'L.SL',    '订货数量', 'NZ', 1000, 0, 1, '{PO,SO}'),
    (11, 'OPEN',    null,       'NZ', 1000, 1, 0, '{PO,SO}'),
    (12, 'DJ',      '单价',     'ND', 1100, 1, 0, null),
    (13, 'L.SLV',   '税率',     'NB', 800,  1, 0, '{P,S,PO,SO}'),
    (14, 'HSDJ',    '含税单价', 'ND', 1100, 1, 0, '{P,S,PO,SO}'),
    (15, 'H.LSBH',  '流水号',   'S',  1000, 1, 0, null),
    (16, 'L.FLH',   '分录号',   'S',  700,  1, 0, null),
    (17, 'L.BZ',    '备注',     'S',  2000, 0, 0, null);

-- The partner is shown through the lookup, so that the FROM text of a query source joins the
-- partner table and a relation's partner condition (ZWDWZD_DWMC) reads the same as on the type.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 参照, 冲销, 切换, 帮助, glzd)
select s.form || '查询',
       case
           when c.src = 'PARTNER' then s.h || '_DWBH'
           when c.src like 'H.%' then s.h || '_' || substr(c.src, 3)
           when c.src like 'L.%' then s.l || '_' || substr(c.src, 3)
           when c.src = 'Q' then s.l || '_' || s.q
           when c.src = 'FQ' and s.open_view is not null then
               format('(select dd_wzxfsl from %s where dd_id=%s_ID)', s.open_view, s.l)
           when c.src = 'FQ' then s.l || '_' || s.fq
           when c.src = 'OPEN' then format('(select dd_wzxsl from %s where dd_id=%s_ID)', s.open_view, s.l)
           when c.src in ('DJ', 'HSDJ') and s.kind in ('S', 'SO') then s.l || '_XS' || c.src
           when c.src in ('DJ', 'HSDJ') then s.l || '_' || c.src
           -- the feature item by its name, which the taking line shows and its save takes
           when c.src = 'MBMC' then
               format('qv_feature_name(%s_MBBH)', s.l)
           -- the source's own joins need not be part of the query's
           else format('(select lswlzd_%s from lswlzd where lswlzd_wlbh=%s_WLBH)', lower(c.src), s.l)
       end,
       coalesce(c.caption, s.open_caption), c.type, row_number() over (partition by s.form order by c.seq), 0,
       c.width, 1, c.filter, c.carry, case when s.open_view is null then c.carry else 0 end,
       (c.src = 'PARTNER')::int, case when c.src = 'PARTNER' then 'DWBZ' else '' end,
       case when c.src = 'PARTNER' then 'ZWDWZD' else '' end
  from qv_src s
  join qv_col c on c.kinds is null or s.kind = any (c.kinds);

drop table qv_src, qv_col;
