-- The write-offs. WLHXD1/WLHXD2 settle money documents of one partner against each other: one
-- header per write-off, one line per document with the amount it settled. The documents' _HXJE is
-- always the sum of their lines here, _WHXJE what stays open. WWHXD1/WWHXD2 tie the outsourcing
-- returns of a processor (group 1, one line per return line) to the issue lines they consumed
-- (group 2, with the quantity); KCRKD1_HXBZ and KCCKD2_HXSL follow them.
create table wlhxd1 (
    wlhxd1_lsbh integer primary key,
    wlhxd1_hxlx varchar(10) not null check (wlhxd1_hxlx in ('付款冲应付', '收款冲应收', '应收冲应付')),
    wlhxd1_dwbh varchar(40) not null,
    wlhxd1_hxrq char(8) not null check (qv_is_date8(wlhxd1_hxrq))
);
create index wlhxd1_dwbh_idx on wlhxd1 (wlhxd1_dwbh);

create table wlhxd2 (
    wlhxd2_id      integer generated always as identity primary key,
    wlhxd2_lsbh    integer not null references wlhxd1 (wlhxd1_lsbh) on delete cascade,
    wlhxd2_groupno smallint not null check (wlhxd2_groupno in (1, 2)),
    wlhxd2_ywrq    char(8),
    wlhxd2_sjdh    varchar(20) not null default '',
    wlhxd2_dwbh    varchar(40) not null default '',
    wlhxd2_pjlsbh  integer not null,
    wlhxd2_pjlx    varchar(4) not null,
    wlhxd2_bchxje  numeric(18,2) not null default 0
);
create index wlhxd2_lsbh_idx on wlhxd2 (wlhxd2_lsbh);
-- the recomputation of a document and the invoices' unaudit look its lines up by type and serial
create index wlhxd2_pj_idx on wlhxd2 (wlhxd2_pjlx, wlhxd2_pjlsbh);

create table wwhxd1 (
    wwhxd1_lsbh integer primary key,
    wwhxd1_dwbh varchar(40) not null,
    wwhxd1_hxrq char(8) not null check (qv_is_date8(wwhxd1_hxrq))
);
create index wwhxd1_dwbh_idx on wwhxd1 (wwhxd1_dwbh);

create table wwhxd2 (
    wwhxd2_id      integer generated always as identity primary key,
    wwhxd2_lsbh    integer not null references wwhxd1 (wwhxd1_lsbh) on delete cascade,
    wwhxd2_groupno smallint not null check (wwhxd2_groupno in (1, 2)),
    wwhxd2_ywrq    char(8),
    wwhxd2_sjdh    varchar(20) not null default '',
    wwhxd2_dwbh    varchar(40) not null default '',
    wwhxd2_pjlsbh  integer not null,
    wwhxd2_pjflh   integer,
    wwhxd2_pjlx    varchar(4) not null,
    wwhxd2_wlbh    varchar(40) not null default '',
    wwhxd2_bchxsl  numeric(18,6) not null default 0,
    -- an issue line is named by its line number, a return by its serial alone
    constraint wwhxd2_line check ((wwhxd2_groupno = 2) = (wwhxd2_pjflh is not null))
);
create index wwhxd2_lsbh_idx on wwhxd2 (wwhxd2_lsbh);
create index wwhxd2_pj_idx on wwhxd2 (wwhxd2_pjlsbh, wwhxd2_pjflh);

-- the written-off quantity is added to and subtracted from, so it is never NULL
update kcckd2 set kcckd2_hxsl = 0 where kcckd2_hxsl is null;
alter table kcckd2 alter column kcckd2_hxsl set default 0, alter column kcckd2_hxsl set not null;

-- The write-off lists a partner's open documents.
create index fkd1_open_idx on fkd1 (fkd1_dwbh) where fkd1_whxje <> 0;
create index yfkd1_open_idx on yfkd1 (yfkd1_dwbh) where yfkd1_whxje <> 0;
create index skd1_open_idx on skd1 (skd1_dwbh) where skd1_whxje <> 0;
create index yskd1_open_idx on yskd1 (yskd1_dwbh) where yskd1_whxje <> 0;
