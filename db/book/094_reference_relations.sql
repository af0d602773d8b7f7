-- The reference and reversal relations between the document types whose tables the book has, and
-- the column lists their pickers show and carry. A picker's line is copied by caption into the
-- taking document, in list order: the material first, then the auxiliary quantity and the
-- quantity (each runs the conversion), then the prices; amounts are left to the formulas. The
-- source's serial and entry arrive as 参照流水号 and 参照分录号; the taking line's own keys are
-- never listed.

-- A document line shows and takes its feature item by name and stores the code; the lists that
-- carry a line into another document read the name through this (the code when it has none).
create function qv_feature_name(p_code text) returns text
language sql stable as $$
    select coalesce(nullif((select lsmb_mbmc from lsmb where lsmb_mbbh = p_code), ''), p_code)
$$;

-- The relation lookup takes the first row of a type pair and ink: one row each.
create unique index ioyygx_pair_ink_key on ioyygx (ioyygx_bdmc, ioyygx_czmc, ioyygx_hzbz);

-- An order offers only what is still open, and nothing once it is ended or stopped.
update ioyygx
   set ioyygx_gltj = ioyygx_gltj || ' and CGDD1_DDZT=''0'''
                     || ' and (select dd_wzxsl from v_cgdd_open where dd_id=CGDD2_ID)>0'
 where ioyygx_bdmc = '采购入库单' and ioyygx_czmc = '采购订单' and ioyygx_czlx = 'CZ';
update ioyygx
   set ioyygx_gltj = ioyygx_gltj || ' and XSDD1_DDZT=''0'''
                     || ' and (select dd_wzxsl from v_xsdd_open where dd_id=XSDD2_ID)>0'
 where ioyygx_bdmc = '销售出库单' and ioyygx_czmc = '销售订单' and ioyygx_czlx = 'CZ';

-- A red document reverses an audited blue one of its own type and partner.
create temporary table qv_red (form text primary key, code text, h text, l text, kind text, q text, fq text,
                               partner int);
insert into qv_red values
    ('采购入库单', 'A2', 'KCRKD1', 'KCRKD2', 'P', 'SSSL', 'FSSSL', 1),
    ('完工入库单', 'A3', 'KCRKD1', 'KCRKD2', 'R', 'SSSL', 'FSSSL', 0),
    ('其他入库单', 'A4', 'KCRKD1', 'KCRKD2', 'R', 'SSSL', 'FSSSL', 1),
    ('委外回收单', 'A7', 'KCRKD1', 'KCRKD2', 'P', 'SSSL', 'FSSSL', 1),
    ('销售出库单', 'B2', 'KCCKD1', 'KCCKD2', 'S', 'SFSL', 'FSFSL', 1),
    ('领料出库单', 'B3', 'KCCKD1', 'KCCKD2', 'I', 'SFSL', 'FSFSL', 0),
    ('其他出库单', 'B4', 'KCCKD1', 'KCCKD2', 'I', 'SFSL', 'FSFSL', 1),
    ('委外出库单', 'B6', 'KCCKD1', 'KCCKD2', 'I', 'SFSL', 'FSFSL', 1);

insert into ioyygx (ioyygx_bdmc, ioyygx_czmc, ioyygx_czbh, ioyygx_czlx, ioyygx_hzbz, ioyygx_gltj, ioyygx_zdtj)
select form, form, code, 'CX', 1,
       format('%s_PJLX=''%s'' and %s_SHBZ=1 and %s_HZBZ=0', h, code, h, h),
       case when partner = 1 then format('ZWDWZD_DWMC=''@%s_DWBH ''', h) else '' end
  from qv_red;

