-- The next document number is read from the top of the type's prefix range of the number column
-- (CBillNumber), one index entry down, not from every header of the table. The unique indexes on
-- the number columns follow the book's collation (ICU zh), whose order mixes full-width and
-- lower-case forms into a prefix's range; these compare bytes, so the range of a prefix followed
-- by a digit holds only numbers that begin with exactly that.
do $do$
declare
    t record;
begin
    for t in select c.relname as tbl, a.attname as col
               from pg_class c
               join pg_namespace n on n.oid = c.relnamespace
               join pg_attribute a on a.attrelid = c.oid
              where n.nspname = current_schema()
                and c.relkind in ('r', 'p')
                and a.attname = c.relname || '_sjdh'
                and not a.attisdropped
              order by c.relname
    loop
        execute format('create index %I on %I (%I collate "C")', t.tbl || '_sjdh_c_idx', t.tbl, t.col);
    end loop;
end $do$;
