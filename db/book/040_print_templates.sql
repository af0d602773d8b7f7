-- Print templates, two per form; a NULL template prints with the automatic layout. The client never
-- adds a row and the designer only rewrites an existing one, so every printable form has its row.
create table reportlist (
    reportlist_bbmc  varchar(100) not null primary key,
    reportlist_bbnr1 bytea,
    reportlist_bbnr2 bytea,
    constraint reportlist_name_set check (btrim(reportlist_bbmc) <> '')
);

insert into reportlist (reportlist_bbmc)
select iobdzd_mc from iobdzd where iobdzd_htable <> ''
union all
select title
  from (values ('库存余额月报'), ('物料收发存汇总表'), ('库存明细账'), ('供应商往来余额汇总表'), ('客户往来余额汇总表'),
               ('供应商往来余额明细账'), ('客户往来余额明细账')) as r(title);
