-- The definitions of the user reports: the query a user wrote and up to six variables, words of
-- the query beginning with "@" that the report's window asks for. The name is the report's key
-- outside the designer (the runner and the published leaf find it by name), so it is unique and
-- holds no quote or parenthesis, as the leaf's name must not.
alter table zddbb1
    add column zddbb1_sql  text     not null default '',
    add column zddbb1_fbbz smallint not null default 0,
    add constraint zddbb1_fbbz_flag check (zddbb1_fbbz in (0, 1)),
    add constraint zddbb1_bbmc_form check (zddbb1_bbmc <> '' and zddbb1_bbmc !~ '[''()]');

create table zddbb2 (
    zddbb2_id   integer     generated always as identity primary key,
    zddbb2_lsbh integer     not null references zddbb1 (zddbb1_lsbh) on delete cascade,
    zddbb2_flh  integer     not null check (zddbb2_flh between 1 and 6),
    zddbb2_blmc varchar(30) not null,
    zddbb2_zdmc varchar(40) not null,
    zddbb2_lx   varchar(4)  not null check (zddbb2_lx in ('文本', '日期')),
    zddbb2_bzmc varchar(50) not null default '',
    constraint zddbb2_entry_key unique (zddbb2_lsbh, zddbb2_flh),
    constraint zddbb2_name_key unique (zddbb2_lsbh, zddbb2_blmc)
);
