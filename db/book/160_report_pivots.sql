-- The two pivot reports: their dictionary rows name the leading columns only (顺序 = grid column);
-- the warehouse and department groups after them are made by each refresh. They are codes and
-- names and stand left, also when a code is all digits.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 筛选, 合计, 对齐)
select r.title, r.field, r.caption, 'S', r.seq, 0, r.width, 1, 1, 0, 1
  from (values
    ('分仓库存表',     'FF_WLBH', '物料编号',   1, 1400),
    ('分仓库存表',     'FF_WLMC', '物料名称',   2, 1800),
    ('分仓库存表',     'FF_GGXH', '规格型号',   3, 1400),
    ('分仓库存表',     'FF_MBBH', '特征项',     4, 1200),
    ('分仓库存表',     'FF_PCH',  '批次号',     5, 1200),
    ('物料发出汇总表', 'FF_CKBH', '仓库',       1, 1400),
    ('物料发出汇总表', 'FF_LBBH', '物料类别',   2, 1600),
    ('物料发出汇总表', 'FF_PJLX', '出入库类型', 3, 1400)
  ) r (title, field, caption, seq, width);
