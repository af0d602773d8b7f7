-- Rules of the dictionary that the statement builders and grids rely on.

-- A document's header and its lines are one logical table with two parts: each part is updated
-- by its own key, and each part's captions are the column names of its own select (header and
-- lines both show 流水号). So the key and the captions are unique per part, not per table.
drop index sys_tbcolumn_key_field;
create unique index sys_tbcolumn_key_field on sys_tbcolumn (表名, 表头) where 主键 = 1;
alter table sys_tbcolumn drop constraint sys_tbcolumn_caption_key;
alter table sys_tbcolumn add constraint sys_tbcolumn_caption_key unique (表名, 表头, 显示名);

-- A document type is numbered with its prefix: a type without one could not be numbered.
alter table iobdzd add constraint iobdzd_numbered check (iobdzd_bh = '' or iobdzd_mark <> '');
