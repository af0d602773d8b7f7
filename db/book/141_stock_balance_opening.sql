-- Opening documents (QCBZ set: documents kept over a year close, opening estimates, goods in
-- transit) serve matching and current accounts only; the stock they moved is already in the
-- carried-over balance. The balance and its guard therefore count audited rows with QCBZ = 0, as
-- the material picker does, and a header follows a change of QCBZ as it follows its audit flag.
create or replace function qv_stock_balance_rebuild() returns void
language plpgsql as $$
begin
    lock table qv_stock_balance in exclusive mode;
    delete from qv_stock_balance;
    insert into qv_stock_balance (wlbh, mbbh, pch, ckbh, sl, fsl, bs)
    select ff_wlbh, ff_mbbh, ff_pch, ff_ckbh, sum(ff_sl * ff_flag), sum(ff_fsl * ff_flag), count(*)
      from v_ball
     where ff_shbz = 1 and ff_qcbz = 0
     group by ff_wlbh, ff_mbbh, ff_pch, ff_ckbh
     order by ff_wlbh, ff_mbbh, ff_pch, ff_ckbh;
end $$;

-- The trigger functions of 077 again, with "counts" in place of "audited": $COUNTS(x) is whether
-- header row x counts. Transfers and conversions have no opening flag.
do $do$
declare
    t record;
    v_moves text;
    v_sql text;
begin
    for t in select *
               from (values ('kcrkd1', 'kcrkd2', 'kcrkd2_sssl', 'kcrkd2_fsssl', '(values (1, h.kcrkd1_rkcbh))',
                             'row(o.kcrkd1_rkcbh)', '(X.kcrkd1_shbz <> 0 and X.kcrkd1_qcbz = 0)'),
                            ('kcckd1', 'kcckd2', 'kcckd2_sfsl', 'kcckd2_fsfsl', '(values (-1, h.kcckd1_ckcbh))',
                             'row(o.kcckd1_ckcbh)', '(X.kcckd1_shbz <> 0 and X.kcckd1_qcbz = 0)'),
                            ('kcykd1', 'kcykd2', 'kcykd2_sl', 'kcykd2_fsl',
                             '(values (-1, h.kcykd1_ckcbh), (1, h.kcykd1_rkcbh))',
                             'row(o.kcykd1_ckcbh, o.kcykd1_rkcbh)', '(X.kcykd1_shbz <> 0)'),
                            ('kcyxd1', 'kcyxd2', 'kcyxd2_sl', 'kcyxd2_fsl',
                             '(values (l.kcyxd2_flzt::int, case l.kcyxd2_flzt when -1 then h.kcyxd1_ckcbh '
                             'else h.kcyxd1_rkcbh end))',
                             'row(o.kcyxd1_ckcbh, o.kcyxd1_rkcbh)', '(X.kcyxd1_shbz <> 0)'))
                    s (head, line, sl, fsl, sides, wh, counts)
    loop
        v_moves := $t$
            select l.$L_wlbh as wlbh, l.$L_mbbh as mbbh, l.$L_pch as pch, s.ckbh as ckbh,
                   sum($SIGN * s.flag * coalesce(l.$SL, 0)) as sl,
                   sum($SIGN * s.flag * coalesce(l.$FSL, 0)) as fsl,
                   sum($SIGN)::int as bs$t$;
        v_sql := $t$
create or replace function qv_stock_balance_$L() returns trigger
language plpgsql as $fn$
begin
    if tg_op = 'INSERT' then
        -- the lines of a document being saved, not yet audited: one look at their header
        if not exists (select 1
                         from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                        where $COUNTS_H) then
            return null;
        end if;
        perform qv_stock_balance_apply(array(
            select row(m.*)::qv_stock_move
              from ($MOVES_NEW
                      from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     cross join lateral $SIDES s (flag, ckbh)
                     where $COUNTS_H
                     group by 1, 2, 3, 4) m));
    elsif tg_op = 'DELETE' then
        perform qv_stock_balance_apply(array(
            select row(m.*)::qv_stock_move
              from ($MOVES_OLD
                      from old_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     cross join lateral $SIDES s (flag, ckbh)
                     where $COUNTS_H
                     group by 1, 2, 3, 4) m));
    else
        if not exists (select 1
                         from old_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                        where $COUNTS_H)
           and not exists (select 1
                             from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                            where $COUNTS_H) then
            return null;
        end if;
        perform qv_stock_balance_apply(array(
            select row(m.wlbh, m.mbbh, m.pch, m.ckbh, sum(m.sl), sum(m.fsl), sum(m.bs))::qv_stock_move
              from ($MOVES_OLD
                      from old_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     cross join lateral $SIDES s (flag, ckbh)
                     where $COUNTS_H
                     group by 1, 2, 3, 4
                    union all
                    $MOVES_NEW
                      from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     cross join lateral $SIDES s (flag, ckbh)
                     where $COUNTS_H
                     group by 1, 2, 3, 4) m
             group by m.wlbh, m.mbbh, m.pch, m.ckbh
            having sum(m.sl) <> 0 or sum(m.fsl) <> 0 or sum(m.bs) <> 0));
    end if;
    return null;
