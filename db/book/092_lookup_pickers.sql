-- The partner list of the trading-partner picker (往来户信息): the picker finds the chosen line's
-- code and name by the captions 往来户编号 and 名称.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 只读)
values
    ('往来户信息', 'ZWDWZD_DWBH', '往来户编号', 'S', 1, 0, 1400, 1),
    ('往来户信息', 'ZWDWZD_DWMC', '名称',       'S', 2, 0, 3000, 1),
    ('往来户信息', 'ZWDWZD_LBBH', '类别',       'S', 3, 0, 1000, 1);
