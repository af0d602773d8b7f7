-- What each receipt line a purchase invoice takes was worth before the invoice's audit: quantities,
-- prices and amounts as the line held them. The audit of an open period's receipt writes the invoice's prices
-- and amounts over them, and a line taken in steps by several invoices is divided by each, so the
-- unaudit cannot work them out again from what is left; it gives the line these back, to the cent,
-- when the line holds its quantities again, and deletes them. An invoice deleted (the year close, a truncate) takes its rows along; no
-- foreign key, as the invoice tables are truncated alone.
create table qv_invoiced_receipt_line (
    fplsbh integer not null,
    lsbh   integer not null,
    flh    integer not null,
    sssl   numeric(18,6),
    fsssl  numeric(18,6),
    dj     numeric(18,6),
    hsdj   numeric(18,6),
    je     numeric(18,2),
    hsje   numeric(18,2),
    primary key (fplsbh, lsbh, flh)
);

create function qv_invoiced_receipt_line_deleted() returns trigger
language plpgsql as $$
begin
    delete from qv_invoiced_receipt_line b
     using old_invoices o
     where b.fplsbh = o.cgfp1_lsbh;
    return null;
end $$;

create function qv_invoiced_receipt_line_truncated() returns trigger
language plpgsql as $$
begin
    truncate qv_invoiced_receipt_line;
    return null;
end $$;

create trigger cgfp1_invoiced_lines_delete after delete on cgfp1
    referencing old table as old_invoices for each statement execute function qv_invoiced_receipt_line_deleted();
create trigger cgfp1_invoiced_lines_truncate after truncate on cgfp1
    for each statement execute function qv_invoiced_receipt_line_truncated();