end $fn$;

create or replace function qv_stock_balance_$H() returns trigger
language plpgsql as $fn$
begin
    perform qv_stock_balance_apply(array(
        select row(m.*)::qv_stock_move
          from ($MOVES_HEAD
                  from (select n.*, 1 as qv_sign
                          from new_heads n left join old_heads o on o.$H_lsbh = n.$H_lsbh
                         where $COUNTS_N
                           and (o.$H_lsbh is null or not $COUNTS_O or $WH_O is distinct from $WH_N)
                        union all
                        select o.*, -1
                          from old_heads o left join new_heads n on n.$H_lsbh = o.$H_lsbh
                         where $COUNTS_O
                           and (n.$H_lsbh is null or not $COUNTS_N or $WH_O is distinct from $WH_N)) h
                  join $L l on l.$L_lsbh = h.$H_lsbh
                 cross join lateral $SIDES s (flag, ckbh)
                 group by 1, 2, 3, 4) m));
    return null;
end $fn$;

drop trigger $H_balance_delete on $H;
create trigger $H_balance_delete before delete on $H
    for each row when $COUNTS_OLD execute function qv_stock_balance_$H_delete();
$t$;
        v_sql := replace(v_sql, '$MOVES_NEW', replace(v_moves, '$SIGN', '1'));
        v_sql := replace(v_sql, '$MOVES_OLD', replace(v_moves, '$SIGN', '(-1)'));
        v_sql := replace(v_sql, '$MOVES_HEAD', replace(v_moves, '$SIGN', 'h.qv_sign'));
        v_sql := replace(v_sql, '$COUNTS_OLD', replace(t.counts, 'X.', 'old.'));
        v_sql := replace(v_sql, '$COUNTS_H', replace(t.counts, 'X.', 'h.'));
        v_sql := replace(v_sql, '$COUNTS_N', replace(t.counts, 'X.', 'n.'));
        v_sql := replace(v_sql, '$COUNTS_O', replace(t.counts, 'X.', 'o.'));
        v_sql := replace(v_sql, '$SIDES', t.sides);
        v_sql := replace(v_sql, '$WH_O', t.wh);
        v_sql := replace(v_sql, '$WH_N', replace(t.wh, 'o.', 'n.'));
        v_sql := replace(v_sql, '$FSL', t.fsl);
        v_sql := replace(v_sql, '$SL', t.sl);
        v_sql := replace(v_sql, '$H', t.head);
        v_sql := replace(v_sql, '$L', t.line);
        execute v_sql;
    end loop;
end $do$;

-- An opening document moves no balance row, so it never trips the guard.
create or replace function qv_check_negative_stock(p_type varchar, p_serial int) returns void
language plpgsql as $$
begin
    if exists (select 1
                 from (select ff_wlbh, ff_mbbh, ff_pch, ff_ckbh,
                              -- what the operation moved: the document's movements, or their undoing
                              sum(ff_sl * ff_flag) * (2 * max(ff_shbz) - 1) as sl,
                              sum(ff_fsl * ff_flag) * (2 * max(ff_shbz) - 1) as fsl
                         from v_ball
                        where ff_lsbh = p_serial and ff_pjlx = p_type and ff_qcbz = 0
                        group by ff_wlbh, ff_mbbh, ff_pch, ff_ckbh) d
                 join qv_stock_balance b
                   on b.wlbh = d.ff_wlbh and b.mbbh = d.ff_mbbh and b.pch = d.ff_pch and b.ckbh = d.ff_ckbh
                where (d.sl < 0 and b.sl < 0)
                   or (d.fsl < 0 and b.fsl < 0)) then
        raise exception '当前出现负库存，操作将被取消';
    end if;
end $$;

select qv_stock_balance_rebuild();
