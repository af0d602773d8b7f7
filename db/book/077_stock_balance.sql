-- The audited stock on hand per material, feature item and batch over all warehouses, kept by
-- the book itself as V_BALL's audited rows change, so that the negative-stock guard reads a few
-- balance rows instead of summing a material's whole history:
--     select ff_wlbh, ff_mbbh, ff_pch, sum(ff_sl * ff_flag), sum(ff_fsl * ff_flag), count(*)
--       from v_ball where ff_shbz = 1 group by 1, 2, 3
-- BS counts those movements; a row goes when its last movement goes.
create table qv_stock_balance (
    wlbh varchar(40) not null,
    mbbh varchar(40) not null,
    pch  varchar(40) not null,
    sl   numeric(18,6) not null,
    fsl  numeric(18,6) not null,
    bs   integer not null,
    primary key (wlbh, mbbh, pch)
);

create type qv_stock_move as (wlbh varchar(40), mbbh varchar(40), pch varchar(40), sl numeric, fsl numeric,
                              bs integer);

-- Adds movements, at most one per key. Rows are written in key order, so two transactions moving
-- overlapping materials queue on the first shared row and never deadlock.
create function qv_stock_balance_apply(p_moves qv_stock_move[]) returns void
language plpgsql as $$
begin
    if coalesce(cardinality(p_moves), 0) = 0 then
        return;
    end if;
    insert into qv_stock_balance as b (wlbh, mbbh, pch, sl, fsl, bs)
    select m.wlbh, m.mbbh, m.pch, m.sl, m.fsl, m.bs
      from unnest(p_moves) m
     order by m.wlbh, m.mbbh, m.pch
        on conflict (wlbh, mbbh, pch) do update
       set sl = b.sl + excluded.sl, fsl = b.fsl + excluded.fsl, bs = b.bs + excluded.bs;
    delete from qv_stock_balance b
     using unnest(p_moves) m
     where b.wlbh = m.wlbh and b.mbbh = m.mbbh and b.pch = m.pch and b.bs = 0;
end $$;

-- The balance again from V_BALL, for repair and after TRUNCATE. Writers wait meanwhile.
create function qv_stock_balance_rebuild() returns void
language plpgsql as $$
begin
    lock table qv_stock_balance in exclusive mode;
    delete from qv_stock_balance;
    insert into qv_stock_balance (wlbh, mbbh, pch, sl, fsl, bs)
    select ff_wlbh, ff_mbbh, ff_pch, sum(ff_sl * ff_flag), sum(ff_fsl * ff_flag), count(*)
      from v_ball
     where ff_shbz = 1
     group by ff_wlbh, ff_mbbh, ff_pch
     order by ff_wlbh, ff_mbbh, ff_pch;
end $$;

create function qv_stock_balance_truncated() returns trigger
language plpgsql as $$
begin
    perform qv_stock_balance_rebuild();
    return null;
end $$;

-- The triggers of the four stock documents, made from one pattern. Per line table: its header,
-- quantity and auxiliary quantity columns, V_BALL's direction of a line and the movements a line
-- makes there. A transfer line leaves one warehouse (-1) and enters the other (+1): two movements
-- that cancel out over all warehouses. A conversion line goes the way of its FLZT.
--
-- Lines count while their header is audited: line inserts, updates and deletes move the balance
-- through the transition tables, once per statement (a bulk insert of a million lines aggregates
-- once); an audit flag set or cleared adds or takes all the header's lines. A deleted audited
-- header takes its lines out before it goes: the cascade that deletes them finds no header.
-- TRUNCATE of a header table truncates its lines too, so the line tables' truncate triggers cover it.
do $do$
declare
    t record;
    v_moves text;
    v_sql text;
begin
    for t in select *
               from (values ('kcrkd1', 'kcrkd2', 'kcrkd2_sssl', 'kcrkd2_fsssl', '1', '1'),
                            ('kcckd1', 'kcckd2', 'kcckd2_sfsl', 'kcckd2_fsfsl', '-1', '1'),
                            ('kcykd1', 'kcykd2', 'kcykd2_sl', 'kcykd2_fsl', '(-1 + 1)', '2'),
                            ('kcyxd1', 'kcyxd2', 'kcyxd2_sl', 'kcyxd2_fsl', 'l.kcyxd2_flzt', '1'))
                    s (head, line, sl, fsl, flag, moves)
    loop
        -- the signed movements of the lines "l" that pass the condition, summed per key
        v_moves := $t$
            select l.$L_wlbh as wlbh, l.$L_mbbh as mbbh, l.$L_pch as pch,
                   sum($SIGN * $FLAG * coalesce(l.$SL, 0)) as sl,
                   sum($SIGN * $FLAG * coalesce(l.$FSL, 0)) as fsl,
                   sum($SIGN * $MOVES)::int as bs$t$;
        v_sql := $t$
