-- Departments and employees as the organisation view keeps them: a department's code holds only
-- ASCII letters, digits and '-', every name is set and names one department or one employee, and
-- an employee carries sex, telephone and remark. Employee codes are numbered: the expression index
-- answers the highest all-digit code from one entry.

drop index lsbmzd_mc_idx;
alter table lsbmzd
    add constraint lsbmzd_bh_chars check (lsbmzd_bh ~ '^[A-Za-z0-9-]+$'),
    add constraint lsbmzd_mc_set check (lsbmzd_mc <> ''),
    add constraint lsbmzd_mc_key unique (lsbmzd_mc);

drop index lszyzd_mc_idx;
alter table lszyzd
    add column lszyzd_xb varchar(10) not null default '',
    add column lszyzd_dh varchar(60) not null default '',
    add column lszyzd_bz varchar(200) not null default '',
    add constraint lszyzd_bh_chars check (lszyzd_bh ~ '^[A-Za-z0-9-]+$'),
    add constraint lszyzd_mc_set check (lszyzd_mc <> ''),
    add constraint lszyzd_mc_key unique (lszyzd_mc);
create index lszyzd_bh_num_idx on lszyzd ((lszyzd_bh::bigint)) where lszyzd_bh ~ '^[0-9]{1,15}$';

-- The usage probes of a department delete look it up in every header that names one.
create index kcrkd1_bmbh_idx on kcrkd1 (kcrkd1_bmbh);
create index kcckd1_bmbh_idx on kcckd1 (kcckd1_bmbh);
create index kcykd1_bmbh_idx on kcykd1 (kcykd1_bmbh);
create index kcyxd1_bmbh_idx on kcyxd1 (kcyxd1_bmbh);
create index cgdd1_bmbh_idx on cgdd1 (cgdd1_bmbh);
create index xsdd1_bmbh_idx on xsdd1 (xsdd1_bmbh);
create index fkd1_bmbh_idx on fkd1 (fkd1_bmbh);
create index skd1_bmbh_idx on skd1 (skd1_bmbh);

-- The employee list of the organisation view, edited in the grid: column 1 the code (typed only
-- on a new line), 2 the name, 3 the department shown by name and stored by code.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 新增, 更新, 主键, 必填, 置空, 切换, 帮助,
                          glzd, 只读)
values
    ('职员信息', 'LSZYZD_BH',   '编号', 'S', 1, 0, 1000, 1, 1, 0, 1, 1, 1, 0, '',     '',       1),
    ('职员信息', 'LSZYZD_MC',   '姓名', 'S', 2, 0, 1200, 1, 1, 1, 0, 1, 1, 0, '',     '',       0),
    ('职员信息', 'LSZYZD_BMBH', '部门', 'S', 3, 0, 1600, 1, 1, 1, 0, 0, 1, 1, 'BMBZ', 'LSBMZD', 0),
    ('职员信息', 'LSZYZD_XB',   '性别', 'S', 4, 0, 600,  1, 1, 1, 0, 0, 1, 0, '',     '',       0),
    ('职员信息', 'LSZYZD_DH',   '电话', 'S', 5, 0, 1400, 1, 1, 1, 0, 0, 1, 0, '',     '',       0),
    ('职员信息', 'LSZYZD_BZ',   '备注', 'S', 6, 0, 2400, 1, 1, 1, 0, 0, 1, 0, '',     '',       0);
