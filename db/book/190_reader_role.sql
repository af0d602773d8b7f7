-- The read-only role of free SQL (自定义查询, user reports): it reads the book's tables and views and
-- nothing else here, never the users' table (their passwords) nor a view built on it.
-- Roles belong to the server, not to a book: scripts/readerrole.sh makes this one (read-only by
-- default, its own statement timeout, member of no role). Its name is the book owner's followed by
-- "_reader". A book grants it through qv_reader_grant(), which is run last whenever a book is made,
-- restored or updated, and by the script for the books that were made before the role; the default
-- privileges below cover the tables the owner adds later.

create or replace function qv_reader_role() returns name
    language sql
    stable
as $$
    select (pg_get_userbyid(datdba) || '_reader')::name
      from pg_database
     where datname = current_database()
$$;

-- Returns false when the server has no such role (nothing granted; free SQL is then refused).
create or replace function qv_reader_grant() returns boolean
    language plpgsql
as $$
declare
    v_owner  name := (select pg_get_userbyid(datdba) from pg_database where datname = current_database());
    v_reader name := qv_reader_role();
    v_hidden regclass;
begin
    -- only the owner and the reader connect to a book, and only the owner makes temporary tables
    execute format('revoke connect, temporary on database %I from public', current_database());
    if not exists (select 1 from pg_roles where rolname = v_reader) then
        return false;
    end if;
    execute format('grant connect on database %I to %I', current_database(), v_reader);
    execute format('grant usage on schema public to %I', v_reader);
    execute format('grant select on all tables in schema public to %I', v_reader);
    execute format('alter default privileges for role %I in schema public grant select on tables to %I',
                   v_owner, v_reader);
    -- the users' table, and every view reading it however deep, stay closed
    for v_hidden in
        with recursive hidden(oid) as (
            select 'sysyhzd'::regclass::oid
            union
            select r.ev_class
              from hidden h
              join pg_depend d on d.refobjid = h.oid and d.classid = 'pg_rewrite'::regclass
              join pg_rewrite r on r.oid = d.objid
             where r.ev_class <> h.oid
        )
        select oid::regclass from hidden
    loop
        execute format('revoke all on %s from %I', v_hidden, v_reader);
    end loop;
    return true;
end
$$;
