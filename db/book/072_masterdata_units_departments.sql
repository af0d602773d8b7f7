-- A material's unit and auxiliary unit (lsjldw codes; the conversion factor LSWLZD_ZHXS turns the
-- quantity in the unit into the quantity in the auxiliary unit) and an employee's department
-- (LSBMZD code). Empty until someone sets them.
alter table lswlzd
    add column lswlzd_dwbh varchar(40) not null default '',
    add column lswlzd_dwbhf varchar(40) not null default '';

alter table lszyzd
    add column lszyzd_bmbh varchar(40) not null default '';
create index lszyzd_bmbh_idx on lszyzd (lszyzd_bmbh);
