-- The dictionary that lays out, fills, checks and saves every form, list and report of the client.

-- Lookups: a master-data table that fields refer to, by the code that the dictionary's 帮助 holds.
create table iojcbdzd (
    iojcbdzd_bh     integer      not null primary key,
    iojcbdzd_mc     varchar(50)  not null,
    iojcbdzd_table  varchar(63)  not null,
    iojcbdzd_vkey   varchar(63)  not null,
    iojcbdzd_byzd   varchar(63)  not null,
    iojcbdzd_bzbh   varchar(20)  not null,
    iojcbdzd_bzmc   varchar(50)  not null default '',
    iojcbdzd_filter varchar(500) not null default '',
    iojcbdzd_sxxs   smallint     not null default 0,
    -- one definition per code, or the dictionary view would double its rows
    constraint iojcbdzd_bzbh_key unique (iojcbdzd_bzbh),
    constraint iojcbdzd_bzbh_set check (iojcbdzd_bzbh <> ''),
    constraint iojcbdzd_names_set check (iojcbdzd_mc <> '' and iojcbdzd_table <> '' and iojcbdzd_vkey <> ''
        and iojcbdzd_byzd <> ''),
    constraint iojcbdzd_tree check (iojcbdzd_sxxs in (0, 1))
);

-- Document types (and other logical names that own a header table).
create table iobdzd (
    iobdzd_mc     varchar(50) not null primary key,
    iobdzd_bh     varchar(4)  not null default '',
    iobdzd_smc    varchar(50) not null default '',
    iobdzd_htable varchar(63) not null default '',
    iobdzd_ftable varchar(63) not null default '',
    iobdzd_hvkey  varchar(63) not null default '',
    iobdzd_fvkey  varchar(63) not null default '',
    iobdzd_mark   varchar(2)  not null default '',
    iobdzd_hlz    smallint    not null default 0,
    iobdzd_ioflag smallint    not null default 0,
    iobdzd_slzd   varchar(63) not null default '',
    iobdzd_type   varchar(10) not null default '',
    constraint iobdzd_mc_set check (iobdzd_mc <> ''),
    -- the number prefix: two capitals, or none for a name that is not a document type
    constraint iobdzd_mark_form check (iobdzd_mark = '' or iobdzd_mark ~ '^[A-Z]{2}$'),
    constraint iobdzd_bh_form check (iobdzd_bh = '' or iobdzd_bh ~ '^[A-Z][0-9A-Z]{1,3}$'),
    constraint iobdzd_red check (iobdzd_hlz in (0, 1)),
    -- direction of the type: -1 issue, 1 receipt, 0 neither
    constraint iobdzd_direction check (iobdzd_ioflag in (-1, 0, 1)),
    constraint iobdzd_keys check ((iobdzd_htable = '' or iobdzd_hvkey <> '')
        and (iobdzd_ftable = '' or iobdzd_fvkey <> ''))
);
create unique index iobdzd_bh_key on iobdzd (iobdzd_bh) where iobdzd_bh <> '';
create unique index iobdzd_mark_key on iobdzd (iobdzd_mark) where iobdzd_mark <> '';

-- Reference ("CZ") and reversal ("CX") relations between document types.
create table ioyygx (
    ioyygx_bdmc varchar(50)   not null references iobdzd (iobdzd_mc) on update cascade,
    ioyygx_czmc varchar(50)   not null references iobdzd (iobdzd_mc) on update cascade,
    ioyygx_czbh varchar(4)    not null default '',
    ioyygx_czlx varchar(2)    not null,
    ioyygx_hzbz smallint      not null default 0,
    ioyygx_gltj varchar(1000) not null default '',
    ioyygx_zdtj varchar(1000) not null default '',
    primary key (ioyygx_bdmc, ioyygx_czmc, ioyygx_czlx, ioyygx_hzbz),
    constraint ioyygx_kind check (ioyygx_czlx in ('CZ', 'CX')),
    constraint ioyygx_colour check (ioyygx_hzbz in (0, 1))
);

-- Grid formulas: a change of column cfx computes column mdx from gs, a SQL expression over the
-- row's fields.
create table sysfma (
    sysfma_mc   varchar(50)   not null,
    sysfma_cfx  varchar(63)   not null,
    sysfma_bh   integer       not null,
    sysfma_gs   varchar(1000) not null,
    sysfma_mdx  varchar(63)   not null,
    sysfma_fxbz smallint      not null default 0,
    primary key (sysfma_mc, sysfma_cfx, sysfma_bh),
    constraint sysfma_set check (sysfma_gs <> '' and sysfma_mdx <> ''),
    constraint sysfma_chain check (sysfma_fxbz in (0, 1))
);

