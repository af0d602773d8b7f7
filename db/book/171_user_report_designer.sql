-- The report designer's variable grid: one row per variable of a user report, laid out and
-- written through the dictionary. FID is the database's own key, never written by the grid; the
-- serial and the entry number are the program's; the user types the other four.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 显示, 新增, 更新, 主键, 只读)
select '自定义报表', c.field, c.caption, 'S', c.seq, 0, c.width, c.shown, c.ins, c.upd, c.key, c.ro
  from (values
    (1, 'ZDDBB2_ID',   'FID',      800,  0, 0, 0, 1, 1),
    (2, 'ZDDBB2_LSBH', '流水号',   800,  0, 1, 0, 0, 1),
    (3, 'ZDDBB2_FLH',  '分录号',   800,  1, 1, 1, 0, 1),
    (4, 'ZDDBB2_BLMC', '变量名称', 1600, 1, 1, 1, 0, 0),
    (5, 'ZDDBB2_ZDMC', '字段名称', 1800, 1, 1, 1, 0, 0),
    (6, 'ZDDBB2_LX',   '类型',     900,  1, 1, 1, 0, 0),
    (7, 'ZDDBB2_BZMC', '使用帮助', 1600, 1, 1, 1, 0, 0)
  ) as c(seq, field, caption, width, shown, ins, upd, key, ro);
