-- The flat lists beyond the documents' needs: units by the numbered codes the units view gives,
-- code tables of colours and sizes, and one more auxiliary entry per category.

insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('012', '箱'), ('013', '千克');

insert into lsmblb (lsmblb_bh, lsmblb_mc) values ('02', '颜色'), ('03', '尺码');
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values
    ('104', '02', '黑色'), ('105', '02', '白色'), ('106', '02', '银灰色'),
    ('107', '03', 'S'), ('108', '03', 'M'), ('109', '03', 'L'), ('110', '03', 'XL');

insert into lsfzzlzd (lsfzzlzd_bh, lsfzzlzd_lbbh, lsfzzlzd_mc) values
    ('009', '01', '支付宝'),
    ('010', '02', '利息收入'),
    ('011', '03', '办公费');
