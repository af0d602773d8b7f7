-- Every movement of a partner's current account, one row per document: payments (W1) and
-- receivables (W4) lower what the book owes the partner, payables (W2) and receipts (W3) raise
-- it, and so do purchase receipts (A2) and sales issues (B2, lowering) until an invoice takes them
-- over as a payable or receivable. A partner's balance is the sum of FF_JE*FF_FLAG; the reports
-- count audited rows (FF_SHBZ=1) and a matched stock document until its matching date
-- (FF_GJRQ). A stock document counts at its lines' amounts with tax, the amount its invoice will
-- owe, whatever its header holds. Unaudited rows are here too: the period close looks for them.
create view v_ballzl as
select fkd1_pjlx::varchar(4) as ff_pjlx, fkd1_ywrq::char(8) as ff_ywrq, fkd1_dwbh::varchar(40) as ff_dwbh,
       fkd1_lsbh::integer as ff_lsbh, fkd1_sjdh::varchar(20) as ff_sjdh, fkd1_zy::varchar(200) as ff_zy,
       fkd1_je::numeric(18,2) as ff_je, -1 as ff_flag, (fkd1_shbz <> 0)::int as ff_shbz, 0 as ff_gjbz,
       null::varchar(8) as ff_gjrq, fkd1_bmbh::varchar(40) as ff_bmbh
  from fkd1
union all
select yfkd1_pjlx, yfkd1_ywrq, yfkd1_dwbh, yfkd1_lsbh, yfkd1_sjdh, yfkd1_zy, yfkd1_je, 1,
       (yfkd1_shbz <> 0)::int, 0, null, ''
  from yfkd1
union all
select skd1_pjlx, skd1_ywrq, skd1_dwbh, skd1_lsbh, skd1_sjdh, skd1_zy, skd1_je, 1,
       (skd1_shbz <> 0)::int, 0, null, skd1_bmbh
  from skd1
union all
select yskd1_pjlx, yskd1_ywrq, yskd1_dwbh, yskd1_lsbh, yskd1_sjdh, yskd1_zy, yskd1_je, -1,
       (yskd1_shbz <> 0)::int, 0, null, ''
  from yskd1
union all
select h.kcrkd1_pjlx, h.kcrkd1_ywrq, h.kcrkd1_dwbh, h.kcrkd1_lsbh, h.kcrkd1_sjdh, h.kcrkd1_zy,
       coalesce(l.je, 0)::numeric(18,2), 1, (h.kcrkd1_shbz <> 0)::int, (h.kcrkd1_gjbz <> 0)::int,
       h.kcrkd1_gjrq, h.kcrkd1_bmbh
  from kcrkd1 h
  left join lateral (select sum(coalesce(kcrkd2_hsje, kcrkd2_je, 0)) as je from kcrkd2
                      where kcrkd2_lsbh = h.kcrkd1_lsbh) l on true
 where h.kcrkd1_pjlx = 'A2'
union all
select h.kcckd1_pjlx, h.kcckd1_ywrq, h.kcckd1_dwbh, h.kcckd1_lsbh, h.kcckd1_sjdh, h.kcckd1_zy,
       coalesce(l.je, 0)::numeric(18,2), -1, (h.kcckd1_shbz <> 0)::int, (h.kcckd1_gjbz <> 0)::int,
       h.kcckd1_gjrq, h.kcckd1_bmbh
  from kcckd1 h
  left join lateral (select sum(coalesce(kcckd2_xshsje, kcckd2_xsje, 0)) as je from kcckd2
                      where kcckd2_lsbh = h.kcckd1_lsbh) l on true
 where h.kcckd1_pjlx = 'B2';

-- one partner's goods movements up to a date come from one range of these
create index kcrkd1_zl_idx on kcrkd1 (kcrkd1_pjlx, kcrkd1_dwbh, kcrkd1_ywrq);
create index kcckd1_zl_idx on kcckd1 (kcckd1_pjlx, kcckd1_dwbh, kcckd1_ywrq);
