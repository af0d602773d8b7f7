-- The forms of the fifteen stock and order documents: their header fields and grid columns, the
-- grid formulas, the lookups they show through, and the reference relations of the order-based
-- receipts and issues. Rows are written from a few templates per family of forms; the result is
-- plain rows, which nothing regenerates.

-- The line state of a form conversion, shown by name and stored as the number costing compares.
create table lsflzt (
    lsflzt_bh smallint primary key,
    lsflzt_mc varchar(20) not null unique
);
insert into lsflzt (lsflzt_bh, lsflzt_mc) values (-1, '转换前'), (1, '转换后');

-- The document title shows the type name and stores its code; the grid shows a material's name
-- and specification beside its code; a conversion line shows its state.
insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd,
                      iojcbdzd_bzmc, iojcbdzd_filter, iojcbdzd_sxxs)
values
    (11, 'DJLX', '单据类型', 'IOBDZD', 'IOBDZD_BH',   'IOBDZD_MC',   '单据类型', ' and IOBDZD_BH<>''''', 0),
    (12, 'WLMC', '物料信息', 'LSWLZD', 'LSWLZD_WLBH', 'LSWLZD_WLMC', '',         '', 0),
    (13, 'GGXH', '物料信息', 'LSWLZD', 'LSWLZD_WLBH', 'LSWLZD_GGXH', '',         '', 0),
    (14, 'FLZT', '分录状态', 'LSFLZT', 'LSFLZT_BH',   'LSFLZT_MC',   '分录状态', '', 0);

-- Which family each form belongs to:
--   P purchase receipt priced with tax, W outsourced return (P plus its two cost columns),
--   R receipt at a typed cost, A amount adjustment (an amount only),
--   S sales issue (sales prices with tax, cost read-only), I issue at cost (read-only),
--   T transfer and X conversion (cost read-only), PO/SO purchase and sales orders.
-- q and fq are the quantity and auxiliary-quantity columns of the line table.
create temporary table qv_form (form text primary key, h text, l text, kind text, q text, fq text);
insert into qv_form values
    ('采购入库单', 'KCRKD1', 'KCRKD2', 'P',  'SSSL', 'FSSSL'),
    ('委外回收单', 'KCRKD1', 'KCRKD2', 'W',  'SSSL', 'FSSSL'),
    ('完工入库单', 'KCRKD1', 'KCRKD2', 'R',  'SSSL', 'FSSSL'),
    ('其他入库单', 'KCRKD1', 'KCRKD2', 'R',  'SSSL', 'FSSSL'),
    ('盘盈入库单', 'KCRKD1', 'KCRKD2', 'R',  'SSSL', 'FSSSL'),
    ('金额调整单', 'KCRKD1', 'KCRKD2', 'A',  'SSSL', 'FSSSL'),
    ('销售出库单', 'KCCKD1', 'KCCKD2', 'S',  'SFSL', 'FSFSL'),
    ('领料出库单', 'KCCKD1', 'KCCKD2', 'I',  'SFSL', 'FSFSL'),
    ('其他出库单', 'KCCKD1', 'KCCKD2', 'I',  'SFSL', 'FSFSL'),
    ('盘亏出库单', 'KCCKD1', 'KCCKD2', 'I',  'SFSL', 'FSFSL'),
    ('委外出库单', 'KCCKD1', 'KCCKD2', 'I',  'SFSL', 'FSFSL'),
    ('调拨移库单', 'KCYKD1', 'KCYKD2', 'T',  'SL',   'FSL'),
    ('形态转换单', 'KCYXD1', 'KCYXD2', 'X',  'SL',   'FSL'),
    ('采购订单',   'CGDD1',  'CGDD2',  'PO', 'SL',   'FSL'),
    ('销售订单',   'XSDD1',  'XSDD2',  'SO', 'SL',   'FSL');

-- Header fields: only columns the forms' controls bind. forms: the forms that show the field (NULL:
-- all); a field listed twice has one row per caption. lmark aliases a warehouse joined twice.
create temporary table qv_head (seq int, sfx text, caption text, type text, width int, ins int, upd int, key int,
                                req int, clr int, help text, glzd text, forms text[]);
insert into qv_head values
    (10,  'LSBH',  '流水号',     'S', 1000, 1, 0, 1, 0, 0, '',      '',       null),
    (20,  'SJDH',  '单据号',     'S', 1400, 1, 0, 0, 0, 1, '',      '',       null),
    (30,  'PJLX',  '单据类型',   'S', 1400, 1, 0, 0, 0, 0, 'DJLX',  'IOBDZD', null),
    (40,  'YWRQ',  '日期',       'D', 1200, 1, 1, 0, 1, 1, '',      '',       null),
    (50,  'DWBH',  '供应商',     'S', 2400, 1, 1, 0, 1, 1, 'GYSBZ', 'ZWDWZD',
        '{采购入库单,委外回收单,金额调整单,委外出库单,采购订单}'),
    (50,  'DWBH',  '客户',       'S', 2400, 1, 1, 0, 1, 1, 'KHBZ',  'ZWDWZD', '{销售出库单,销售订单}'),
    (50,  'DWBH',  '往来户',     'S', 2400, 1, 1, 0, 0, 1, 'DWBZ',  'ZWDWZD', '{其他入库单,其他出库单}'),
    (60,  'BMBH',  '部门',       'S', 1600, 1, 1, 0, 0, 1, 'BMBZ',  'LSBMZD', null),
    (70,  'JSRBH', '经办人',     'S', 1200, 1, 1, 0, 0, 1, 'ZYBZ',  'LSZYZD', null),
    (80,  'CKCBH', '出库仓',     'S', 1600, 1, 1, 0, 1, 1, 'CKBZ',  'LSCKZD',
        '{销售出库单,领料出库单,其他出库单,盘亏出库单,委外出库单,调拨移库单,形态转换单}'),
    (90,  'RKCBH', '入库仓',     'S', 1600, 1, 1, 0, 1, 1, 'CKBZ',  'LSCKZD',
        '{采购入库单,委外回收单,完工入库单,其他入库单,盘盈入库单,金额调整单,调拨移库单,形态转换单}'),
    (100, 'FPH',   '发票号',     'S', 1400, 1, 1, 0, 0, 1, '',      '',       '{采购入库单,委外回收单,金额调整单,销售出库单}'),
    (110, 'QCBZ',  '期初暂估',   'C', 1000, 1, 1, 0, 0, 1, '',      '',       '{采购入库单}'),
    (110, 'QCBZ',  '期初未结算', 'C', 1000, 1, 1, 0, 0, 1, '',      '',       '{销售出库单}'),
    (120, 'JHRQ',  '交货日期',   'D', 1200, 1, 1, 0, 0, 1, '',      '',       '{采购订单,销售订单}'),
    (130, 'LLYT',  '领料用途',   'S', 2000, 1, 1, 0, 0, 1, '',      '',       '{领料出库单}'),
    (140, 'DJLY',  '单据来源',   'S', 1400, 1, 1, 0, 0, 1, '',      '',       null),
    (150, 'ZY',    '摘要',       'S', 3000, 1, 1, 0, 0, 1, '',      '',       null),
    (160, 'ZDR',   '制单',       'S', 1200, 1, 0, 0, 0, 1, '',      '',       null),
    (170, 'SHR',   '审核人',     'S', 1200, 0, 0, 0, 0, 1, '',      '',       null),
    (180, 'HZBZ',  '红字',       'C', 800,  1, 0, 0, 0, 1, '',      '',       null),
    (190, 'SHBZ',  '审核',       'C', 800,  0, 0, 0, 0, 1, '',      '',       null);

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 新增, 更新, 主键, 必填, 置空, 切换, 帮助, glzd,
                          lmark)
select f.form, f.h || '_' || t.sfx, t.caption, t.type,
       row_number() over (partition by f.form order by t.seq), 1, t.width, t.ins, t.upd, t.key, t.req, t.clr,
       (t.glzd <> '')::int, t.help, t.glzd,
       -- the two warehouses of a transfer or a conversion join one table twice
       case when f.kind in ('T', 'X') and t.help = 'CKBZ' then lower(t.sfx) else '' end
  from qv_form f
  join qv_head t on t.forms is null or f.form = any (t.forms);

-- Grid columns. sfx Q and FQ stand for the form's quantity columns. kinds: the families that show
-- the column (NULL: all). The sales family keeps its sales prices under the captions the
-- purchase side uses, so that lines copied by caption between documents land in place.
create temporary table qv_line (seq int, sfx text, caption text, type text, width int, align int, ins int, upd int,
                                key int, total int, help text, glzd text, lmark text, shown int, fixed int, ro int,
                                kinds text[]);
insert into qv_line values
    (10,  'ID',     'fid',        'S',  800,  9, 0, 0, 1, 0, '',     '',       '',     0, 1, 1, null),
    (20,  'LSBH',   '流水号',     'S',  800,  9, 1, 0, 0, 0, '',     '',       '',     0, 1, 1, null),
    (30,  'FLH',    '分录号',     'S',  700,  4, 1, 1, 0, 0, '',     '',       '',     1, 0, 1, null),
    (40,  'FLZT',   '分录状态',   'S',  1000, 4, 1, 1, 0, 0, 'FLZT', 'LSFLZT', '',     1, 0, 0, '{X}'),
    (50,  'WLBH',   '物料编号',   'S',  1400, 1, 1, 1, 0, 0, 'WLBZ', '',       '',     1, 0, 0, null),
    (60,  'WLBH',   '物料名称',   'S',  2000, 9, 0, 0, 0, 0, 'WLMC', 'LSWLZD', 'wlmc', 1, 0, 1, null),
    (70,  'WLBH',   '规格型号',   'S',  1600, 9, 0, 0, 0, 0, 'GGXH', 'LSWLZD', 'ggxh', 1, 0, 1, null),
    (80,  'MBBH',   '特征项',     'S',  1200, 1, 1, 1, 0, 0, 'MBBZ', 'LSMB',   '',     1, 0, 0, null),
    (90,  'PCH',    '批号',       'S',  1200, 1, 1, 1, 0, 0, '',     '',       '',     1, 0, 0, null),
    (100, 'FQ',     '辅数',       'NF', 1000, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0, null),
    (110, 'Q',      '数量',       'NZ', 1000, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0, null),
    (120, 'DJ',     '单价',       'ND', 1100, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0, '{P,W,R,PO}'),
    (120, 'XSDJ',   '单价',       'ND', 1100, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0, '{S,SO}'),
    (120, 'DJ',     '单价',       'ND', 1100, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 1, '{I,T,X}'),
    (130, 'SLV',    '税率',       'NB', 800,  9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0, '{P,W,S,PO,SO}'),
    (140, 'HSDJ',   '含税单价',   'ND', 1100, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0, '{P,W,PO}'),
    (140, 'XSHSDJ', '含税单价',   'ND', 1100, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0, '{S,SO}'),
    (150, 'JE',     '金额',       'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0, '{P,W,R,A,PO}'),
    (150, 'XSJE',   '金额',       'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0, '{S,SO}'),
    (150, 'JE',     '金额',       'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 1, '{I,T,X}'),
    (160, 'HSJE',   '含税金额',   'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0, '{P,W,PO}'),
    (160, 'XSHSJE', '含税金额',   'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0, '{S,SO}'),
    (170, 'JGCB',   '加工费',     'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 1, '{W}'),
    (180, 'CLCB',   '材料成本',   'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 1, '{W}'),
    (190, 'DJ',     '成本单价',   'ND', 1100, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 1, '{S}'),
    (200, 'JE',     '成本金额',   'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 1, '{S}'),
    (210, 'CZLSBH', '参照流水号', 'S',  1000, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 1, null),
    (220, 'CZFLH',  '参照分录号', 'S',  1000, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 1, null),
    (230, 'BZ',     '备注',       'S',  2000, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0, null);

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 对齐, 新增, 更新, 主键, 合计, 切换, 帮助,
                          glzd, lmark, 不控, 只读)
select f.form, f.l || '_' || case t.sfx when 'Q' then f.q when 'FQ' then f.fq else t.sfx end, t.caption, t.type,
       row_number() over (partition by f.form order by t.seq), 0, t.width, t.shown, t.align, t.ins, t.upd, t.key,
       t.total, (t.glzd <> '')::int, t.help, t.glzd, t.lmark, t.fixed, t.ro
  from qv_form f
  join qv_line t on t.kinds is null or f.kind = any (t.kinds);

-- Grid formulas, by role: Q and FQ the quantities (the conversion writes the quantity when the
-- auxiliary quantity is typed, and formulas run only for the typed column, so both trigger), DJ
-- the price, SLV the tax rate in percent, HSDJ the price with tax, JE and HSJE the amounts, CDJ
-- and CJE the cost of a sales issue. Amounts are rounded to the cent the lines store. A typed
-- amount gives the price (none without a quantity); the save holds every line to these formulas.
create temporary table qv_fma (kinds text[], trig text, bh int, gs text, target text);
insert into qv_fma values
    ('{P,W,S,PO,SO}', 'Q',    1, 'round({Q}*{DJ},2)',              'JE'),
    ('{P,W,S,PO,SO}', 'Q',    2, 'round({Q}*{HSDJ},2)',            'HSJE'),
    ('{S}',           'Q',    3, 'round({Q}*{CDJ},2)',             'CJE'),
    ('{P,W,S,PO,SO}', 'FQ',   1, 'round({Q}*{DJ},2)',              'JE'),
    ('{P,W,S,PO,SO}', 'FQ',   2, 'round({Q}*{HSDJ},2)',            'HSJE'),
    ('{S}',           'FQ',   3, 'round({Q}*{CDJ},2)',             'CJE'),
    ('{P,W,S,PO,SO}', 'DJ',   1, '{DJ}*(1+{SLV}/100)',             'HSDJ'),
    ('{P,W,S,PO,SO}', 'DJ',   2, 'round({Q}*{DJ},2)',              'JE'),
    ('{P,W,S,PO,SO}', 'DJ',   3, 'round({Q}*{HSDJ},2)',            'HSJE'),
    ('{P,W,S,PO,SO}', 'SLV',  1, '{DJ}*(1+{SLV}/100)',             'HSDJ'),
    ('{P,W,S,PO,SO}', 'SLV',  2, 'round({Q}*{HSDJ},2)',            'HSJE'),
    ('{P,W,S,PO,SO}', 'HSDJ', 1, '{HSDJ}/nullif(1+{SLV}/100,0)',   'DJ'),
    ('{P,W,S,PO,SO}', 'HSDJ', 2, 'round({Q}*{DJ},2)',              'JE'),
    ('{P,W,S,PO,SO}', 'HSDJ', 3, 'round({Q}*{HSDJ},2)',            'HSJE'),
    ('{P,W,S,PO,SO}', 'JE',   1, '{JE}/nullif({Q},0)',             'DJ'),
    ('{P,W,S,PO,SO}', 'JE',   2, '{DJ}*(1+{SLV}/100)',             'HSDJ'),
    ('{P,W,S,PO,SO}', 'JE',   3, 'round({Q}*{HSDJ},2)',            'HSJE'),
    ('{P,W,S,PO,SO}', 'HSJE', 1, '{HSJE}/nullif({Q},0)',           'HSDJ'),
    ('{P,W,S,PO,SO}', 'HSJE', 2, '{HSDJ}/nullif(1+{SLV}/100,0)',   'DJ'),
    ('{P,W,S,PO,SO}', 'HSJE', 3, 'round({Q}*{DJ},2)',              'JE'),
    -- a typed cost, and a cost read-only in the grid kept in step with the quantity
    ('{R,I,T,X}',     'Q',    1, 'round({Q}*{DJ},2)',              'JE'),
    ('{R,I,T,X}',     'FQ',   1, 'round({Q}*{DJ},2)',              'JE'),
    ('{R}',           'DJ',   1, 'round({Q}*{DJ},2)',              'JE'),
    ('{R}',           'JE',   1, '{JE}/nullif({Q},0)',             'DJ');

-- The columns each role names in a form.
create temporary table qv_role (form text, role text, col text, primary key (form, role));
insert into qv_role
select f.form, r.role, f.l || '_' || case r.role
        when 'Q' then f.q
        when 'FQ' then f.fq
        when 'DJ' then case when f.kind in ('S', 'SO') then 'XSDJ' else 'DJ' end
        when 'HSDJ' then case when f.kind in ('S', 'SO') then 'XSHSDJ' else 'HSDJ' end
        when 'JE' then case when f.kind in ('S', 'SO') then 'XSJE' else 'JE' end
        when 'HSJE' then case when f.kind in ('S', 'SO') then 'XSHSJE' else 'HSJE' end
        when 'CDJ' then 'DJ'
        when 'CJE' then 'JE'
        else r.role end
  from qv_form f
 cross join (values ('Q'), ('FQ'), ('DJ'), ('SLV'), ('HSDJ'), ('JE'), ('HSJE'), ('CDJ'), ('CJE')) r (role);

create function pg_temp.qv_fill_roles(p_form text, p_text text) returns text
language plpgsql as $$
declare
    v_out text := p_text;
    v_role record;
begin
    for v_role in select role, col from pg_temp.qv_role where form = p_form loop
        v_out := replace(v_out, '{' || v_role.role || '}', v_role.col);
    end loop;
    return v_out;
end $$;

insert into sysfma (sysfma_mc, sysfma_cfx, sysfma_bh, sysfma_gs, sysfma_mdx, sysfma_fxbz)
select f.form, pg_temp.qv_fill_roles(f.form, '{' || m.trig || '}'), m.bh, pg_temp.qv_fill_roles(f.form, m.gs),
       pg_temp.qv_fill_roles(f.form, '{' || m.target || '}'), 0
  from qv_form f
  join qv_fma m on f.kind = any (m.kinds);

drop function pg_temp.qv_fill_roles(text, text);
drop table qv_form, qv_head, qv_line, qv_fma, qv_role;

-- Receipts and issues take lines from audited orders of their own partner. The source header
-- table holds one type only, but the type is named all the same, as relations of shared header
-- tables must. The partner control shows the name, so the name is compared.
insert into ioyygx (ioyygx_bdmc, ioyygx_czmc, ioyygx_czbh, ioyygx_czlx, ioyygx_hzbz, ioyygx_gltj, ioyygx_zdtj)
values
    ('采购入库单', '采购订单', 'C1', 'CZ', 0, 'CGDD1_PJLX=''C1'' and CGDD1_SHBZ<>0', 'ZWDWZD_DWMC=''@KCRKD1_DWBH '''),
    ('销售出库单', '销售订单', 'C2', 'CZ', 0, 'XSDD1_PJLX=''C2'' and XSDD1_SHBZ<>0', 'ZWDWZD_DWMC=''@KCCKD1_DWBH ''');

