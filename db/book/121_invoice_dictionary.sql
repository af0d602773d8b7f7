-- The forms of the three invoices: their header fields and grid columns and the grid formulas, in
-- the shape of the stock documents' forms, so that lines taken by reference from a receipt or an
-- issue land by caption. The sales invoice keeps its sales prices and amounts under the captions
-- the purchase side uses.

-- the sales invoice's own invoice number (发票号), besides the document number
alter table xsfp1 add column xsfp1_fph varchar(30) not null default '';

-- q and fq are the quantity columns of the line table, p the prefix of its price and amount columns.
create temporary table qv_form (form text primary key, h text, l text, q text, fq text, p text);
insert into qv_form values
    ('采购发票', 'CGFP1', 'CGFP2', 'SSSL', 'FSSSL', ''),
    ('委外发票', 'CGFP1', 'CGFP2', 'SSSL', 'FSSSL', ''),
    ('销售发票', 'XSFP1', 'XSFP2', 'SFSL', 'FSFSL', 'XS');

-- Header fields. The partner is the supplier of both purchase-side invoices and the customer of
-- the sales invoice; the reference relations read it by the name its control shows.
create temporary table qv_head (seq int, sfx text, caption text, type text, width int, ins int, upd int, key int,
                                req int, clr int, help text, glzd text, forms text[]);
insert into qv_head values
    (10,  'LSBH',  '流水号',   'S', 1000, 1, 0, 1, 0, 0, '',      '',       null),
    (20,  'SJDH',  '单据号',   'S', 1400, 1, 0, 0, 0, 1, '',      '',       null),
    (30,  'PJLX',  '单据类型', 'S', 1400, 1, 0, 0, 0, 0, 'DJLX',  'IOBDZD', null),
    (40,  'YWRQ',  '日期',     'D', 1200, 1, 1, 0, 1, 1, '',      '',       null),
    (50,  'DWBH',  '供应商',   'S', 2400, 1, 1, 0, 1, 1, 'GYSBZ', 'ZWDWZD', '{采购发票,委外发票}'),
    (50,  'DWBH',  '客户',     'S', 2400, 1, 1, 0, 1, 1, 'KHBZ',  'ZWDWZD', '{销售发票}'),
    (70,  'JSRBH', '经办人',   'S', 1200, 1, 1, 0, 0, 1, 'ZYBZ',  'LSZYZD', null),
    (100, 'FPH',   '发票号',   'S', 1400, 1, 1, 0, 0, 1, '',      '',       '{销售发票}'),
    (140, 'DJLY',  '单据来源', 'S', 1400, 1, 1, 0, 0, 1, '',      '',       null),
    (150, 'ZY',    '摘要',     'S', 3000, 1, 1, 0, 0, 1, '',      '',       null),
    (160, 'ZDR',   '制单',     'S', 1200, 1, 0, 0, 0, 1, '',      '',       null),
    (170, 'SHR',   '审核人',   'S', 1200, 0, 0, 0, 0, 1, '',      '',       null),
    (180, 'HZBZ',  '红字',     'C', 800,  1, 0, 0, 0, 1, '',      '',       null),
    (190, 'SHBZ',  '审核',     'C', 800,  0, 0, 0, 0, 1, '',      '',       null);

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 新增, 更新, 主键, 必填, 置空, 切换, 帮助, glzd)
select f.form, f.h || '_' || t.sfx, t.caption, t.type,
       row_number() over (partition by f.form order by t.seq), 1, t.width, t.ins, t.upd, t.key, t.req, t.clr,
       (t.glzd <> '')::int, t.help, t.glzd
  from qv_form f
  join qv_head t on t.forms is null or f.form = any (t.forms);

-- Grid columns. Q and FQ stand for the quantity columns, a leading P for the price prefix. The
-- referenced stock line's serial and line number are read-only: the audit settles by them.
create temporary table qv_line (seq int, sfx text, caption text, type text, width int, align int, ins int, upd int,
                                key int, total int, help text, glzd text, lmark text, shown int, fixed int, ro int);
