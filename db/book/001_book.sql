-- version: 1.0.1
create table lsztxx (lsztxx_bh char(2) primary key);
create function qv_init_book(p_year int) returns void language plpgsql as $$
begin
end $$;
