-- The invoices take their lines from the audited receipts and issues of their partner that no
-- invoice has matched yet (<H>_GJBZ 0). The invoice's header partner control shows the name, so
-- the code is found by the name. A picked line arrives as 参照流水号 and 参照分录号 in the
-- invoice line's <L>_CZLSBH and <L>_CZFLH, which the invoice's checks read to find the stock
-- line it settles; the invoice line's own keys are never listed.
create temporary table qv_inv (form text primary key, source text, code text, h text, l text, kind text, q text,
                               fq text, partner text);
insert into qv_inv values
    ('采购发票', '采购入库单', 'A2', 'KCRKD1', 'KCRKD2', 'P', 'SSSL', 'FSSSL', 'CGFP1_DWBH'),
    ('委外发票', '委外回收单', 'A7', 'KCRKD1', 'KCRKD2', 'P', 'SSSL', 'FSSSL', 'CGFP1_DWBH'),
    ('销售发票', '销售出库单', 'B2', 'KCCKD1', 'KCCKD2', 'S', 'SFSL', 'FSFSL', 'XSFP1_DWBH');

-- An invoice moves stock, so the form picks its relation by ink: a blue invoice settles blue
-- receipts (issues), a red one the red returns, over the same list.
insert into ioyygx (ioyygx_bdmc, ioyygx_czmc, ioyygx_czbh, ioyygx_czlx, ioyygx_hzbz, ioyygx_gltj, ioyygx_zdtj)
select form, source, code, 'CZ', ink.hzbz,
       format('%s_PJLX=''%s'' and %s_SHBZ=1 and %s_GJBZ=0 and %s_HZBZ%s', h, code, h, h, h, ink.test),
       format('%s_DWBH in (select zwdwzd_dwbh from zwdwzd where zwdwzd_dwmc=''@%s '')', h, partner)
  from qv_inv
 cross join (values (0, '=0'), (1, '<>0')) as ink(hzbz, test);

-- The picker columns, in carry order after the source's number and date, which lead so that two
-- like lines of two documents are told apart. src: Q, FQ and the price roles stand for the source's
-- own columns, H.x for a header column; the names are read from the material and the code table.
create temporary table qv_pick (seq int, src text, caption text, type text, width int);
insert into qv_pick values
    (1,  'H.SJDH', '单据号',     'S',  1400),
    (2,  'H.YWRQ', '日期',       'D',  1200),
    (3,  'WLBH',   '物料编号',   'S',  1400),
    (4,  'WLMC',   '物料名称',   'S',  2000),
    (5,  'GGXH',   '规格型号',   'S',  1600),
    (6,  'MBBH',   '特征项',     'S',  1200),
    (7,  'PCH',    '批号',       'S',  1200),
    (8,  'FQ',     '辅数',       'NF', 1400),
    (9,  'Q',      '数量',       'NZ', 1400),
    (10, 'DJ',     '单价',       'ND', 1500),
    (11, 'SLV',    '税率',       'NB', 800),
    (12, 'HSDJ',   '含税单价',   'ND', 1500),
    (13, 'LSBH',   '参照流水号', 'S',  1000),
    (14, 'FLH',    '参照分录号', 'S',  1000);

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 参照, 冲销)
select '参照' || s.source,
       case
           when p.src = 'Q' then s.l || '_' || s.q
           when p.src = 'FQ' then s.l || '_' || s.fq
           when p.src in ('DJ', 'HSDJ') and s.kind = 'S' then s.l || '_XS' || p.src
           when p.src like 'H.%' then s.h || '_' || substr(p.src, 3)
           -- the feature item by its name, as the document lines show and save it
           when p.src = 'MBBH' then
               format('qv_feature_name(%s_MBBH)', s.l)
           when p.src in ('WLMC', 'GGXH') then
               format('(select lswlzd_%s from lswlzd where lswlzd_wlbh=%s_WLBH)', lower(p.src), s.l)
           else s.l || '_' || p.src
       end,
       p.caption, p.type, p.seq, 0, p.width, 1,
       (p.caption in ('物料编号', '物料名称', '规格型号', '批号', '单据号', '日期'))::int, 1, 0
  from qv_inv s
  cross join qv_pick p;

drop table qv_inv, qv_pick;
