-- The stock and order documents: header and line tables of the fifteen types, the stock
-- movements view V_BALL, the audit hook prd_djsh and the negative-stock guard.
-- The tables match the IOBDZD rows: header <H>_LSBH, lines <L>_LSBH, quantity column IOBDZD_SLZD.

-- Lookups the document headers name by code and show by name; saves and relation conditions find
-- a code by the name shown, so a non-empty name is unique.
create table lsckzd (
    lsckzd_bh varchar(40) primary key,
    lsckzd_mc varchar(100) not null default ''
);
create unique index lsckzd_mc_idx on lsckzd (lsckzd_mc) where lsckzd_mc <> '';

create table lszyzd (
    lszyzd_bh varchar(40) primary key,
    lszyzd_mc varchar(100) not null default ''
);
create unique index lszyzd_mc_idx on lszyzd (lszyzd_mc) where lszyzd_mc <> '';

create table lsjldw (
    lsjldw_bh varchar(40) primary key,
    lsjldw_mc varchar(100) not null default ''
);
create unique index lsjldw_mc_idx on lsjldw (lsjldw_mc) where lsjldw_mc <> '';

create unique index zwdwzd_dwmc_idx on zwdwzd (zwdwzd_dwmc) where zwdwzd_dwmc <> '';
create unique index lsmb_mbmc_idx on lsmb (lsmb_mbmc) where lsmb_mbmc <> '';
create unique index lsbmzd_mc_idx on lsbmzd (lsbmzd_mc) where lsbmzd_mc <> '';

-- Serials are unique per header table only (types sharing a header share one sequence); the
-- document number is unique where there is one (year-end carry-forwards have none). Lines go with
-- their header: other parts delete headers first.
create table kcrkd1 (
    kcrkd1_lsbh   integer primary key,
    kcrkd1_sjdh   varchar(20),
    kcrkd1_pjlx   varchar(4) not null,
    kcrkd1_ywrq   char(8) not null check (qv_is_date8(kcrkd1_ywrq)),
    kcrkd1_dwbh   varchar(40) not null default '',
    kcrkd1_bmbh   varchar(40) not null default '',
    kcrkd1_jsrbh  varchar(40) not null default '',
    kcrkd1_zdr    varchar(50) not null default '',
    kcrkd1_shr    varchar(50) not null default '',
    kcrkd1_djly   varchar(100) not null default '',
    kcrkd1_zy     varchar(200) not null default '',
    kcrkd1_je     numeric(18,2),
    kcrkd1_hzbz   smallint not null default 0,
    kcrkd1_shbz   smallint not null default 0,
    kcrkd1_jzbz   smallint not null default 0,
    kcrkd1_rkcbh  varchar(40) not null default '',
    kcrkd1_fph    varchar(40) not null default '',
    kcrkd1_qcbz   smallint not null default 0,
    kcrkd1_gjbz   smallint not null default 0,
    kcrkd1_gjrq   varchar(8) not null default '' check (kcrkd1_gjrq = '' or qv_is_date8(kcrkd1_gjrq)),
    kcrkd1_lybh   integer,
    kcrkd1_cxbz   smallint not null default 0,
    kcrkd1_hxbz   smallint not null default 0
);
create unique index kcrkd1_sjdh_idx on kcrkd1 (kcrkd1_sjdh);
create index kcrkd1_ywrq_idx on kcrkd1 (kcrkd1_ywrq);

create table kcrkd2 (
    kcrkd2_id     integer generated always as identity primary key,
    kcrkd2_lsbh   integer not null references kcrkd1 (kcrkd1_lsbh) on delete cascade,
    kcrkd2_flh    integer,
    kcrkd2_wlbh   varchar(40) not null default '',
    kcrkd2_mbbh   varchar(40) not null default '',
    kcrkd2_pch    varchar(40) not null default '',
    kcrkd2_czlsbh integer,
    kcrkd2_czflh  integer,
    kcrkd2_bz     varchar(200) not null default '',
    kcrkd2_slv    numeric(18,6),
    kcrkd2_sssl   numeric(18,6) default 0,
    kcrkd2_fsssl  numeric(18,6) default 0,
    kcrkd2_dj     numeric(18,6),
    kcrkd2_hsdj   numeric(18,6),
    kcrkd2_je     numeric(18,2),
    kcrkd2_hsje   numeric(18,2),
    -- processing and material cost of a return; the costing runs add them up
    kcrkd2_jgcb   numeric(18,2) not null default 0,
    kcrkd2_clcb   numeric(18,2) not null default 0
);
create index kcrkd2_lsbh_idx on kcrkd2 (kcrkd2_lsbh);
create index kcrkd2_wlbh_idx on kcrkd2 (kcrkd2_wlbh);

