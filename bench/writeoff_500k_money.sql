-- Benchmark data: run after stock_1m_lines.sql on the same book, adds 500,000 audited money documents
-- of one line each, still open in full (_WHXJE = _JE): 125,000 each of payments (FK), payables (YF),
-- receipts (SK) and receivables (YS), dated over the 360 days up to the stock documents' day.
-- Payments and payables 120,001 to 125,000 belong to the supplier G001, payment n as much as
-- payable n; the others are spread over 1,100 partners of each side: payments and payables over the
-- suppliers G001-G100 and W0001-W1000, receipts and receivables over the customers K001-K100 and
-- W1001-W2000. Every tenth document is red (a negative amount), as refunds are.
-- Set-based; run it on the stock book (CBenchStockBook with both scripts).

insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh)
select 'W' || lpad(g::text, 4, '0'), '往来户' || g, case when g <= 1000 then '01' else '02' end,
       case when g <= 1000 then '01' else '02' end
  from generate_series(1, 2000) g;

insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc)
values ('ZH01', '01', '基本户'), ('SR01', '02', '货款收入'), ('ZC01', '03', '货款支出');

do $$
declare
    m record;
    d date := (select to_date(max(kcrkd1_ywrq), 'YYYYMMDD') from kcrkd1);
begin
    for m in select * from (values
        ('fkd1',  'fkd2',  'zhbh', 'ZH01', 'W1', 'FK', 'G', '01'),
        ('yfkd1', 'yfkd2', 'zcxm', 'ZC01', 'W2', 'YF', 'G', ''),
        ('skd1',  'skd2',  'zhbh', 'ZH01', 'W3', 'SK', 'K', '02'),
        ('yskd1', 'yskd2', 'srxm', 'SR01', 'W4', 'YS', 'K', '')
      ) as v(h, l, item, code, pjlx, mark, side, bmbh) loop
        -- payments and payables 120,001 to 125,000 are the supplier G001's
        execute format($sql$
insert into %1$I (%1$s_lsbh, %1$s_sjdh, %1$s_pjlx, %1$s_ywrq, %1$s_dwbh, %1$s_jsrbh, %1$s_zdr, %1$s_shr,
                  %1$s_zy, %1$s_je, %1$s_hxje, %1$s_whxje, %1$s_shbz%6$s)
select s, %2$L || lpad(s::text, 7, '0'), %3$L, to_char(%4$L::date - (s * 7) %% 360, 'YYYYMMDD'), p, '001',
       '系统管理员', '系统管理员', %3$L || ' ' || s, a, 0, a, 1%7$s
  from generate_series(1, 125000) s
 cross join lateral (select case when s > 120000 and %5$L = 'G' then 'G001'
                                 when s %% 11 = 0 then %5$L || lpad((s / 11 %% 100 + 1)::text, 3, '0')
                                 else 'W' || lpad(((s %% 1000) + case when %5$L = 'G' then 1 else 1001 end)::text, 4, '0')
                            end as p,
                            (case when s %% 10 = 0 then -1 else 1 end
                             * (100 + (s * 37) %% 9900 + (s %% 4) * 0.25))::numeric(18,2) as a) x
$sql$, m.h, m.mark, m.pjlx, d, m.side,
           case when m.bmbh <> '' then format(', %s_bmbh', m.h) else '' end,
           case when m.bmbh <> '' then format(', %L', m.bmbh) else '' end);
        execute format($sql$
insert into %1$I (%1$s_lsbh, %1$s_flh, %1$s_%2$s, %1$s_je, %1$s_zy)
select %3$s_lsbh, 1, %4$L, %3$s_je, %3$s_zy from %3$I order by %3$s_lsbh
$sql$, m.l, m.item, m.h, m.code);
    end loop;
end $$;
