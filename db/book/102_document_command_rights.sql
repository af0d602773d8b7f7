-- The remaining operations of the stock, order and invoice documents, as rights-only rows under
-- each form's own row after the seven every document has (新增 .. 导出, codes 01-07). The key is
-- the type name followed by the command's word: 蓝字 and 红字 only where the type has red
-- documents, a reference source only where a reference relation offers it (the form lists no
-- other), and 冲销 with the line feed of its prompt, which has no blank to cut at. An invoice is
-- neither copied nor reversed: a red invoice takes the red documents by reference.
insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, syswspace_loc, syswspace_btn, admin)
select f.syswspace_bh || lpad((7 + row_number() over (partition by f.syswspace_bh order by o.seq, o.op))::text, 2, '0'),
       f.syswspace_mc || o.op, f.syswspace_js + 1, 1, f.syswspace_loc, 1, 1
  from syswspace f
  join iobdzd d on d.iobdzd_mc = f.syswspace_mc
  join lateral (
        select w.seq, w.op
          from unnest(array['取消', '复制', '删除分录', '刷新', '前单', '后单', '蓝字', '红字', '参照',
                            E'红字参照\n冲销', '其他', '查找单据']) with ordinality as w(op, seq)
         where (d.iobdzd_hlz <> 0 or w.op not in ('蓝字', '红字'))
           and (upper(d.iobdzd_htable) not in ('CGFP1', 'XSFP1') or w.op not in ('复制', E'红字参照\n冲销'))
        union all
        select distinct 100, r.ioyygx_czmc
          from ioyygx r
         where r.ioyygx_bdmc = d.iobdzd_mc and r.ioyygx_czlx = 'CZ'
           and r.ioyygx_czmc in ('采购订单', '采购入库单', '销售订单', '销售出库单', '委外回收单')
       ) o on true
 where f.syswspace_btn = 0
   and d.iobdzd_bh <> ''
   and upper(d.iobdzd_htable) in ('KCRKD1', 'KCCKD1', 'KCYKD1', 'KCYXD1', 'CGDD1', 'XSDD1', 'CGFP1', 'XSFP1');
