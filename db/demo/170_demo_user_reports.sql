-- Two user reports of the demonstration book under the folder 常用报表: 仓库一览 (a name to search
-- for) and 物料出库明细 (a material and a date range), the latter published and granted to admin.
insert into syswspace (syswspace_loc, syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, syswspace_jdbz, admin)
values (3, '3010', '常用报表', 2, 0, 1, 1);

insert into zddbb1 (zddbb1_lsbh, zddbb1_bbmc, zddbb1_sql, zddbb1_fbbz)
values
    (1, '仓库一览', $sql$SELECT LSCKZD_BH AS 仓库编号, LSCKZD_MC AS 仓库名称
  FROM LSCKZD
 WHERE LSCKZD_MC LIKE '%@CKMC %' OR LSCKZD_BH = '@CKMC '
 ORDER BY LSCKZD_BH$sql$, 0),
    (2, '物料出库明细', $sql$SELECT B.FF_YWRQ AS 日期, B.FF_SJDH AS 单据号, C.LSCKZD_MC AS 仓库, B.FF_WLBH AS 物料编号,
       W.LSWLZD_WLMC AS 物料名称, W.LSWLZD_GGXH AS 规格型号, B.FF_SL AS 数量, B.FF_JE AS 金额
  FROM V_BALL B
  LEFT JOIN LSWLZD W ON W.LSWLZD_WLBH = B.FF_WLBH
  LEFT JOIN LSCKZD C ON C.LSCKZD_BH = B.FF_CKBH
 WHERE B.FF_FLAG = -1 AND B.FF_SHBZ = 1
   AND ('@WLBH ' = '' OR B.FF_WLBH = '@WLBH ')
   AND B.FF_YWRQ >= '@QSRQ '
   AND ('@JSRQ ' = '' OR B.FF_YWRQ <= '@JSRQ ')
 ORDER BY B.FF_YWRQ, B.FF_SJDH$sql$, 1);

insert into zddbb2 (zddbb2_lsbh, zddbb2_flh, zddbb2_blmc, zddbb2_zdmc, zddbb2_lx, zddbb2_bzmc)
values
    (1, 1, '@CKMC', '仓库', '文本', '仓库'),
    (2, 1, '@WLBH', '物料', '文本', '物料'),
    (2, 2, '@QSRQ', '起始日期', '日期', ''),
    (2, 3, '@JSRQ', '截止日期', '日期', '');

insert into syswspace (syswspace_loc, syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx, admin)
values (3, '301001', '物料出库明细', 3, 1, 1);