create table kcckd1 (
    kcckd1_lsbh   integer primary key,
    kcckd1_sjdh   varchar(20),
    kcckd1_pjlx   varchar(4) not null,
    kcckd1_ywrq   char(8) not null check (qv_is_date8(kcckd1_ywrq)),
    kcckd1_dwbh   varchar(40) not null default '',
    kcckd1_bmbh   varchar(40) not null default '',
    kcckd1_jsrbh  varchar(40) not null default '',
    kcckd1_zdr    varchar(50) not null default '',
    kcckd1_shr    varchar(50) not null default '',
    kcckd1_djly   varchar(100) not null default '',
    kcckd1_zy     varchar(200) not null default '',
    kcckd1_je     numeric(18,2),
    kcckd1_hzbz   smallint not null default 0,
    kcckd1_shbz   smallint not null default 0,
    kcckd1_jzbz   smallint not null default 0,
    kcckd1_ckcbh  varchar(40) not null default '',
    kcckd1_fph    varchar(40) not null default '',
    kcckd1_qcbz   smallint not null default 0,
    kcckd1_gjbz   smallint not null default 0,
    kcckd1_gjrq   varchar(8) not null default '' check (kcckd1_gjrq = '' or qv_is_date8(kcckd1_gjrq)),
    kcckd1_lybh   integer,
    kcckd1_cxbz   smallint not null default 0,
    kcckd1_hxbz   smallint not null default 0,
    kcckd1_cxdh   varchar(20) not null default '',
    kcckd1_llyt   varchar(100) not null default ''
);
create unique index kcckd1_sjdh_idx on kcckd1 (kcckd1_sjdh);
create index kcckd1_ywrq_idx on kcckd1 (kcckd1_ywrq);

-- Issue-side lines (and the transfer and conversion lines below): every costing run rewrites the price and amount of each line of the period.
-- Half of each page is left free so the new version lands beside the old one and no index is
-- touched (dj and je are in none).
create table kcckd2 (
    kcckd2_id     integer generated always as identity primary key,
    kcckd2_lsbh   integer not null references kcckd1 (kcckd1_lsbh) on delete cascade,
    kcckd2_flh    integer,
    kcckd2_wlbh   varchar(40) not null default '',
    kcckd2_mbbh   varchar(40) not null default '',
    kcckd2_pch    varchar(40) not null default '',
    kcckd2_czlsbh integer,
    kcckd2_czflh  integer,
    kcckd2_bz     varchar(200) not null default '',
    kcckd2_slv    numeric(18,6),
    kcckd2_sfsl   numeric(18,6) default 0,
    kcckd2_fsfsl  numeric(18,6) default 0,
    kcckd2_xsdj   numeric(18,6),
    kcckd2_xshsdj numeric(18,6),
    kcckd2_xsje   numeric(18,2),
    kcckd2_xshsje numeric(18,2),
    kcckd2_dj     numeric(18,6),
    kcckd2_je     numeric(18,2),
    kcckd2_hxsl   numeric(18,6) default 0
) with (fillfactor = 50);
create index kcckd2_lsbh_idx on kcckd2 (kcckd2_lsbh);
create index kcckd2_wlbh_idx on kcckd2 (kcckd2_wlbh);

