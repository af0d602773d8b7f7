-- Materials and trading partners as their views and sheets keep them: the remaining columns and
-- their checks, the partner-nature and costing-method tables, the usage view V_BALLWL with the
-- indexes its probes need, and the dictionary forms 物料信息 and 往来户信息.

create table lsdwxz (
    lsdwxz_bh varchar(2) primary key,
    lsdwxz_mc varchar(50) not null unique check (lsdwxz_mc <> '')
);
-- 01 is what the supplier lookups and reports select, 02 and 03 the customer ones
insert into lsdwxz (lsdwxz_bh, lsdwxz_mc) values ('01', '供应商'), ('02', '客户'), ('03', '其他客户');

create table lshsfs (
    lshsfs_bh varchar(2) primary key,
    lshsfs_mc varchar(50) not null unique check (lshsfs_mc <> '')
);
insert into lshsfs (lshsfs_bh, lshsfs_mc) values ('01', '移动平均'), ('02', '全月一次加权平均');

alter table lswlzd
    add column lswlzd_txm varchar(60) not null default '',
    add column lswlzd_zjm varchar(60) not null default '',
    add column lswlzd_cd varchar(100) not null default '',
    add column lswlzd_bz varchar(200) not null default '',
    add column lswlzd_kcsx numeric(18,6) not null default 0,
    add column lswlzd_kcxx numeric(18,6) not null default 0,
    add column lswlzd_hsfsbh varchar(2) not null default '02',
    add column lswlzd_tp bytea,
    add constraint lswlzd_wlbh_chars check (lswlzd_wlbh ~ '^[A-Za-z0-9-]+$'),
    add constraint lswlzd_hsfsbh_known check (lswlzd_hsfsbh in ('01', '02')),
    -- a picture is read and written whole: keep it small
    add constraint lswlzd_tp_size check (octet_length(lswlzd_tp) <= 1048576);

alter table zwdwzd
    add column zwdwzd_dwqc varchar(200) not null default '',
    add column zwdwzd_khh varchar(100) not null default '',
    add column zwdwzd_zh varchar(60) not null default '',
    add column zwdwzd_bz varchar(200) not null default '',
    add column zwdwzd_lxr varchar(50) not null default '',
    add column zwdwzd_dh varchar(60) not null default '',
    add column zwdwzd_cz varchar(60) not null default '',
    add column zwdwzd_yb varchar(20) not null default '',
    add column zwdwzd_email varchar(100) not null default '',
    add column zwdwzd_dz varchar(200) not null default '',
    add column zwdwzd_hz varchar(200) not null default '',
    add column zwdwzd_xyed numeric(18,2) not null default 0,
    add column zwdwzd_yxbz smallint not null default 1,
    add constraint zwdwzd_dwbh_chars check (zwdwzd_dwbh ~ '^[A-Za-z0-9-]+$');

-- The usage probes look up a partner by every header and a material by every line.
create index kcrkd1_dwbh_idx on kcrkd1 (kcrkd1_dwbh);
create index kcckd1_dwbh_idx on kcckd1 (kcckd1_dwbh);
create index kcykd1_dwbh_idx on kcykd1 (kcykd1_dwbh);
create index kcyxd1_dwbh_idx on kcyxd1 (kcyxd1_dwbh);
create index cgdd1_dwbh_idx on cgdd1 (cgdd1_dwbh);
create index xsdd1_dwbh_idx on xsdd1 (xsdd1_dwbh);

-- The usage view V_BALLWL is made in 123_invoice_usage.sql, once every document table exists.

insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd,
                      iojcbdzd_bzmc, iojcbdzd_filter, iojcbdzd_sxxs)
values
    (21, 'XZBZ', '单位性质', 'lsdwxz', 'lsdwxz_bh', 'lsdwxz_mc', '单位性质', '', 0),
    (22, 'HSBZ', '核算方式', 'lshsfs', 'lshsfs_bh', 'lshsfs_mc', '核算方式', '', 0);

-- The two forms: list columns of the views and fields of the sheets. The enable flag is shown but
-- never written by a sheet; the ID is the key the sheet updates by and empties for a new entry.
update sys_tbcolumn
   set 新增 = 1, 更新 = 1, 必填 = case when 顺序 in (1, 2) then 1 else 0 end, 置空 = 1, 只读 = 0
 where (表名 = '物料信息' and 顺序 in (1, 2, 3) or 表名 = '往来户信息' and 顺序 in (1, 2)) and 表头 = 0;
