-- The closing stock balances of the closed periods, so that a report of a period or a range reads
-- the last balance before it plus the movements since, not the whole history. A row holds, at the
-- end of the day ywrq, what the audited movements of V_BALL up to that day sum to per material,
-- feature item, batch and warehouse, opening documents left out as the stock balance leaves them:
--     select ff_wlbh, ff_mbbh, ff_pch, ff_ckbh, sum(ff_sl * ff_flag), sum(ff_fsl * ff_flag),
--            sum(ff_je * ff_flag)
--       from v_ball where ff_shbz = 1 and ff_qcbz = 0 and ff_ywrq <= ywrq group by 1, 2, 3, 4
-- Keys whose three sums are all zero have no row. qv_stock_closing_date names the days that have a
-- balance (a day on which nothing was in stock has no rows, but a balance all the same). The sums
-- are kept as whole millionths of the quantities (sl6, fsl6) and cents of the amount (je2), so
-- that the reports sum a few hundred thousand of them exactly and fast; a key's balance has the
-- room of a line's columns, as in the stock balance itself.
--
-- The period close writes the balance of the period's last day once (the balance before it plus
-- the period's movements); reopening a period drops the balances from its first day on; the year
-- close keeps the year's last one. Every later change of a movement dated on or before such a day
-- (a closed period's receipt split when it is invoiced, an opening document entered after periods
-- were closed, a repair) moves the balances of that day and of the days after it by the same
-- amounts, through the triggers below, so a balance stays what the movements sum to.
create table qv_stock_closing_date (
    ywrq char(8) not null primary key check (qv_is_date8(ywrq))
);

create table qv_stock_closing (
    ywrq char(8)     not null references qv_stock_closing_date (ywrq) on delete cascade,
    wlbh varchar(40) not null,
    mbbh varchar(40) not null,
    pch  varchar(40) not null,
    ckbh varchar(40) not null,
    sl6  bigint      not null,
    fsl6 bigint      not null,
    je2  bigint      not null,
    -- the same as decimals, as the reports show a balance that did not move since: a whole number
    -- without places, so that its text is as short as the number
    sl   numeric generated always as (case when sl6 % 1000000 = 0 then (sl6 / 1000000)::numeric
                                           else sl6 * 0.000001 end) stored,
    fsl  numeric generated always as (case when fsl6 % 1000000 = 0 then (fsl6 / 1000000)::numeric
                                           else fsl6 * 0.000001 end) stored,
    je   numeric generated always as (case when je2 % 100 = 0 then (je2 / 100)::numeric
                                           else je2 * 0.01 end) stored,
    primary key (ywrq, wlbh, mbbh, pch, ckbh)
);

create type qv_stock_closing_move as (ywrq char(8), wlbh varchar(40), mbbh varchar(40), pch varchar(40),
                                      ckbh varchar(40), sl6 bigint, fsl6 bigint, je2 bigint);

-- Adds movements dated ywrq to the balance of every day from ywrq on. Rows are written in key
-- order, so two transactions moving the same keys queue on the first shared row.
create function qv_stock_closing_apply(p_moves qv_stock_closing_move[]) returns void
language plpgsql as $$
begin
    if coalesce(cardinality(p_moves), 0) = 0 then
        return;
    end if;
    insert into qv_stock_closing as c (ywrq, wlbh, mbbh, pch, ckbh, sl6, fsl6, je2)
    select d.ywrq, m.wlbh, m.mbbh, m.pch, m.ckbh, sum(m.sl6), sum(m.fsl6), sum(m.je2)
      from unnest(p_moves) m
      join qv_stock_closing_date d on d.ywrq >= m.ywrq
     group by d.ywrq, m.wlbh, m.mbbh, m.pch, m.ckbh
    having sum(m.sl6) <> 0 or sum(m.fsl6) <> 0 or sum(m.je2) <> 0
     order by m.wlbh, m.mbbh, m.pch, m.ckbh, d.ywrq
        on conflict (ywrq, wlbh, mbbh, pch, ckbh) do update
       set sl6 = c.sl6 + excluded.sl6, fsl6 = c.fsl6 + excluded.fsl6, je2 = c.je2 + excluded.je2;
    delete from qv_stock_closing c
     using unnest(p_moves) m
     where c.wlbh = m.wlbh and c.mbbh = m.mbbh and c.pch = m.pch and c.ckbh = m.ckbh and c.ywrq >= m.ywrq
       and c.sl6 = 0 and c.fsl6 = 0 and c.je2 = 0;