create table kcykd1 (
    kcykd1_lsbh   integer primary key,
    kcykd1_sjdh   varchar(20),
    kcykd1_pjlx   varchar(4) not null,
    kcykd1_ywrq   char(8) not null check (qv_is_date8(kcykd1_ywrq)),
    kcykd1_dwbh   varchar(40) not null default '',
    kcykd1_bmbh   varchar(40) not null default '',
    kcykd1_jsrbh  varchar(40) not null default '',
    kcykd1_zdr    varchar(50) not null default '',
    kcykd1_shr    varchar(50) not null default '',
    kcykd1_djly   varchar(100) not null default '',
    kcykd1_zy     varchar(200) not null default '',
    kcykd1_je     numeric(18,2),
    kcykd1_hzbz   smallint not null default 0,
    kcykd1_shbz   smallint not null default 0,
    kcykd1_jzbz   smallint not null default 0,
    kcykd1_ckcbh  varchar(40) not null default '',
    kcykd1_rkcbh  varchar(40) not null default ''
);
create unique index kcykd1_sjdh_idx on kcykd1 (kcykd1_sjdh);
create index kcykd1_ywrq_idx on kcykd1 (kcykd1_ywrq);

create table kcykd2 (
    kcykd2_id     integer generated always as identity primary key,
    kcykd2_lsbh   integer not null references kcykd1 (kcykd1_lsbh) on delete cascade,
    kcykd2_flh    integer,
    kcykd2_wlbh   varchar(40) not null default '',
    kcykd2_mbbh   varchar(40) not null default '',
    kcykd2_pch    varchar(40) not null default '',
    kcykd2_czlsbh integer,
    kcykd2_czflh  integer,
    kcykd2_bz     varchar(200) not null default '',
    kcykd2_slv    numeric(18,6),
    kcykd2_sl     numeric(18,6) default 0,
    kcykd2_fsl    numeric(18,6) default 0,
    kcykd2_dj     numeric(18,6),
    kcykd2_je     numeric(18,2)
) with (fillfactor = 50);
create index kcykd2_lsbh_idx on kcykd2 (kcykd2_lsbh);
create index kcykd2_wlbh_idx on kcykd2 (kcykd2_wlbh);

create table kcyxd1 (
    kcyxd1_lsbh   integer primary key,
    kcyxd1_sjdh   varchar(20),
    kcyxd1_pjlx   varchar(4) not null,
    kcyxd1_ywrq   char(8) not null check (qv_is_date8(kcyxd1_ywrq)),
    kcyxd1_dwbh   varchar(40) not null default '',
    kcyxd1_bmbh   varchar(40) not null default '',
    kcyxd1_jsrbh  varchar(40) not null default '',
    kcyxd1_zdr    varchar(50) not null default '',
    kcyxd1_shr    varchar(50) not null default '',
    kcyxd1_djly   varchar(100) not null default '',
    kcyxd1_zy     varchar(200) not null default '',
    kcyxd1_je     numeric(18,2),
    kcyxd1_hzbz   smallint not null default 0,
    kcyxd1_shbz   smallint not null default 0,
    kcyxd1_jzbz   smallint not null default 0,
    kcyxd1_ckcbh  varchar(40) not null default '',
    kcyxd1_rkcbh  varchar(40) not null default ''
);
create unique index kcyxd1_sjdh_idx on kcyxd1 (kcyxd1_sjdh);
create index kcyxd1_ywrq_idx on kcyxd1 (kcyxd1_ywrq);

create table kcyxd2 (
    kcyxd2_id     integer generated always as identity primary key,
    kcyxd2_lsbh   integer not null references kcyxd1 (kcyxd1_lsbh) on delete cascade,
    kcyxd2_flh    integer,
    kcyxd2_wlbh   varchar(40) not null default '',
    kcyxd2_mbbh   varchar(40) not null default '',
    kcyxd2_pch    varchar(40) not null default '',
    kcyxd2_czlsbh integer,
    kcyxd2_czflh  integer,
    kcyxd2_bz     varchar(200) not null default '',
    kcyxd2_slv    numeric(18,6),
    kcyxd2_sl     numeric(18,6) default 0,
    kcyxd2_fsl    numeric(18,6) default 0,
    kcyxd2_dj     numeric(18,6),
    kcyxd2_je     numeric(18,2),
    kcyxd2_flzt   smallint not null check (kcyxd2_flzt in (-1, 1))
) with (fillfactor = 50);
create index kcyxd2_lsbh_idx on kcyxd2 (kcyxd2_lsbh);
create index kcyxd2_wlbh_idx on kcyxd2 (kcyxd2_wlbh);