create function qv_stock_balance_$L() returns trigger
language plpgsql as $fn$
begin
    if tg_op = 'INSERT' then
        -- the lines of a document being saved, not yet audited: one look at their header
        if not exists (select 1
                         from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                        where h.$H_shbz <> 0) then
            return null;
        end if;
        perform qv_stock_balance_apply(array(
            select row(m.*)::qv_stock_move
              from ($MOVES_NEW
                      from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     where h.$H_shbz <> 0
                     group by 1, 2, 3) m));
    elsif tg_op = 'DELETE' then
        perform qv_stock_balance_apply(array(
            select row(m.*)::qv_stock_move
              from ($MOVES_OLD
                      from old_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     where h.$H_shbz <> 0
                     group by 1, 2, 3) m));
    else
        -- the stored lines of a document being saved again, not audited
        if not exists (select 1
                         from old_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                        where h.$H_shbz <> 0)
           and not exists (select 1
                             from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                            where h.$H_shbz <> 0) then
            return null;
        end if;
        -- an edit that moves nothing (a price, a written-off quantity) writes no balance row
        perform qv_stock_balance_apply(array(
            select row(m.wlbh, m.mbbh, m.pch, sum(m.sl), sum(m.fsl), sum(m.bs))::qv_stock_move
              from ($MOVES_OLD
                      from old_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     where h.$H_shbz <> 0
                     group by 1, 2, 3
                    union all
                    $MOVES_NEW
                      from new_lines l join $H h on h.$H_lsbh = l.$L_lsbh
                     where h.$H_shbz <> 0
                     group by 1, 2, 3) m
             group by m.wlbh, m.mbbh, m.pch
            having sum(m.sl) <> 0 or sum(m.fsl) <> 0 or sum(m.bs) <> 0));
    end if;
    return null;
end $fn$;

create trigger $L_balance_insert after insert on $L
    referencing new table as new_lines for each statement execute function qv_stock_balance_$L();
create trigger $L_balance_update after update on $L
    referencing old table as old_lines new table as new_lines
    for each statement execute function qv_stock_balance_$L();
create trigger $L_balance_delete after delete on $L
    referencing old table as old_lines for each statement execute function qv_stock_balance_$L();
create trigger $L_balance_truncate after truncate on $L
    for each statement execute function qv_stock_balance_truncated();

-- headers are paired by serial: lines keep their header from changing it
create function qv_stock_balance_$H() returns trigger
language plpgsql as $fn$
begin
    perform qv_stock_balance_apply(array(
        select row(m.*)::qv_stock_move
          from ($MOVES_HEAD
                  from (select coalesce(n.$H_lsbh, o.$H_lsbh) as lsbh,
                               (coalesce(n.$H_shbz, 0) <> 0)::int - (coalesce(o.$H_shbz, 0) <> 0)::int as sign
                          from new_heads n full join old_heads o on o.$H_lsbh = n.$H_lsbh) d
                  join $L l on l.$L_lsbh = d.lsbh
                 where d.sign <> 0
                 group by 1, 2, 3) m));
    return null;
end $fn$;

create function qv_stock_balance_$H_delete() returns trigger
language plpgsql as $fn$
begin
    perform qv_stock_balance_apply(array(
        select row(m.*)::qv_stock_move
          from ($MOVES_OLD
                  from $L l
                 where l.$L_lsbh = old.$H_lsbh
                 group by 1, 2, 3) m));
    return old;
end $fn$;

create trigger $H_balance_audit after update on $H
    referencing old table as old_heads new table as new_heads
    for each statement execute function qv_stock_balance_$H();
create trigger $H_balance_delete before delete on $H
    for each row when (old.$H_shbz <> 0) execute function qv_stock_balance_$H_delete();
$t$;
        v_sql := replace(v_sql, '$MOVES_NEW', replace(v_moves, '$SIGN', '1'));
        v_sql := replace(v_sql, '$MOVES_OLD', replace(v_moves, '$SIGN', '(-1)'));
        v_sql := replace(v_sql, '$MOVES_HEAD', replace(v_moves, '$SIGN', 'd.sign'));
        v_sql := replace(v_sql, '$FLAG', t.flag);
        v_sql := replace(v_sql, '$MOVES', t.moves);
        v_sql := replace(v_sql, '$FSL', t.fsl);
        v_sql := replace(v_sql, '$SL', t.sl);
        v_sql := replace(v_sql, '$H', t.head);
        v_sql := replace(v_sql, '$L', t.line);
        execute v_sql;
    end loop;
end $do$;

-- A book made from older scripts, or restored, starts from its movements.
select qv_stock_balance_rebuild();

-- The guard of 070 on the balance: the rows of the document's materials, every feature
-- item and batch of them, over all warehouses. The document's own movements are already in the
-- balance when its audit flag changed; the caller locks the materials first.
create or replace function qv_check_negative_stock(p_type varchar, p_serial int) returns void
language plpgsql as $$
declare
    v_materials varchar[];
begin
    select array_agg(distinct ff_wlbh) into v_materials
      from v_ball
     where ff_lsbh = p_serial and ff_pjlx = p_type;
    if v_materials is null then
        return;
    end if;
    if exists (select 1
                 from qv_stock_balance
                where wlbh = any (v_materials)
                  and (sl < 0 or fsl < 0)) then
        raise exception '当前出现负库存，操作将被取消';
    end if;
end $$;