end $$;

-- The balance at the end of p_day, written once: the last balance before it plus the movements
-- after that up to p_day (everything up to p_day when there is none). The caller holds the book's
-- parameter row exclusively (a period close), so no change of audited stock commits meanwhile:
-- each one checks its period under a share lock of that row. The rows are laid down in key order
-- (bytewise, material first): a report reads a day's rows as they lie and looks each one's
-- material up, which then finds the same material's rows side by side instead of a fresh one
-- at every row.
create function qv_stock_closing_write(p_day char(8)) returns void
language plpgsql as $$
declare
    v_base char(8);
begin
    delete from qv_stock_closing_date where ywrq = p_day;
    select max(ywrq) into v_base from qv_stock_closing_date where ywrq < p_day;
    insert into qv_stock_closing_date (ywrq) values (p_day);
    insert into qv_stock_closing (ywrq, wlbh, mbbh, pch, ckbh, sl6, fsl6, je2)
    select p_day, wlbh, mbbh, pch, ckbh, sum(sl6), sum(fsl6), sum(je2)
      from (select wlbh, mbbh, pch, ckbh, sl6, fsl6, je2
              from qv_stock_closing
             where ywrq = v_base
            union all
            select ff_wlbh, ff_mbbh, ff_pch, ff_ckbh, (ff_sl * 1000000)::bigint * ff_flag,
                   (ff_fsl * 1000000)::bigint * ff_flag, (ff_je * 100)::bigint * ff_flag
              from v_ball
             where ff_shbz = 1 and ff_qcbz = 0 and ff_ywrq <= p_day and ff_ywrq > coalesce(v_base, '')) m
     group by wlbh, mbbh, pch, ckbh
    having sum(sl6) <> 0 or sum(fsl6) <> 0 or sum(je2) <> 0
     order by wlbh collate "C", mbbh collate "C", pch collate "C", ckbh collate "C";
end $$;

-- Every balance again from V_BALL, for repair and after TRUNCATE. Writers wait meanwhile.
create function qv_stock_closing_rebuild() returns void
language plpgsql as $$
begin
    lock table qv_stock_closing in exclusive mode;
    delete from qv_stock_closing;
    insert into qv_stock_closing (ywrq, wlbh, mbbh, pch, ckbh, sl6, fsl6, je2)
    select d.ywrq, ff_wlbh, ff_mbbh, ff_pch, ff_ckbh, sum((ff_sl * 1000000)::bigint * ff_flag),
           sum((ff_fsl * 1000000)::bigint * ff_flag), sum((ff_je * 100)::bigint * ff_flag)
      from qv_stock_closing_date d
      join v_ball on ff_ywrq <= d.ywrq
     where ff_shbz = 1 and ff_qcbz = 0
     group by d.ywrq, ff_wlbh, ff_mbbh, ff_pch, ff_ckbh
    having sum(ff_sl * ff_flag) <> 0 or sum(ff_fsl * ff_flag) <> 0 or sum(ff_je * ff_flag) <> 0
     order by d.ywrq, ff_wlbh collate "C", ff_mbbh collate "C", ff_pch collate "C", ff_ckbh collate "C";
end $$;

create function qv_stock_closing_truncated() returns trigger
language plpgsql as $$
begin
    perform qv_stock_closing_rebuild();
    return null;
end $$;

-- The triggers of the four stock documents follow those of the stock balance (077): the same
-- movements of a line "l" of header "h", counted under the same condition, now with their date
-- and amount, and only those dated on or before the last day with a balance. A book without
-- balances, or a change of the open period, costs one look at the newest such day.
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
        -- the signed movements of the lines "l" that pass the condition, per day and key
        v_moves := $t$
            select h.$H_ywrq as ywrq, l.$L_wlbh as wlbh, l.$L_mbbh as mbbh, l.$L_pch as pch, s.ckbh as ckbh,
                   sum($SIGN * s.flag * (coalesce(l.$SL, 0) * 1000000)::bigint)::bigint as sl6,
                   sum($SIGN * s.flag * (coalesce(l.$FSL, 0) * 1000000)::bigint)::bigint as fsl6,
                   sum($SIGN * s.flag * (coalesce(l.$L_je, 0) * 100)::bigint)::bigint as je2$t$;
        v_sql := $t$
create function qv_stock_closing_$L() returns trigger
language plpgsql as $fn$
declare
    v_last char(8) := (select max(ywrq) from qv_stock_closing_date);
