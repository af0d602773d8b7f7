-- The published user reports, found by name: the report tree opens a report by its serial and
-- refuses to delete a node that names one. The report designer adds its own columns later.
create table zddbb1 (
    zddbb1_lsbh integer      not null primary key,
    zddbb1_bbmc varchar(100) not null,
    constraint zddbb1_bbmc_key unique (zddbb1_bbmc)
);
