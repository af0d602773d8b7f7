-- The flat lists edited in their grids: auxiliary data and its categories, code tables, warehouses
-- and units. Every name is set and names one entry (one per category for auxiliary data); the
-- numbered codes carry an index on their numeric value, so the next code reads one index entry.

drop index lsfzzllb_mc_idx;
alter table lsfzzllb
    alter column lsfzzllb_mc drop default,
    add constraint lsfzzllb_mc_set check (lsfzzllb_mc <> ''),
    add constraint lsfzzllb_mc_key unique (lsfzzllb_mc);

create index lsfzzlzd_bh_num_idx on lsfzzlzd ((lsfzzlzd_bh::bigint)) where lsfzzlzd_bh ~ '^[0-9]{1,15}$';

drop index lsmb_mbmc_idx;
alter table lsmb
    alter column lsmb_mbmc drop default,
    add constraint lsmb_mbmc_set check (lsmb_mbmc <> ''),
    add constraint lsmb_mbmc_key unique (lsmb_mbmc);
create index lsmb_mbbh_num_idx on lsmb ((lsmb_mbbh::bigint)) where lsmb_mbbh ~ '^[0-9]{1,15}$';

drop index lsckzd_mc_idx;
alter table lsckzd
    alter column lsckzd_mc drop default,
    add column lsckzd_yxbz smallint not null default 1,
    add constraint lsckzd_mc_set check (lsckzd_mc <> ''),
    add constraint lsckzd_mc_key unique (lsckzd_mc);
create index lsckzd_bh_num_idx on lsckzd ((lsckzd_bh::bigint)) where lsckzd_bh ~ '^[0-9]{1,15}$';

drop index lsjldw_mc_idx;
alter table lsjldw
    alter column lsjldw_mc drop default,
    add column lsjldw_yxbz smallint not null default 1,
    add constraint lsjldw_mc_set check (lsjldw_mc <> ''),
    add constraint lsjldw_mc_key unique (lsjldw_mc);
create index lsjldw_bh_num_idx on lsjldw ((lsjldw_bh::bigint)) where lsjldw_bh ~ '^[0-9]{1,15}$';

-- The delete checks look an entry up among the lines and the money documents that name it.
create index kcrkd2_mbbh_idx on kcrkd2 (kcrkd2_mbbh) where kcrkd2_mbbh <> '';
create index kcckd2_mbbh_idx on kcckd2 (kcckd2_mbbh) where kcckd2_mbbh <> '';
create index kcykd2_mbbh_idx on kcykd2 (kcykd2_mbbh) where kcykd2_mbbh <> '';
create index kcyxd2_mbbh_idx on kcyxd2 (kcyxd2_mbbh) where kcyxd2_mbbh <> '';
create index cgdd2_mbbh_idx on cgdd2 (cgdd2_mbbh) where cgdd2_mbbh <> '';
create index xsdd2_mbbh_idx on xsdd2 (xsdd2_mbbh) where xsdd2_mbbh <> '';
create index fkd2_zhbh_idx on fkd2 (fkd2_zhbh);
create index skd2_zhbh_idx on skd2 (skd2_zhbh);
create index yfkd2_zcxm_idx on yfkd2 (yfkd2_zcxm);
create index yskd2_srxm_idx on yskd2 (yskd2_srxm);
create index fkd1_zhbh_idx on fkd1 (fkd1_zhbh);

insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd,
                      iojcbdzd_bzmc, iojcbdzd_filter, iojcbdzd_sxxs)
values
    (23, 'FZBZ', '辅助资料',     'LSFZZLZD', 'LSFZZLZD_BH', 'LSFZZLZD_MC', '辅助资料',     '', 0),
    (24, 'FZLB', '辅助资料类别', 'LSFZZLLB', 'LSFZZLLB_BH', 'LSFZZLLB_MC', '辅助资料类别', '', 0);

-- The list forms: the row selector is grid column 0, so the code is column 1 and the name column 2.
-- A code is typed only on a new line; an existing entry changes its name alone.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 新增, 更新, 主键, 必填, 置空, 切换, 帮助,
                          glzd, 只读)
values
    ('辅助资料', 'LSFZZLZD_BH',   '编号',     'S', 1, 0, 1000, 1, 1, 0, 1, 1, 0, 0, '',     '',         1),
    ('辅助资料', 'LSFZZLZD_MC',   '名称',     'S', 2, 0, 2400, 1, 1, 1, 0, 1, 1, 0, '',     '',         0),
    ('辅助资料', 'LSFZZLZD_LBBH', '类别',     'S', 3, 0, 1600, 1, 1, 0, 0, 0, 0, 1, 'FZLB', 'LSFZZLLB', 1),

    ('码表',     'LSMB_MBBH',     '码表编号', 'S', 1, 0, 1000, 1, 1, 0, 1, 1, 0, 0, '',     '',         1),
    ('码表',     'LSMB_MBMC',     '码表名称', 'S', 2, 0, 2400, 1, 1, 1, 0, 1, 1, 0, '',     '',         0),
    ('码表',     'LSMB_LBBH',     '类别',     'S', 3, 0, 1600, 1, 1, 0, 0, 0, 0, 1, 'MBLB', 'LSMBLB',   1),

    ('仓库信息', 'LSCKZD_BH',     '仓库编号', 'S', 1, 0, 1000, 1, 1, 0, 1, 1, 0, 0, '',     '',         1),
    ('仓库信息', 'LSCKZD_MC',     '仓库名称', 'S', 2, 0, 2400, 1, 1, 1, 0, 1, 1, 0, '',     '',         0),
    ('仓库信息', 'LSCKZD_YXBZ',   '启用',     'C', 3, 0, 600,  1, 0, 0, 0, 0, 0, 0, '',     '',         1),

    ('计量单位', 'lsjldw_bh',     '编号',     'S', 1, 0, 1000, 1, 1, 0, 1, 1, 0, 0, '',     '',         1),
    ('计量单位', 'lsjldw_mc',     '名称',     'S', 2, 0, 2400, 1, 1, 1, 0, 1, 1, 0, '',     '',         0),
    ('计量单位', 'lsjldw_yxbz',   '启用',     'C', 3, 0, 600,  1, 0, 0, 0, 0, 0, 0, '',     '',         1);