-- One row per field of a logical table. Captions become quoted column aliases, so they are at
-- most 63 bytes (longer names would be cut by the server) and hold no double quote.
create table sys_tbcolumn (
    表名   varchar(50)  not null,
    字段名 varchar(63)  not null default '',
    显示名 varchar(63)  not null,
    类型   varchar(2)   not null default 'S',
    顺序   integer      not null,
    表头   smallint     not null default 0,
    列宽   integer      not null default 1200,
    显示   smallint     not null default 1,
    合并   smallint     not null default 0,
    对齐   smallint     not null default 9,
    新增   smallint     not null default 0,
    更新   smallint     not null default 0,
    主键   smallint     not null default 0,
    必填   smallint     not null default 0,
    置空   smallint     not null default 0,
    合计   smallint     not null default 0,
    切换   smallint     not null default 0,
    帮助   varchar(20)  not null default '',
    筛选   smallint     not null default 0,
    标识   varchar(20)  not null default '',
    glzd   varchar(20)  not null default '',
    lmark  varchar(30)  not null default '',
    参照   smallint     not null default 0,
    冲销   smallint     not null default 0,
    不控   smallint     not null default 0,
    只读   smallint     not null default 0,
    -- the grid column index of a field
    primary key (表名, 表头, 顺序),
    -- the caption is the field's alias in every select list
    constraint sys_tbcolumn_caption_key unique (表名, 显示名),
    constraint sys_tbcolumn_names check (表名 <> '' and 显示名 <> '' and strpos(显示名, '"') = 0
        and octet_length(显示名) <= 63 and strpos(字段名, '"') = 0 and octet_length(字段名) <= 63),
    constraint sys_tbcolumn_type check (类型 in ('S', 'D', 'C', 'N', 'NF', 'NZ', 'ND', 'NJ', 'NB')),
    constraint sys_tbcolumn_order check (顺序 >= 0),
    constraint sys_tbcolumn_width check (列宽 >= 0),
    -- 0-8: left, centre, right by top, middle, bottom; 9: text left, numbers right
    constraint sys_tbcolumn_alignment check (对齐 between 0 and 9),
    constraint sys_tbcolumn_flags check (表头 in (0, 1) and 显示 in (0, 1) and 合并 in (0, 1) and 新增 in (0, 1)
        and 更新 in (0, 1) and 主键 in (0, 1) and 必填 in (0, 1) and 置空 in (0, 1) and 合计 in (0, 1)
        and 切换 in (0, 1) and 筛选 in (0, 1) and 参照 in (0, 1) and 冲销 in (0, 1) and 不控 in (0, 1)
        and 只读 in (0, 1)),
    -- a field shown through a lookup names that lookup
    constraint sys_tbcolumn_lookup check ((切换 = 0 and glzd = '') or 帮助 <> '')
);
-- the key of the update statements: one per logical table
create unique index sys_tbcolumn_key_field on sys_tbcolumn (表名) where 主键 = 1;

-- The dictionary with the lookup each row names. t.* is fixed when the view is made: a script that
-- adds a dictionary column makes the view again.
create view v_tbcolumn as
select t.*, j.iojcbdzd_bh, j.iojcbdzd_table, j.iojcbdzd_byzd, j.iojcbdzd_vkey
  from sys_tbcolumn t
  left join iojcbdzd j on j.iojcbdzd_bzbh = t.帮助 and t.帮助 <> '';

-- The document types. Keys join a header to its lines by serial; the quantity column serves the
-- reference-source picker.
insert into iobdzd (iobdzd_mc, iobdzd_bh, iobdzd_smc, iobdzd_htable, iobdzd_ftable, iobdzd_hvkey, iobdzd_fvkey,
                    iobdzd_mark, iobdzd_hlz, iobdzd_ioflag, iobdzd_slzd, iobdzd_type)
