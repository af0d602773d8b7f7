-- The register of account books, kept in the register database. Safe to run again: it also brings
-- a register made by an earlier version up to this shape.
create table if not exists qvjxcbookinfo (
    fnumber varchar(30)  not null,
    fname   varchar(100) not null,
    fdbname varchar(200) not null,
    finuse  smallint     not null default 0
);

alter table qvjxcbookinfo add column if not exists finuse smallint not null default 0;

-- Books are deleted and opened by database name, chosen by number and name: each names one book.
-- The database name is used exactly as registered, and the server keeps at most 63 bytes of a name.
do $$
begin
    if not exists (select 1 from pg_constraint where conrelid = 'qvjxcbookinfo'::regclass
                   and conname = 'qvjxcbookinfo_fnumber_key') then
        alter table qvjxcbookinfo add constraint qvjxcbookinfo_fnumber_key unique (fnumber);
    end if;
    if not exists (select 1 from pg_constraint where conrelid = 'qvjxcbookinfo'::regclass
                   and conname = 'qvjxcbookinfo_fname_key') then
        alter table qvjxcbookinfo add constraint qvjxcbookinfo_fname_key unique (fname);
    end if;
    if not exists (select 1 from pg_constraint where conrelid = 'qvjxcbookinfo'::regclass
                   and conname = 'qvjxcbookinfo_fdbname_key') then
        alter table qvjxcbookinfo add constraint qvjxcbookinfo_fdbname_key unique (fdbname);
    end if;
    if not exists (select 1 from pg_constraint where conrelid = 'qvjxcbookinfo'::regclass
                   and conname = 'qvjxcbookinfo_values') then
        alter table qvjxcbookinfo add constraint qvjxcbookinfo_values
            check (btrim(fnumber) <> '' and btrim(fname) <> '' and btrim(fdbname) <> ''
                   and octet_length(fdbname) <= 63 and finuse in (0, 1));
    end if;
end $$;

-- The register is the owner's alone: no other role of the server (the free-SQL reader among them)
-- connects to it. Done by its owner; run by anyone else it changes nothing.
do $$
begin
    execute format('revoke connect, temporary on database %I from public', current_database());
end $$;