-- Open quantities of the order lines: ordered less what audited purchase receipts (sales issues)
-- made from orders took over, found by the source serial and entry number the reference leaves
-- on each line. Red lines count with their sign. The source field of the header says that the
-- serial is an order's: serials repeat across header tables.
create index kcrkd2_cz_idx on kcrkd2 (kcrkd2_czlsbh, kcrkd2_czflh) where kcrkd2_czlsbh is not null;
create index kcckd2_cz_idx on kcckd2 (kcckd2_czlsbh, kcckd2_czflh) where kcckd2_czlsbh is not null;

-- A line's fulfilled quantities count what a year close took over of it (JZSL, JZFSL).
create view v_cgdd_open as
select d.cgdd2_id as dd_id, d.cgdd2_lsbh as dd_lsbh, d.cgdd2_flh as dd_flh, d.cgdd2_wlbh as dd_wlbh,
       d.cgdd2_mbbh as dd_mbbh, d.cgdd2_pch as dd_pch,
       coalesce(d.cgdd2_sl, 0) as dd_sl, coalesce(d.cgdd2_fsl, 0) as dd_fsl,
       d.cgdd2_jzsl + coalesce(x.sl, 0) as dd_zxsl, d.cgdd2_jzfsl + coalesce(x.fsl, 0) as dd_zxfsl,
       coalesce(d.cgdd2_sl, 0) - d.cgdd2_jzsl - coalesce(x.sl, 0) as dd_wzxsl,
       coalesce(d.cgdd2_fsl, 0) - d.cgdd2_jzfsl - coalesce(x.fsl, 0) as dd_wzxfsl
  from cgdd2 d
  left join (select l.kcrkd2_czlsbh as lsbh, l.kcrkd2_czflh as flh,
                    sum(coalesce(l.kcrkd2_sssl, 0)) as sl, sum(coalesce(l.kcrkd2_fsssl, 0)) as fsl
               from kcrkd2 l
               join kcrkd1 h on h.kcrkd1_lsbh = l.kcrkd2_lsbh
              where h.kcrkd1_pjlx = 'A2' and h.kcrkd1_djly = '采购订单' and h.kcrkd1_shbz <> 0
                and l.kcrkd2_czlsbh is not null
              group by 1, 2) x on x.lsbh = d.cgdd2_lsbh and x.flh = d.cgdd2_flh;

