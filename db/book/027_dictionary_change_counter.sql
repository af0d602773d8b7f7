-- The dictionary's change counter. Clients keep the rows they have read and, before using them,
-- read this one number: when it has moved since, they read the dictionary again. It moves with
-- every statement that writes sys_tbcolumn or iojcbdzd (the view joins the lookups), in the
-- writer's transaction, so a reader never sees the new number before the new rows.
create table sys_tbcolumn_ver (
    ver bigint not null
);
-- one row, whatever is inserted later
create unique index sys_tbcolumn_ver_one on sys_tbcolumn_ver ((true));
insert into sys_tbcolumn_ver (ver) values (0);

create function sys_tbcolumn_changed() returns trigger
language plpgsql as $$
begin
    update sys_tbcolumn_ver set ver = ver + 1;
    return null;
end $$;

create trigger sys_tbcolumn_changed after insert or update or delete or truncate on sys_tbcolumn
    for each statement execute function sys_tbcolumn_changed();
create trigger iojcbdzd_changed after insert or update or delete or truncate on iojcbdzd
    for each statement execute function sys_tbcolumn_changed();