select mc, bh, smc, h, f, h || '_LSBH', case when f = '' then '' else f || '_LSBH' end, mark, hlz, ioflag, slzd, type
  from (values
    ('采购入库单', 'A2', '采购入库', 'KCRKD1', 'KCRKD2', 'CR', 1,  1, 'KCRKD2_SSSL', 'CGL'),
    ('完工入库单', 'A3', '完工入库', 'KCRKD1', 'KCRKD2', 'WR', 1,  1, 'KCRKD2_SSSL', 'KCL'),
    ('其他入库单', 'A4', '其他入库', 'KCRKD1', 'KCRKD2', 'QR', 1,  1, 'KCRKD2_SSSL', 'KCL'),
    ('金额调整单', 'A6', '金额调整', 'KCRKD1', 'KCRKD2', 'TZ', 0,  1, 'KCRKD2_SSSL', 'KCL'),
    ('委外回收单', 'A7', '委外回收', 'KCRKD1', 'KCRKD2', 'WH', 1,  1, 'KCRKD2_SSSL', 'CGL'),
    ('盘盈入库单', 'A8', '盘盈入库', 'KCRKD1', 'KCRKD2', 'PY', 0,  1, 'KCRKD2_SSSL', 'KCL'),
    ('销售出库单', 'B2', '销售出库', 'KCCKD1', 'KCCKD2', 'XC', 1, -1, 'KCCKD2_SFSL', 'XSL'),
    ('领料出库单', 'B3', '领料出库', 'KCCKD1', 'KCCKD2', 'LL', 1, -1, 'KCCKD2_SFSL', 'KCL'),
    ('其他出库单', 'B4', '其他出库', 'KCCKD1', 'KCCKD2', 'QC', 1, -1, 'KCCKD2_SFSL', 'KCL'),
    ('委外出库单', 'B6', '委外出库', 'KCCKD1', 'KCCKD2', 'WC', 1, -1, 'KCCKD2_SFSL', 'CGL'),
    ('盘亏出库单', 'B8', '盘亏出库', 'KCCKD1', 'KCCKD2', 'PK', 0, -1, 'KCCKD2_SFSL', 'KCL'),
    ('调拨移库单', 'D1', '调拨移库', 'KCYKD1', 'KCYKD2', 'DB', 0, -1, 'KCYKD2_SL',   'KCL'),
    ('形态转换单', 'D4', '形态转换', 'KCYXD1', 'KCYXD2', 'XZ', 0,  0, 'KCYXD2_SL',   'KCL'),
    ('采购订单',   'C1', '采购订单', 'CGDD1',  'CGDD2',  'CD', 0,  0, 'CGDD2_SL',    'CGL'),
    ('销售订单',   'C2', '销售订单', 'XSDD1',  'XSDD2',  'XD', 0,  0, 'XSDD2_SL',    'XSL'),
    ('采购发票',   'F1', '采购发票', 'CGFP1',  'CGFP2',  'CF', 1,  1, 'CGFP2_SSSL',  'CGL'),
    ('委外发票',   'F2', '委外发票', 'CGFP1',  'CGFP2',  'WF', 1,  1, 'CGFP2_SSSL',  'CGL'),
    ('销售发票',   'F3', '销售发票', 'XSFP1',  'XSFP2',  'XF', 1, -1, 'XSFP2_SFSL',  'XSL'),
    ('付款单',     'W1', '付款',     'FKD1',   'FKD2',   'FK', 0,  0, '',            'WLL'),
    ('应付款单',   'W2', '应付款',   'YFKD1',  'YFKD2',  'YF', 0,  0, '',            'WLL'),
    ('收款单',     'W3', '收款',     'SKD1',   'SKD2',   'SK', 0,  0, '',            'WLL'),
    ('应收款单',   'W4', '应收款',   'YSKD1',  'YSKD2',  'YS', 0,  0, '',            'WLL')
  ) as v(mc, bh, smc, h, f, mark, hlz, ioflag, slzd, type);

-- The lookups of the master data. The filters are appended to the pickers' queries as they stand.
-- All are flat lists: a picker's tree starts from two-character codes of the lookup's table, which
-- these tables do not have (the report folders all sit one level under a root their filter drops).
insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd,
                      iojcbdzd_bzmc, iojcbdzd_filter, iojcbdzd_sxxs)
values
    (1,  'DWBZ',  '往来户信息', 'ZWDWZD',    'ZWDWZD_DWBH',    'ZWDWZD_DWMC',    '往来户',   '', 0),
    (2,  'GYSBZ', '往来户信息', 'ZWDWZD',    'ZWDWZD_DWBH',    'ZWDWZD_DWMC',    '供应商',   ' and ZWDWZD_XZBH=''01''', 0),
    (3,  'KHBZ',  '往来户信息', 'ZWDWZD',    'ZWDWZD_DWBH',    'ZWDWZD_DWMC',    '客户',     ' and ZWDWZD_XZBH in (''02'',''03'')', 0),
    (4,  'WLBZ',  '物料信息',   'LSWLZD',    'LSWLZD_WLBH',    'LSWLZD_WLBH',    '物料',     '', 0),
    (5,  'CKBZ',  '仓库信息',   'LSCKZD',    'LSCKZD_BH',      'LSCKZD_MC',      '仓库',     '', 0),
    (6,  'BMBZ',  '部门信息',   'LSBMZD',    'LSBMZD_BH',      'LSBMZD_MC',      '部门',     '', 0),
    (7,  'ZYBZ',  '职员信息',   'LSZYZD',    'LSZYZD_BH',      'LSZYZD_MC',      '职员',     '', 0),
    (8,  'JLBZ',  '计量单位',   'lsjldw',    'lsjldw_bh',      'lsjldw_mc',      '计量单位', '', 0),
    (9,  'MBBZ',  '码表',       'LSMB',      'LSMB_MBBH',      'LSMB_MBMC',      '码表',     '', 0),
    (10, 'JDBZ',  '报表目录',   'SYSWSPACE', 'SYSWSPACE_BH',   'SYSWSPACE_MC',   '',         ' and SYSWSPACE_LOC=3 and SYSWSPACE_JDBZ=1', 0);
