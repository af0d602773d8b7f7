-- The dictionary of the two stock balance summaries. The grid's grouping rows (empty 标识) name
-- the working table's columns or their lookups; a row with 标识 sums its field over the working
-- table's rows of that kind: qc opening balance, rk/ck receipts/issues, qm closing balance, and
-- rk<type>/ck<type> the receipts/issues of one document type. Average prices get no column: a
-- cross-tab would sum averages.

-- Header rows: the controls the printout names.
insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 帮助)
values
    ('库存余额月报', 'F_CKMC', '仓库名称', 'S', 1, 1, 1600, 'CKBZ'),
    ('库存余额月报', 'F_LBJS', '类别级数', 'S', 2, 1, 800, ''),
    ('库存余额月报', 'F_QJ', '期间', 'S', 3, 1, 800, ''),
    ('库存余额月报', 'F_GLTJ', '其他过滤', 'S', 4, 1, 3000, ''),
    ('物料收发存汇总表', 'F_QSRQ', '起始日期', 'D', 1, 1, 1200, ''),
    ('物料收发存汇总表', 'F_JSRQ', '截止日期', 'D', 2, 1, 1200, ''),
    ('物料收发存汇总表', 'F_CKMC', '仓库名称', 'S', 3, 1, 1600, 'CKBZ'),
    ('物料收发存汇总表', 'F_LBJS', '汇总级', 'S', 4, 1, 800, ''),
    ('物料收发存汇总表', 'F_GLTJ', '其他过滤', 'S', 5, 1, 3000, '');

-- Grouping rows, the same in both reports.
create temporary table qv_stockbal_group (seq int, field text, caption text, width int, help text, glzd text,
                                          lmark text);
insert into qv_stockbal_group values
    (1, 'FF_CKBH', '仓库',     1400, 'CKBZ', 'LSCKZD', ''),
    (2, 'FF_LBBH', '物料类别', 1400, 'WLLB', 'LSWLLB', ''),
    (3, 'FF_WLBH', '物料编号', 1400, '',     '',       ''),
    (4, 'FF_WLBH', '物料名称', 2000, 'WLMC', 'LSWLZD', 'wlmc'),
    (5, 'FF_WLBH', '规格型号', 1600, 'GGXH', 'LSWLZD', 'ggxh'),
    (6, 'FF_MBBH', '特征项',   1200, 'MBBZ', 'LSMB',   ''),
    (7, 'FF_PCH',  '批号',     1200, '',     '',       '');

-- Figures: word, kind, the figures it has (F auxiliary quantity, Q quantity, J amount), place
-- per report (NULL: not in that report).
create temporary table qv_stockbal_bucket (word text, kind text, figures text, kcyeyb int, sfhz1 int);
insert into qv_stockbal_bucket values
    ('期初',     'qc',   'FQJ', 1,  1),
    ('采购入库', 'rkA2', 'QJ',  null, 2),
    ('完工入库', 'rkA3', 'QJ',  null, 3),
    ('其他入库', 'rkA4', 'QJ',  null, 4),
    ('金额调整', 'rkA6', 'J',   null, 5),
    ('委外回收', 'rkA7', 'QJ',  null, 6),
    ('盘盈入库', 'rkA8', 'QJ',  null, 7),
    ('调拨入库', 'rkD1', 'QJ',  null, 8),
    ('转换入库', 'rkD4', 'QJ',  null, 9),
    ('收入',     'rk',   'FQJ', 2,  10),
    ('销售出库', 'ckB2', 'QJ',  null, 11),
    ('领料出库', 'ckB3', 'QJ',  null, 12),
    ('其他出库', 'ckB4', 'QJ',  null, 13),
    ('委外出库', 'ckB6', 'QJ',  null, 14),
    ('盘亏出库', 'ckB8', 'QJ',  null, 15),
    ('调拨出库', 'ckD1', 'QJ',  null, 16),
    ('转换出库', 'ckD4', 'QJ',  null, 17),
    ('发出',     'ck',   'FQJ', 3,  18),
    ('结存',     'qm',   'FQJ', 4,  19);

create temporary table qv_stockbal_figure (letter text, seq int, field text, word text, type text, total int);
insert into qv_stockbal_figure values
    ('F', 1, 'FF_FSL', '辅数', 'NF', 0),
    ('Q', 2, 'FF_SL',  '数量', 'NZ', 0),
    ('J', 3, 'FF_JE',  '金额', 'NJ', 1);

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 切换, 帮助, glzd, lmark, 筛选)
select r.title, g.field, g.caption, 'S', g.seq, 0, g.width, (g.glzd <> '')::int, g.help, g.glzd, g.lmark, 1
  from qv_stockbal_group g
 cross join (values ('库存余额月报'), ('物料收发存汇总表')) r(title);

insert into sys_tbcolumn (表名, 字段名, 显示名, 类型, 顺序, 表头, 列宽, 合计, 筛选, 标识)
select r.title, f.field, b.word || f.word, f.type,
       7 + row_number() over (partition by r.title order by r.place, f.seq), 0,
       greatest(case f.letter when 'J' then 1300 else 1100 end, char_length(b.word || f.word) * 200 + 100), f.total, 1,
       b.kind
  from qv_stockbal_bucket b
 cross join lateral (values ('库存余额月报', b.kcyeyb), ('物料收发存汇总表', b.sfhz1)) r(title, place)
  join qv_stockbal_figure f on strpos(b.figures, f.letter) > 0
 where r.place is not null;

drop table qv_stockbal_group, qv_stockbal_bucket, qv_stockbal_figure;

-- Codes and names stand left, also when a code is all digits.
update sys_tbcolumn set 对齐 = 1
 where 表名 in ('库存余额月报', '物料收发存汇总表')
   and 类型 = 'S' and 表头 = 0 and 字段名 not in ('FF_YEAR', 'FF_MONTH', 'FF_DAY');
