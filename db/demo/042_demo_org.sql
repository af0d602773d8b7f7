-- The organisation: the sales department split into two teams, and a few more employees with
-- their sex and telephone. The departments and employees the documents name stay.
update lsbmzd set lsbmzd_mc = '总经办' where lsbmzd_bh = '01';
insert into lsbmzd (lsbmzd_bh, lsbmzd_mc) values ('0301', '销售一部'), ('0302', '销售二部');
update lsbmzd set lsbmzd_mx = case when lsbmzd_bh in ('03', '05') then 0 else 1 end;

-- the sales staff work in the teams now
update lszyzd set lszyzd_bmbh = '0301' where lszyzd_bh = '003';
update lszyzd set lszyzd_bmbh = '0302' where lszyzd_bh = '007';

update lszyzd
   set lszyzd_xb = v.xb, lszyzd_dh = v.dh
  from (values ('001', '男', '13805710001'), ('002', '女', '13805710002'), ('003', '男', '13805710003'),
               ('004', '男', '13805710004'), ('005', '女', '13805710005'), ('006', '男', '13805710006'),
               ('007', '女', '13805710007')) as v (bh, xb, dh)
 where lszyzd.lszyzd_bh = v.bh;

insert into lszyzd (lszyzd_bh, lszyzd_mc, lszyzd_bmbh, lszyzd_xb, lszyzd_dh, lszyzd_bz) values
    ('008', '周敏', '01', '女', '13805710008', '总经理助理'),
    ('009', '吴磊', '02', '男', '13805710009', ''),
    ('010', '郑芳', '0301', '女', '13805710010', ''),
    ('011', '冯涛', '0302', '男', '13805710011', '华东区域'),
    ('012', '何静', '04', '女', '13805710012', '仓库管理员'),
    ('013', '许刚', '04', '男', '13805710013', '');
