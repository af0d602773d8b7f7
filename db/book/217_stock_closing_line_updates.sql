-- An update of stock lines moves the closing stock balances (216) only where a line's header is
-- dated on or before the last day with a balance. The open period's lines never are: a costing run
-- rewrites the prices and amounts of a month's lines, which moves no balance. So the update trigger
-- of each line table first looks for such a header among the updated lines' own (a few, by serial)
-- and stops there when there is none, instead of joining every updated line with the headers of the
-- whole history. Otherwise it moves the balances as 216's line trigger does: the old lines' sums out,
-- the new ones' in, per day and key.
do $do$
declare
    t record;
    v_moves text;
    v_sql text;
begin
    for t in select *
               from (values ('kcrkd1', 'kcrkd2', 'kcrkd2_sssl', 'kcrkd2_fsssl', '(values (1, h.kcrkd1_rkcbh))',
                             '(X.kcrkd1_shbz <> 0 and X.kcrkd1_qcbz = 0)'),
                            ('kcckd1', 'kcckd2', 'kcckd2_sfsl', 'kcckd2_fsfsl', '(values (-1, h.kcckd1_ckcbh))',
                             '(X.kcckd1_shbz <> 0 and X.kcckd1_qcbz = 0)'),
                            ('kcykd1', 'kcykd2', 'kcykd2_sl', 'kcykd2_fsl',
                             '(values (-1, h.kcykd1_ckcbh), (1, h.kcykd1_rkcbh))', '(X.kcykd1_shbz <> 0)'),
                            ('kcyxd1', 'kcyxd2', 'kcyxd2_sl', 'kcyxd2_fsl',
                             '(values (l.kcyxd2_flzt::int, case l.kcyxd2_flzt when -1 then h.kcyxd1_ckcbh '
                             'else h.kcyxd1_rkcbh end))', '(X.kcyxd1_shbz <> 0)'))
                    s (head, line, sl, fsl, sides, counts)
    loop
        v_moves := $t$
            select h.$H_ywrq as ywrq, l.$L_wlbh as wlbh, l.$L_mbbh as mbbh, l.$L_pch as pch, s.ckbh as ckbh,
                   sum($SIGN * s.flag * (coalesce(l.$SL, 0) * 1000000)::bigint)::bigint as sl6,
                   sum($SIGN * s.flag * (coalesce(l.$FSL, 0) * 1000000)::bigint)::bigint as fsl6,
                   sum($SIGN * s.flag * (coalesce(l.$L_je, 0) * 100)::bigint)::bigint as je2$t$;
        v_sql := $t$
create function qv_stock_closing_$L_update() returns trigger
language plpgsql as $fn$
declare
    v_last char(8) := (select max(ywrq) from qv_stock_closing_date);
begin
    if v_last is null then
        return null;
    end if;
    -- the documents of the updated lines: a few serials, each looked up once
    if not exists (select 1
                     from $H h
                    where h.$H_lsbh = any (array(select distinct l.$L_lsbh from old_lines l
                                                 union
                                                 select distinct l.$L_lsbh from new_lines l))
                      and h.$H_ywrq <= v_last) then
        return null;
    end if;
    perform qv_stock_closing_apply(array(
        select row(m.ywrq, m.wlbh, m.mbbh, m.pch, m.ckbh, sum(m.sl6)::bigint, sum(m.fsl6)::bigint,
                   sum(m.je2)::bigint)::qv_stock_closing_move
          from ($MOVES_OLD
                  from old_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                 cross join lateral $SIDES s (flag, ckbh)
                 where $COUNTS_H and h.$H_ywrq <= v_last
                 group by 1, 2, 3, 4, 5
                union all
                $MOVES_NEW
                  from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                 cross join lateral $SIDES s (flag, ckbh)
                 where $COUNTS_H and h.$H_ywrq <= v_last
                 group by 1, 2, 3, 4, 5) m
         group by m.ywrq, m.wlbh, m.mbbh, m.pch, m.ckbh
        having sum(m.sl6) <> 0 or sum(m.fsl6) <> 0 or sum(m.je2) <> 0));
    return null;
end $fn$;

drop trigger $L_closing_update on $L;
create trigger $L_closing_update after update on $L
    referencing old table as old_lines new table as new_lines
    for each statement execute function qv_stock_closing_$L_update();
$t$;
        v_sql := replace(v_sql, '$MOVES_NEW', replace(v_moves, '$SIGN', '1'));
        v_sql := replace(v_sql, '$MOVES_OLD', replace(v_moves, '$SIGN', '(-1)'));
        v_sql := replace(v_sql, '$COUNTS_H', replace(t.counts, 'X.', 'h.'));
        v_sql := replace(v_sql, '$SIDES', t.sides);
        v_sql := replace(v_sql, '$FSL', t.fsl);
        v_sql := replace(v_sql, '$SL', t.sl);
        v_sql := replace(v_sql, '$H', t.head);
        v_sql := replace(v_sql, '$L', t.line);
        execute v_sql;
    end loop;
end $do$;
