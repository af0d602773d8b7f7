-- Users of the demonstration book, each with the functions of their job (no passwords).
-- A user sees a function in the trees only under groups they hold, so the groups are granted too.
insert into sysyhzd (sysyhzd_bh, sysyhzd_mc, sysyhzd_psw)
values ('cgy', '采购员', null), ('ckgly', '仓库管理员', null), ('xsy', '销售员', null), ('kjy', '会计', null);

alter table syswspace
    add column cgy smallint not null default 0,
    add column ckgly smallint not null default 0,
    add column xsy smallint not null default 0,
    add column kjy smallint not null default 0;

update syswspace
   set cgy = case when syswspace_bh in ('00', '0009', '10', '1002', '100201', '100202')
                    or syswspace_bh like '0002%' or syswspace_bh like '0005%' or syswspace_bh like '000902%'
                  then 1 else 0 end,
       ckgly = case when syswspace_bh in ('00', '0009', '10', '1002', '100201', '100204', '100205', '100206')
                      or syswspace_bh like '0003%' or syswspace_bh like '000901%'
                    then 1 else 0 end,
       xsy = case when syswspace_bh in ('00', '0009', '10', '1002', '100201', '100202')
                    or syswspace_bh like '0004%' or syswspace_bh like '000903%'
                  then 1 else 0 end,
       kjy = case when syswspace_bh in ('00', '0001', '0008', '0009', '10')
                    or syswspace_bh like '0006%' or syswspace_bh like '0007%' or syswspace_bh like '000901%'
                    or syswspace_bh like '000902%' or syswspace_bh like '000903%' or syswspace_bh like '1003%'
                  then 1 else 0 end;