-- The picker columns; the filter offers the codes, names, batch, number and date. src: Q, FQ and the price roles
-- stand for the source's own columns, H.x for a header column, N.x for a header lookup read as its name; other
-- values are the expression as written. kinds: the families that list the column (NULL: all). The source's
-- number and date lead, so that two like lines of two documents are told apart; they are no column of the
-- taking grid, and a header value reaches only an empty header field of the same caption (部门, 经办人).
create temporary table qv_pick (seq int, src text, caption text, type text, width int, kinds text[]);
insert into qv_pick values
    (1,  'H.SJDH',    '单据号',     'S',  1400, null),
    (2,  'H.YWRQ',    '日期',       'D',  1200, null),
    (3,  'WLBH',      '物料编号',   'S',  1400, null),
    (4,  'WLMC',      '物料名称',   'S',  2000, null),
    (5,  'GGXH',      '规格型号',   'S',  1600, null),
    (6,  'MBBH',      '特征项',     'S',  1200, null),
    (7,  'PCH',       '批号',       'S',  1200, null),
    (8,  'FQ',        '辅数',       'NF', 1400, null),
    (9,  'Q',         '数量',       'NZ', 1400, null),
    (10, 'DJ',        '单价',       'ND', 1500, null),
    (11, 'SLV',       '税率',       'NB', 800,  '{P,S,PO,SO}'),
    (12, 'HSDJ',      '含税单价',   'ND', 1500, '{P,S,PO,SO}'),
    (13, 'ORDERED',   '订货数量',   'NZ', 1400, '{PO,SO}'),
    (14, 'N.BMBH',    '部门',       'S',  1400, '{PO,SO}'),
    (15, 'N.JSRBH',   '经办人',     'S',  1200, '{PO,SO}'),
    (16, 'LSBH',      '参照流水号', 'S',  1000, null),
    (17, 'FLH',       '参照分录号', 'S',  1000, null);

create temporary table qv_list (list text, h text, l text, kind text, q text, fq text, open_view text);
insert into qv_list
select '冲销' || form, h, l, kind, q, fq, null from qv_red
union all
values ('参照采购订单', 'CGDD1', 'CGDD2', 'PO', null, null, 'v_cgdd_open'),
       ('参照销售订单', 'XSDD1', 'XSDD2', 'SO', null, null, 'v_xsdd_open');

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 参照, 冲销)
select s.list,
       case
           -- an order lists its open quantities, a reversed document its own
           when p.src in ('Q', 'FQ') and s.open_view is not null then
               format('(select %s from %s where dd_id=%s_ID)', case p.src when 'Q' then 'dd_wzxsl' else 'dd_wzxfsl' end,
                      s.open_view, s.l)
           when p.src = 'Q' then s.l || '_' || s.q
           when p.src = 'FQ' then s.l || '_' || s.fq
           when p.src = 'ORDERED' then s.l || '_SL'
           when p.src in ('DJ', 'HSDJ') and s.kind in ('S', 'SO') then s.l || '_XS' || p.src
           when p.src like 'H.%' then s.h || '_' || substr(p.src, 3)
           when p.src = 'N.BMBH' then format('(select lsbmzd_mc from lsbmzd where lsbmzd_bh=%s_BMBH)', s.h)
           when p.src = 'N.JSRBH' then format('(select lszyzd_mc from lszyzd where lszyzd_bh=%s_JSRBH)', s.h)
           -- the feature item by its name, which the taking line shows and its save takes
           when p.src = 'MBBH' then
               format('qv_feature_name(%s_MBBH)', s.l)
           -- read from the material itself: the source's own joins need not be part of the list's
           when p.src in ('WLMC', 'GGXH') then
               format('(select lswlzd_%s from lswlzd where lswlzd_wlbh=%s_WLBH)', lower(p.src), s.l)
           else s.l || '_' || p.src
       end,
       p.caption, p.type, row_number() over (partition by s.list order by p.seq), 0, p.width, 1,
       -- the filter offers the codes, names, batch, number and date
       (p.caption in ('物料编号', '物料名称', '规格型号', '批号', '单据号', '日期'))::int,
       (s.open_view is not null)::int, (s.open_view is null)::int
  from qv_list s
  join qv_pick p on p.kinds is null or s.kind = any (p.kinds);

drop table qv_red, qv_pick, qv_list;