create table cgdd1 (
    cgdd1_lsbh   integer primary key,
    cgdd1_sjdh   varchar(20),
    cgdd1_pjlx   varchar(4) not null,
    cgdd1_ywrq   char(8) not null check (qv_is_date8(cgdd1_ywrq)),
    cgdd1_dwbh   varchar(40) not null default '',
    cgdd1_bmbh   varchar(40) not null default '',
    cgdd1_jsrbh  varchar(40) not null default '',
    cgdd1_zdr    varchar(50) not null default '',
    cgdd1_shr    varchar(50) not null default '',
    cgdd1_djly   varchar(100) not null default '',
    cgdd1_zy     varchar(200) not null default '',
    cgdd1_je     numeric(18,2),
    cgdd1_hzbz   smallint not null default 0,
    cgdd1_shbz   smallint not null default 0,
    cgdd1_jzbz   smallint not null default 0,
    -- 0 open, 1 ended, 2 stopped by the user
    cgdd1_ddzt   char(1) not null default '0' check (cgdd1_ddzt in ('0', '1', '2')),
    cgdd1_jhrq    varchar(8) not null default '' check (cgdd1_jhrq = '' or qv_is_date8(cgdd1_jhrq))
);
create unique index cgdd1_sjdh_idx on cgdd1 (cgdd1_sjdh);
create index cgdd1_ywrq_idx on cgdd1 (cgdd1_ywrq);

create table cgdd2 (
    cgdd2_id     integer generated always as identity primary key,
    cgdd2_lsbh   integer not null references cgdd1 (cgdd1_lsbh) on delete cascade,
    cgdd2_flh    integer,
    cgdd2_wlbh   varchar(40) not null default '',
    cgdd2_mbbh   varchar(40) not null default '',
    cgdd2_pch    varchar(40) not null default '',
    cgdd2_czlsbh integer,
    cgdd2_czflh  integer,
    cgdd2_bz     varchar(200) not null default '',
    cgdd2_slv    numeric(18,6),
    cgdd2_sl     numeric(18,6) default 0,
    cgdd2_fsl    numeric(18,6) default 0,
    cgdd2_dj     numeric(18,6),
    cgdd2_hsdj   numeric(18,6),
    cgdd2_je     numeric(18,2),
    cgdd2_hsje   numeric(18,2),
    -- what a year close took over of the line, quantity and auxiliary quantity: the documents that
    -- fulfilled it went with the old year
    cgdd2_jzsl   numeric(18,6) not null default 0,
    cgdd2_jzfsl  numeric(18,6) not null default 0
);
create index cgdd2_lsbh_idx on cgdd2 (cgdd2_lsbh);
create index cgdd2_wlbh_idx on cgdd2 (cgdd2_wlbh);

create table xsdd1 (
    xsdd1_lsbh   integer primary key,
    xsdd1_sjdh   varchar(20),
    xsdd1_pjlx   varchar(4) not null,
    xsdd1_ywrq   char(8) not null check (qv_is_date8(xsdd1_ywrq)),
    xsdd1_dwbh   varchar(40) not null default '',
    xsdd1_bmbh   varchar(40) not null default '',
    xsdd1_jsrbh  varchar(40) not null default '',
    xsdd1_zdr    varchar(50) not null default '',
    xsdd1_shr    varchar(50) not null default '',
    xsdd1_djly   varchar(100) not null default '',
    xsdd1_zy     varchar(200) not null default '',
    xsdd1_je     numeric(18,2),
    xsdd1_hzbz   smallint not null default 0,
    xsdd1_shbz   smallint not null default 0,
    xsdd1_jzbz   smallint not null default 0,
    -- 0 open, 1 ended, 2 stopped by the user
    xsdd1_ddzt   char(1) not null default '0' check (xsdd1_ddzt in ('0', '1', '2')),
    xsdd1_jhrq    varchar(8) not null default '' check (xsdd1_jhrq = '' or qv_is_date8(xsdd1_jhrq))
);
create unique index xsdd1_sjdh_idx on xsdd1 (xsdd1_sjdh);
create index xsdd1_ywrq_idx on xsdd1 (xsdd1_ywrq);

