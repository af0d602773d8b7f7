-- Master data that the client core reads: categories, materials, partners, code tables,
-- departments. Category codes nest two characters per level; the level is derived from the code.

create table lswllb (
    lswllb_bh varchar(40) primary key,
    lswllb_mc varchar(100) not null default '',
    lswllb_js smallint generated always as (length(lswllb_bh) / 2) stored,
    lswllb_mx smallint not null default 1
);

create table zwdwlb (
    zwdwlb_bh varchar(40) primary key,
    zwdwlb_mc varchar(100) not null default '',
    zwdwlb_js smallint generated always as (length(zwdwlb_bh) / 2) stored,
    zwdwlb_mx smallint not null default 1
);

create table lsbmzd (
    lsbmzd_bh varchar(40) primary key,
    lsbmzd_mc varchar(100) not null default '',
    lsbmzd_js smallint generated always as (length(lsbmzd_bh) / 2) stored,
    lsbmzd_mx smallint not null default 1
);

create table lswlzd (
    lswlzd_id integer generated always as identity primary key,
    lswlzd_wlbh varchar(40) not null unique,
    lswlzd_wlmc varchar(100) not null default '',
    lswlzd_ggxh varchar(100) not null default '',
    lswlzd_lbbh varchar(40) not null default '',
    lswlzd_yxbz smallint not null default 1,
    lswlzd_zhxs numeric(18,6) not null default 0,
    lswlzd_mblb varchar(40) not null default '',
    lswlzd_pcgl smallint not null default 0
);
create index lswlzd_lbbh_idx on lswlzd (lswlzd_lbbh);

create table zwdwzd (
    zwdwzd_id integer generated always as identity primary key,
    zwdwzd_dwbh varchar(40) not null unique,
    zwdwzd_dwmc varchar(100) not null default '',
    zwdwzd_lbbh varchar(40) not null default '',
    zwdwzd_xzbh varchar(40) not null default ''
);
create index zwdwzd_lbbh_idx on zwdwzd (zwdwzd_lbbh);

create table lsmb (
    lsmb_mbbh varchar(40) primary key,
    lsmb_lbbh varchar(40) not null default '',
    lsmb_mbmc varchar(100) not null default ''
);
create index lsmb_lbbh_idx on lsmb (lsmb_lbbh);
