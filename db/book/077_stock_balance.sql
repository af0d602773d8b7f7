-- The audited stock on hand per material, feature item, batch and warehouse, kept by the book
-- itself as V_BALL's audited rows change, so that the negative-stock guard reads a few balance
-- rows instead of summing a material's whole history:
--     select ff_wlbh, ff_mbbh, ff_pch, ff_ckbh, sum(ff_sl * ff_flag), sum(ff_fsl * ff_flag), count(*)
--       from v_ball where ff_shbz = 1 and ff_qcbz = 0 group by 1, 2, 3, 4
-- BS counts those movements; a row goes when its last movement goes. A reader that wants a
-- material's stock over all warehouses sums its rows (the key leads with the material).
create table qv_stock_balance (
    wlbh varchar(40) not null,
    mbbh varchar(40) not null,
    pch  varchar(40) not null,
    ckbh varchar(40) not null,
    sl   numeric(18,6) not null,
    fsl  numeric(18,6) not null,
    bs   integer not null,
    primary key (wlbh, mbbh, pch, ckbh)
);

create type qv_stock_move as (wlbh varchar(40), mbbh varchar(40), pch varchar(40), ckbh varchar(40), sl numeric,
                              fsl numeric, bs integer);

-- Adds movements, at most one per key. Rows are written in key order, so two transactions moving
-- overlapping materials queue on the first shared row and never deadlock. Only a movement that
-- takes lines away (or none) can leave a key without any: an audit's keys are not looked up again.
create function qv_stock_balance_apply(p_moves qv_stock_move[]) returns void
language plpgsql as $$
begin
    if coalesce(cardinality(p_moves), 0) = 0 then
        return;
    end if;
    insert into qv_stock_balance as b (wlbh, mbbh, pch, ckbh, sl, fsl, bs)
    select m.wlbh, m.mbbh, m.pch, m.ckbh, m.sl, m.fsl, m.bs
      from unnest(p_moves) m
     order by m.wlbh, m.mbbh, m.pch, m.ckbh
        on conflict (wlbh, mbbh, pch, ckbh) do update
       set sl = b.sl + excluded.sl, fsl = b.fsl + excluded.fsl, bs = b.bs + excluded.bs;
    delete from qv_stock_balance b
     using unnest(p_moves) m
     where m.bs <= 0
       and b.wlbh = m.wlbh and b.mbbh = m.mbbh and b.pch = m.pch and b.ckbh = m.ckbh and b.bs = 0;
end $$;

-- The balance again from V_BALL, for repair and after TRUNCATE. Writers wait meanwhile.
create function qv_stock_balance_rebuild() returns void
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

create function qv_stock_balance_truncated() returns trigger
language plpgsql as $$
begin
    perform qv_stock_balance_rebuild();
    return null;
end $$;

-- The triggers of the four stock documents, made from one pattern. Per line table: its header,
-- quantity and auxiliary quantity columns, the movements a line "l" of header "h" makes in V_BALL
-- (direction and warehouse), and the header's warehouse columns. A transfer line leaves one
-- warehouse (-1) and enters the other (+1); a conversion line goes the way of its FLZT.
--
-- Opening documents (QCBZ set: documents kept over a year close, opening estimates, goods in
-- transit) serve matching and current accounts only; the stock they moved is already in the
-- carried-over balance. So lines count while their header is audited and not an opening document
-- (transfers and conversions have no opening flag), "counts" below: line inserts and deletes move the balance
-- through the transition tables, once per statement (a bulk insert of a million lines aggregates
-- once), and so do line updates that move stock; an audit or opening flag set or cleared adds or takes all the header's lines, and so does a
-- warehouse changed on an audited header (out of the old, into the new). A deleted audited header
-- takes its lines out before it goes: the cascade that deletes them finds no header. TRUNCATE of a
-- header table truncates its lines too, so the line tables' truncate triggers cover it.
do $do$
declare
    t record;
    v_moves text;
    v_sql text;
