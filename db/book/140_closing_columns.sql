-- Order lines keep what the year close carried over of them: the documents that fulfilled them are
-- cleared with the old year, and their quantity stays on the line as JZSL, so an order does not
-- open again. The open-quantity views count it as taken over.
alter table cgdd2 add column cgdd2_jzsl numeric(18,6) not null default 0;
alter table xsdd2 add column xsdd2_jzsl numeric(18,6) not null default 0;

create or replace view v_cgdd_open as
select d.cgdd2_id as dd_id, d.cgdd2_lsbh as dd_lsbh, d.cgdd2_flh as dd_flh, d.cgdd2_wlbh as dd_wlbh,
       d.cgdd2_mbbh as dd_mbbh, d.cgdd2_pch as dd_pch,
       coalesce(d.cgdd2_sl, 0) as dd_sl, coalesce(d.cgdd2_fsl, 0) as dd_fsl,
       d.cgdd2_jzsl + coalesce(x.sl, 0) as dd_zxsl, coalesce(x.fsl, 0) as dd_zxfsl,
       coalesce(d.cgdd2_sl, 0) - d.cgdd2_jzsl - coalesce(x.sl, 0) as dd_wzxsl,
       coalesce(d.cgdd2_fsl, 0) - coalesce(x.fsl, 0) as dd_wzxfsl
  from cgdd2 d
  left join (select l.kcrkd2_czlsbh as lsbh, l.kcrkd2_czflh as flh,
                    sum(coalesce(l.kcrkd2_sssl, 0)) as sl, sum(coalesce(l.kcrkd2_fsssl, 0)) as fsl
               from kcrkd2 l
               join kcrkd1 h on h.kcrkd1_lsbh = l.kcrkd2_lsbh
              where h.kcrkd1_pjlx = 'A2' and h.kcrkd1_djly = '采购订单' and h.kcrkd1_shbz <> 0
                and l.kcrkd2_czlsbh is not null
              group by 1, 2) x on x.lsbh = d.cgdd2_lsbh and x.flh = d.cgdd2_flh;

create or replace view v_xsdd_open as
select d.xsdd2_id as dd_id, d.xsdd2_lsbh as dd_lsbh, d.xsdd2_flh as dd_flh, d.xsdd2_wlbh as dd_wlbh,
       d.xsdd2_mbbh as dd_mbbh, d.xsdd2_pch as dd_pch,
       coalesce(d.xsdd2_sl, 0) as dd_sl, coalesce(d.xsdd2_fsl, 0) as dd_fsl,
       d.xsdd2_jzsl + coalesce(x.sl, 0) as dd_zxsl, coalesce(x.fsl, 0) as dd_zxfsl,
       coalesce(d.xsdd2_sl, 0) - d.xsdd2_jzsl - coalesce(x.sl, 0) as dd_wzxsl,
       coalesce(d.xsdd2_fsl, 0) - coalesce(x.fsl, 0) as dd_wzxfsl
  from xsdd2 d
  left join (select l.kcckd2_czlsbh as lsbh, l.kcckd2_czflh as flh,
                    sum(coalesce(l.kcckd2_sfsl, 0)) as sl, sum(coalesce(l.kcckd2_fsfsl, 0)) as fsl
               from kcckd2 l
               join kcckd1 h on h.kcckd1_lsbh = l.kcckd2_lsbh
              where h.kcckd1_pjlx = 'B2' and h.kcckd1_djly = '销售订单' and h.kcckd1_shbz <> 0
                and l.kcckd2_czlsbh is not null
              group by 1, 2) x on x.lsbh = d.xsdd2_lsbh and x.flh = d.xsdd2_flh;

-- The costing runs add material and processing cost without a null to trip over.
update kcrkd2 set kcrkd2_clcb = 0 where kcrkd2_clcb is null;
update kcrkd2 set kcrkd2_jgcb = 0 where kcrkd2_jgcb is null;
alter table kcrkd2 alter column kcrkd2_clcb set default 0, alter column kcrkd2_clcb set not null,
                   alter column kcrkd2_jgcb set default 0, alter column kcrkd2_jgcb set not null;