create view v_xsdd_open as
select d.xsdd2_id as dd_id, d.xsdd2_lsbh as dd_lsbh, d.xsdd2_flh as dd_flh, d.xsdd2_wlbh as dd_wlbh,
       d.xsdd2_mbbh as dd_mbbh, d.xsdd2_pch as dd_pch,
       coalesce(d.xsdd2_sl, 0) as dd_sl, coalesce(d.xsdd2_fsl, 0) as dd_fsl,
       d.xsdd2_jzsl + coalesce(x.sl, 0) as dd_zxsl, d.xsdd2_jzfsl + coalesce(x.fsl, 0) as dd_zxfsl,
       coalesce(d.xsdd2_sl, 0) - d.xsdd2_jzsl - coalesce(x.sl, 0) as dd_wzxsl,
       coalesce(d.xsdd2_fsl, 0) - d.xsdd2_jzfsl - coalesce(x.fsl, 0) as dd_wzxfsl
  from xsdd2 d
  left join (select l.kcckd2_czlsbh as lsbh, l.kcckd2_czflh as flh,
                    sum(coalesce(l.kcckd2_sfsl, 0)) as sl, sum(coalesce(l.kcckd2_fsfsl, 0)) as fsl
               from kcckd2 l
               join kcckd1 h on h.kcckd1_lsbh = l.kcckd2_lsbh
              where h.kcckd1_pjlx = 'B2' and h.kcckd1_djly = '销售订单' and h.kcckd1_shbz <> 0
                and l.kcckd2_czlsbh is not null
              group by 1, 2) x on x.lsbh = d.xsdd2_lsbh and x.flh = d.xsdd2_flh;
