-- Helpers that every part of the book uses.

-- An eight-digit business date yyyymmdd that names a real day.
create function qv_is_date8(p_text text) returns boolean
language plpgsql immutable strict as $$
begin
    if p_text !~ '^[0-9]{8}$' then
        return false;
    end if;
    perform make_date(substr(p_text, 1, 4)::int, substr(p_text, 5, 2)::int, substr(p_text, 7, 2)::int);
    return true;
exception
    when others then
        return false;
end $$;