begin
    for t in select *
               from (values ('kcrkd1', 'kcrkd2', 'kcrkd2_sssl', 'kcrkd2_fsssl', '(values (1, h.kcrkd1_rkcbh))',
                             'row(o.kcrkd1_rkcbh)', '(X.kcrkd1_shbz <> 0 and X.kcrkd1_qcbz = 0)', ''),
                            ('kcckd1', 'kcckd2', 'kcckd2_sfsl', 'kcckd2_fsfsl', '(values (-1, h.kcckd1_ckcbh))',
                             'row(o.kcckd1_ckcbh)', '(X.kcckd1_shbz <> 0 and X.kcckd1_qcbz = 0)', ''),
                            ('kcykd1', 'kcykd2', 'kcykd2_sl', 'kcykd2_fsl',
                             '(values (-1, h.kcykd1_ckcbh), (1, h.kcykd1_rkcbh))',
                             'row(o.kcykd1_ckcbh, o.kcykd1_rkcbh)', '(X.kcykd1_shbz <> 0)', ''),
                            ('kcyxd1', 'kcyxd2', 'kcyxd2_sl', 'kcyxd2_fsl',
                             '(values (l.kcyxd2_flzt::int, case l.kcyxd2_flzt when -1 then h.kcyxd1_ckcbh '
                             'else h.kcyxd1_rkcbh end))',
                             'row(o.kcyxd1_ckcbh, o.kcyxd1_rkcbh)', '(X.kcyxd1_shbz <> 0)', 'kcyxd2_flzt'))
                    s (head, line, sl, fsl, sides, wh, counts, side)
    loop
        -- the signed movements of the lines "l" that pass the condition, summed per key
        v_moves := $t$
            select l.$L_wlbh as wlbh, l.$L_mbbh as mbbh, l.$L_pch as pch, s.ckbh as ckbh,
                   sum($SIGN * s.flag * coalesce(l.$SL, 0)) as sl,
                   sum($SIGN * s.flag * coalesce(l.$FSL, 0)) as fsl,
                   sum($SIGN)::int as bs$t$;
        v_sql := $t$
create function qv_stock_balance_$L() returns trigger
language plpgsql as $fn$
begin
    if tg_op = 'INSERT' then
        -- the lines of a document being saved, not yet audited: one look at their header. The
        -- headers are found from the lines' own serials, so that a statement of many lines
        -- written into a book of many headers never reads its lines once per header
        if not exists (select 1
                         from $H h
                        where h.$H_lsbh = any (array(select distinct l.$L_lsbh from new_lines l))
                          and $COUNTS_H) then
            return null;
        end if;
        perform qv_stock_balance_apply(array(
            select row(m.*)::qv_stock_move
              from ($MOVES_NEW
                      from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     cross join lateral $SIDES s (flag, ckbh)
                     where $COUNTS_H
                     group by 1, 2, 3, 4) m));
    else
        perform qv_stock_balance_apply(array(
            select row(m.*)::qv_stock_move
              from ($MOVES_OLD
                      from old_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     cross join lateral $SIDES s (flag, ckbh)
                     where $COUNTS_H
                     group by 1, 2, 3, 4) m));
    end if;
    return null;
end $fn$;

