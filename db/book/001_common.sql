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

-- Category codes nest two characters per level: a descendant's code is its ancestor's code
-- followed by two more characters for each level between them, and a category is a leaf when no
-- code descends from it. An empty code or one of odd length stands in no tree. Every tree, filter,
-- leaf flag and report by level asks this one function (plain SQL, so the planner inlines it).
create function qv_is_descendant(p_child text, p_parent text) returns boolean
language sql immutable parallel safe
return length(p_parent) > 0 and length(p_parent) % 2 = 0 and length(p_child) % 2 = 0
   and length(p_child) > length(p_parent) and starts_with(p_child, p_parent);
