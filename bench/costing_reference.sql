-- The costing runs' results as the book computed them before: the moving-average prices of a
-- balance and day walked a key-day at a time in PL/pgSQL, and the weighted-average prices of a key
-- from the sums of the month, in the session's temporary schema. bench_costing holds each run's
-- issue lines against them, to the cent.

-- The moving-average prices per warehouse, material, feature, batch and day.
create function pg_temp.reference_moving_prices(p_begin text, p_end text, p_price_decimals int, p_qty_decimals int)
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

-- The full-month weighted average of the '02' materials per warehouse, material, feature and batch.
create function pg_temp.reference_weighted_prices(p_begin text, p_end text, p_price_decimals int)
returns table (ckbh varchar, wlbh varchar, mbbh varchar, pch varchar, dj numeric)
language sql stable as $$
    with receipts as (
        select ff_wlbh, ff_ckbh, ff_mbbh, ff_pch, ff_sl, ff_je
          from v_ball
         where ff_shbz = 1 and ff_qcbz = 0 and ff_flag = 1 and ff_ywrq >= p_begin and ff_ywrq <= p_end
           and ff_wlbh in (select lswlzd_wlbh from lswlzd where lswlzd_hsfsbh = '02')
           and ff_pjlx not in ('D1', 'A7', 'D4') and not (ff_pjlx = 'A6' and ff_jzbz = 0)
    ), sums as (
        select ff_wlbh, ff_ckbh, ff_mbbh, ff_pch, sum(ff_sl * ff_flag) as sl, sum(ff_je * ff_flag) as je
          from v_ball
         where ff_shbz = 1 and ff_qcbz = 0 and ff_ywrq < p_begin and ff_wlbh in (select ff_wlbh from receipts)
         group by ff_wlbh, ff_ckbh, ff_mbbh, ff_pch
        union all
        select ff_wlbh, ff_ckbh, ff_mbbh, ff_pch, sum(ff_sl), sum(ff_je)
          from receipts
         group by ff_wlbh, ff_ckbh, ff_mbbh, ff_pch
    )
    select ff_ckbh, ff_wlbh, ff_mbbh, ff_pch, coalesce(round(sum(je) / nullif(sum(sl), 0), p_price_decimals), 0)
      from sums
     group by ff_wlbh, ff_ckbh, ff_mbbh, ff_pch
$$;