-- Updated lines: the old movements of those that moved (document, material, feature, batch, side
-- or quantities) out, their new ones in, each while its header counts. A row trigger whose column
-- list and WHEN keep every update that moves no stock (a costing run's prices and amounts, a
-- written-off quantity) from going further marks the statement, from its WHEN itself, so that no
-- event is queued nor a function called per line: a line moved whole to another document (only its
-- serial changed) marks it one way, any other change the other. The statement trigger then pairs
-- the old and new rows by the line's key over the transition tables, and only for a marked
-- statement. A line moved whole to another document that counts as its own did, in the same
-- warehouses (an invoice's remainder split off or merged back), moves nothing: such pairs of
-- documents are looked at once, not each of their lines, and a statement that only moved lines
-- whole among documents that all count alike in the same warehouses is done after one look at
-- their headers.
create function qv_stock_balance_$L_moved() returns trigger
language plpgsql as $fn$
begin
    perform set_config('qv.stock_moved_$L', '1', true);
    return null;
end $fn$;

create function qv_stock_balance_$L_update() returns trigger
language plpgsql set jit = off as $fn$
declare
    v_moves qv_stock_move[];
    v_moved boolean := current_setting('qv.stock_moved_$L', true) is not distinct from '1';
begin
    if not v_moved and current_setting('qv.stock_whole_$L', true) is distinct from '1' then
        return null;
    end if;
    perform set_config('qv.stock_moved_$L', '', true), set_config('qv.stock_whole_$L', '', true);
    if not v_moved
       and (select count(*)
              from (select distinct $COUNTS_H, $WH_H
                      from $H h
                     where h.$H_lsbh = any (array(select l.$L_lsbh from old_lines l
                                                  union
                                                  select l.$L_lsbh from new_lines l))) x) <= 1 then
        return null;
    end if;
    v_moves := array(
        -- whole: the line moved as it was, only its document changed
        with changed as materialized (
                 select o.$L_id as o_id, o.$L_lsbh as o_lsbh, o.$L_wlbh as o_wlbh, o.$L_mbbh as o_mbbh,
                        o.$L_pch as o_pch, o.$SL as o_sl, o.$FSL as o_fsl$SIDE_OLD_AS,
                        n.$L_id as n_id, n.$L_lsbh as n_lsbh, n.$L_wlbh as n_wlbh, n.$L_mbbh as n_mbbh,
                        n.$L_pch as n_pch, n.$SL as n_sl, n.$FSL as n_fsl$SIDE_NEW_AS,
                        o.$L_id is not null and n.$L_id is not null
                          and (o.$L_wlbh, o.$L_mbbh, o.$L_pch, o.$SL, o.$FSL$SIDE_O)
                              is not distinct from (n.$L_wlbh, n.$L_mbbh, n.$L_pch, n.$SL, n.$FSL$SIDE_N) as whole
                   from old_lines o
                   full join new_lines n on n.$L_id = o.$L_id
                  where o.$L_id is null or n.$L_id is null
                     or (o.$L_lsbh, o.$L_wlbh, o.$L_mbbh, o.$L_pch, o.$SL, o.$FSL$SIDE_O)
                        is distinct from (n.$L_lsbh, n.$L_wlbh, n.$L_mbbh, n.$L_pch, n.$SL, n.$FSL$SIDE_N)),
             -- the pairs of documents between which lines moved whole that count alike, in the same
             -- warehouses
             alike as (
                 select p.o_lsbh, p.n_lsbh
                   from (select distinct c.o_lsbh, c.n_lsbh from changed c where c.whole) p
                   join $H o on o.$H_lsbh = p.o_lsbh
                   join $H n on n.$H_lsbh = p.n_lsbh
                  where $COUNTS_O is not distinct from $COUNTS_N
                    and (not coalesce($COUNTS_O, false) or $WH_O is not distinct from $WH_N)),
             moved as (
                 select c.*
                   from changed c
                   left join alike a on c.whole and a.o_lsbh = c.o_lsbh and a.n_lsbh = c.n_lsbh
                  where a.o_lsbh is null)
        select row(m.wlbh, m.mbbh, m.pch, m.ckbh, sum(m.sl), sum(m.fsl), sum(m.bs))::qv_stock_move
          from ($MOVES_OLD
                  from (select c.o_lsbh as $L_lsbh, c.o_wlbh as $L_wlbh, c.o_mbbh as $L_mbbh, c.o_pch as $L_pch,
                               c.o_sl as $SL, c.o_fsl as $FSL$SIDE_CO_AS
                          from moved c
                         where c.o_id is not null) l
                  join $H h on h.$H_lsbh = l.$L_lsbh
                 cross join lateral $SIDES s (flag, ckbh)
                 where $COUNTS_H
                 group by 1, 2, 3, 4
                union all
                $MOVES_NEW
                  from (select c.n_lsbh as $L_lsbh, c.n_wlbh as $L_wlbh, c.n_mbbh as $L_mbbh, c.n_pch as $L_pch,
                               c.n_sl as $SL, c.n_fsl as $FSL$SIDE_CN_AS
                          from moved c
                         where c.n_id is not null) l
                  join $H h on h.$H_lsbh = l.$L_lsbh
                 cross join lateral $SIDES s (flag, ckbh)
                 where $COUNTS_H
                 group by 1, 2, 3, 4) m
         group by m.wlbh, m.mbbh, m.pch, m.ckbh
        having sum(m.sl) <> 0 or sum(m.fsl) <> 0 or sum(m.bs) <> 0);
    if cardinality(v_moves) > 0 then
        perform qv_stock_balance_apply(v_moves);
    end if;
    return null;
end $fn$;

create trigger $L_balance_insert after insert on $L
    referencing new table as new_lines for each statement execute function qv_stock_balance_$L();
-- the marks are set where the condition is evaluated, which is then false: nothing is queued
create trigger $L_balance_moved after update of $L_lsbh, $L_wlbh, $L_mbbh, $L_pch, $SL, $FSL$SIDE_COLS on $L
    for each row
    when ((old.$L_lsbh is distinct from new.$L_lsbh
           and (old.$L_wlbh, old.$L_mbbh, old.$L_pch, old.$SL, old.$FSL$SIDE_WHEN_OLD)
               is not distinct from (new.$L_wlbh, new.$L_mbbh, new.$L_pch, new.$SL, new.$FSL$SIDE_WHEN_NEW)
           and set_config('qv.stock_whole_$L', '1', true) is null)
          or ((old.$L_wlbh, old.$L_mbbh, old.$L_pch, old.$SL, old.$FSL$SIDE_WHEN_OLD)
              is distinct from (new.$L_wlbh, new.$L_mbbh, new.$L_pch, new.$SL, new.$FSL$SIDE_WHEN_NEW)
              and set_config('qv.stock_moved_$L', '1', true) is null))
    execute function qv_stock_balance_$L_moved();
create trigger $L_balance_update after update on $L
    referencing old table as old_lines new table as new_lines
    for each statement execute function qv_stock_balance_$L_update();
create trigger $L_balance_delete after delete on $L
    referencing old table as old_lines for each statement execute function qv_stock_balance_$L();
create trigger $L_balance_truncate after truncate on $L
    for each statement execute function qv_stock_balance_truncated();

-- Headers are paired by serial (lines keep their header from changing it): the lines of a header
-- that counts now and did not before, or in other warehouses, go in under the new row; those of
-- one that counted before and no longer does, or did in other warehouses, go out under the old.
create function qv_stock_balance_$H() returns trigger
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

-- before the row goes, so the header's warehouses are still there to read
create function qv_stock_balance_$H_delete() returns trigger
language plpgsql as $fn$
begin
    perform qv_stock_balance_apply(array(
        select row(m.*)::qv_stock_move
          from ($MOVES_OLD
                  from $L l join $H h on h.$H_lsbh = l.$L_lsbh
                 cross join lateral $SIDES s (flag, ckbh)
                 where l.$L_lsbh = old.$H_lsbh
                 group by 1, 2, 3, 4) m));
    return old;
end $fn$;

create trigger $H_balance_audit after update on $H
    referencing old table as old_heads new table as new_heads
    for each statement execute function qv_stock_balance_$H();
create trigger $H_balance_delete before delete on $H
    for each row when $COUNTS_OLD execute function qv_stock_balance_$H_delete();
$t$;
        -- a conversion line's side decides its warehouse: it counts as a moving column
        v_sql := replace(v_sql, '$SIDE_COLS', case when t.side = '' then '' else ', ' || t.side end);
        v_sql := replace(v_sql, '$SIDE_WHEN_OLD', case when t.side = '' then '' else ', old.' || t.side end);
        v_sql := replace(v_sql, '$SIDE_WHEN_NEW', case when t.side = '' then '' else ', new.' || t.side end);
        v_sql := replace(v_sql, '$SIDE_OLD_AS', case when t.side = '' then '' else ', o.' || t.side || ' as o_side' end);
        v_sql := replace(v_sql, '$SIDE_NEW_AS', case when t.side = '' then '' else ', n.' || t.side || ' as n_side' end);
        v_sql := replace(v_sql, '$SIDE_CO_AS', case when t.side = '' then '' else ', c.o_side as ' || t.side end);
        v_sql := replace(v_sql, '$SIDE_CN_AS', case when t.side = '' then '' else ', c.n_side as ' || t.side end);
        v_sql := replace(v_sql, '$SIDE_O', case when t.side = '' then '' else ', o.' || t.side end);
        v_sql := replace(v_sql, '$SIDE_N', case when t.side = '' then '' else ', n.' || t.side end);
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
        v_sql := replace(v_sql, '$WH_H', replace(t.wh, 'o.', 'h.'));
        v_sql := replace(v_sql, '$FSL', t.fsl);
        v_sql := replace(v_sql, '$SL', t.sl);
        v_sql := replace(v_sql, '$H', t.head);
        v_sql := replace(v_sql, '$L', t.line);
        execute v_sql;
    end loop;
end $do$;

-- A book made from older scripts, or restored, starts from its movements.
select qv_stock_balance_rebuild();

-- The guard of 070 on the balance, per warehouse: it refuses when a balance row that this audit or
-- unaudit lowered (a document's issuing side when it is audited, its receiving side when it is
-- taken back) is below zero, in quantity or auxiliary quantity. A warehouse the document only adds
-- to, or one it does not touch, never blocks it, and an opening document moves no balance row. The document's own movements are already in the
-- balance when its audit flag changed; the caller locks the materials first.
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