create table xsdd2 (
    xsdd2_id     integer generated always as identity primary key,
    xsdd2_lsbh   integer not null references xsdd1 (xsdd1_lsbh) on delete cascade,
    xsdd2_flh    integer,
    xsdd2_wlbh   varchar(40) not null default '',
    xsdd2_mbbh   varchar(40) not null default '',
    xsdd2_pch    varchar(40) not null default '',
    xsdd2_czlsbh integer,
    xsdd2_czflh  integer,
    xsdd2_bz     varchar(200) not null default '',
    xsdd2_slv    numeric(18,6),
    xsdd2_sl     numeric(18,6) default 0,
    xsdd2_fsl    numeric(18,6) default 0,
    xsdd2_xsdj   numeric(18,6),
    xsdd2_xshsdj numeric(18,6),
    xsdd2_xsje   numeric(18,2),
    xsdd2_xshsje numeric(18,2),
    xsdd2_jzsl   numeric(18,6) not null default 0,
    xsdd2_jzfsl  numeric(18,6) not null default 0
);
create index xsdd2_lsbh_idx on xsdd2 (xsdd2_lsbh);
create index xsdd2_wlbh_idx on xsdd2 (xsdd2_wlbh);

-- Every stock line as a movement: receipts into RKCBH, issues out of CKCBH at cost, a transfer out
-- of CKCBH and into RKCBH, a conversion line out (FLZT -1) of CKCBH or in (FLZT 1) to RKCBH.
-- Balances are sums of FF_SL*FF_FLAG; only FF_SHBZ=1 rows count as stock. Orders add no rows.
create view v_ball as
select h.kcrkd1_pjlx as ff_pjlx, h.kcrkd1_lsbh as ff_lsbh, h.kcrkd1_sjdh as ff_sjdh,
       h.kcrkd1_ywrq as ff_ywrq, h.kcrkd1_zy as ff_zy, h.kcrkd1_dwbh as ff_dwbh, h.kcrkd1_bmbh as ff_bmbh,
       h.kcrkd1_rkcbh as ff_ckbh, l.kcrkd2_id as ff_id, l.kcrkd2_flh as ff_flh, l.kcrkd2_wlbh as ff_wlbh,
       l.kcrkd2_mbbh as ff_mbbh, l.kcrkd2_pch as ff_pch,
       coalesce(l.kcrkd2_sssl, 0) as ff_sl, coalesce(l.kcrkd2_fsssl, 0) as ff_fsl,
       l.kcrkd2_dj as ff_dj, coalesce(l.kcrkd2_je, 0) as ff_je, 1 as ff_flag,
       (h.kcrkd1_shbz <> 0)::int as ff_shbz, (h.kcrkd1_qcbz <> 0)::int as ff_qcbz,
       (h.kcrkd1_hzbz <> 0)::int as ff_hzbz, (h.kcrkd1_jzbz <> 0)::int as ff_jzbz
  from kcrkd1 h join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh
union all
select h.kcckd1_pjlx, h.kcckd1_lsbh, h.kcckd1_sjdh, h.kcckd1_ywrq, h.kcckd1_zy, h.kcckd1_dwbh, h.kcckd1_bmbh,
       h.kcckd1_ckcbh, l.kcckd2_id, l.kcckd2_flh, l.kcckd2_wlbh, l.kcckd2_mbbh, l.kcckd2_pch,
       coalesce(l.kcckd2_sfsl, 0), coalesce(l.kcckd2_fsfsl, 0), l.kcckd2_dj, coalesce(l.kcckd2_je, 0), -1,
       (h.kcckd1_shbz <> 0)::int, (h.kcckd1_qcbz <> 0)::int, (h.kcckd1_hzbz <> 0)::int, (h.kcckd1_jzbz <> 0)::int
  from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh
union all
select h.kcykd1_pjlx, h.kcykd1_lsbh, h.kcykd1_sjdh, h.kcykd1_ywrq, h.kcykd1_zy, h.kcykd1_dwbh, h.kcykd1_bmbh,
       case s.flag when -1 then h.kcykd1_ckcbh else h.kcykd1_rkcbh end,
       l.kcykd2_id, l.kcykd2_flh, l.kcykd2_wlbh, l.kcykd2_mbbh, l.kcykd2_pch,
       coalesce(l.kcykd2_sl, 0), coalesce(l.kcykd2_fsl, 0), l.kcykd2_dj, coalesce(l.kcykd2_je, 0), s.flag,
       (h.kcykd1_shbz <> 0)::int, 0, (h.kcykd1_hzbz <> 0)::int, (h.kcykd1_jzbz <> 0)::int
  from kcykd1 h join kcykd2 l on l.kcykd2_lsbh = h.kcykd1_lsbh
 cross join (values (-1), (1)) s (flag)
union all
select h.kcyxd1_pjlx, h.kcyxd1_lsbh, h.kcyxd1_sjdh, h.kcyxd1_ywrq, h.kcyxd1_zy, h.kcyxd1_dwbh, h.kcyxd1_bmbh,
       case l.kcyxd2_flzt when -1 then h.kcyxd1_ckcbh else h.kcyxd1_rkcbh end,
       l.kcyxd2_id, l.kcyxd2_flh, l.kcyxd2_wlbh, l.kcyxd2_mbbh, l.kcyxd2_pch,
       coalesce(l.kcyxd2_sl, 0), coalesce(l.kcyxd2_fsl, 0), l.kcyxd2_dj, coalesce(l.kcyxd2_je, 0),
       l.kcyxd2_flzt::int,
       (h.kcyxd1_shbz <> 0)::int, 0, (h.kcyxd1_hzbz <> 0)::int, (h.kcyxd1_jzbz <> 0)::int
  from kcyxd1 h join kcyxd2 l on l.kcyxd2_lsbh = h.kcyxd1_lsbh;

-- The book's side of audit (p_flag 1) and unaudit (p_flag 0), called last in their transaction
-- after the audit flag was written. It stores nothing; it refuses an unknown type, a document
-- that is not there, and one whose audit flag disagrees with the operation.
create function prd_djsh(p_type varchar, p_serial int, p_flag int) returns void
language plpgsql as $$
declare
    v_table text;
    v_shbz smallint;
begin
    select lower(iobdzd_htable) into v_table
      from iobdzd
     where iobdzd_bh = p_type and p_type <> '' and iobdzd_htable <> '';
    if v_table is null or to_regclass(v_table) is null then
        raise exception '单据类型%不存在', coalesce(p_type, '');
    end if;
    execute format('select %I from %I where %I = $1 and %I = $2',
                   v_table || '_shbz', v_table, v_table || '_lsbh', v_table || '_pjlx')
       into v_shbz using p_serial, p_type;
    if not found or v_shbz is null then
        raise exception '当前指向的单据已不存在!';
    end if;
    if (v_shbz <> 0) <> (coalesce(p_flag, 0) <> 0) then
        if p_flag <> 0 then
            raise exception '该单未处于审核状态,审核失败!';
        end if;
        raise exception '该单仍处于审核状态,取消审核失败!';
    end if;
end $$;

-- The negative-stock guard, run after the audit flag of the document changed, with the document's
-- type code (p_type, its _PJLX) and serial (p_serial). It sums the audited movements, per material,
-- feature item and batch over all warehouses, of every material on that document's lines, and
-- refuses when a quantity or auxiliary-quantity balance falls below zero. The type belongs to the
-- match because serials repeat across header tables. The caller locks the materials first.
create function qv_check_negative_stock(p_type varchar, p_serial int) returns void
language plpgsql as $$
begin
    if exists (select 1
                 from v_ball
                where ff_shbz = 1
                  and ff_wlbh in (select ff_wlbh from v_ball where ff_lsbh = p_serial and ff_pjlx = p_type)
                group by ff_wlbh, ff_mbbh, ff_pch
               having sum(ff_fsl * ff_flag) < 0 or sum(ff_sl * ff_flag) < 0) then
        raise exception '当前出现负库存，操作将被取消';
    end if;
end $$;