-- the partner's category keeps the picker's caption, after the full name
update sys_tbcolumn
   set 顺序 = 4, 列宽 = 1400, 新增 = 1, 更新 = 1, 必填 = 1, 置空 = 1, 只读 = 0, 切换 = 1, 帮助 = 'DWLB', glzd = 'ZWDWLB'
 where 表名 = '往来户信息' and 表头 = 0 and 字段名 = 'ZWDWZD_LBBH';

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 新增, 更新, 主键, 必填, 置空, 切换, 帮助,
                          glzd, lmark)
values
    ('物料信息', 'LSWLZD_LBBH',   '所属类别',   'S',  4,  0, 1400, 1, 1, 1, 0, 0, 1, 1, 'WLLB', 'LSWLLB', ''),
    ('物料信息', 'LSWLZD_DWBH',   '单位',       'S',  5,  0, 800,  1, 1, 1, 0, 1, 1, 1, 'JLBZ', 'lsjldw', 'JL1'),
    ('物料信息', 'LSWLZD_DWBHF',  '辅助单位',   'S',  6,  0, 800,  1, 1, 1, 0, 0, 1, 1, 'JLBZ', 'lsjldw', 'JL2'),
    ('物料信息', 'LSWLZD_ZHXS',   '转换系数',   'N',  7,  0, 1000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('物料信息', 'LSWLZD_TXM',    '条码',       'S',  8,  0, 1400, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('物料信息', 'LSWLZD_ZJM',    '助记码',     'S',  9,  0, 1000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('物料信息', 'LSWLZD_CD',     '产地',       'S',  10, 0, 1200, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('物料信息', 'LSWLZD_KCSX',   '库存上限',   'NZ', 11, 0, 1000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('物料信息', 'LSWLZD_KCXX',   '库存下限',   'NZ', 12, 0, 1000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('物料信息', 'LSWLZD_MBLB',   '特征项类别', 'S',  13, 0, 1200, 1, 1, 1, 0, 0, 1, 1, 'MBLB', 'LSMBLB', ''),
    ('物料信息', 'LSWLZD_HSFSBH', '核算方式',   'S',  14, 0, 1600, 1, 1, 1, 0, 1, 1, 1, 'HSBZ', 'lshsfs', ''),
    ('物料信息', 'LSWLZD_PCGL',   '批次管理',   'C',  15, 0, 800,  1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('物料信息', 'LSWLZD_BZ',     '物料备注',   'S',  16, 0, 2000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('物料信息', 'LSWLZD_YXBZ',   '启用',       'C',  17, 0, 600,  1, 0, 0, 0, 0, 0, 0, '',     '',       ''),
    ('物料信息', 'LSWLZD_ID',     '物料ID',     'N',  18, 0, 0,    0, 0, 0, 1, 0, 1, 0, '',     '',       ''),

    ('往来户信息', 'ZWDWZD_DWQC',  '全称',       'S',  3,  0, 3000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_XZBH',  '单位性质',   'S',  5,  0, 1000, 1, 1, 1, 0, 1, 1, 1, 'XZBZ', 'lsdwxz', ''),
    ('往来户信息', 'ZWDWZD_KHH',   '开户银行',   'S',  6,  0, 2000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_ZH',    '开户账号',   'S',  7,  0, 2000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_XYED',  '信用额度',   'NJ', 8,  0, 1200, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_LXR',   '联系人',     'S',  9,  0, 1000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_DH',    '电话',       'S',  10, 0, 1400, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_CZ',    '传真',       'S',  11, 0, 1400, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_YB',    '邮编',       'S',  12, 0, 800,  1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_EMAIL', '电子邮件',   'S',  13, 0, 2000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_DZ',    '地址',       'S',  14, 0, 3000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_BZ',    '备注',       'S',  15, 0, 2000, 1, 1, 1, 0, 0, 1, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_YXBZ',  '启用',       'C',  16, 0, 600,  1, 0, 0, 0, 0, 0, 0, '',     '',       ''),
    ('往来户信息', 'ZWDWZD_ID',    '往来户ID',   'N',  17, 0, 0,    0, 0, 0, 1, 0, 1, 0, '',     '',       '');
