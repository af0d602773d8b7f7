-- The stock-information list (库存信息) of one material: per warehouse, feature item and batch the
-- audited (账面) and total (实际) quantities. Its fields are those of the working rows the list
-- query makes from V_BALL (FF_), with the warehouse shown by name.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 只读)
values
    ('库存信息', 'FF_CKMC',  '仓库',     'S',  1, 0, 1600, 1),
    ('库存信息', 'FF_WLBH',  '物料编号', 'S',  2, 0, 1400, 1),
    ('库存信息', 'FF_MBBH',  '特征项',   'S',  3, 0, 1200, 1),
    ('库存信息', 'FF_PCH',   '批号',     'S',  4, 0, 1200, 1),
    ('库存信息', 'FF_ZMFSL', '账面辅数', 'NF', 5, 0, 1200, 1),
    ('库存信息', 'FF_ZMSL',  '账面数量', 'NZ', 6, 0, 1200, 1),
    ('库存信息', 'FF_SJFSL', '实际辅数', 'NF', 7, 0, 1200, 1),
    ('库存信息', 'FF_SJSL',  '实际数量', 'NZ', 8, 0, 1200, 1);
