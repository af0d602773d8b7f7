-- The moving-average costs of the current period, one unit cost per warehouse, material, feature,
-- batch and day on which such a balance issues stock. All issues of a day take one price: the
-- balance before the day plus the day's receipts, amount over quantity (0 on a zero quantity),
-- to p_price_decimals places. The balance starts from one opening row per key (everything audited
-- before the period, its quantity to p_qty_decimals places) and runs through the period's rows a
-- day at a time; an issued amount counts as its quantity times the day's price, to the cent.
-- Transfers in, returns from processing, the produced side of conversions, hand-made amount
-- adjustments and red issues (which keep their price) stay out. A day's issues with no earlier
-- row of their key and no receipt that day get no price: they keep theirs, and count with it.
-- The rows of a key-day are summed on the server before the walk, so the walk visits each
-- key-day once instead of each line; the caller writes the prices into the issue lines.
create function qv_moving_average_prices(p_begin text, p_end text, p_price_decimals int, p_qty_decimals int)
returns table (ckbh varchar, wlbh varchar, mbbh varchar, pch varchar, ywrq char(8), dj numeric)
language plpgsql stable as $$
#variable_conflict use_column
declare
    r record;
    v_quantity numeric;
    v_amount numeric;
    v_counted boolean := false;
    v_issued numeric;
begin
    for r in
        with items as (select lswlzd_wlbh from lswlzd where lswlzd_hsfsbh = '01'),
        key_days as (
            select ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, '00000000'::char(8) as day,
                   round(sum(ff_sl * ff_flag), p_qty_decimals) as received_sl,
                   round(sum(ff_je * ff_flag), 2) as received_je,
                   true as received, null::numeric[] as issued, 0::numeric as issued_sl, 0::numeric as issued_je
              from v_ball
             where ff_shbz = 1 and ff_qcbz = 0 and ff_ywrq < p_begin::char(8)
               and ff_wlbh in (select lswlzd_wlbh from items)
             group by ff_ckbh, ff_wlbh, ff_mbbh, ff_pch
            union all
            select ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, ff_ywrq,
                   coalesce(sum(ff_sl) filter (where ff_flag = 1), 0),
                   coalesce(sum(ff_je) filter (where ff_flag = 1), 0),
                   bool_or(ff_flag = 1),
                   array_agg(ff_sl) filter (where ff_flag = -1),
                   coalesce(sum(ff_sl) filter (where ff_flag = -1), 0),
                   coalesce(sum(ff_je) filter (where ff_flag = -1), 0)
              from v_ball
             where ff_shbz = 1 and ff_qcbz = 0 and ff_ywrq >= p_begin::char(8) and ff_ywrq <= p_end::char(8)
               and ff_wlbh in (select lswlzd_wlbh from items)
               and ff_pjlx <> 'A7'
               and not (ff_flag = 1 and (ff_pjlx in ('D1', 'D4') or (ff_pjlx = 'A6' and ff_jzbz = 0)))
               and not (ff_flag = -1 and ff_hzbz = 1)
             group by ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, ff_ywrq
        )
        select * from key_days
         order by ff_wlbh collate "C", ff_ckbh collate "C", ff_mbbh collate "C", ff_pch collate "C", day
    loop
        if not v_counted or (r.ff_ckbh, r.ff_wlbh, r.ff_mbbh, r.ff_pch) is distinct from (ckbh, wlbh, mbbh, pch) then
            ckbh := r.ff_ckbh;
            wlbh := r.ff_wlbh;
            mbbh := r.ff_mbbh;
            pch := r.ff_pch;
            v_quantity := 0;
            v_amount := 0;
            v_counted := r.received;
        end if;
        v_quantity := v_quantity + r.received_sl;
        v_amount := v_amount + r.received_je;
        if r.issued is not null then
            if v_counted then
                dj := case when v_quantity = 0 then 0 else round(v_amount / v_quantity, p_price_decimals) end;
                ywrq := r.day;
                return next;
                foreach v_issued in array r.issued loop
                    v_amount := v_amount - round(v_issued * dj, 2);
                end loop;
            else
                v_amount := v_amount - r.issued_je;
            end if;
            v_quantity := v_quantity - r.issued_sl;
        end if;
        v_counted := true;
    end loop;
end $$;