begin
    if v_last is null then
        return null;
    end if;
    if tg_op = 'INSERT' then
        perform qv_stock_closing_apply(array(
            select row(m.*)::qv_stock_closing_move
              from ($MOVES_NEW
                      from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     cross join lateral $SIDES s (flag, ckbh)
                     where $COUNTS_H and h.$H_ywrq <= v_last
                     group by 1, 2, 3, 4, 5) m));
    elsif tg_op = 'DELETE' then
        perform qv_stock_closing_apply(array(
            select row(m.*)::qv_stock_closing_move
              from ($MOVES_OLD
                      from old_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     cross join lateral $SIDES s (flag, ckbh)
                     where $COUNTS_H and h.$H_ywrq <= v_last
                     group by 1, 2, 3, 4, 5) m));
    else
        -- a costing run rewrites the prices of the open period's lines, which moves no balance: look
        -- for a header dated on or before the last day with a balance among the updated lines' own
        -- documents first (a few serials), before joining every updated line with the headers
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
    end if;
    return null;
end $fn$;

create trigger $L_closing_insert after insert on $L
    referencing new table as new_lines for each statement execute function qv_stock_closing_$L();
create trigger $L_closing_update after update on $L
    referencing old table as old_lines new table as new_lines
    for each statement execute function qv_stock_closing_$L();
create trigger $L_closing_delete after delete on $L
    referencing old table as old_lines for each statement execute function qv_stock_closing_$L();
create trigger $L_closing_truncate after truncate on $L
    for each statement execute function qv_stock_closing_truncated();

-- A header that counts now and did not before, or in other warehouses or on another day, adds its
-- lines under the new row; one that counted before and no longer does, or did elsewhere or on
-- another day, takes them out under the old.
create function qv_stock_closing_$H() returns trigger
language plpgsql as $fn$
declare
    v_last char(8) := (select max(ywrq) from qv_stock_closing_date);
begin
    if v_last is null then
        return null;
    end if;
    perform qv_stock_closing_apply(array(
        select row(m.*)::qv_stock_closing_move
          from ($MOVES_HEAD
                  from (select n.*, 1 as qv_sign
                          from new_heads n left join old_heads o on o.$H_lsbh = n.$H_lsbh
                         where $COUNTS_N and n.$H_ywrq <= v_last
                           and (o.$H_lsbh is null or not $COUNTS_O or $WH_O is distinct from $WH_N
                                or o.$H_ywrq is distinct from n.$H_ywrq)
                        union all
                        select o.*, -1
                          from old_heads o left join new_heads n on n.$H_lsbh = o.$H_lsbh
                         where $COUNTS_O and o.$H_ywrq <= v_last
                           and (n.$H_lsbh is null or not $COUNTS_N or $WH_O is distinct from $WH_N
                                or o.$H_ywrq is distinct from n.$H_ywrq)) h
                  join $L l on l.$L_lsbh = h.$H_lsbh
                 cross join lateral $SIDES s (flag, ckbh)
                 group by 1, 2, 3, 4, 5) m));
    return null;
end $fn$;

-- before the row goes, so the header's day and warehouses are still there to read
create function qv_stock_closing_$H_delete() returns trigger
language plpgsql as $fn$
begin
    if not old.$H_ywrq <= coalesce((select max(ywrq) from qv_stock_closing_date), '') then
        return old;
    end if;
    perform qv_stock_closing_apply(array(
        select row(m.*)::qv_stock_closing_move
          from ($MOVES_OLD
                  from $L l join $H h on h.$H_lsbh = l.$L_lsbh
                 cross join lateral $SIDES s (flag, ckbh)
                 where l.$L_lsbh = old.$H_lsbh
                 group by 1, 2, 3, 4, 5) m));
    return old;
end $fn$;

create trigger $H_closing_audit after update on $H
    referencing old table as old_heads new table as new_heads
    for each statement execute function qv_stock_closing_$H();
create trigger $H_closing_delete before delete on $H
    for each row when $COUNTS_OLD execute function qv_stock_closing_$H_delete();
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

-- Stock leaves opening documents out; without statistics of the normalised flag the planner takes
-- almost no header to be a current one and plans a month's movements as a handful of rows.
create statistics kcrkd1_opening_stat on ((kcrkd1_qcbz <> 0)::int) from kcrkd1;
create statistics kcckd1_opening_stat on ((kcckd1_qcbz <> 0)::int) from kcckd1;
