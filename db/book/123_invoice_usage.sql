-- Where master data is used: one row per stock, order or invoice line with its header's partner,
-- one per money document and per invoice header with no material, so that neither a partner nor a
-- material is deleted while a document names it.
create view v_ballwl as
select h.kcrkd1_pjlx as ff_pjlx, h.kcrkd1_lsbh as ff_lsbh, h.kcrkd1_dwbh as ff_dwbh, l.kcrkd2_wlbh as ff_wlbh
  from kcrkd1 h join kcrkd2 l on l.kcrkd2_lsbh = h.kcrkd1_lsbh
union all
select h.kcckd1_pjlx, h.kcckd1_lsbh, h.kcckd1_dwbh, l.kcckd2_wlbh
  from kcckd1 h join kcckd2 l on l.kcckd2_lsbh = h.kcckd1_lsbh
union all
select h.kcykd1_pjlx, h.kcykd1_lsbh, h.kcykd1_dwbh, l.kcykd2_wlbh
  from kcykd1 h join kcykd2 l on l.kcykd2_lsbh = h.kcykd1_lsbh
union all
select h.kcyxd1_pjlx, h.kcyxd1_lsbh, h.kcyxd1_dwbh, l.kcyxd2_wlbh
  from kcyxd1 h join kcyxd2 l on l.kcyxd2_lsbh = h.kcyxd1_lsbh
union all
select h.cgdd1_pjlx, h.cgdd1_lsbh, h.cgdd1_dwbh, l.cgdd2_wlbh
  from cgdd1 h join cgdd2 l on l.cgdd2_lsbh = h.cgdd1_lsbh
union all
select h.xsdd1_pjlx, h.xsdd1_lsbh, h.xsdd1_dwbh, l.xsdd2_wlbh
  from xsdd1 h join xsdd2 l on l.xsdd2_lsbh = h.xsdd1_lsbh
union all
select fkd1_pjlx, fkd1_lsbh, fkd1_dwbh, ''::varchar from fkd1
union all
select yfkd1_pjlx, yfkd1_lsbh, yfkd1_dwbh, ''::varchar from yfkd1
union all
select skd1_pjlx, skd1_lsbh, skd1_dwbh, ''::varchar from skd1
union all
select yskd1_pjlx, yskd1_lsbh, yskd1_dwbh, ''::varchar from yskd1
union all
-- the invoice's partner also when it has no lines yet, and each line's material
select cgfp1_pjlx, cgfp1_lsbh, cgfp1_dwbh, ''::varchar from cgfp1
union all
select h.cgfp1_pjlx, h.cgfp1_lsbh, h.cgfp1_dwbh, l.cgfp2_wlbh
  from cgfp1 h join cgfp2 l on l.cgfp2_lsbh = h.cgfp1_lsbh
union all
select xsfp1_pjlx, xsfp1_lsbh, xsfp1_dwbh, ''::varchar from xsfp1
union all
select h.xsfp1_pjlx, h.xsfp1_lsbh, h.xsfp1_dwbh, l.xsfp2_wlbh
  from xsfp1 h join xsfp2 l on l.xsfp2_lsbh = h.xsfp1_lsbh;
