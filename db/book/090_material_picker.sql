-- The material picker's lists. 选择物料 is the material list (column 0 of the grid holds the tick,
-- so 顺序 is the grid column); 物料信息 the values a picked material carries into a document line,
-- under the captions of the document grids; 选择物料库存 the stock lines of one material per
-- warehouse, feature item and batch, whose 实际 columns start at the stock on hand and take the
-- quantity the user wants. The on-hand columns are captioned so that no document column takes them.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 只读)
values
    ('选择物料', 'LSWLZD_WLBH', '物料编号', 'S', 1, 0, 1400, 1),
    ('选择物料', 'LSWLZD_WLMC', '物料名称', 'S', 2, 0, 2400, 1),
    ('选择物料', 'LSWLZD_GGXH', '规格型号', 'S', 3, 0, 1600, 1),
    ('选择物料', 'LSWLZD_LBBH', '类别编号', 'S', 4, 0, 1000, 1),

    ('物料信息', 'LSWLZD_WLBH', '物料编号', 'S', 1, 0, 1400, 1),
    ('物料信息', 'LSWLZD_WLMC', '物料名称', 'S', 2, 0, 2400, 1),
    ('物料信息', 'LSWLZD_GGXH', '规格型号', 'S', 3, 0, 1600, 1),

    ('选择物料库存', 'FF_CKMC',  '仓库',     'S',  1, 0, 1600, 1),
    ('选择物料库存', 'FF_WLBH',  '物料编号', 'S',  2, 0, 1400, 1),
    ('选择物料库存', 'FF_MBBH',  '特征项',   'S',  3, 0, 1200, 1),
    ('选择物料库存', 'FF_PCH',   '批号',     'S',  4, 0, 1200, 1),
    ('选择物料库存', 'FF_KCFSL', '库存辅数', 'NF', 5, 0, 1200, 1),
    ('选择物料库存', 'FF_KCSL',  '库存数量', 'NZ', 6, 0, 1200, 1),
    ('选择物料库存', 'FF_SJFSL', '实际辅数', 'NF', 7, 0, 1200, 0),
    ('选择物料库存', 'FF_SJSL',  '实际数量', 'NZ', 8, 0, 1200, 0);
