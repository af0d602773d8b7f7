-- The invoices: purchase and outsourcing invoices in CGFP1/CGFP2 (told apart by _PJLX), sales
-- invoices in XSFP1/XSFP2. A line names the stock line it settles by its serial and line number
-- (_CZLSBH, _CZFLH). An invoice's serial is also the serial of the payable (receivable) its audit
-- makes, so the saves take it above both tables.
do $do$
declare
    t record;
begin
    for t in select * from (values ('cgfp1', 'cgfp2', 'sssl', 'fsssl', ''), ('xsfp1', 'xsfp2', 'sfsl', 'fsfsl', 'xs'))
                        as v(h, l, q, fq, p)
    loop
        execute format($sql$
create table %1$I (
    %1$s_lsbh  integer primary key,
    %1$s_sjdh  varchar(20),
    %1$s_pjlx  varchar(4) not null,
    %1$s_ywrq  char(8) not null check (qv_is_date8(%1$s_ywrq)),
    %1$s_dwbh  varchar(40) not null default '',
    %1$s_jsrbh varchar(40) not null default '',
    %1$s_zdr   varchar(50) not null default '',
    %1$s_shr   varchar(50) not null default '',
    %1$s_zy    varchar(200) not null default '',
    %1$s_djly  varchar(100) not null default '',
    %1$s_shbz  smallint not null default 0 check (%1$s_shbz in (0, 1)),
    %1$s_hzbz  smallint not null default 0 check (%1$s_hzbz in (0, 1)),
    %1$s_je    numeric(18,2) not null default 0
);
create unique index %1$s_sjdh_idx on %1$I (%1$s_sjdh);
create index %1$s_sjdh_c_idx on %1$I (%1$s_sjdh collate "C");
create index %1$s_dwbh_idx on %1$I (%1$s_dwbh);
create index %1$s_ywrq_idx on %1$I (%1$s_ywrq);

create table %2$I (
    %2$s_id      integer generated always as identity primary key,
    %2$s_lsbh    integer not null references %1$I (%1$s_lsbh) on delete cascade,
    %2$s_flh     integer,
    %2$s_czlsbh  integer,
    %2$s_czflh   integer,
    %2$s_wlbh    varchar(40) not null default '',
    %2$s_mbbh    varchar(40) not null default '',
    %2$s_pch     varchar(40) not null default '',
    %2$s_bz      varchar(200) not null default '',
    %2$s_%3$s    numeric(18,6) default 0,
    %2$s_%4$s    numeric(18,6) default 0,
    %2$s_%5$sdj   numeric(18,6),
    %2$s_%5$shsdj numeric(18,6),
    %2$s_slv     numeric(18,6),
    %2$s_%5$sje   numeric(18,2),
    %2$s_%5$shsje numeric(18,2)
);
create index %2$s_lsbh_idx on %2$I (%2$s_lsbh);
create index %2$s_cz_idx on %2$I (%2$s_czlsbh, %2$s_czflh);
create index %2$s_wlbh_idx on %2$I (%2$s_wlbh);
$sql$, t.h, t.l, t.q, t.fq, t.p);
    end loop;
end $do$;

-- The settlement joins invoice lines to stock lines by serial and line number; one stock line
-- per pair (saves renumber their lines, so only a transaction in progress may hold a repeat).
alter table kcrkd2 add constraint kcrkd2_lsbh_flh_key unique (kcrkd2_lsbh, kcrkd2_flh) deferrable initially deferred;
alter table kcckd2 add constraint kcckd2_lsbh_flh_key unique (kcckd2_lsbh, kcckd2_flh) deferrable initially deferred;
-- these lead with the serial and find a document's lines as well: the serial's own index would only
-- be written once more for every line saved, moved or costed
drop index kcrkd2_lsbh_idx, kcckd2_lsbh_idx;
-- remainders and adjustments are found by the document they were made from
create index kcrkd1_lybh_idx on kcrkd1 (kcrkd1_lybh) where kcrkd1_lybh is not null;
create index kcckd1_lybh_idx on kcckd1 (kcckd1_lybh) where kcckd1_lybh is not null;
