#pragma once

#include "CDatabase.h"
#include "CQVSoftApp.h"
#include "CTestBook.h"

#include <QByteArray>
#include <QString>

// The book tables the client core reads, added where the book template does not have them yet,
// and a small known content: book parameters, periods, users and rights.
namespace CoreBookFixture {

inline void addTables(CDatabase &db)
{
    db.executeScript(QStringLiteral(R"(
create table if not exists lsztxx (lsztxx_bh char(2) primary key);
alter table lsztxx add column if not exists lsztxx_gsmc varchar(100);
alter table lsztxx add column if not exists lsztxx_gsdz varchar(200);
alter table lsztxx add column if not exists lsztxx_lxfs varchar(100);
alter table lsztxx add column if not exists lsztxx_qsnd integer;
alter table lsztxx add column if not exists lsztxx_qsqj integer;
alter table lsztxx add column if not exists lsztxx_dqnd integer;
alter table lsztxx add column if not exists lsztxx_dqqj integer;
alter table lsztxx add column if not exists lsztxx_yxfkc smallint not null default 0;
alter table lsztxx add column if not exists lsztxx_mrsl numeric(18,6) not null default 0;
alter table lsztxx add column if not exists lsztxx_cshzt smallint not null default 0;
alter table lsztxx add column if not exists lsztxx_fsjd integer not null default 2;
alter table lsztxx add column if not exists lsztxx_sljd integer not null default 2;
alter table lsztxx add column if not exists lsztxx_djjd integer not null default 4;
alter table lsztxx add column if not exists lsztxx_mrhs integer not null default 10;
create table if not exists sysmonth (
    sysmonth_qj integer primary key,
    sysmonth_begin char(8) not null,
    sysmonth_end char(8) not null);
create table if not exists sysyhzd (
    sysyhzd_bh varchar(20) primary key,
    sysyhzd_mc varchar(40) not null default '',
    sysyhzd_psw bytea);
create table if not exists syswspace (
    syswspace_bh varchar(40) primary key,
    syswspace_mc varchar(100) not null unique);
)"));
}

// Book year 2024, periods are calendar months; start period 3, current period 5.
inline void fill(CDatabase &db)
{
    db.executeScript(QStringLiteral(R"(
delete from lsztxx;
insert into lsztxx (lsztxx_bh, lsztxx_gsmc, lsztxx_gsdz, lsztxx_lxfs, lsztxx_qsnd, lsztxx_qsqj, lsztxx_dqnd,
                    lsztxx_dqqj, lsztxx_yxfkc, lsztxx_mrsl, lsztxx_cshzt, lsztxx_fsjd, lsztxx_sljd, lsztxx_djjd, lsztxx_mrhs)
values ('01', '岚沃机械(深圳)有限公司', '深圳市南山区', '0755-1234', 2024, 3, 2024, 5, 1, 13, 0, 2, 3, 4, 12);
delete from sysmonth;
insert into sysmonth
select m, to_char(make_date(2024, m, 1), 'YYYYMMDD'),
       to_char(make_date(2024, m, 1) + interval '1 month' - interval '1 day', 'YYYYMMDD')
from generate_series(1, 12) m;
delete from sysyhzd;
delete from syswspace;
insert into syswspace (syswspace_bh, syswspace_mc) values ('01', '采购入库单'), ('0101', '采购入库单审核'), ('02', '销售出库单');
)"));
}

inline void addUser(CDatabase &db, const QString &code, const QString &name, const QVariant &password)
{
    QByteArray stored;
    if (!password.isNull())
        CQVSoftApp::StoredPassword(password.toString(), &stored);
    db.execute(QStringLiteral("insert into sysyhzd (sysyhzd_bh, sysyhzd_mc, sysyhzd_psw) values (?, ?, ?)"),
               {code, name, password.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(stored)});
    const bool hasColumn = db.scalar(QStringLiteral("select count(*) from information_schema.columns "
                                                    "where table_name = 'syswspace' and column_name = ?"),
                                     {code.toLower()})
                               .toInt()
        > 0;
    if (!hasColumn)
        db.execute(QStringLiteral("alter table syswspace add column %1 smallint not null default 0").arg(code.toLower()));
}

} // namespace CoreBookFixture