insert into qv_line values
    (10,  'ID',     'fid',        'S',  800,  9, 0, 0, 1, 0, '',     '',       '',     0, 1, 1),
    (20,  'LSBH',   '流水号',     'S',  800,  9, 1, 0, 0, 0, '',     '',       '',     0, 1, 1),
    (30,  'FLH',    '分录号',     'S',  700,  4, 1, 1, 0, 0, '',     '',       '',     1, 0, 1),
    (50,  'WLBH',   '物料编号',   'S',  1400, 1, 1, 1, 0, 0, 'WLBZ', '',       '',     1, 0, 0),
    (60,  'WLBH',   '物料名称',   'S',  2000, 9, 0, 0, 0, 0, 'WLMC', 'LSWLZD', 'wlmc', 1, 0, 1),
    (70,  'WLBH',   '规格型号',   'S',  1600, 9, 0, 0, 0, 0, 'GGXH', 'LSWLZD', 'ggxh', 1, 0, 1),
    (80,  'MBBH',   '特征项',     'S',  1200, 1, 1, 1, 0, 0, 'MBBZ', 'LSMB',   '',     1, 0, 0),
    (90,  'PCH',    '批号',       'S',  1200, 1, 1, 1, 0, 0, '',     '',       '',     1, 0, 0),
    (100, 'FQ',     '辅数',       'NF', 1000, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0),
    (110, 'Q',      '数量',       'NZ', 1000, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0),
    (120, 'PDJ',    '单价',       'ND', 1100, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0),
    (130, 'SLV',    '税率',       'NB', 800,  9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0),
    (140, 'PHSDJ',  '含税单价',   'ND', 1100, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0),
    (150, 'PJE',    '金额',       'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0),
    (160, 'PHSJE',  '含税金额',   'NJ', 1200, 9, 1, 1, 0, 1, '',     '',       '',     1, 0, 0),
    (210, 'CZLSBH', '参照流水号', 'S',  1000, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 1),
    (220, 'CZFLH',  '参照分录号', 'S',  1000, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 1),
    (230, 'BZ',     '备注',       'S',  2000, 9, 1, 1, 0, 0, '',     '',       '',     1, 0, 0);

create function pg_temp.qv_column(p_form pg_temp.qv_form, p_sfx text) returns text
language sql as $$
    select p_form.l || '_' || case
        when p_sfx = 'Q' then p_form.q
        when p_sfx = 'FQ' then p_form.fq
        when p_sfx in ('PDJ', 'PHSDJ', 'PJE', 'PHSJE') then p_form.p || substr(p_sfx, 2)
        else p_sfx end
$$;

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 对齐, 新增, 更新, 主键, 合计, 切换, 帮助,
                          glzd, lmark, 不控, 只读)
select f.form, pg_temp.qv_column(f, t.sfx), t.caption, t.type,
       row_number() over (partition by f.form order by t.seq), 0, t.width, t.shown, t.align, t.ins, t.upd, t.key,
       t.total, (t.glzd <> '')::int, t.help, t.glzd, t.lmark, t.fixed, t.ro
  from qv_form f
 cross join qv_line t;

-- Grid formulas by role, as the stock documents priced with tax have them: Q and FQ trigger the
-- amounts, DJ/SLV/HSDJ the price with or without tax, a typed amount the price.
create temporary table qv_fma (trig text, bh int, gs text, target text);
insert into qv_fma values
    ('Q',     1, 'round({Q}*{PDJ},2)',            'PJE'),
    ('Q',     2, 'round({Q}*{PHSDJ},2)',          'PHSJE'),
    ('FQ',    1, 'round({Q}*{PDJ},2)',            'PJE'),
    ('FQ',    2, 'round({Q}*{PHSDJ},2)',          'PHSJE'),
    ('PDJ',   1, '{PDJ}*(1+{SLV}/100)',           'PHSDJ'),
    ('PDJ',   2, 'round({Q}*{PDJ},2)',            'PJE'),
    ('PDJ',   3, 'round({Q}*{PHSDJ},2)',          'PHSJE'),
    ('SLV',   1, '{PDJ}*(1+{SLV}/100)',           'PHSDJ'),
    ('SLV',   2, 'round({Q}*{PHSDJ},2)',          'PHSJE'),
    ('PHSDJ', 1, '{PHSDJ}/nullif(1+{SLV}/100,0)', 'PDJ'),
    ('PHSDJ', 2, 'round({Q}*{PDJ},2)',            'PJE'),
    ('PHSDJ', 3, 'round({Q}*{PHSDJ},2)',          'PHSJE'),
    ('PJE',   1, '{PJE}/nullif({Q},0)',           'PDJ'),
    ('PJE',   2, '{PDJ}*(1+{SLV}/100)',           'PHSDJ'),
    ('PJE',   3, 'round({Q}*{PHSDJ},2)',          'PHSJE'),
    ('PHSJE', 1, '{PHSJE}/nullif({Q},0)',         'PHSDJ'),
    ('PHSJE', 2, '{PHSDJ}/nullif(1+{SLV}/100,0)', 'PDJ'),
    ('PHSJE', 3, 'round({Q}*{PDJ},2)',            'PJE');

create function pg_temp.qv_fill_roles(p_form pg_temp.qv_form, p_text text) returns text
language plpgsql as $$
declare
    v_out text := p_text;
    v_role text;
begin
    foreach v_role in array array['Q', 'FQ', 'PDJ', 'SLV', 'PHSDJ', 'PJE', 'PHSJE'] loop
        v_out := replace(v_out, '{' || v_role || '}', pg_temp.qv_column(p_form, v_role));
    end loop;
    return v_out;
end $$;

insert into sysfma (sysfma_mc, sysfma_cfx, sysfma_bh, sysfma_gs, sysfma_mdx, sysfma_fxbz)
select f.form, pg_temp.qv_fill_roles(f, '{' || m.trig || '}'), m.bh, pg_temp.qv_fill_roles(f, m.gs),
       pg_temp.qv_fill_roles(f, '{' || m.target || '}'), 0
  from qv_form f
 cross join qv_fma m;

drop function pg_temp.qv_fill_roles(pg_temp.qv_form, text);
drop function pg_temp.qv_column(pg_temp.qv_form, text);
drop table qv_form, qv_head, qv_line, qv_fma;
